/*
 * Holds one game of three in a row: clickSquare and clickItem each record a pick for their side,
 * replacing an earlier one. The click that completes a pair runs attempt, which tests it. On a
 * hit, attempt gives the square to the player to move, marks the entry used and recounts both
 * scores; the turn passes either way.
 */
#include "activities/matching/ThreeInRow.h"

#include <algorithm>

// Rows, then columns, then the four down-right diagonals, then the four down-left ones.
const std::array<std::array<int, 3>, 24> ThreeInRow::kLines{{
    {0, 1, 2}, {1, 2, 3}, {4, 5, 6}, {5, 6, 7}, {8, 9, 10}, {9, 10, 11}, {12, 13, 14}, {13, 14, 15},
    {0, 4, 8}, {4, 8, 12}, {1, 5, 9}, {5, 9, 13}, {2, 6, 10}, {6, 10, 14}, {3, 7, 11}, {7, 11, 15},
    {1, 6, 11}, {0, 5, 10}, {5, 10, 15}, {4, 9, 14},
    {2, 5, 8}, {3, 6, 9}, {6, 9, 12}, {7, 10, 13},
}};

ThreeInRow::ThreeInRow(const QStringList& squareKeys, const QStringList& itemKeys, Opening opening)
    : squareKeys_(squareKeys), itemKeys_(itemKeys), opening_(opening),
      size_(static_cast<int>(std::min<qsizetype>({squareKeys.size(), itemKeys.size(), 16})))
{
    owners_.fill(kNobody);
}

int ThreeInRow::owner(int square) const { return valid(square) ? owners_[square] : kNobody; }

ThreeInRow::Move ThreeInRow::clickSquare(int square)
{
    if (!valid(square) || owners_[square] != kNobody)
        return {};
    Move m;
    m.previous = square_;
    square_ = square;
    if (item_ == kNone) {
        m.changed = true;
        return m;
    }
    Move a = attempt();
    a.previous = m.previous;
    return a;
}

ThreeInRow::Move ThreeInRow::clickItem(int item)
{
    if (!valid(item) || used_[item])
        return {};
    // On SquareFirst screens an entry picked before any square is ignored.
    if (opening_ == Opening::SquareFirst && square_ == kNone)
        return {};
    Move m;
    m.previous = item_;
    item_ = item;
    if (square_ == kNone) {
        m.changed = true;
        return m;
    }
    Move a = attempt();
    a.previous = m.previous;
    return a;
}

ThreeInRow::Move ThreeInRow::attempt()
{
    Move m;
    m.changed = m.completed = true;
    m.square = square_;
    m.item = item_;
    m.player = player_;
    m.hit = squareKeys_[square_] == itemKeys_[item_];
    if (m.hit) {
        owners_[square_] = player_;
        used_[item_] = true;
        scores_ = countLines(owners_);
    }
    player_ = 1 - player_;
    square_ = item_ = kNone;
    return m;
}

std::array<int, 2> ThreeInRow::countLines(const std::array<int, 16>& owners)
{
    // Each line counts on its own, so overlapping lines both score: X owning squares 0 to 3 scores
    // 2, from {0,1,2} and {1,2,3}.
    std::array<int, 2> scores{0, 0};
    for (const auto& line : kLines) {
        const int who = owners[line[0]];
        if (who != kNobody && owners[line[1]] == who && owners[line[2]] == who)
            ++scores[who & 1];
    }
    return scores;
}
