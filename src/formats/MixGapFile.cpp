#include "formats/MixGapFile.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <QLocale>

using textfmt::oneLine;

QStringList MixGapFile::lines(const MixGapExercise& ex)
{
    QStringList out;
    out.reserve(int(ex.words.size() + ex.gaps.size()) + 7);
    out << QString::number(ex.words.size());
    for (const QString& w : ex.words)
        out << oneLine(w);
    out << oneLine(ex.tileInstructions) << oneLine(ex.mixInstructions) << oneLine(ex.soundName);
    out << QString::number(ex.gaps.size());
    for (const MixGapExercise::Gap& g : ex.gaps)
        out << QStringLiteral("\"%1\",%2").arg(oneLine(g.word), QString::number(g.position));
    if (!ex.gaps.empty())
        out << oneLine(ex.gapInstructions);
    out << ExerciseFile::languageLineText(ex.languageOffset);
    return out;
}

void MixGapFile::write(const QString& path, const MixGapExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

namespace {

// A gap line holds its word, two quotes, a comma and a number.
constexpr int kMaxGapLineChars = MixGapFile::kMaxWordChars + 3 + textfmt::kMaxNumberChars;

// A gap line: a double quote, the word, a double quote, a comma and the word number.
// Without the opening quote the word runs to the first comma. The closing quote is the one
// right before the last comma, so that a word holding a double quote reads back as written.
MixGapExercise::Gap gapOf(const QString& field, const textfmt::What& what)
{
    MixGapExercise::Gap gap;
    QString rest;
    if (field.startsWith(u'"')) {
        const qsizetype comma = field.lastIndexOf(u',');
        const QString head = comma < 0 ? field : field.left(comma);
        qsizetype close = head.lastIndexOf(u'"');
        if (close <= 0 || !head.mid(close + 1).trimmed().isEmpty())
            close = field.indexOf(u'"', 1);
        gap.word = close < 0 ? field.mid(1) : field.mid(1, close - 1);
        rest = close < 0 ? QString() : field.mid(close + 1);
    } else {
        const qsizetype comma = field.indexOf(u',');
        gap.word = comma < 0 ? field : field.left(comma);
        rest = comma < 0 ? QString() : field.mid(comma);
    }
    if (gap.word.size() > MixGapFile::kMaxWordChars)
        textfmt::damaged(rt::err::Overflow,
                         QStringLiteral("the word of %1 is longer than %2 characters.")
                             .arg(what.text(), QLocale(QLocale::English).toString(MixGapFile::kMaxWordChars)));
    rest = rest.trimmed();
    if (rest.startsWith(u','))
        rest.remove(0, 1);
    gap.position = textfmt::smallNumber(rest, what);
    return gap;
}

} // namespace

MixGapFile::Read MixGapFile::parse(const QByteArray& bytes, const QString& mediaFolder)
{
    Read out;
    MixGapExercise& ex = out.fields;
    try {
        textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Fields);
        out.lfOnly = r.lfOnly();
        const int w = r.count("the word count", kMinWords, kMaxWords);
        ex.words.reserve(w);
        // The words as the screens show them, one blank between two, make one text: it too
        // has its limit.
        qsizetype textChars = -1;
        for (int i = 1; i <= w; ++i) {
            const textfmt::What what("word %1 of %2", i, w);
            ex.words << r.next(what, kMaxWordChars);
            textChars += ex.words.back().size() + 1;
            if (textChars > kMaxTextChars)
                textfmt::damaged(rt::err::Overflow,
                                 QStringLiteral("the text is longer than %1 characters at %2.")
                                     .arg(QLocale(QLocale::English).toString(kMaxTextChars), what.text()));
        }
        ex.tileInstructions = r.next("the tile instructions", kMaxInstructionChars);
        ex.mixInstructions = r.next("the mix instructions", kMaxInstructionChars);
        ex.soundName = r.name("the sound file line");
        const int g = r.count("the gap count", 0, kMaxGaps);
        ex.gaps.reserve(g);
        for (int i = 1; i <= g; ++i) {
            const textfmt::What what("gap %1 of %2", i, g);
            ex.gaps.push_back(gapOf(r.next(what, kMaxGapLineChars), what));
        }
        if (g > 0)
            ex.gapInstructions = r.next("the gap-fill instructions", kMaxInstructionChars);
        // The language is the next line; of an LF-only file, only when it is the last field.
        if (!r.lfOnly() || r.oneLeft())
            ex.languageOffset = r.language();
        out.windowsLines = r.windowsLines();
    } catch (const textfmt::DamagedFile& e) {
        throw Damaged(e, ex);
    }
    textfmt::attachMedium(ex.soundName, ex.soundPath, mediaFolder, out.lfOnly, textfmt::DroppedMedium::Sound,
                          out.dropped);
    return out;
}

MixGapFile::Read MixGapFile::read(const QString& path, const QString& mediaFolder)
{
    return textfmt::readExercise<MixGapFile>(path, mediaFolder);
}

QString MixGapFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::MixGap).mediaSuffix));
}

std::vector<MatchMedia::Medium> MixGapFile::media(const MixGapExercise& ex)
{
    return {{ex.soundName, ex.soundPath, MatchMedia::Kind::Clip}};
}

std::vector<MatchMedia::Result> MixGapFile::save(const QString& path, const QString& mediaFolder, MixGapExercise& ex)
{
    const std::vector<MatchMedia::Result> copied = MatchMedia::copyInto(mediaFolder, media(ex));
    ex.soundName = copied[0].name;
    ex.soundPath = copied[0].path;
    write(path, ex);
    return copied;
}
