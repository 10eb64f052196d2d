// Writes the demo course: its exercise files with their drawn pictures and spoken clips under
// resources/demo/Exercises, and its string file resources/strings/demo.txt.
//
// Run it from the source folder once the course changes (it needs espeak-ng and sox):
//   QT_QPA_PLATFORM=offscreen build/apps/corvandel_make_demo_course .
// With --pictures after the folder it draws the pictures again and leaves the clips as they are.
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "shell/ClipLength.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Absolute folder that main sets from the first argument, or from the current folder. Every path
// written is built on it, through fileOf and writeStrings, so it must be set before any exercise
// function runs.
QString gRoot;              // the source folder
// True only when the second argument is exactly "--pictures". In that case main keeps the
// Exercises folder, and clip() measures any WAV already there instead of running the speech tools.
// The exercise files and pictures are still written again.
bool gPicturesOnly = false;   // draw the pictures again, keep the clips

// ---- Media ------------------------------------------------------------------------------------

using Draw = std::function<void(QPainter&)>;

// A 200 x 200 picture on a soft background, drawn by `draw` in a 200 x 150 box across its
// middle. The pictures are square as the boxes that show them are, so a screen that stretches
// a picture to its box keeps a circle round.
void picture(const QString& path, QColor background, const Draw& draw)
{
    // Filled with the background first, because the drawings cover only part of the square and an
    // RGB32 image is not cleared when it is made.
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifts the drawing box down by 25, so the box's rows 0..150 land on 25..175. That leaves a
    // margin of 25 above and 25 below in the 200-pixel square.
    p.translate(0, 25);
    draw(p);
    // Ends the painter so that all drawing is finished in the image before it is saved.
    p.end();
    // Creates the media folder, and with it the exercise's unit folder if needed. main may have
    // removed the whole Exercises tree, and mkpath also succeeds when the folder already exists.
    QDir().mkpath(QFileInfo(path).path());
    // Saved as JPEG at quality 92. A failed save ends the whole program through qFatal, so no
    // exercise is written with a missing picture.
    if (!image.save(path, "JPG", 92))
        qFatal("cannot write %s", qPrintable(path));
}

// Runs an outside program and waits for it to finish.
bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // True only when the program finished within 60 seconds, exited normally and returned 0. A
    // program that cannot start, or one still running at 60 seconds, makes waitForFinished return
    // false.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A spoken clip, 16 kHz mono; returns its length in seconds.
double clip(const QString& path, const QString& words)
{
    // In pictures-only mode an existing clip is reused: its length comes from its size alone. For
    // example, a 48044-byte file gives (48044 - 44) / 32000 = 1.5 seconds.
    if (gPicturesOnly && QFileInfo(path).isFile())
        return (QFileInfo(path).size() - 44) / 32000.0;
    QDir().mkpath(QFileInfo(path).path());
    // espeak-ng writes the speech at its own format into this side file, and sox then converts it
    // into the final clip at path.
    const QString raw = path + ".raw.wav";
    // espeak-ng speaks with the en-gb voice at 140 words a minute into raw. sox resamples it to
    // 16000 Hz, one channel, 16 bits, and pads 0.1 s of silence before and 0.2 s after. If either
    // step fails, the program ends.
    if (!run("espeak-ng", {"-v", "en-gb", "-s", "140", "-w", raw, words}) ||
        !run("sox", {raw, "-r", "16000", "-c", "1", "-b", "16", path, "pad", "0.1", "0.2"}))
        qFatal("cannot make the clip %s", qPrintable(path));
    // The side file is removed only after both tools succeeded; qFatal ends the program before
    // this line otherwise.
    QFile::remove(raw);
    // The 44 bytes of a plain WAV header are dropped. At 16000 samples × 2 bytes × 1 channel the
    // clip holds 32000 bytes a second, so 0.9 s of speech plus 0.3 s of padding gives 38400 data
    // bytes, which is 1.2 s.
    const qint64 bytes = QFileInfo(path).size() - 44;
    return bytes / 32000.0;
}

// ---- Drawings ---------------------------------------------------------------------------------

void outline(QPainter& p, QColor c, double width = 3) { p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); }

// Returns a drawing for one fruit, to be run later by picture(). A kind not listed draws nothing,
// leaving only the background.
Draw fruit(const QString& kind)
{
    // The kind is captured by value, because the closure is stored in a Pic and run after this
    // call has returned.
    return [kind](QPainter& p) {
        outline(p, QColor(60, 40, 20));
        if (kind == "apple") {
            p.setBrush(QColor(210, 30, 40));
            // The apple is a 90-pixel circle centred at (100, 85), with a stem line up to (105,
            // 22) and a green leaf ellipse at its tip.
            p.drawEllipse(QRectF(55, 40, 90, 90));
            p.drawLine(QPointF(100, 45), QPointF(105, 22));
            p.setBrush(QColor(60, 170, 60));
            p.drawEllipse(QRectF(106, 20, 28, 14));
        } else if (kind == "banana") {
            QPainterPath path;
            path.moveTo(40, 60);
            // The banana is two cubic curves between (40, 60) and (170, 50). The outer edge pulls
            // down to control points at y 140 and the inner edge only to y 110, which gives the
            // crescent its thickness.
            path.cubicTo(60, 140, 150, 140, 170, 50);
            path.cubicTo(140, 110, 80, 110, 40, 60);
            p.setBrush(QColor(250, 215, 50));
            p.drawPath(path);
        } else if (kind == "pear") {
            QPainterPath path;
            // The pear is three curves that start and end at (100, 28), so the outline closes on
            // itself before the stem line is drawn above it.
            path.moveTo(100, 28);
            path.cubicTo(80, 30, 85, 70, 65, 90);
            path.cubicTo(40, 130, 160, 140, 135, 90);
            path.cubicTo(115, 70, 120, 30, 100, 28);
            p.setBrush(QColor(170, 200, 60));
            p.drawPath(path);
            p.drawLine(QPointF(100, 30), QPointF(104, 14));
        } else if (kind == "cherries") {
            p.setBrush(Qt::NoBrush);
            // Both stems meet at (105, 25), and the two cherries hang from their lower ends.
            p.drawLine(QPointF(75, 95), QPointF(105, 25));
            p.drawLine(QPointF(130, 100), QPointF(105, 25));
            p.setBrush(QColor(170, 10, 30));
            p.drawEllipse(QRectF(50, 85, 45, 45));
            p.drawEllipse(QRectF(110, 90, 45, 45));
        } else if (kind == "orange") {
            p.setBrush(QColor(250, 140, 20));
            p.drawEllipse(QRectF(55, 35, 90, 90));
            p.setBrush(QColor(60, 150, 50));
            p.drawEllipse(QRectF(95, 30, 18, 12));
        } else if (kind == "grapes") {
            p.setBrush(QColor(120, 50, 140));
            // Row r holds 4 - r grapes, 24 pixels apart. Each row is shifted 12 pixels right and
            // 22 down, so the bunch narrows downwards: 4 + 3 + 2 + 1 = 10 grapes, the top row
            // spanning x 55 to 155.
            for (int row = 0; row < 4; ++row)
                for (int i = 0; i < 4 - row; ++i)
                    p.drawEllipse(QRectF(55 + row * 12 + i * 24, 35 + row * 22, 28, 28));
            p.drawLine(QPointF(100, 35), QPointF(100, 15));
        }
    };
}

