/*
 * Builds the sound version of the against-the-clock screen. ClockScreen gets MediaPlayer1 and a
 * layout whose square and number functions place the grid squares and list entries by index.
 */
#include "activities/matching/frmSoundClock.h"
#include "formats/ExerciseTypes.h"

namespace {

using ClockSpot = ClockLayout::Spot;

// Squares 12-15 form the left column, the index growing downwards.
ClockSpot square(int i) { return {4920.0 - 1560 * (i / 4), 600.0 + 1440 * (i % 4)}; }
// List entry i stands at x 6600, y 1800 + 360 i, so entry 15 is at 7200. By square above, square 0
// lands top right at 4920, 600 and square 15 bottom left at 240, 4920.
ClockSpot number(int i) { return {6600, 1800.0 + 360 * i}; }

const ClockLayout kSoundClockLayout{
    .media = ClockLayout::Media::Sound,
    .helpId = 9844,
    .finishTitleId = 140,
    .background = 0x0000C0,
    .panel = 0xFFFFFF,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .squareWidth = 1515, .squareHeight = 1365, .squareChosenBack = 0x80FFFF, .square = square,
    .entryWidth = 4450, .number = number, .entryOffset = 450, .boxWidth = 4995, .numberFore = 0x0000E6,
    .chosenEntryOpaque = true,
    .timeBox = {6600, 360}, .timeBoxWidth = 2175,
    .heading = {9360, 360}, .count = {10920, 360},
    .help = {9000, 7680}, .restart = {9480, 7680}, .back = {10560, 7680},
    .buttonWidth = 975, .buttonHeight = 375,
};

} // namespace

frmSoundClock::frmSoundClock() : ClockScreen(FormName, kSoundClockLayout) { design({.player = &MediaPlayer1}); }

RT_REGISTER_FORM(frmSoundClock)
