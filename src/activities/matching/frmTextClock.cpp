#include "activities/matching/frmTextClock.h"
#include "formats/ExerciseTypes.h"

namespace {

using ClockSpot = ClockLayout::Spot;

// Squares 12-15 form the top row, the index growing to the right.
ClockSpot squareTextClock(int i) { return {480.0 + 2400 * (i % 4), 120.0 + 1200 * (3 - i / 4)}; }
// Even prompts in the left column, odd ones in the right.
ClockSpot numberTextClock(int i) { return {i % 2 == 0 ? 480.0 : 5280.0, 5040.0 + 360 * (i / 2)}; }

const ClockLayout kTextClockLayout{
    .media = ClockLayout::Media::Text,
    .helpId = 9856,
    .finishTitleId = 0,
    .background = 0x80C0FF,
    .panel = 0xC0E0FF,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .squareWidth = 2055, .squareHeight = 1155, .squareChosenBack = 0xFFFFFF, .square = squareTextClock,
    .letterOffset = {-360, 0},
    .entryWidth = 3975, .number = numberTextClock, .entryOffset = 480, .boxWidth = 4500, .numberFore = 0x000080,
    .timeBox = {10200, 1320},
    .heading = {10065, 3240}, .count = {10560, 3960},
    .help = {11040, 6240}, .restart = {10560, 6720}, .back = {10560, 7320},
};

} // namespace

frmTextClock::frmTextClock() : ClockScreen(FormName, kTextClockLayout) { design({}); }

RT_REGISTER_FORM(frmTextClock)
