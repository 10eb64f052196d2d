#include "activities/matching/frmPSClock.h"
#include "formats/ExerciseTypes.h"

namespace {

using ClockSpot = ClockLayout::Spot;

// Squares 12-15 form the left column, the index growing downwards.
ClockSpot square(int i) { return {4560.0 - 1440 * (i / 4), 600.0 + 1440 * (i % 4)}; }
// Slots 0-11 in a block three wide; 12-15 carry the bottom row on to the left.
ClockSpot slot(int s)
{
    if (s < 12)
        return {6480.0 + (s % 3 == 0 ? 0 : s % 3 == 1 ? 1560 : 3120), 1920.0 + 1560 * (s / 3)};
    return {4920.0 - 1560 * (s - 12), 6600};
}

const ClockLayout kPSClockLayout{
    .media = ClockLayout::Media::PicSound,
    .helpId = 9832,
    .finishTitleId = 140,
    .background = 0x0000C0,
    .panel = 0x0000C0,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .squareWidth = 1395, .squareHeight = 1365, .squareChosenBack = 0xC0FFFF, .square = square,
    .pictureSize = 1335, .picture = slot,
    .timeBox = {6480, 360}, .timeBoxWidth = 2175,
    .heading = {9120, 360}, .count = {10560, 360}, .whiteCounts = true,
    .help = {11400, 6480}, .restart = {10950, 7080}, .back = {10950, 7560},
    .buttonWidth = 810, .buttonHeight = 375,
};

} // namespace

frmPSClock::frmPSClock() : ClockScreen(FormName, kPSClockLayout) { design({.pictures = &Image1, .player = &MediaPlayer1}); }

RT_REGISTER_FORM(frmPSClock)
