/*
 * Keeps one against-the-clock board. The two click methods hold at most one pick per side, and the
 * click that completes a pair goes to judge. judge compares the keys, takes a hit off both sides
 * and clears both picks. tick counts the time down and marks the time-out. Once every pair is
 * matched or the time is out, over() makes clicks and ticks do nothing. The static helpers give
 * the time allowed, the finish message and labels in a layout's reading order.
 */
#include "activities/matching/ClockGame.h"

#include "formats/ExerciseFile.h"
#include "shell/StringTable.h"

#include <algorithm>

// size_ is the shorter key list, capped at kMaxMatchItems, so valid() never indexes past either
// list; 10 items and 12 answers give 10 pairs. The gone flags can be sized from size_ because
// size_ is declared before them. With no pairs, finished() is true at once.
ClockGame::ClockGame(const QStringList& itemKeys, const QStringList& answerKeys, Opening opening, int seconds)
    : itemKeys_(itemKeys),
      answerKeys_(answerKeys),
      opening_(opening),
      size_(int(std::min<qsizetype>({itemKeys.size(), answerKeys.size(), kMaxMatchItems}))),
      seconds_(std::max(seconds, 0)),
      itemGone_(size_),
      answerGone_(size_)
{
}

ClockGame::Move ClockGame::clickItem(int item)
{
    if (over() || !valid(item) || itemGone_[item])
        return {};
    if (answer_ == kNone) {
        Move m{.changed = true, .previous = item_};
        item_ = item;
        return m;
    }
    item_ = item;
    return judge();
}

ClockGame::Move ClockGame::clickAnswer(int answer)
{
    if (over() || !valid(answer) || answerGone_[answer])
        return {};
    // Under ItemFirst, an answer clicked before any item is ignored.
    if (item_ == kNone) {
        if (opening_ == Opening::ItemFirst)
            return {};
        Move m{.changed = true, .previous = answer_};
        answer_ = answer;
        return m;
    }
    answer_ = answer;
    return judge();
}

ClockGame::Move ClockGame::judge()
{
    Move m{.changed = true, .completed = true, .item = item_, .answer = answer_};
    m.hit = answerKeys_[answer_] == itemKeys_[item_];
    if (m.hit) {
        itemGone_[item_] = true;
        answerGone_[answer_] = true;
        ++matched_;
        m.finished = finished();
    }
    // Both picks are cleared, hit or miss, so the next click starts a new pair.
    item_ = answer_ = kNone;
    return m;
}

ClockGame::Tick ClockGame::tick()
{
    if (over())
        return {seconds_, false};
    // With 0 seconds allowed, the first tick already times out.
    seconds_ = std::max(seconds_ - 1, 0);
    timedOut_ = seconds_ == 0;
    return {seconds_, timedOut_};
}

int ClockGame::allowedSeconds(int n, bool sound, int soundSeconds)
{
    // With 8 pairs: 7 × 4 = 28 seconds, or for sound with 20 seconds of clips, 7 × 3 + 20 = 41.
    const int pairs = std::max(n - 1, 0);
    return sound ? 3 * pairs + std::max(soundSeconds, 0) : 4 * pairs;
}

QString ClockGame::finishMessage(int secondsLeft)
{
    if (secondsLeft <= 0)
        return QString();
    const QString head = LangString(144) + " " + LangString(145);
    if (secondsLeft == 1)
        return head + " 1 " + LangString(146);
    return head + " " + QString::number(secondsLeft) + " " + LangString(147);
}

std::array<QString, 16> ClockGame::letters(const std::array<int, 16>& order, int n)
{
    std::array<QString, 16> result;
    const auto numbered = numbers(order, n);
    for (int i = 0; i < kMaxMatchItems; ++i)
        if (numbered[i] > 0)
            result[i] = QString(QChar(u'A' + numbered[i] - 1));
    return result;
}

std::array<int, 16> ClockGame::numbers(const std::array<int, 16>& order, int n)
{
    std::array<int, 16> result{};
    // For kRowsDown with n = 8, the indexes 12–15 and 8–11 are skipped, so 4–7 get 1–4 and 0–3 get
    // 5–8.
    int next = 1;
    for (int index : order)
        if (index < n)
            result[index] = next++;
    return result;
}
