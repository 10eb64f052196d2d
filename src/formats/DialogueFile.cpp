/*
 * Turns a DialogueExercise into the lines of its file and back, and copies its one clip on save.
 * parse reads the fields through a textfmt::FieldReader in file order; if the file is damaged it
 * throws Damaged holding the fields read so far. Once every field is read, attachMedium joins the
 * clip name to the media folder. save copies the clip through MatchMedia first and takes the
 * copy's name and path, so the written file names the copied clip. speakingOrder stands apart: it
 * interleaves the two speakers' line indexes.
 */
#include "formats/DialogueFile.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <algorithm>

using textfmt::oneLine;

std::vector<DialogueTurn> DialogueFile::speakingOrder(int a, int b)
{
    // Clamping first means a negative or oversized count cannot produce turns. For example a=3,
    // b=1 gives A0, B0, A1, A2: once i reaches b, only A turns are pushed.
    a = std::clamp(a, 0, kMaxLines);
    b = std::clamp(b, 0, kMaxLines);
    std::vector<DialogueTurn> turns;
    for (int i = 0; i < std::max(a, b); ++i) {
        if (i < a)
            turns.push_back({false, i});
        if (i < b)
            turns.push_back({true, i});
    }
    return turns;
}

QStringList DialogueFile::lines(const DialogueExercise& ex)
{
    QStringList out;
    // The two counts lead the file so that a reader knows how many line fields follow the four
    // instruction lines.
    out << rt::printNumber(double(ex.speakerA.size())) << rt::printNumber(double(ex.speakerB.size()));
    out << oneLine(ex.lineJumbleInstructions) << oneLine(ex.halfLinesInstructions)
        << oneLine(ex.wordJumbleInstructions) << oneLine(ex.gapDialogueInstructions);
    for (const QString& line : ex.speakerA)
        out << oneLine(line);
    for (const QString& line : ex.speakerB)
        out << oneLine(line);
    // The language line goes through languageLineText, so a line read as text is written back as
    // it was read.
    out << ExerciseFile::languageLineText(ex.languageOffset) << oneLine(ex.soundName);
    return out;
}

void DialogueFile::write(const QString& path, const DialogueExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

DialogueFile::Read DialogueFile::parse(const QByteArray& bytes, const QString& mediaFolder)
{
    Read out;
    DialogueExercise& ex = out.fields;
    try {
        textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Fields);
        out.lfOnly = r.lfOnly();
        // These counts decide how many line fields the two loops below take, with 0..kMaxLines
        // passed to the reader as the range.
        const int a = r.count("speaker A's line count", 0, kMaxLines);
        const int b = r.count("speaker B's line count", 0, kMaxLines);
        ex.lineJumbleInstructions = r.next("the Line Jumble instructions", kMaxInstructionChars);
        ex.halfLinesInstructions = r.next("the Half Lines instructions", kMaxInstructionChars);
        ex.wordJumbleInstructions = r.next("the Word Jumble instructions", kMaxInstructionChars);
        ex.gapDialogueInstructions = r.next("the Gap Dialogue instructions", kMaxInstructionChars);
        for (int i = 1; i <= a; ++i)
            ex.speakerA << r.next(textfmt::What("line %1 of %2 of speaker A", i, a), kMaxLineChars);
        for (int i = 1; i <= b; ++i)
            ex.speakerB << r.next(textfmt::What("line %1 of %2 of speaker B", i, b), kMaxLineChars);
        // Both closing lines are optional; lines after them are not read.
        ex.languageOffset = r.language();
        // When no line is left, soundName stays empty, which means no clip.
        if (!r.atEnd())
            ex.soundName = r.name("the sound file line");
        out.windowsLines = r.windowsLines();
    } catch (const textfmt::DamagedFile& e) {
        // Damaged carries ex, so the fields filled before the failing line reach the caller.
        throw Damaged(e, ex);
    }
    // This runs outside the try, only after every field has been read; out.dropped receives
    // whatever attachMedium reports.
    textfmt::attachMedium(ex.soundName, ex.soundPath, mediaFolder, out.lfOnly, textfmt::DroppedMedium::Sound,
                          out.dropped);
    return out;
}

DialogueFile::Read DialogueFile::read(const QString& path, const QString& mediaFolder)
{
    return textfmt::readExercise<DialogueFile>(path, mediaFolder);
}

QString DialogueFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::Dialogue).mediaSuffix));
}

std::vector<MatchMedia::Medium> DialogueFile::media(const DialogueExercise& ex)
{
    return {{ex.soundName, ex.soundPath, MatchMedia::Kind::Clip}};
}

std::vector<MatchMedia::Result> DialogueFile::save(const QString& path, const QString& mediaFolder,
                                                   DialogueExercise& ex)
{
    const std::vector<MatchMedia::Result> copied = MatchMedia::copyInto(mediaFolder, media(ex));
    // The clip is the only entry media gives, so its copy result is read at index 0.
    ex.soundName = copied[0].name;
    ex.soundPath = copied[0].path;
    write(path, ex);
    return copied;
}
