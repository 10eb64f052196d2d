/*
 * Holds the rules of the tower quiz. startItems or startPieces fills a pool of at most kPieces
 * texts, resets the round and draws kSlots alternatives per item, plus a random question order in
 * item mode. answer, playSafe and nextQuestion then move the phase between Asking, Placing and
 * Falling. playSafe arms a single forgiveness: a wrong answer while armed removes that slot
 * instead of failing the question. Static helpers size piece texts, cut a word list into kPieces
 * pieces and add lengths without passing the 16-bit limit.
 */
#include "activities/arcade/TowerQuiz.h"

#include "runtime/Services.h"
#include "shell/Draws.h"
#include "shell/Places.h"

#include <algorithm>
#include <limits>

namespace {

int longestWord(const QString& text)
{
    int longest = 0;
    // Splitting on single blanks with empty parts skipped means doubled blanks make no zero-length
    // words.
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        longest = std::max(longest, int(word.size()));
    return longest;
}

} // namespace

const std::array<unsigned, 8> TowerQuiz::kPartyColours = {0xFFFFFF, 0xC0FFFF, 0x00FFFF, 0x80FFFF,
                                                          0xC0E0FF, 0x8080FF, 0x0000FF, 0x0080FF};

// ---- Starting ---------------------------------------------------------------------------------

void TowerQuiz::clearRound()
{
    // Resets every per-round field, so a second start keeps nothing from the first; order_ holds
    // zeros until a draw replaces it.
    q_ = 0;
    phase_ = Phase::Asking;
    selected_ = -1;
    failed_ = -1;
    armed_ = false;
    removed_.fill(false);
    crossed_.fill(false);
    slots_.clear();
    rightSlots_.clear();
    order_.assign(kPieces, 0);
}

TowerQuiz::Start TowerQuiz::startItems(const QStringList& answers)
{
    // mid caps the pool at kPieces texts and takes fewer when fewer are given.
    pool_ = answers.mid(0, kPieces);
    piecesInOrder_ = false;
    clearRound();
    // The distinct-text test comes first, so a pool failing both tests reports TooFewDifferent.
    if (draws::differentTexts(pool_) < kSlots)
        return Start::TooFewDifferent;
    // Fifteen questions need fifteen items: fewer would ask an item again.
    if (itemCount() < kQuestions)
        return Start::TooFewItems;
    drawAlternatives();
    order_ = drawOrder(itemCount());
    return Start::Ready;
}

std::vector<int> TowerQuiz::drawOrder(int n)
{
    // The count is clamped to 0 to kPieces and the order is padded with 0, so order_ always has
    // kPieces entries.
    n = std::clamp(n, 0, int(kPieces));
    std::vector<int> order = places::itemsAt(places::drawPlaces(n, 0));
    order.resize(kPieces, 0);
    return order;
}

TowerQuiz::Start TowerQuiz::startPieces(const QStringList& pieces)
{
    pool_ = pieces.mid(0, kPieces);
    piecesInOrder_ = true;
    clearRound();
    // Piece mode needs all kPieces texts, none empty, and checks this before distinct texts, the
    // reverse of the order in startItems.
    if (itemCount() < kPieces || pool_.contains(QString()))
        return Start::TooFewItems;
    if (draws::differentTexts(pool_) < kSlots)
        return Start::TooFewDifferent;
    drawAlternatives();
    return Start::Ready;
}

void TowerQuiz::drawAlternatives()
{
    for (int i = 0; i < itemCount(); ++i) {
        const auto drawn = draws::alternatives(pool_, i, kSlots);
        std::array<int, kSlots> chosen{};
        std::copy(drawn->items.begin(), drawn->items.end(), chosen.begin());
        slots_.push_back(chosen);
        rightSlots_.push_back(drawn->rightSlot);
    }
}

// ---- Questions --------------------------------------------------------------------------------

int TowerQuiz::askedItem(int q) const
{
    q = std::clamp(q, 0, kQuestions - 1);
    // In piece mode question q asks item q + 1, so item 0 is never asked; in item mode the drawn
    // order gives the item.
    return piecesInOrder_ ? q + 1 : order_[q];
}

