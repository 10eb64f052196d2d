#pragma once
// Exercise builders: put an exercise of each type into the shared state RORozoModule as
// its reader leaves it, with small real media files written for the test.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tk {

// ---- Media files ------------------------------------------------------------------------------
// A name is taken under the documents folder of the system double (fresh for every test);
// an absolute path is kept. Missing folders on the way are made.
QString mediaPath(const QString& nameOrPath);
// A small file that stands for a sound clip (the media double opens any file that exists).
QString writeClip(const QString& nameOrPath, const QByteArray& content = "RIFF");
// The clips a teacher may find damaged, written byte by byte into `folder`: random bytes
// ("cat.wav"), a bare 44-byte WAV header with no sound after it ("dog.wav") and a text
// ("apple.mp3"). The media double gives them no length, as the real player does. Their paths.
QStringList writeUnplayableClips(const QString& folder);
// A small PNG of one colour; with `spot`, a round spot of that colour in the middle.
QString writePicture(const QString& nameOrPath, const QColor& colour, const QSize& size = QSize(60, 60),
                     const QColor& spot = QColor());
// A colour of its own for each of the items 0..15.
QColor itemColour(int i);
// A photograph's worth of grain: each pixel of `size` the grey `shade(x, y)` gives (0..255),
// every channel a few steps off at random, the same picture every run.
QImage grain(const QSize& size, const std::function<int(int x, int y)>& shade);

// ---- Texts ------------------------------------------------------------------------------------
// The pattern with %1 replaced by 1..n: numbered("word %1", 3) is "word 1", "word 2", "word 3".
QStringList numbered(const QString& pattern, int n);

// ---- Match: Text, Picture, Sound, Pic-Sound ---------------------------------------------------
// The pairs: ItemCount N = jumbled.size(); FixedItems, JumbledItems and ShuffledItems sized
// 0..N; ShuffledItems holds `shuffled` (the order a front page draws before it launches) or
// stays empty; CaptionBanner "Corvandel".
void matchPairs(const QStringList& fixed, const QStringList& jumbled, const QStringList& shuffled = {});
// The Text Match clip: a clip file under `name` in TextMatchSoundName and TextMatchSoundPath.
QString textMatchClip(const QString& name = QStringLiteral("text.wav"));
// Picture Match: the texts as the pairs' second column and a picture per item
// ("picture<i>.png", itemColour(i) unless colours are given) in PicturePaths and PictureNames.
void pictureMatch(const QStringList& texts, const QStringList& shuffled = {},
                  const std::vector<QColor>& colours = {});
// Sound Match: the texts as the pairs' second column and a clip per item ("clip<i>.wav") in
// SoundPaths and SoundNames.
void soundMatch(const QStringList& texts, const QStringList& shuffled = {});
// Pic-Sound: pictures ("ps<i>.png") and clips ("ps<i>.wav") in PSPicturePaths / PSPictureNames
// and PSSoundPaths / PSSoundNames; the item count is the smaller of the two.
void picSound(int pictures, int clips, const std::vector<QColor>& colours = {});

// ---- Mix & Gap --------------------------------------------------------------------------------
// The words as TextWords 1..WordCount with WordLengths and TextLength, and a gap at each of
// the given word numbers (1-based, ascending) in GapWords / GapPositions 1..GapCount.
void mixGapWords(const QStringList& words, const std::vector<int>& gaps = {});
// The same from a text split at blanks.
void mixGapText(const QString& text, const std::vector<int>& gaps = {});

// ---- Dialogue ---------------------------------------------------------------------------------
// Speaker A's and B's lines (at most 7 each) with their counts.
void dialogue(const QStringList& a, const QStringList& b);

// ---- Multi-Choice -----------------------------------------------------------------------------
struct Question {
    QString text;
    QStringList answers;   // at most 10
    int right = 0;         // the index of the right answer
};
// Questions 1..N at index N-1 of QuestionTexts, AnswerCounts, AnswerTexts and AnswerCorrect
// ("True" for the right answer, "False" for the others); QuestionCount and QuizTitle.
void multiChoice(const QString& title, const std::vector<Question>& questions);

} // namespace tk
