/*
 * Holds the table of the seven exercise types and the lookups that pick a type by enum value, by a
 * trailing two-letter code, by file extension or by the last three characters of a path. The table
 * is built once, on first use, and returned by reference. registeredExtensions and
 * allExercisesFilter derive their lists from the same table in table order, so a new row reaches
 * every lookup. Endings are compared ignoring case everywhere except in typeOfPathExactly.
 */
#include "formats/ExerciseTypes.h"

const std::vector<ExerciseTypeInfo>& exerciseTypes()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // references and pointers the lookups return stay valid.
    static const std::vector<ExerciseTypeInfo> types = {
        {ExerciseType::TextMatch, ".QXL", "XL", "_sounds", "Match Files (*.QXL)|*.QXL",
         "Text Match Files (*.QXL)|*.QXL", "Label2", "frmSoundMatchIn", "frmTextFront", 101, false, true},
        {ExerciseType::PictureMatch, ".QXP", "XP", "_pics", "Pic Match Files (*.QXP)|*.QXP",
         "Picture Match Files (*.QXP)|*.QXP", "Label3", "frmPicMatchIn", "frmPicFront", 102, true, true},
        {ExerciseType::SoundMatch, ".QXS", "XS", "_sounds", "Sound Match Files (*.QXS)|*.QXS",
         "Sound Match Files (*.QXS)|*.QXS", "Label7", "frmSepSoundIn", "frmSoundFront", 103, true, true},
        {ExerciseType::PicSound, ".QSS", "SS", "_files", "Pic-Sound Files (*.QSS)|*.QSS",
         "Pic-Sound Files (*.QSS)|*.QSS", "Label10", "frmPicSoundIn", "frmPSFront", 104, true, true},
        {ExerciseType::MultiChoice, ".QXM", "XM", "_files", "Multi-Choice Files (*.QXM)|*.QXM",
         "Multi Choice Files (*.QXM)|*.QXM", "Label4", "frmMultiInput", "frmMultiOutput", 107, false, false},
        {ExerciseType::MixGap, ".QTX", "TX", "_sounds", "Mix & Gap Files (*.QTX)|*.QTX",
         "Mix and Gap (*.QTX)|*.QTX", "Label5", "frmLongTextIn", "frmExampPupStart", 106, false, true},
        {ExerciseType::Dialogue, ".QXD", "XD", "_dialsound", "Dialogue Files (*.QXD)|*.QXD",
         "Dialogues Files (*.QXD)|*.QXD", "Label9", "frmDialogueIn", "frmDialFront2", 105, false, true},
    };
    return types;
}

namespace {

// The one rule for an exercise's ending, on the command line and in the Open dialogs: any
// case, since the desktop registration sends "unit1.qxl" as well as "Unit1.QXL".
bool endsIn(const QString& text, const char* ending)
{
    return text.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

} // namespace

const ExerciseTypeInfo& exerciseType(ExerciseType type)
{
    for (const auto& t : exerciseTypes())
        if (t.type == type)
            return t;
    // An enum value missing from the table falls back to the first row, Text Match, so a reference
    // is always returned.
    return exerciseTypes().front();
}

const ExerciseTypeInfo* typeEndingIn(const QString& text)
{
    // Matches a code at the text's end in any case; the first row in table order wins.
    for (const auto& t : exerciseTypes())
        if (endsIn(text, t.code))
            return &t;
    return nullptr;
}

const ExerciseTypeInfo* typeOfTitle(const QString& fileName)
{
    for (const auto& t : exerciseTypes())
        if (endsIn(fileName, t.extension))
            return &t;
    return nullptr;
}

const ExerciseTypeInfo* typeOfPathExactly(const QString& path)
{
    // Unlike typeOfTitle, this comparison respects case: "unit1.qxl" ends in "qxl" and matches no
    // row, while "Unit1.QXL" matches Text Match.
    const QString ending = path.right(3);
    for (const auto& t : exerciseTypes())
        if (QLatin1String(t.extension).right(3) == ending)
            return &t;
    return nullptr;
}

QStringList registeredExtensions()
{
    QStringList extensions;
    // Extensions without their dot come first ("QXL"), then each code with an underscore ("_XL"),
    // giving fourteen entries.
    for (const auto& t : exerciseTypes())
        extensions << QString::fromLatin1(t.extension).mid(1);
    for (const auto& t : exerciseTypes())
        extensions << u'_' + QString::fromLatin1(t.code);
    return extensions;
}

QString allExercisesFilter()
{
    QStringList patterns;
    for (const auto& t : exerciseTypes())
        patterns << u'*' + QString::fromLatin1(t.extension);
    // The patterns are joined with ";" into one pattern part after the description, such as
    // "*.QXL;*.QXP;...".
    return QStringLiteral("All Corvandel Files |") + patterns.join(u';');
}
