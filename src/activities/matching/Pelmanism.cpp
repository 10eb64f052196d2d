/*
 * Runs one game of pairs: each click turns up a card, the first of an attempt from either grid and
 * the second from the other, which tests the pair. A wrong pair stays up until the next attempt's
 * first card hands it back for turning down. A match locks both cards and scores, and with two
 * players the turn passes after each attempt.
 */
#include "activities/matching/Pelmanism.h"

#include <algorithm>

// Any player count but 2 means one player; pairs is capped at 16, the width of locked_.
Pelmanism::Pelmanism(const QStringList& topKeys, const QStringList& bottomKeys, Opening opening, int players)
    : topKeys_(topKeys), bottomKeys_(bottomKeys), opening_(opening), players_(players == 2 ? 2 : 1),
      pairs_(int(std::min<qsizetype>(topKeys.size(), 16)))
{
}

bool Pelmanism::locked(Grid grid, int card) const { return valid(card) && locked_[grid][card]; }

Pelmanism::Move Pelmanism::click(Grid grid, int card)
{
    Move move;
    if (!valid(card) || locked_[grid][card])
        return move;
    const bool nothingUp = chosen_[Top] == kNone && chosen_[Bottom] == kNone;
    if (nothingUp) {
        // The sound card opens an attempt; the other grid waits for it.
        if (opening_ == Opening::TopFirst && grid != Top)
            return move;
    } else if (chosen_[grid] != kNone) {
        // A second card of the grid that already shows one, or that card again.
        return move;
    }

    move.changed = true;
    move.grid = grid;
    move.card = card;
    if (nothingUp) {
        // The wrong pair is handed to the screen once, then cleared.
        move.downTop = wrongTop_;
        move.downBottom = wrongBottom_;
        wrongTop_ = wrongBottom_ = kNone;
        chosen_[grid] = card;
        return move;
    }

    chosen_[grid] = card;
    move.completed = true;
    move.top = chosen_[Top];
    move.bottom = chosen_[Bottom];
    move.player = player_;
    move.matched = topKeys_.value(move.top) == bottomKeys_.value(move.bottom);
    if (move.matched) {
        locked_[Top][move.top] = locked_[Bottom][move.bottom] = true;
        ++matched_;
        ++scores_[player_];
    } else {
        wrongTop_ = move.top;
        wrongBottom_ = move.bottom;
    }
    ++attempts_;
    if (players_ == 2)
        player_ = 1 - player_;
    chosen_ = {kNone, kNone};
    return move;
}
