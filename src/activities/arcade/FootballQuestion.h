#pragma once
// The football question windows' rules without a window: how many items a family offers, the
// cycle of items asked, the twelve alternatives, the answer clock's pace and hand, and the wait
// for a prompt clip.
#include "formats/ExerciseFile.h"

#include <array>
#include <vector>

namespace football {

constexpr int kSlots = 12;
constexpr int kMaxItems = kMaxMatchItems;
constexpr int kClockSteps = 13;   // ticks from a turn's start to its time-out

// The question window a board opens for its LaunchCode (10 text, 20 picture, 30 sound,
// 40 pic-sound); null for any other code.
const char* questionWindow(int launchCode);
// The items a family's question can be drawn from, 0 to 16: the match items, or for Pic-Sound
// the shorter of the leading clips and pictures. 0 for an unknown code.
int itemCount(int launchCode);

// The record of items asked since the cycle began: -1 for each asked, and their count.
using AskedFlags = std::array<int, kMaxItems + 1>;

// Draws the item to ask among n: a new cycle starts when every item was asked (the count
// reaching n, or no unasked item left), then q = Int(n * Rnd) is drawn until an unasked one
// comes, and it is marked asked. -1 when n is below 1.
int drawAsked(int n, AskedFlags& flags, int& count);

// The alternatives of one question: the item in each slot and the slot of the right one.
struct Choices {
    std::vector<int> items;
    int rightSlot = -1;
};
// The alternatives for item q among n: min(n, 12) slots of different items. The right slot is
// drawn first among the first eleven (Int(Rnd * 11); fewer when fewer items), the others are
// filled in slot order by drawing items until an unplaced one comes, so the right answer never
// stands in slot 12 and no draw waits for an item that is not there.
Choices drawChoices(int n, int q);

// The answer clock's step in ms at a level 1 to 5: 1000, 800, 600, 400, 200.
int answerInterval(int level);

// How the hand's tip moves on steps 1 to 12: once round the face clockwise.
struct HandMove {
    int dx;
    int dy;
};
HandMove handMove(int step);
constexpr double kHandCentreX = 10980, kHandCentreY = 780, kHandTipTop = 180;

// The wait in ms before the answer clock starts after a prompt clip: its length, 2000 ms when
// the length is unknown or 0, and never more than a minute.
int clipWait(double seconds);

} // namespace football
