/*
 * Builds the picture version of the against-the-clock screen. ClockScreen gets the Image1 array
 * and a layout whose picture and number functions place each grid picture and list entry by its
 * index.
 */
#include "activities/matching/frmPicClock.h"
#include "formats/ExerciseTypes.h"

namespace {

using ClockSpot = ClockLayout::Spot;

// Pictures 12-15 form the left column, the index growing downwards.
ClockSpot picture(int i) { return {5640.0 - 1800 * (i / 4), 240.0 + 1800 * (i % 4)}; }
// List entries stand in one column at x 7320, 360 twips apart: entry 3 sits at y 1800 + 1080 =
// 2880.
ClockSpot number(int i) { return {7320, 1800.0 + 360 * i}; }

const ClockLayout kPicClockLayout{
    .media = ClockLayout::Media::Picture,
    .helpId = 9820,
    .finishTitleId = 0,
    .background = 0x80C0FF,
    .panel = 0xC0E0FF,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .entryWidth = 3975, .number = number, .entryOffset = 480, .boxWidth = 4500,
    .numberFore = 0x0040C0,
    .pictureSize = 1455, .picture = picture,
    .timeBox = {9720, 360},
    .heading = {7440, 720}, .count = {8640, 720},
    .help = {9360, 7680}, .restart = {9960, 7680}, .back = {10920, 7680},
    .buttonHeight = 375,
};

} // namespace

frmPicClock::frmPicClock() : ClockScreen(FormName, kPicClockLayout) { design({.pictures = &Image1}); }

RT_REGISTER_FORM(frmPicClock)