// Corners of a regular polygon around centre. turn is the angle of the first corner in radians,
// and with y growing downwards -π/2 puts it straight up. With inner > 0 the points alternate
// between radius and inner, which makes a star.
QPolygonF regular(QPointF centre, double radius, int corners, double turn, double inner = 0)
{
    QPolygonF poly;
    // A star needs an inner point between each pair of corners. For example, 5 corners with inner
    // 26 give 10 points, 36° apart, the odd ones at radius 26.
    const int points = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < points; ++i) {
        const double r = (inner > 0 && i % 2) ? inner : radius;
        const double a = turn + i * 2 * M_PI / points;
        poly << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    return poly;
}

// Each shape uses the same dark outline and blue fill, except the heart and the moon, which set
// their own fill. A kind not listed draws nothing.
Draw shape(const QString& kind)
{
    return [kind](QPainter& p) {
        outline(p, QColor(30, 30, 80));
        p.setBrush(QColor(80, 140, 220));
        const QPointF c(100, 78);
        if (kind == "circle")
            p.drawEllipse(c, 52, 52);
        else if (kind == "square")
            p.drawRect(QRectF(50, 28, 100, 100));
        else if (kind == "triangle")
            p.drawPolygon(regular(c + QPointF(0, 10), 62, 3, -M_PI / 2));
        else if (kind == "star")
            p.drawPolygon(regular(c, 62, 5, -M_PI / 2, 26));
        else if (kind == "heart") {
            QPainterPath path;
            path.moveTo(100, 135);
            path.cubicTo(20, 85, 50, 15, 100, 50);
            path.cubicTo(150, 15, 180, 85, 100, 135);
            p.setBrush(QColor(220, 60, 90));
            p.drawPath(path);
        } else if (kind == "moon") {
            // The moon is a full circle of radius 55 minus a circle of radius 50 moved 28 right
            // and 12 up. What remains is a crescent opening to the upper right.
            QPainterPath full, bite;
            full.addEllipse(c, 55, 55);
            bite.addEllipse(c + QPointF(28, -12), 50, 50);
            p.setBrush(QColor(240, 220, 90));
            p.drawPath(full.subtracted(bite));
        } else if (kind == "diamond")
            p.drawPolygon(regular(c, 62, 4, -M_PI / 2));
        else if (kind == "hexagon")
            p.drawPolygon(regular(c, 58, 6, 0));
    };
}

// Draws a yellow face whose eyes and mouth follow the mood. A mood not listed gets round eyes and
// no mouth.
Draw face(const QString& mood)
{
    return [mood](QPainter& p) {
        outline(p, QColor(90, 60, 10));
        p.setBrush(QColor(255, 215, 80));
        p.drawEllipse(QPointF(100, 75), 62, 62);
        p.setBrush(QColor(60, 40, 20));
        // Only "tired" draws the eyes as flat lines. Every other mood draws round eyes, with
        // radius 9 for "surprised" and 6 otherwise.
        const bool sleepy = mood == "tired";
        if (sleepy) {
            p.drawLine(QPointF(70, 62), QPointF(88, 62));
            p.drawLine(QPointF(112, 62), QPointF(130, 62));
        } else {
            const double r = mood == "surprised" ? 9 : 6;
            p.drawEllipse(QPointF(78, 60), r, r);
            p.drawEllipse(QPointF(122, 60), r, r);
        }
        p.setBrush(Qt::NoBrush);
        // The mouth uses a thicker, 4-pixel pen than the face.
        outline(p, QColor(90, 40, 10), 4);
        // drawArc takes angles in sixteenths of a degree, counted counter-clockwise from three
        // o'clock. The happy mouth runs from 200° to 340°, the lower part of its rectangle, which
        // makes a smile. The sad mouth runs from 20° to 160°, the upper part, which makes a frown.
        if (mood == "happy")
            p.drawArc(QRectF(68, 60, 64, 50), 200 * 16, 140 * 16);
        else if (mood == "sad")
            p.drawArc(QRectF(68, 95, 64, 40), 20 * 16, 140 * 16);
        else if (mood == "surprised") {
            p.setBrush(QColor(120, 40, 30));
            p.drawEllipse(QPointF(100, 105), 12, 15);
        } else if (mood == "angry") {
            // The two brow lines slope down towards the nose, and the mouth is a flat line.
            p.drawLine(QPointF(66, 44), QPointF(90, 54));
            p.drawLine(QPointF(134, 44), QPointF(110, 54));
            p.drawLine(QPointF(78, 108), QPointF(122, 108));
        } else if (mood == "tired")
            p.drawLine(QPointF(85, 108), QPointF(115, 104));
        else if (mood == "laughing") {
            p.setBrush(QColor(150, 40, 40));
            QPainterPath mouth;
            // The laughing mouth is closed back to its start, so it fills as an open half-oval.
            mouth.moveTo(66, 88);
            mouth.cubicTo(75, 135, 125, 135, 134, 88);
            mouth.closeSubpath();
            p.drawPath(mouth);
        }
    };
}

