/*
 * Builds and runs the sliding-tile windows. The constructor lays out squares, numbers, hint and
 * buttons from one Size row. Form_Load cuts the text into parts, writes them into the exercise
 * arrays and deals them onto squares 1..P, leaving square 0 empty. The drag handlers move a tile
 * into an empty square. Each tile's tag carries its part's number, which Check compares with each
 * square's place.
 */
#include "activities/reconstruction/TileGame.h"

#include "formats/ExerciseTypes.h"
#include "shell/Launch.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextCuts.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

constexpr OleColor kYellow = 0x00FFFF;
// Each square's number stands above its top-left corner, on the window's dark blue, in a band
// of this height that the square leaves free: clear of the square's text whatever its size.
constexpr double kNumberBand = 270;

// Wraps one of the exercise state's fixed arrays as a span, so Size rows can reach arrays of
// different lengths through one pointer type.
template <std::size_t N>
std::span<QString> arrayView(std::array<QString, N>& a) { return {a.data(), a.size()}; }

// Where cell c (0-based, reading order) of the grid stands.
QPointF cell(const TileGame::Size& s, int c) { return {s.lefts[c % s.n], s.tops[c / s.n]}; }

} // namespace

// Fields follow Size's order. The lambdas capture nothing, so they convert to the plain function
// pointers Size holds.
const TileGame::Size TileGame::k3x3{3, 196, 9866, 3195, 2100, {360, 3960, 7560}, {720, 2880, 5040},
                                    {7920, 5280, 2625, 1560}, {360, 240, 9855, 375},
                                    14, 12,
                                    [] { return arrayView(RORozoModule.Tile3x3Parts); },
                                    [] { return arrayView(RORozoModule.Tile3x3Shuffled); }};
const TileGame::Size TileGame::k4x4{4, 197, 9867, 2505, 1695, {360, 3240, 6120, 9000}, {405, 2145, 3900, 5640},
                                    {9000, 5760, 2535, 1440}, {240, 120, 10335, 255},
                                    12, 9.75,
                                    [] { return arrayView(RORozoModule.Tile4x4Parts); },
                                    [] { return arrayView(RORozoModule.Tile4x4Shuffled); }};
const TileGame::Size TileGame::k5x5{5, 198, 9868, 2055, 1350, {240, 2595, 4935, 7290, 9645},
                                    {360, 1755, 3180, 4590, 6000}, {9690, 6120, 1995, 1215}, {360, 50, 11175, 255},
                                    11, 9.75,
                                    [] { return arrayView(RORozoModule.Tile5x5Parts); },
                                    [] { return arrayView(RORozoModule.Tile5x5Shuffled); }};

TileGame::TileGame(const char* name, const Size& size) : ActivityScreen(name, 0x800000), size_(size)
{
    const int parts = size.partCount();
    Label1.add(0, parts);
    for (Label& square : Label1) {
        // Squares 1..P take cells 0..P-1 in reading order, and square 0 takes the last cell. In
        // the 3x3 grid P is 8, so square 0 stands at cell 8, left 7560, top 5040.
        const QPointF at = cell(size, square.Index() == 0 ? parts : square.Index() - 1);
        square.Move(at.x(), at.y() + kNumberBand, size.tileWidth, size.tileHeight - kNumberBand);
        square.setWordWrap(true);
        square.setAlignment(vbCenter);
        square.setBorderStyle(1);
        square.setBackColor(vbWhite);
        square.setFont(font("Arial", 20));
        square.MouseDown = [this](int index, int, int, double, double) { Label1_MouseDown(index); };
        square.DragDrop = [this](int index, Control& s, double, double) { Label1_DragDrop(index, s); };
    }

    Label2.Move(size.hint[0], size.hint[1] + kNumberBand, size.hint[2], size.hint[3] - kNumberBand);
    Label2.setWordWrap(true);
    Label2.setAlignment(vbCenter);
    Label2.setBackStyle(0);
    Label2.setForeColor(vbWhite);
    Label2.setFont(font("Arial", size.hintSize, true));
    // A drop on the hint is handled as a drop on square 0.
    Label2.DragDrop = [this](int, Control& s, double, double) { Label2_DragDrop(s); };
    Label2.ZOrder(0);

    Label3.Move(size.instructions[0], size.instructions[1], size.instructions[2], size.instructions[3]);
    Label3.setBackStyle(0);
    Label3.setForeColor(vbWhite);
    Label3.setFont(font("Arial", size.instructionSize, true));

    Label4.add(0, parts);
    for (Label& number : Label4) {
        // Numbers follow cells, not squares: number Index+1 stands over cell Index, so the last
        // one, P+1, marks square 0's cell.
        const QPointF at = cell(size, number.Index());
        number.Move(at.x() + 45, at.y(), 420, kNumberBand - 30);
        number.setCaption(QString::number(number.Index() + 1));
        number.setBackStyle(0);
        number.setForeColor(kYellow);
        number.setFont(font("Arial", 9, true));
    }

    MediaPlayer1.Move(960, 7500, 4215, 615);
    MediaPlayer1.setAutoStart(false);
    Command2.Move(6600, 7560, 1575, 495);
    Command4.Move(8280, 7560, 1575, 495);
    Command3.Move(9960, 7560, 1575, 495);
    Command2.Click = [this] { Command2_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    designHelpPic(HelpPic, 360, 7620);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command3);
}