QStringList TowerQuiz::alternativesOf(int item) const
{
    QStringList texts;
    // An item out of range gives an empty list.
    if (item < 0 || item >= int(slots_.size()))
        return texts;
    for (int index : slots_[item])
        texts << pool_[index];
    return texts;
}

TowerQuiz::Outcome TowerQuiz::answer(int slot)
{
    // An ignored answer changes nothing, not even selected_.
    if (phase_ != Phase::Asking || slot < 0 || slot >= kSlots || removed_[slot] || slots_.empty())
        return Outcome::Ignored;
    selected_ = slot;
    // The comparison is by text, so any slot whose text equals the answer counts as right.
    if (alternatives()[slot] == answerOf(askedItem())) {
        phase_ = Phase::Placing;
        return Outcome::Right;
    }
    // While armed, a wrong slot is removed and the phase stays Asking, so the same question can be
    // answered again.
    if (armed_) {
        removed_[slot] = true;
        armed_ = false;
        return Outcome::Forgiven;
    }
    phase_ = Phase::Falling;
    // failed_ records which question brought the fall.
    failed_ = q_;
    return Outcome::Wrong;
}

bool TowerQuiz::playSafe(int face)
{
    // Each face can be used once per round, since only clearRound clears crossed_, and only one
    // can be armed before an answer uses it.
    if (face < 0 || face >= kFaces || armed_ || phase_ != Phase::Asking || crossed_[face])
        return false;
    crossed_[face] = true;
    armed_ = true;
    return true;
}

void TowerQuiz::nextQuestion()
{
    // On the last question nothing changes; ending the round is left to the caller.
    if (lastQuestion())
        return;
    ++q_;
    phase_ = Phase::Asking;
    // An unused play-safe does not carry over, and removed slots come back for the new question.
    armed_ = false;
    removed_.fill(false);
}

// ---- Sizes ------------------------------------------------------------------------------------

int TowerQuiz::pieceSize(const QString& text)
{
    static constexpr std::pair<int, int> kByLength[] = {{100, 9}, {90, 10}, {75, 11}, {60, 12},
                                                        {45, 13}, {30, 14}, {20, 15}};
    const int length = int(text.size());
    int size = 16;
    // The first threshold that the length exceeds wins, scanning from the longest: 95 characters
    // give 10, and 20 or fewer keep 16.
    for (const auto& [over, points] : kByLength)
        if (length > over) {
            size = points;
            break;
        }
    const int word = longestWord(text);
    // A long word caps the size: a 22-letter word brings 16 down to 13 and a 25-letter one to 12;
    // a smaller size from the length is kept.
    if (word > 24)
        size = std::min(size, 12);
    else if (word > 20)
        size = std::min(size, 13);
    return size;
}

// ---- Cutting the text ---------------------------------------------------------------------------

QStringList TowerQuiz::cutText(const QStringList& words)
{
    const int n = int(words.size());
    // Words are shared out evenly: with n = kPieces × b + r, the first r pieces get b + 1 words
    // and the rest get b.
    const int b = n / kPieces;
    const int r = n - kPieces * b;
    QStringList pieces;
    int next = 0;
    for (int p = 0; p < kPieces; ++p) {
        QString piece;
        for (int k = 0; k < (p < r ? b + 1 : b); ++k)
            piece += QLatin1Char(' ') + words[next++];
        pieces << piece;
    }
    return pieces;
}

int TowerQuiz::textSize(int wordCount)
{
    // 200 words or more give 15, 151 to 199 give 16, 101 to 150 give 17, and 100 or fewer give 18.
    if (wordCount >= 200)
        return 15;
    if (wordCount > 150)
        return 16;
    if (wordCount > 100)
        return 17;
    return 18;
}

int TowerQuiz::addLength(int total, int length)
{
    // Negative inputs count as 0 and the sum is taken in 64 bits, then capped at the qint16
    // maximum of 32767: 32000 plus 1000 gives 32767.
    const long long sum = (long long)std::max(total, 0) + std::max(length, 0);
    return int(std::min<long long>(sum, std::numeric_limits<qint16>::max()));
}