// A cloud centred near at, made of three ellipses and a rounded base joined into one outline.
void cloud(QPainter& p, QPointF at, QColor colour)
{
    outline(p, colour.darker(140), 2);
    p.setBrush(colour);
    QPainterPath path;
    // Winding fill makes the overlapping parts count as inside. simplified() then merges them into
    // a single outline, so the edges inside the overlaps are not stroked.
    path.setFillRule(Qt::WindingFill);
    path.addEllipse(at + QPointF(-45, -10), 30, 22);
    path.addEllipse(at + QPointF(-10, -25), 34, 28);
    path.addEllipse(at + QPointF(30, -10), 30, 24);
    path.addRoundedRect(QRectF(at.x() - 70, at.y() - 10, 128, 30), 14, 14);
    p.drawPath(path.simplified());
}

// Sunny and cloudy draw a sun. Cloudy moves the sun up and to the right and draws a cloud over it.
// Every other kind draws one cloud at (100, 60), grey for stormy and paler otherwise, with rain,
// snow, gusts or lightning below it.
Draw weather(const QString& kind)
{
    return [kind](QPainter& p) {
        if (kind == "sunny" || kind == "cloudy") {
            outline(p, QColor(220, 140, 0), 4);
            const QPointF sun = kind == "sunny" ? QPointF(100, 75) : QPointF(135, 50);
            // Twelve rays, one every 30°, run from radius 40 to 56. That leaves a gap of 8 outside
            // the sun disc of radius 32.
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                p.drawLine(sun + QPointF(40 * std::cos(a), 40 * std::sin(a)),
                           sun + QPointF(56 * std::cos(a), 56 * std::sin(a)));
            }
            // The disc is drawn after the rays, and the cloud after the disc, so each later part
            // covers the one before.
            p.setBrush(QColor(255, 210, 40));
            p.drawEllipse(sun, 32, 32);
            if (kind == "cloudy")
                cloud(p, QPointF(95, 95), QColor(235, 235, 240));
            // Returns here so that sunny and cloudy do not also get the grey cloud below.
            return;
        }
        cloud(p, QPointF(100, 60), kind == "stormy" ? QColor(120, 120, 140) : QColor(200, 205, 215));
        if (kind == "rainy") {
            outline(p, QColor(40, 90, 200), 3);
            for (int i = 0; i < 6; ++i)
                p.drawLine(QPointF(50 + i * 20, 95 + (i % 2) * 10), QPointF(44 + i * 20, 115 + (i % 2) * 10));
        } else if (kind == "snowy") {
            p.setBrush(Qt::white);
            outline(p, QColor(120, 150, 200), 1.5);
            for (int i = 0; i < 7; ++i)
                p.drawEllipse(QPointF(42 + i * 19, 105 + (i % 3) * 12), 6, 6);
        } else if (kind == "windy") {
            outline(p, QColor(90, 110, 140), 4);
            p.setBrush(Qt::NoBrush);
            for (int i = 0; i < 3; ++i) {
                QPainterPath gust;
                gust.moveTo(30, 100 + i * 15);
                // Each gust is an S-shaped curve across the width, with the three curves 15 pixels
                // apart.
                gust.cubicTo(80, 90 + i * 15, 120, 115 + i * 15, 170, 100 + i * 15);
                p.drawPath(gust);
            }
        } else if (kind == "stormy") {
            p.setBrush(QColor(255, 220, 30));
            outline(p, QColor(200, 140, 0), 2);
            // The lightning bolt is a seven-corner zigzag running down from under the cloud to y
            // 145.
            p.drawPolygon(QPolygonF({QPointF(105, 80), QPointF(80, 115), QPointF(98, 115), QPointF(85, 145),
                                     QPointF(125, 100), QPointF(106, 100), QPointF(120, 80)}));
        }
    };
}

// Draws a balloon of the given colour, with a knot triangle below it and a wavy string.
Draw balloon(QColor colour)
{
    return [colour](QPainter& p) {
        // QColor::lightness is the mean of the largest and smallest channel. Yellow (250, 220, 40)
        // gives 145, so it is outlined with a darker yellow. White would give 255 and get a fixed
        // grey, because darkening a very light colour would barely show.
        outline(p, colour.lightness() > 200 ? QColor(150, 150, 150) : colour.darker(170), 3);
        p.setBrush(colour);
        p.drawEllipse(QRectF(60, 18, 80, 95));
        p.drawPolygon(QPolygonF({QPointF(100, 112), QPointF(92, 122), QPointF(108, 122)}));
        p.setBrush(Qt::NoBrush);
        outline(p, QColor(90, 90, 90), 2);
        QPainterPath string;
        string.moveTo(100, 122);
        string.cubicTo(85, 135, 115, 138, 100, 150);
        p.drawPath(string);
    };
}

// Draws a clock face. Angles run clockwise from twelve, so x uses sin and y uses -cos, because y
// grows downwards.
Draw clockFace(int hour, int minute)
{
    return [hour, minute](QPainter& p) {
        const QPointF c(100, 75);
        outline(p, QColor(40, 40, 60), 4);
        p.setBrush(QColor(255, 252, 240));
        p.drawEllipse(c, 64, 64);
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            // Ticks every 30°. The ticks at 12, 3, 6 and 9 (i % 3 == 0) use a 4-pixel pen, the
            // others 2.
            outline(p, QColor(40, 40, 60), i % 3 == 0 ? 4 : 2);
            p.drawLine(c + QPointF(52 * std::sin(a), -52 * std::cos(a)), c + QPointF(60 * std::sin(a), -60 * std::cos(a)));
        }
        // The hour hand moves on with the minutes. For 8:45 it points at (8 + 0.75) × 30° =
        // 262.5°. hour % 12 makes 12 the same as 0.
        const double hourAngle = (hour % 12 + minute / 60.0) * M_PI / 6;
        // 6° a minute, so 45 minutes gives 270°, pointing at nine.
        const double minuteAngle = minute * M_PI / 30;
        outline(p, QColor(30, 30, 30), 6);
        p.drawLine(c, c + QPointF(32 * std::sin(hourAngle), -32 * std::cos(hourAngle)));
        outline(p, QColor(180, 30, 30), 4);
        p.drawLine(c, c + QPointF(50 * std::sin(minuteAngle), -50 * std::cos(minuteAngle)));
        p.setBrush(QColor(30, 30, 30));
        p.drawEllipse(c, 5, 5);
    };
}

