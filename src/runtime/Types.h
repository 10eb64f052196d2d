#pragma once
// Basic values of the forms runtime: twips, colours, fonts, key and mouse constants.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

namespace rt {

// Geometry is in twips: 15 per logical pixel.
constexpr double kTwipsPerPixel = 15.0;
inline double px(double twips) { return twips / kTwipsPerPixel; }
inline double twips(double pixels) { return pixels * kTwipsPerPixel; }

// Colours as &H00BBGGRR; &H80000000 + index is a system colour.
using OleColor = qint64;
constexpr OleColor RGB(int r, int g, int b) { return (OleColor(b) << 16) | (OleColor(g) << 8) | OleColor(r); }
constexpr OleColor vbBlack = 0x000000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF, vbGreen = 0x00FF00,
                   vbBlue = 0xFF0000, vbYellow = 0x00FFFF, vbCyan = 0xFFFF00, vbMagenta = 0xFF00FF;
constexpr OleColor vbScrollBars = 0x80000000, vbDesktop = 0x80000001, vbActiveTitleBar = 0x80000002,
                   vbWindowBackground = 0x80000005, vbWindowFrame = 0x80000006, vbMenuText = 0x80000007,
                   vbWindowText = 0x80000008, vbHighlight = 0x8000000D, vbHighlightText = 0x8000000E,
                   vbButtonFace = 0x8000000F, vbButtonShadow = 0x80000010, vbGrayText = 0x80000011,
                   vbButtonText = 0x80000012, vbInfoText = 0x80000017, vbInfoBackground = 0x80000018;
QColor toQColor(OleColor c);
OleColor fromQColor(const QColor& c);
// The 16 classic colours (QBColor).
OleColor QBColor(int index);

struct Font {
    QString Name = QStringLiteral("MS Sans Serif");
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    QFont toQFont() const;
    bool operator==(const Font&) const = default;
};
Font font(const QString& name, double size, bool bold = false, bool italic = false, bool underline = false);

// A 96-DPI paint device: texts are measured and laid out on it on every machine.
const class QImage& measureDevice();
// Text width and height in twips as a 96-DPI screen measures them.
double textWidthTwips(const Font& f, const QString& text);
double textHeightTwips(const Font& f, const QString& text = QString());

// Fitted texts shrink one point at a time from the size they start at, never below 6 points,
// and stop at 8 points on the way down: below 8 a text is hard to read, so it goes there only
// where 8 does not fit. From 9.75 points: 8.75, 8, 7.75, 6.75, 6. The size after `size`.
inline constexpr double kReadableSize = 8;
inline constexpr double kSmallestFitted = 6;
// The pixels a push button's caption keeps clear of its frame on either side.
inline constexpr int kCaptionMargin = 1;
double nextSmallerSize(double size, double start);

// Mouse buttons and shift states.
enum : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Key codes (Windows virtual keys).
enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35,
    vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46, vbKey0 = 48, vbKeyA = 65, vbKeyZ = 90,
    vbKeyNumpad0 = 96, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySubtract = 109, vbKeyDecimal = 110,
    vbKeyDivide = 111, vbKeyF1 = 112,
};
// Mouse pointers.
enum : int { vbDefault = 0, vbArrow = 1, vbCrosshair = 2, vbIbeam = 3, vbSizePointer = 5,
             vbUpArrow = 10, vbHourglass = 11, vbNoDrop = 12, vbArrowHourglass = 13,
             vbArrowQuestion = 14, vbSizeAll = 15, vbCustom = 99 };
// Drag actions, drag modes and drag-over states.
enum : int { vbCancelDrag = 0, vbBeginDrag = 1, vbEndDrag = 2 };
enum : int { vbManual = 0, vbAutomatic = 1 };
enum : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };
// Draw modes.
enum : int { vbCopyPen = 13, vbXorPen = 7, vbInvert = 6, vbNotXorPen = 10 };
// Alignment.
enum : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };
// Checkbox values.
enum : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };
// QueryUnload modes.
enum : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

} // namespace rt