QStringList TileGame::split(const QStringList& words, int parts) { return cuts::tiles(words, parts); }

void TileGame::Form_Load()
{
    const auto& m = RORozoModule;
    const int count = size_.partCount();
    setCaption(ActivityCaption(size_.nameId));
    Command2.setCaption(LangString(101));
    Command3.setCaption(returnCaption());
    Command4.setCaption(LangString(102));
    Label2.setCaption(LangString(199));
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    QStringList words;
    // Word 0 is skipped, and the loop stops at WordCount or at the array's end, whichever comes
    // first.
    for (int i = 1; i <= m.WordCount && i < m.TextWords.size(); ++i)
        words << m.TextWords[i];
    const QStringList parts = split(words, count);
    std::span<QString> partSlots = size_.parts(), dealt = size_.shuffled();
    const std::vector<int> places = places::drawPlaces(count, 1);
    // Part k goes into square places[k-1]: its text into that slot of the dealt array, its number
    // into that square's tag. partSlots keeps text order for Check.
    for (int k = 1; k <= count; ++k) {
        partSlots[k] = parts[k - 1];
        dealt[places[k - 1]] = parts[k - 1];
        // Each tile carries the number of its part wherever it is dragged.
        Label1(places[k - 1]).setTag(QString::number(k));
    }
    for (int r = 1; r <= count; ++r)
        Label1(r).setCaption(dealt[r]);
    // Without a border, holdsTile reads square 0 as empty, so it is the first square a tile can be
    // dropped on.
    Label1(0).setBorderStyle(0);
    Label1(0).setBackStyle(0);
    dragSource_ = 0;

    for (int r = 1; r <= count; ++r) {
        Label& square = Label1(r);
        square.setWidth(size_.tileWidth);
        square.setHeight(size_.tileHeight - kNumberBand);
        square.setFontName("Arial");
        textfit::fitInBox(square, square.Caption(), textfit::Shrink{.start = 20, .boldBelow15 = true});
    }
    // Above the squares' numbers, rising towards the window's top for the lines a long one needs.
    textfit::fitRising(Label3, m.TileInstructions, size_.instructions[1], size_.tops[0] - kTwipsPerPixel,
                       std::min(size_.instructions[1], 60.0));
    Label2.setBackStyle(0);
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void TileGame::Label1_MouseDown(int index)
{
    // The index is kept because the drop handler empties the square at dragSource_.
    if (!holdsTile(index))
        return;
    dragSource_ = index;
    Label1(index).Drag(vbBeginDrag);
}

void TileGame::Label1_DragDrop(int index, Control& Source)
{
    auto* tile = dynamic_cast<Label*>(&Source);
    // Only a label of this window's square array counts, and only onto a square without a tile.
    if (!tile || &tile->form() != this || tile->Name() != Label1.Name() || holdsTile(index))
        return;
    Label& to = Label1(index);
    to.setCaption(tile->Caption());
    to.setTag(tile->Tag());
    to.setFontSize(tile->FontSize());
    to.setFontBold(tile->FontBold());
    to.setBorderStyle(1);
    to.setBackStyle(1);
    to.setBackColor(vbWhite);
    // The drag's start square is cleared as square 0 starts, so it now reads as empty.
    Label& from = Label1(dragSource_);
    from.setBorderStyle(0);
    from.setCaption(QString());
    from.setTag(QString());
    from.setBackStyle(0);
    // The hint follows square 0: it shows when square 0's tile leaves and hides when a tile enters
    // it.
    if (dragSource_ == 0)
        Label2.setVisible(true);
    if (index == 0)
        Label2.setVisible(false);
}

void TileGame::Label2_DragDrop(Control& Source) { Label1_DragDrop(0, Source); }

void TileGame::Command2_Click()
{
    const int count = size_.partCount();
    const std::span<QString> parts = size_.parts();
    int right = 0;
    std::vector<Label*> highlighted;
    for (int i = 1; i <= count; ++i) {
        // The part the tile stands for, not its caption.
        const int k = Label1(i).Tag().toInt();
        // An empty square's tag reads as 0 and gives no text. A square counts right when its
        // tile's part has the same text as part i, so parts with equal texts count right in either
        // square.
        const QString shown = k >= 1 && k <= count ? parts[k] : QString();
        if (shown != parts[i])
            continue;
        ++right;
        if (holdsTile(i))
            highlighted.push_back(&Label1(i));
    }
    QString message;
    // With 5 of 8 right, for example, the message is 5 then string 200. None right gives 0, string
    // 200 and two exclamation marks. All right joins strings 140 and 149.
    if (right == 0)
        message = "0" + LangString(200) + "!!";
    else if (right == count)
        message = LangString(140) + " " + LangString(149);
    else
        message = QString::number(right) + LangString(200);
    highlightWhileMessage(highlighted, kYellow, message);
}

void TileGame::Command4_Click() { restartScreen(false); }

void TileGame::Command3_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void TileGame::HelpPic_Click() { showHelp(size_.helpId, &MediaPlayer1); }