// Draws a stop sign, a round arrow, or a straight arrow turned to its direction.
Draw arrow(const QString& kind)
{
    return [kind](QPainter& p) {
        outline(p, QColor(20, 80, 40), 3);
        p.setBrush(QColor(60, 180, 90));
        if (kind == "stop") {
            p.setBrush(QColor(210, 30, 30));
            outline(p, Qt::white, 5);
            // Eight corners turned by π/8, that is 22.5°, so the octagon has flat edges at the top
            // and bottom. The white bar is then drawn across its middle.
            p.drawPolygon(regular(QPointF(100, 75), 60, 8, M_PI / 8));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(65, 65, 70, 20));
            return;
        }
        if (kind == "round") {
            p.setBrush(Qt::NoBrush);
            outline(p, QColor(60, 180, 90), 14);
            // A 270° arc that starts at the top, (100, 30), and runs counter-clockwise round to
            // the right side. The arrowhead drawn next is centred on that top end and points
            // right.
            p.drawArc(QRectF(55, 30, 90, 90), 90 * 16, 270 * 16);
            outline(p, QColor(20, 80, 40), 3);
            p.setBrush(QColor(60, 180, 90));
            p.drawPolygon(QPolygonF({QPointF(100, 12), QPointF(125, 30), QPointF(100, 48)}));
            return;
        }
        // A right-pointing arrow turned to its direction.
        const double turn = kind == "right" ? 0 : kind == "left" ? 180 : kind == "up" ? -90 : 90;
        // Moves the origin to the centre of the drawing box and turns it there, so the arrow
        // polygon is given around (0, 0).
        p.translate(100, 75);
        p.rotate(turn);
        p.drawPolygon(QPolygonF({QPointF(-60, -15), QPointF(10, -15), QPointF(10, -38), QPointF(62, 0),
                                 QPointF(10, 38), QPointF(10, 15), QPointF(-60, 15)}));
    };
}

// ---- Exercises --------------------------------------------------------------------------------

struct Entry {
    // The path is written to the string file in this backslash form, starting "\Exercises\".
    QString path;   // under Exercises, with "\" between the parts
    QString title;
    QString description;
};

struct Unit {
    QString title;
    std::vector<Entry> entries;
};

// add() indexes this by unit - 1, so main must set up the units before any exercise is added. The
// order of the entries gives each exercise its number k in writeStrings.
std::vector<Unit> gUnits;

// The replace works on a copy, because relative is const. For example, "Unit1\\hello.QXL" becomes
// <root>/resources/demo/Exercises/Unit1/hello.QXL.
QString fileOf(const QString& relative) { return gRoot + "/resources/demo/Exercises/" + QString(relative).replace('\\', '/'); }

// unit counts from 1. Each call appends one entry, whose path gets the "\Exercises\" prefix.
void add(int unit, const QString& relative, const QString& title, const QString& description)
{
    gUnits[unit - 1].entries.push_back({"\\Exercises\\" + relative, title, description});
}

// The exercise file's path without its extension, where its media folder's name starts.
QString baseOf(const QString& relative)
{
    // The last four characters are dropped, which assumes a dot and a three-letter extension. For
    // example, "Unit1\\fruit.QXP" gives .../Unit1/fruit, to which the callers add "_pics/" or
    // "_files/".
    const QString file = fileOf(relative);
    return file.left(file.size() - 4);
}

