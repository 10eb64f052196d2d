/*
 * Reads and writes the Multi-Choice quiz file through textfmt's FieldReader and file writer.
 * lines() puts out the full layout in file order: header, each question with its answer triples,
 * then the quiz sound, the question sounds, the question pictures and the language line. parse()
 * reads that order back and picks one of three layouts from what follows the questions. Media
 * paths are attached only after the try block, so a Damaged error carries the fields read so far
 * but no paths. save() copies media in the order media() lists them and relies on that order to
 * take the copies' names back.
 */
#include "formats/MultiChoiceFile.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <algorithm>

using textfmt::oneLine;
using Layout = MultiChoiceQuiz::Layout;

QStringList MultiChoiceFile::lines(const MultiChoiceQuiz& quiz)
{
    QStringList out;
    const qsizetype n = qsizetype(quiz.questions.size());
    // An upper bound: five fixed lines (title, instructions, count, quiz sound, language), two per
    // question (text, answer count), two media lines per question, and at most three lines for
    // each of kMaxAnswers answers.
    out.reserve(5 + 2 * n + 2 * n + 3 * n * kMaxAnswers);
    out << oneLine(quiz.title) << oneLine(quiz.instructions) << rt::printNumber(double(n));
    for (const MultiChoiceQuiz::Question& q : quiz.questions) {
        // The answer count comes before the answers so the reader knows how many triples follow.
        out << oneLine(q.text) << rt::printNumber(double(q.answers.size()));
        for (const MultiChoiceQuiz::Answer& a : q.answers)
            out << oneLine(a.text) << oneLine(a.feedback) << oneLine(a.correct);
    }
    // Every media name takes its own line, empty or not, so the reader finds each medium by its
    // position alone.
    out << oneLine(quiz.soundName);
    for (const MultiChoiceQuiz::Question& q : quiz.questions)
        out << oneLine(q.soundName);
    for (const MultiChoiceQuiz::Question& q : quiz.questions)
        out << oneLine(q.pictureName);
    out << ExerciseFile::languageLineText(quiz.languageOffset);
    return out;
}

void MultiChoiceFile::write(const QString& path, const MultiChoiceQuiz& quiz)
{
    textfmt::writeExerciseFile(path, lines(quiz));
}

MultiChoiceFile::Read MultiChoiceFile::parse(const QByteArray& bytes, const QString& mediaFolder)
{
    Read out;
    MultiChoiceQuiz& quiz = out.fields;
    try {
        textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Fields);
        // Taken before any field is read; the attachMedium calls below are handed it.
        out.lfOnly = r.lfOnly();
        quiz.title = r.next("the quiz title", kMaxTitleChars);
        quiz.instructions = r.next("the instructions", kMaxTextChars);
        const int n = r.count("the question count", 0, kMaxQuestions);
        quiz.questions.reserve(n);
        for (int q = 1; q <= n; ++q) {
            MultiChoiceQuiz::Question question;
            question.text = r.next(textfmt::What("question %1 of %2", q, n), kMaxTextChars);
            const int k = r.count(textfmt::What("the answer count of question %1", q), 0, kMaxAnswers);
            // The question is stored before its answers are read, and answers go straight into it,
            // so a Damaged thrown mid-question still carries that question and the answers read up
            // to then.
            quiz.questions.push_back(question);
            std::vector<MultiChoiceQuiz::Answer>& answers = quiz.questions.back().answers;
            answers.reserve(k);
            for (int a = 1; a <= k; ++a) {
                MultiChoiceQuiz::Answer answer;
                answer.text = r.next(textfmt::What("answer %1 of question %2", a, q), kMaxAnswerChars);
                answer.feedback = r.next(textfmt::What("the response to answer %1 of question %2", a, q), kMaxTextChars);
                answer.correct = r.next(textfmt::What("the mark of answer %1 of question %2", a, q), kMaxMarkChars);
                // A mark is a word: blanks a text editor left after it, and the LF of a line
                // that ended LF CR, do not make "True" wrong.
                while (!answer.correct.isEmpty() && QStringView(u" \t\n").contains(answer.correct.back()))
                    answer.correct.chop(1);
                answers.push_back(answer);
            }
        }

        // The layout shows in the lines after the questions: none but lines of blanks, the
        // questions-only layout; the media lines of the full layout, blank ones too, where
        // they all stand (at least two lines); otherwise a single line, the language-line
        // layout.
        if (r.atEnd()) {
            // Only blanks remain: no media lines, and languageOffset keeps its default 0.
            quiz.layout = Layout::QuestionsOnly;
        } else if (!r.hasFields(std::max(2, 1 + 2 * n)) && r.oneLeft()) {
            // With N = 3 the full layout has 1 + 2·3 = 7 media lines; a single line left among
            // fewer than 7 is the language. With N = 0 at least two lines are asked for, so a lone
            // quiz sound line stays in the full layout.
            quiz.layout = Layout::LanguageLine;
            quiz.languageOffset = ExerciseFile::languageLine(r.next("the language", textfmt::kMaxNameChars));
        } else {
            quiz.layout = Layout::Full;
            quiz.soundName = r.name("the quiz sound");
            for (int q = 1; q <= n; ++q)
                quiz.questions[q - 1].soundName = r.name(textfmt::What("the sound of question %1", q));
            for (int q = 1; q <= n; ++q)
                quiz.questions[q - 1].pictureName = r.name(textfmt::What("the picture of question %1", q));
            // The language line is optional here, as in the header's layout.
            quiz.languageOffset = r.language();
        }
        out.windowsLines = r.windowsLines();
    } catch (const textfmt::DamagedFile& e) {
        // The partly filled quiz goes with the error.
        throw Damaged(e, quiz);
    }

    using textfmt::DroppedMedium;
    // The dropped names come out in the order quiz sound, question sounds, question pictures.
    textfmt::attachMedium(quiz.soundName, quiz.soundPath, mediaFolder, out.lfOnly, DroppedMedium::Sound, out.dropped);
    for (MultiChoiceQuiz::Question& q : quiz.questions)
        textfmt::attachMedium(q.soundName, q.soundPath, mediaFolder, out.lfOnly, DroppedMedium::Sound, out.dropped);
    for (MultiChoiceQuiz::Question& q : quiz.questions)
        textfmt::attachMedium(q.pictureName, q.picturePath, mediaFolder, out.lfOnly, DroppedMedium::Picture,
                              out.dropped);
    return out;
}

