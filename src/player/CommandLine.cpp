/*
 * Works out, from the path the command line gives, the exercise type, its folder, the file to read
 * and the media folder's base name. For a single-game name the companion exercise file's name
 * takes over where the type says so. `parse` fills a `CommandLineFile`, and `mediaFolder` and
 * `nameAfterReading` use its fields afterwards.
 */
#include "player/CommandLine.h"

#include "formats/ExerciseFile.h"
#include "formats/OpenFailure.h"
#include "runtime/TextFile.h"
#include "runtime/PathText.h"


QString CommandLineFile::mediaFolder() const
{
    // With no type there is no suffix, and the folder is the base name alone.
    const QString suffix = type ? ExerciseFile::mediaSuffixOf(QLatin1String(type->extension)) : QString();
    return rt::withTrailingSeparator(exerciseFolder + mediaBaseName + suffix);
}

QString CommandLineFile::nameAfterReading() const
{
    // The companion's name is returned only for a single game whose type uses the companion's
    // media.
    if (singleGameCode.isEmpty() || !type || !type->singleGameMediaOfCompanion)
        return ownName;
    return companionName;
}

bool CommandLine::isSingleGame(const QString& fileName)
{
    if (fileName.size() < 5)
        return false;
    // The size check keeps index 4 in range, and with five or more characters, size-3 is at least
    // 2.
    return fileName[0] == u'_' && fileName[4] == u'_' && fileName[fileName.size() - 3] == u'_';
}

QString CommandLine::companionOf(const QString& name)
{
    // Without the game code and the last three characters ("_XL"), the base name keeps its
    // dot; then "Q" and the two letters of the type, "q" after a game named in lower case
    // ("_3ir_unit1._xl" -> "unit1.qxl").
    const QString base = name.size() > 8 ? name.mid(5, name.size() - 8) : QString();
    const QString letters = name.right(2);
    return base + (letters == letters.toLower() ? u'q' : u'Q') + letters;
}

QString CommandLine::notFoundPrompt(const QString& path)
{
    return openfailure::prompt(rt::pathtext::fileName(path), openfailure::missingReason(path));
}

QString CommandLine::notFoundTitle() { return QStringLiteral("File Not Found"); }

CommandLineFile CommandLine::parse(const QString& commandLine)
{
    CommandLineFile f;
    // A command line this short comes back with a null type.
    if (commandLine.size() < 5)
        return f;
    const ExerciseTypeInfo* type = typeEndingIn(commandLine);
    if (!type)
        return f;
    f.type = type;
    f.exerciseFolder = rt::withTrailingSeparator(rt::pathtext::folder(rt::pathtext::absolute(commandLine)));
    f.ownName = rt::pathtext::fileName(commandLine);
    f.exerciseFileName = f.ownName;
    f.fileToRead = f.exerciseFolder + f.ownName;
    // Drops the four-character ending, for example "fruit.QXL" becomes "fruit".
    f.mediaBaseName = f.ownName.left(f.ownName.size() - 4);
    if (isSingleGame(f.ownName)) {
        f.singleGameCode = f.ownName.left(5);
        f.companionName = companionOf(f.ownName);
        if (type->singleGameMediaOfCompanion)
            f.mediaBaseName = f.companionName.left(f.companionName.size() - 4);
        if (type->singleGameReadsCompanion) {
            f.exerciseFileName = f.companionName;
            f.fileToRead = f.exerciseFolder + f.companionName;
        }
    }
    return f;
}