void textMatch(int unit, const QString& relative, const QString& title, const QString& description,
               const QString& instructions, const QStringList& left, const QStringList& right, bool jumbled)
{
    TextMatchExercise ex;
    ex.instructions = instructions;
    // The left items stay fixed and the right items are the ones jumbled. Item i of each list is a
    // matching pair.
    ex.fixedItems = left;
    ex.jumbledItems = right;
    ex.exerciseImage = QString();
    ex.jumbledWordsAvailable = jumbled ? 1 : 0;
    ex.languageOffset = 0;
    // A text match writes no media, so nothing else has created the unit folder yet.
    QDir().mkpath(QFileInfo(fileOf(relative)).path());
    TextMatchFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

struct Pic {
    QString name;   // file name without extension
    QString text;
    Draw draw;
};

void pictureMatch(int unit, const QString& relative, const QString& title, const QString& description,
                  const QString& instructions, QColor background, const std::vector<Pic>& pictures)
{
    PictureMatchExercise ex;
    ex.instructions = instructions;
    ex.exerciseImage = QString();
    ex.languageOffset = 0;
    // The picture names and texts are appended in the same order, so picture i goes with text i.
    for (const Pic& pic : pictures) {
        picture(baseOf(relative) + "_pics/" + pic.name + ".jpg", background, pic.draw);
        ex.pictureNames << pic.name + ".jpg";
        ex.texts << pic.text;
    }
    // No mkpath here: the unit folder exists because picture() created the _pics folder inside it.
    // An exercise with no pictures would have no folder.
    PictureMatchFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

struct Spoken {
    QString name;   // file name without extension
    QString words;  // what the clip says
    QString text;   // what it is matched with
};

void soundMatch(int unit, const QString& relative, const QString& title, const QString& description,
                const QString& instructions, const std::vector<Spoken>& clips)
{
    SoundMatchExercise ex;
    ex.instructions = instructions;
    ex.exerciseImage = QString();
    ex.languageOffset = 0;
    ex.jumbledWordsAvailable = 0;
    int seconds = 0;   // added up as the editor adds them, so a save of it unchanged keeps the line
    for (const Spoken& s : clips) {
        // clip() gives the length in seconds as a double, and ClipLength::addSeconds folds it into
        // the running whole-second total.
        seconds = ClipLength::addSeconds(seconds, clip(baseOf(relative) + "_sounds/" + s.name + ".wav", s.words));
        ex.soundNames << s.name + ".wav";
        ex.texts << s.text;
    }
    ex.soundSeconds = seconds;
    QDir().mkpath(QFileInfo(fileOf(relative)).path());
    SoundMatchFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

struct PicClip {
    QString name;
    QString words;
    Draw draw;
};

void picSound(int unit, const QString& relative, const QString& title, const QString& description,
              const QString& instructions, QColor background, const std::vector<PicClip>& items)
{
    PicSoundExercise ex;
    ex.instructions = instructions;
    ex.languageOffset = 0;
    int seconds = 0;   // added up as the editor adds them
    int row = 0;
    for (const PicClip& item : items) {
        // The clips and pictures of a picture-sound exercise share one _files folder, named after
        // the exercise file.
        const QString folder = baseOf(relative) + "_files/";
        seconds = ClipLength::addSeconds(seconds, clip(folder + item.name + ".wav", item.words));
        picture(folder + item.name + ".jpg", background, item.draw);
        // Items fill the name slots from 0 in the order they are given, with the clip and picture
        // of one item in the same slot.
        ex.soundNames[row] = item.name + ".wav";
        ex.pictureNames[row] = item.name + ".jpg";
        ++row;
    }
    ex.soundSeconds = seconds;
    // Like pictureMatch, this relies on clip() and picture() having created the unit folder.
    PicSoundFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

void dialogue(int unit, const QString& relative, const QString& title, const QString& description,
              const QStringList& a, const QStringList& b, const QString& spoken = QString())
{
    DialogueExercise ex;
    ex.speakerA = a;
    ex.speakerB = b;
    ex.lineJumbleInstructions = "Put the lines of the conversation in the right order.";
    ex.halfLinesInstructions = "Join the two halves of each line.";
    ex.wordJumbleInstructions = "Put the words of each line in the right order.";
    ex.gapDialogueInstructions = "Type the missing words into the conversation.";
    ex.languageOffset = 0;
    // Only a dialogue given words to speak gets a clip. It is named after the exercise file, so
    // "station.QXD" gets station_dialsound/station.wav. Its length is not kept.
    if (!spoken.isEmpty()) {
        const QString name = QFileInfo(fileOf(relative)).completeBaseName() + ".wav";
        clip(baseOf(relative) + "_dialsound/" + name, spoken);
        ex.soundName = name;
    }
    QDir().mkpath(QFileInfo(fileOf(relative)).path());
    DialogueFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

void mixGap(int unit, const QString& relative, const QString& title, const QString& description,
            const QString& text, const QStringList& gapWords)
{
    MixGapExercise ex;
    // Split on single spaces, skipping empty parts so that double spaces make no empty word.
    // Punctuation stays on its word, so "o'clock." is one word.
    ex.words = text.split(' ', Qt::SkipEmptyParts);
    ex.tileInstructions = "Slide the tiles until the text reads in the right order.";
    ex.mixInstructions = "Put the words back in the right order.";
    ex.languageOffset = 0;
    // Each gap word is gapped where it first stands after the gap before it; a gap word is a
    // whole word of the text, without the punctuation that may follow it there.
    int from = 0;
    for (const QString& word : gapWords) {
        // indexOf matches whole list elements exactly. A gap word that stands only with
        // punctuation after it, or only before the previous gap, is not found and ends the
        // program.
        const int at = int(ex.words.indexOf(word, from));
        if (at < 0)
            qFatal("no gap word %s in %s", qPrintable(word), qPrintable(relative));
        ex.gaps.push_back({word, at + 1});
        // The next search starts after this gap, so a word listed twice is gapped at its next
        // occurrence.
        from = at + 1;
    }
    ex.gapInstructions = "Type the missing words into the gaps.";
    QDir().mkpath(QFileInfo(fileOf(relative)).path());
    MixGapFile::write(fileOf(relative), ex);
    add(unit, relative, title, description);
}

struct Question {
    QString text;
    QStringList answers;
    int right;
    QString feedback;
    // Empty unless the question has a picture. multiChoice tests it as a bool to decide whether to
    // draw one.
    Draw picture{};   // optional
    QString pictureName{};
};

void multiChoice(int unit, const QString& relative, const QString& title, const QString& description,
                 const QString& quizTitle, const std::vector<Question>& questions)
{
    MultiChoiceQuiz quiz;
    quiz.title = quizTitle;
    quiz.instructions = "Click the right answer to each question.";
    quiz.languageOffset = 0;
    for (const Question& q : questions) {
        MultiChoiceQuiz::Question out;
        out.text = q.text;
        // right counts from 0. The answer at that index gets praise with the feedback and "True";
        // every other answer gets "Not quite. Try again." and "False". A right outside the list
        // marks no answer "True".
        for (int i = 0; i < q.answers.size(); ++i)
            out.answers.push_back({q.answers[i], i == q.right ? "Well done! " + q.feedback : "Not quite. Try again.",
                                   i == q.right ? "True" : "False"});
        if (q.picture) {
            // The picture goes in the quiz's _files folder under pictureName with ".jpg" added,
            // always on the same pale blue background.
            out.pictureName = q.pictureName + ".jpg";
            picture(baseOf(relative) + "_files/" + out.pictureName, QColor(235, 240, 250), q.picture);
        }
        quiz.questions.push_back(out);
    }
    // Needed when no question has a picture, because then nothing else has created the unit
    // folder.
    QDir().mkpath(QFileInfo(fileOf(relative)).path());
    MultiChoiceFile::write(fileOf(relative), quiz);
    add(unit, relative, title, description);
}

// ---- The course -------------------------------------------------------------------------------

void unitOne()
{
    // The fruit pictures are drawn on this paper colour.
    const QColor paper(250, 246, 232);
    // The first entry of unit 1. In writeStrings it gets path id 10001, title id 10101 and
    // description id 10201.
    textMatch(1, "Unit1\\hello.QXL", "Hello and Goodbye", "Match each greeting with its reply.",
              "Match each greeting on the left with a reply on the right.",
              {"Good morning!", "How are you?", "Nice to meet you.", "See you tomorrow.", "Thank you very much.",
               "What is your name?", "Where do you live?", "Goodnight!"},
              {"Good morning to you!", "Very well, thanks.", "Nice to meet you too.", "Yes, see you then.",
               "You're welcome.", "My name is Sam.", "I live in Bridgeford.", "Sleep well!"},
              true);
    // Writes fruit_pics/apple.jpg and so on next to fruit.QXP, in the order of the list.
    pictureMatch(1, "Unit1\\fruit.QXP", "Fruit", "Match six pictures of fruit with their names.",
                 "Match each picture with the name of the fruit.", paper,
                 {{"apple", "an apple", fruit("apple")},
                  {"banana", "a banana", fruit("banana")},
                  {"pear", "a pear", fruit("pear")},
                  {"cherries", "cherries", fruit("cherries")},
                  {"orange", "an orange", fruit("orange")},
                  {"grapes", "grapes", fruit("grapes")}});
    // Each item gives the clip name, the words spoken and the text it is matched with.
    soundMatch(1, "Unit1\\numbers.QXS", "Numbers 1 to 8", "Listen to a number and match it with its figure.",
               "Listen to each number and match it with the right figure.",
               {{"one", "one", "1"},
                {"two", "two", "2"},
                {"three", "three", "3"},
                {"four", "four", "4"},
                {"five", "five", "5"},
                {"six", "six", "6"},
                {"seven", "seven", "7"},
                {"eight", "eight", "8"}});
    // Each colour's clip and balloon picture share one name in colours_files.
    picSound(1, "Unit1\\colours.QSS", "Colours", "Hear a colour and find the balloon of that colour.",
             "Listen to each colour and match it with the right balloon.", QColor(225, 238, 250),
             {{"red", "red", balloon(QColor(220, 30, 40))},
              {"blue", "blue", balloon(QColor(40, 80, 220))},
              {"green", "green", balloon(QColor(40, 170, 60))},
              {"yellow", "yellow", balloon(QColor(250, 220, 40))},
              {"purple", "purple", balloon(QColor(130, 50, 160))},
              {"orange", "orange", balloon(QColor(250, 140, 20))}});
    // No spoken words are given, so this dialogue gets no clip.
    dialogue(1, "Unit1\\cafe.QXD", "At the Cafe", "Order a drink and a cake.",
             {"Hello. What would you like?", "Small or large?", "Anything to eat?", "That's four pounds, please.",
              "Thank you. Enjoy your drink!"},
             {"A cup of tea, please.", "Large, please.", "Yes, a piece of apple cake.", "Here you are.",
              "Thanks. Goodbye!"});
    // The gap words are listed in the order they stand in the text, which the search in mixGap
    // needs.
    mixGap(1, "Unit1\\morning.QTX", "My Morning", "A short text about getting up and going to school.",
           "I get up at seven o'clock. I wash my face and I put on my clothes. Then I eat bread and jam for "
           "breakfast and I drink a glass of milk. At eight o'clock I walk to school with my sister.",
           {"seven", "wash", "face", "bread", "breakfast", "drink", "walk", "school"});
    multiChoice(1, "Unit1\\everyday.QXM", "Everyday Words", "Eight questions about words you use every day.",
                "Everyday Words",
                {{"Which one do you drink?", {"bread", "water", "chair"}, 1, "We drink water."},
                 {"Which day comes after Monday?", {"Sunday", "Wednesday", "Tuesday"}, 2, "Tuesday comes after Monday."},
                 {"Where do you sleep?", {"in a bed", "in a cup", "in a car"}, 0, "We sleep in a bed."},
                 {"What colour is the sky on a sunny day?", {"green", "blue", "black"}, 1, "The sky is blue."},
                 {"How many legs has a cat?", {"two", "six", "four"}, 2, "A cat has four legs."},
                 {"Which one is a fruit?", {"a pear", "a shoe", "a book"}, 0, "A pear is a fruit."},
                 {"What do you say in the evening?", {"Good morning", "Good evening", "Good afternoon"}, 1,
                  "We say good evening."},
                 {"Which word means the opposite of hot?", {"cold", "big", "slow"}, 0, "Cold is the opposite of hot."}});
    textMatch(1, "Unit1\\opposites.QXL", "Opposites", "Find the word with the opposite meaning.",
              "Match each word with its opposite.",
              {"big", "hot", "fast", "happy", "old", "open", "early", "full"},
              {"small", "cold", "slow", "sad", "new", "shut", "late", "empty"}, false);
    pictureMatch(1, "Unit1\\shapes.QXP", "Shapes", "Match eight shapes with their names.",
                 "Match each shape with its name.", QColor(245, 245, 250),
                 {{"circle", "a circle", shape("circle")},
                  {"square", "a square", shape("square")},
                  {"triangle", "a triangle", shape("triangle")},
                  {"star", "a star", shape("star")},
                  {"heart", "a heart", shape("heart")},
                  {"moon", "a moon", shape("moon")},
                  {"diamond", "a diamond", shape("diamond")},
                  {"hexagon", "a hexagon", shape("hexagon")}});
    soundMatch(1, "Unit1\\days.QXS", "Days of the Week", "Listen to the days and match them with their names.",
               "Listen to each day and match it with its name.",
               {{"monday", "Monday", "Monday"},
                {"tuesday", "Tuesday", "Tuesday"},
                {"wednesday", "Wednesday", "Wednesday"},
                {"thursday", "Thursday", "Thursday"},
                {"friday", "Friday", "Friday"},
                {"saturday", "Saturday", "Saturday"},
                {"sunday", "Sunday", "Sunday"}});
    picSound(1, "Unit1\\weather.QSS", "The Weather", "Hear about the weather and find the right picture.",
             "Listen and match each sentence with its picture.", QColor(200, 225, 250),
             {{"sunny", "It is sunny.", weather("sunny")},
              {"rainy", "It is raining.", weather("rainy")},
              {"snowy", "It is snowing.", weather("snowy")},
              {"cloudy", "It is cloudy.", weather("cloudy")},
              {"windy", "It is windy.", weather("windy")},
              {"stormy", "There is a storm.", weather("stormy")}});
    dialogue(1, "Unit1\\way.QXD", "Asking the Way", "Ask how to get to the library.",
             {"Excuse me, where is the library?", "Is it far?", "Is it next to the bank?", "Thank you for your help."},
             {"Go straight on and turn left.", "No, it's about five minutes on foot.", "No, it's opposite the park.",
              "You're welcome."});
    mixGap(1, "Unit1\\letter.QTX", "A Letter to a Friend", "Read a short letter and fill in the missing words.",
           "Dear Alex, thank you for your letter. I am very well. Our new house is near the river and I have got "
           "a big bedroom. My school is not far and I go there by bike. Please come and visit us in the summer. "
           "Love from Jo",
           {"thank", "house", "river", "big", "school", "go", "visit"});
    multiChoice(1, "Unit1\\time.QXM", "Numbers and Time", "Eight questions about numbers and the clock.",
                "Numbers and Time",
                {{"What is three and four?", {"six", "seven", "eight"}, 1, "Three and four make seven."},
                 {"What time is it?", {"three o'clock", "nine o'clock", "twelve o'clock"}, 0, "It is three o'clock.",
                  clockFace(3, 0), "three"},
                 {"How many days are there in a week?", {"five", "seven", "ten"}, 1, "A week has seven days."},
                 {"What time is it?", {"half past six", "six o'clock", "half past twelve"}, 0, "It is half past six.",
                  clockFace(6, 30), "halfsix"},
                 {"Which number is the biggest?", {"twelve", "twenty", "two"}, 1, "Twenty is the biggest."},
                 {"How many minutes are there in an hour?", {"sixty", "a hundred", "twenty-four"}, 0,
                  "An hour has sixty minutes."},
                 {"What is ten take away two?", {"twelve", "seven", "eight"}, 2, "Ten take away two is eight."},
                 {"How many months are there in a year?", {"ten", "twelve", "fifty-two"}, 1, "A year has twelve months."}});
    textMatch(1, "Unit1\\questions.QXL", "Questions and Answers", "Match each question with a good answer.",
              "Match each question with the right answer.",
              {"How old are you?", "What time is it?", "Have you got a pet?", "Do you like football?",
               "Where is the bus stop?", "Can you swim?"},
              {"I am eleven.", "It is ten past four.", "Yes, I have got a dog.", "Yes, I love it.",
               "It's at the end of the street.", "Yes, I can."},
              true);
    pictureMatch(1, "Unit1\\faces.QXP", "How Do You Feel?", "Match the faces with the feelings.",
                 "Match each face with the word for the feeling.", QColor(240, 248, 236),
                 {{"happy", "happy", face("happy")},
                  {"sad", "sad", face("sad")},
                  {"surprised", "surprised", face("surprised")},
                  {"angry", "angry", face("angry")},
                  {"tired", "tired", face("tired")},
                  {"laughing", "laughing", face("laughing")}});
    dialogue(1, "Unit1\\shop.QXD", "At the Shop", "Buy some fruit at the market.",
             {"Good morning. Can I help you?", "How many would you like?", "Anything else?", "That's two pounds fifty."},
             {"Yes, I'd like some apples, please.", "Six, please.", "A bunch of grapes, please.", "Here you are. Thank you."});
    mixGap(1, "Unit1\\weekend.QTX", "The Weekend", "What Tom does on Saturday and Sunday.",
           "On Saturday morning Tom plays football in the park with his friends. In the afternoon he goes to "
           "the shops with his mother. On Sunday the family has a big lunch and then they go for a walk by the sea.",
           {"football", "park", "afternoon", "shops", "family", "lunch", "walk"});
    textMatch(1, "Unit1\\family.QXL", "My Family", "Match the family words in pairs.",
              "Match each family word with its partner.",
              {"mother", "brother", "grandfather", "aunt", "son", "wife"},
              {"father", "sister", "grandmother", "uncle", "daughter", "husband"}, false);
}

void unitTwo()
{
    // Unit 2's entries are numbered from 1 again, so its first path id is 11001.
    soundMatch(2, "Unit2\\months.QXS", "Months of the Year", "Listen to the months and match them with their names.",
               "Listen to each month and match it with its name.",
               {{"january", "January", "January"},
                {"march", "March", "March"},
                {"may", "May", "May"},
                {"july", "July", "July"},
                {"september", "September", "September"},
                {"november", "November", "November"}});
    // The last argument is spoken, which gives station_dialsound/station.wav.
    dialogue(2, "Unit2\\station.QXD", "At the Station", "Buy a train ticket to the seaside.",
             {"Good afternoon. Where are you going?", "Single or return?", "That's twelve pounds.",
              "Platform four, in ten minutes."},
             {"A ticket to Seaport, please.", "A return, please.", "Here you are. Which platform is it?",
              "Thank you very much."},
             "Good afternoon. Where are you going? A ticket to Seaport, please. Single or return? A return, please.");
    // Quarter to nine is drawn as 8:45, so the hour hand sits three quarters of the way from 8 to
    // 9.
    pictureMatch(2, "Unit2\\clocks.QXP", "What Time Is It?", "Read the clocks and match them with the times.",
                 "Match each clock with the time it shows.", QColor(236, 242, 250),
                 {{"one", "one o'clock", clockFace(1, 0)},
                  {"quarterpasttwo", "quarter past two", clockFace(2, 15)},
                  {"halfpastfive", "half past five", clockFace(5, 30)},
                  {"quartertonine", "quarter to nine", clockFace(8, 45)},
                  {"eleven", "eleven o'clock", clockFace(11, 0)},
                  {"tenpastfour", "ten past four", clockFace(4, 10)}});
    textMatch(2, "Unit2\\travel.QXL", "Travel Words", "Match the start and the end of each phrase.",
              "Match the start of each phrase with its end.",
              {"a train", "a bus", "a ticket", "a suitcase", "a map", "a passport"},
              {"station", "stop", "office", "full of clothes", "of the town", "photo"}, false);
    mixGap(2, "Unit2\\trip.QTX", "A Day Trip", "A family takes the train to the seaside.",
           "Last summer we took the train to the seaside. The journey was two hours long. We swam in the sea, ate "
           "ice cream on the beach and looked for shells. In the evening we were tired but very happy.",
           {"train", "journey", "swam", "ice", "beach", "tired"});
    // "straight" uses the up arrow and "back" the down arrow. The clip is named by the first
    // field, so the picture names differ from the arrow kinds.
    picSound(2, "Unit2\\directions.QSS", "Which Way?", "Hear a direction and find its sign.",
             "Listen to each direction and match it with its sign.", QColor(245, 245, 238),
             {{"left", "turn left", arrow("left")},
              {"right", "turn right", arrow("right")},
              {"straight", "go straight on", arrow("up")},
              {"back", "go back", arrow("down")},
              {"round", "go round", arrow("round")},
              {"stop", "stop", arrow("stop")}});
    // The two picture questions write quarterpasttwo.jpg and right.jpg in travelquiz_files.
    multiChoice(2, "Unit2\\travelquiz.QXM", "Travel Quiz", "Eight questions about going on a journey.",
                "Travel Quiz",
                {{"Where do you catch a train?", {"at a station", "at a bakery", "at a school"}, 0,
                  "Trains stop at a station."},
                 {"What do you need to fly to another country?", {"a spoon", "a passport", "a pillow"}, 1,
                  "You need a passport."},
                 {"What time does this clock show?", {"quarter past two", "quarter to two", "two o'clock"}, 0,
                  "It shows quarter past two.", clockFace(2, 15), "quarterpasttwo"},
                 {"Where do you sleep on holiday?", {"in a hotel", "in a shop", "in a bank"}, 0,
                  "You sleep in a hotel."},
                 {"Which one has wings?", {"a bus", "a boat", "a plane"}, 2, "A plane has wings."},
                 {"What do you carry your clothes in?", {"a suitcase", "a ticket", "a map"}, 0,
                  "Clothes go in a suitcase."},
                 {"Which way does this sign say?", {"turn left", "turn right", "stop"}, 1, "The arrow points right.",
                  arrow("right"), "right"},
                 {"Which is a place by the sea?", {"a beach", "a forest", "a desert"}, 0, "A beach is by the sea."}});
    soundMatch(2, "Unit2\\askings.QXS", "Questions for the Traveller", "Listen to a question and find a good answer.",
               "Listen to each question and match it with an answer.",
               {{"where", "Where is the station?", "It's next to the post office."},
                {"when", "When does the bus leave?", "At half past nine."},
                {"howmuch", "How much is a ticket?", "Three pounds."},
                {"howlong", "How long is the journey?", "About an hour."},
                {"which", "Which platform is it?", "Platform two."},
                {"open", "Is the museum open today?", "Yes, until five o'clock."}});
    dialogue(2, "Unit2\\hotel.QXD", "At the Hotel", "Ask for a room for two nights.",
             {"Hello. Have you got a room for tonight?", "For two nights, please.", "Is breakfast included?",
              "What time is breakfast?", "Thank you. Goodnight."},
             {"Yes, we have. For how many nights?", "That's fine. Here is your key.", "Yes, it is.",
              "From seven to ten.", "Goodnight. Sleep well."});
    mixGap(2, "Unit2\\postcard.QTX", "A Postcard", "A postcard home from a holiday in the mountains.",
           "Hello from the mountains! The weather is sunny and warm. Every day we go for a long walk and have a "
           "picnic by the lake. The hotel is small but very nice. We are coming home on Friday. See you soon, Mia",
           {"weather", "sunny", "walk", "picnic", "hotel", "small", "home"});
}

// Doubles each backslash, as the string table's escapes need. A path such as
// \Exercises\Unit1\hello.QXL is written inside the quotes with each "\" doubled. Quotes inside the
// text are left alone, because the table takes the text between the first and last double quote.
QString quoted(const QString& text)
{
    QString s = text;
    s.replace('\\', "\\\\");
    return '"' + s + '"';
}

void writeStrings()
{
    // Lines starting "#" describe the table; the first data line holds the number of units under
    // id 9990.
    QStringList out;
    out << "# String table: one entry a line, id, a tab, then the text between the first and the last"
        << "# double quote. Escapes: \\r carriage return, \\n line feed, \\t tab, \\\\ backslash."
        << "# The demo course, written by resources/demo/make_course.cpp: the number of units, and for"
        << "# unit u the number of its exercises (1000u + 8999), its title (1000u + 9000) and for its"
        << "# exercise k the path (1000u + 9000 + k), title (1000u + 9100 + k) and description (1000u + 9200 + k)."
        << QString("9990\t\"%1\"").arg(gUnits.size());
    // For each unit: its entry count, its title, then all its paths, all its titles and all its
    // descriptions, grouped by kind rather than by exercise. Up to 99 entries keep a unit's three
    // id ranges apart, and unit u + 1 starts at 1000u + 9999.
    for (int u = 1; u <= int(gUnits.size()); ++u) {
        const Unit& unit = gUnits[u - 1];
        // The count is written quoted, as the other texts are. Unit 1, with 19 entries, gets 9999
        // "19".
        out << QString("%1\t\"%2\"").arg(1000 * u + 8999).arg(unit.entries.size());
        out << QString("%1\t%2").arg(1000 * u + 9000).arg(quoted(unit.title));
        for (int k = 1; k <= int(unit.entries.size()); ++k)
            out << QString("%1\t%2").arg(1000 * u + 9000 + k).arg(quoted(unit.entries[k - 1].path));
        for (int k = 1; k <= int(unit.entries.size()); ++k)
            out << QString("%1\t%2").arg(1000 * u + 9100 + k).arg(quoted(unit.entries[k - 1].title));
        for (int k = 1; k <= int(unit.entries.size()); ++k)
            out << QString("%1\t%2").arg(1000 * u + 9200 + k).arg(quoted(unit.entries[k - 1].description));
    }
    // The file is truncated, so each run writes the whole table again.
    QFile f(gRoot + "/resources/strings/demo.txt");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write demo.txt");
    // Lines are joined with a line feed and end with one, encoded as UTF-8.
    f.write((out.join('\n') + '\n').toUtf8());
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any drawing. With QT_QPA_PLATFORM=offscreen, as in the run line above, it
    // starts without a display.
    QGuiApplication app(argc, argv);
    // Made absolute so the paths stay right whatever folder the tools run in, for example "."
    // becoming the full path of the source folder.
    gRoot = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).absolutePath();
    gPicturesOnly = argc > 2 && QByteArray(argv[2]) == "--pictures";
    // A full run removes the whole Exercises tree, so media of exercises no longer listed do not
    // linger. Pictures-only keeps it so that clip() can reuse the WAVs.
    if (!gPicturesOnly)
        QDir(gRoot + "/resources/demo/Exercises").removeRecursively();
    // Two units, whose titles get ids 10000 and 11000. This must come before unitOne and unitTwo,
    // because add() indexes gUnits.
    gUnits = {{"At Home and in Town", {}}, {"Out and About", {}}};
    unitOne();
    unitTwo();
    // Runs after both units, so every count and entry is complete when the table is written.
    writeStrings();
    std::printf("%d units written\n", int(gUnits.size()));
    return 0;
}