MultiChoiceFile::Read MultiChoiceFile::read(const QString& path, const QString& mediaFolder)
{
    return textfmt::readExercise<MultiChoiceFile>(path, mediaFolder);
}

QString MultiChoiceFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::MultiChoice).mediaSuffix));
}

std::vector<MatchMedia::Medium> MultiChoiceFile::media(const MultiChoiceQuiz& quiz)
{
    std::vector<MatchMedia::Medium> out;
    out.reserve(1 + 2 * quiz.questions.size());
    // The quiz sound keeps its path even without a name; only question media are cleared below.
    out.push_back({quiz.soundName, quiz.soundPath, MatchMedia::Kind::Clip});
    // A question's medium counts only when it has a name.
    for (const MultiChoiceQuiz::Question& q : quiz.questions)
        out.push_back({q.soundName, q.soundName.isEmpty() ? QString() : q.soundPath, MatchMedia::Kind::Clip});
    for (const MultiChoiceQuiz::Question& q : quiz.questions)
        out.push_back({q.pictureName, q.pictureName.isEmpty() ? QString() : q.picturePath,
                        MatchMedia::Kind::Picture});
    return out;
}

std::vector<MatchMedia::Result> MultiChoiceFile::save(const QString& path, const QString& mediaFolder,
                                                      MultiChoiceQuiz& quiz)
{
    // copyInto answers in the order of media(): index 0 the quiz sound, 1 + q the sound of
    // question q, 1 + N + q its picture. With N = 3, the second question (q = 1) finds its sound
    // at 2 and its picture at 5.
    const std::vector<MatchMedia::Result> copied = MatchMedia::copyInto(mediaFolder, media(quiz));
    const size_t n = quiz.questions.size();
    quiz.soundName = copied[0].name;
    quiz.soundPath = copied[0].path;
    for (size_t q = 0; q < n; ++q) {
        MultiChoiceQuiz::Question& question = quiz.questions[q];
        // A question without a name keeps its empty fields; its entry went in with an empty path.
        if (!question.soundName.isEmpty()) {
            question.soundName = copied[1 + q].name;
            question.soundPath = copied[1 + q].path;
        }
        if (!question.pictureName.isEmpty()) {
            question.pictureName = copied[1 + n + q].name;
            question.picturePath = copied[1 + n + q].path;
        }
    }
    // Written only after the names are updated, so the file names the copies.
    write(path, quiz);
    return copied;
}
