/*
 * Builds an exercise's front page: a grid of picture tiles, each opening an activity form, with
 * optional card labels lying over each tile, a heading, a description box and a back button.
 * TileSlots works out which tiles stay shown and which slot each takes once unavailable tiles are
 * removed and the gaps behind them closed; arrangeTiles then moves every image and card label to
 * its slot's place. The page's colours all come from the darker of the two card colours: a light
 * tint for the background, and an ink shaded down until it reads on white and on both tints. In
 * the player, fillHeadingAndShow hands over to finishPlayerLoad, which may click a tile itself for
 * the single game code while dispatching_ is set. Unloading the page shows the editor again, or in
 * the player clears the exercise and leaves it through leaving::leaveExercise, which goes back to
 * the unit page or the start form.
 */
#include "shell/FrontPage.h"

#include "formats/ExerciseTypes.h"
#include "runtime/ContrastRatio.h"
#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "shell/ExerciseButtons.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StartUp.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "shell/TilePictures.h"

#include <algorithm>
#include <cmath>

using namespace rt;

namespace {

// Each tile's image fills kTileWidth by kTileHeight. The card's three labels sit over it at these
// offsets from the tile's top, so the name (120) overlaps the strip's last 15 units (0 + 135) and
// the reason starts right where the name ends (120 + 495 = 615).
constexpr double kTileWidth = 2175, kTileHeight = 1575;
constexpr double kStripTop = 0, kStripHeight = 135;
constexpr double kNameTop = 120, kNameHeight = 495;
constexpr double kReasonTop = 615, kReasonHeight = 975;
// The page's client area, set by the constructor before any tile is placed.
constexpr double kClientWidth = 11880, kClientHeight = 8205;

// A colour between c and white; share is white's part (0..1).
OleColor tint(OleColor c, double share)
{
    const QColor q = toQColor(c);
    // Each channel moves toward 255 by `share` and is rounded, e.g. 100 with share 0.88 gives 100
    // + 155 × 0.88 + 0.5 = 236.9, kept as 236.
    auto mix = [share](int v) { return int(v + (255 - v) * share + 0.5); };
    return RGB(mix(q.red()), mix(q.green()), mix(q.blue()));
}

double luminance(OleColor c)
{
    const QColor q = toQColor(c);
    // The weights add up to 1, so the result lies in 0..255; it is only compared with another
    // luminance, in darker.
    return 0.299 * q.red() + 0.587 * q.green() + 0.114 * q.blue();
}

// On equal luminance the strict comparison picks the fore colour.
OleColor darker(const CardColours& c) { return luminance(c.back) < luminance(c.fore) ? c.back : c.fore; }

double contrast(OleColor a, OleColor b) { return contrastRatio(toQColor(a), toQColor(b)); }

// What ordinary text needs to read well.
constexpr double kReadable = 4.5;

// White or black, whichever stands out more on `back`.
OleColor readableOn(OleColor back) { return contrast(vbWhite, back) >= contrast(vbBlack, back) ? vbWhite : vbBlack; }

// The page's accent shaded towards black, a twentieth at a time, until it reads on white and
// on the two tints of it the page is painted in.
OleColor inkOf(OleColor accent)
{
    // k = 20 keeps the accent as it is; each step down takes off a twentieth, e.g. (200,100,0) at
    // k = 10 gives (100,50,0). The two tints checked are the page's background (0.88) and the
    // footer frame's colour (0.65).
    const QColor q = toQColor(accent);
    for (int k = 20; k > 0; --k) {
        auto shade = [k](int v) { return int(v * k / 20.0 + 0.5); };
        const OleColor ink = RGB(shade(q.red()), shade(q.green()), shade(q.blue()));
        if (contrast(ink, vbWhite) >= kReadable && contrast(ink, tint(accent, 0.88)) >= kReadable &&
            contrast(ink, tint(accent, 0.65)) >= kReadable)
            return ink;
    }
    // Reached only when even one twentieth of the accent fails one of the three contrasts.
    return vbBlack;
}

// The loaded form of that name, or null: nothing is loaded by asking.
Form* loadedForm(const char* name)
{
    // Only forms already loaded are searched, and the first one whose Name matches is returned.
    for (Form* f : Forms::loadedForms())
        if (f->Name() == QLatin1String(name))
            return f;
    return nullptr;
}

void closeFormFrontPage(const char* name)
{
    if (Form* f = loadedForm(name))
        f->Unload();
}

// True as well when no form is loaded at all.
bool nothingOnScreen()
{
    const auto forms = Forms::loadedForms();
    return std::none_of(forms.begin(), forms.end(), [](const Form* f) { return f->Visible(); });
}

} // namespace

// ---- TileSlots --------------------------------------------------------------------------

TileSlots::TileSlots(int tiles) : slot_(std::max(tiles, 0)), shown_(slot_.size(), true)
{
    // Every tile starts in the slot of its own index; a negative count gives an empty grid.
    for (int i = 0; i < int(slot_.size()); ++i)
        slot_[i] = i;
}

// The tile keeps its slot number: only shown() changes, so shownTiles leaves it out. at() rejects
// an index outside the grid.
void TileSlots::remove(int tile) { shown_.at(tile) = false; }

// Both tiles then hold the same slot number; shownTiles' stable sort keeps the lower index first.
void TileSlots::moveToPlaceOf(int tile, int other) { slot_.at(tile) = slot_.at(other); }

// Example: slots [0,1,2,3] and closeGapAfter(1) give [0,1,1,2]. Tile 2 takes the removed tile's
// slot and tile 3 takes tile 2's old one.
void TileSlots::closeGapAfter(int tile)
{
    // From the last tile down, so that each takes the place the one before it still has.
    for (int i = int(slot_.size()) - 1; i > tile; --i)
        slot_[i] = slot_[i - 1];
}

// Removals are tested in list order against the same counts. Each unavailable tile is hidden and
// every tile after it moves up one slot, so later removals see slots already shifted.
void TileSlots::apply(const std::vector<TileRemoval>& removals, const TileCounts& counts)
{
    for (const TileRemoval& r : removals) {
        bool unavailable = false;
        switch (r.test) {
        case TileRemoval::Below:
            unavailable = counts.items < r.limit;
            break;
        case TileRemoval::Above:
            unavailable = counts.items > r.limit;
            break;
        case TileRemoval::AboveOrNoGaps:
            // A tile with this test also goes when the exercise has no gaps, even with its item
            // count within the limit.
            unavailable = counts.items > r.limit || counts.gaps == 0;
            break;
        case TileRemoval::NotOffered:
            unavailable = !counts.offered;
            break;
        }
        if (unavailable) {
            remove(r.tile);
            closeGapAfter(r.tile);
        }
    }
}

// The indices of the shown tiles, ordered by slot; tiles sharing a slot stay in index order.
std::vector<int> TileSlots::shownTiles() const
{
    std::vector<int> tiles;
    for (int i = 0; i < int(slot_.size()); ++i)
        if (shown_[i])
            tiles.push_back(i);
    std::stable_sort(tiles.begin(), tiles.end(), [this](int a, int b) { return slot_[a] < slot_[b]; });
    return tiles;
}

// ---- FrontPage ------------------------------------------------------------------------

FrontPage::FrontPage(const char* name, std::vector<FrontTile> tiles, std::vector<double> columns,
                     std::vector<double> rows, CardColours colours, const char* editor, bool matchPage, bool cards)
    : Form(name), colours_(colours), tiles_(std::move(tiles)), columns_(std::move(columns)), rows_(std::move(rows)),
      editor_(editor), matchPage_(matchPage), cards_(cards)
{
    // The background is the light tint that inkOf checks its ink against.
    setClientSize(kClientWidth, kClientHeight);
    setBackColor(tint(darker(colours_), 0.88));
    // Its message boxes speak the exercise's language, as the page does.
    speakExerciseLanguage(*this);

    // One resource path per tile, in tile order; k below walks the loaded pictures in the same
    // order.
    QStringList picturePaths;
    for (const FrontTile& t : tiles_)
        picturePaths << QStringLiteral(":/tiles/%1").arg(QString::fromLatin1(t.picture));
    const std::vector<QPixmap> pictures = tilepictures::load(picturePaths);

    const int perRow = int(columns_.size());
    size_t k = 0;
    for (const FrontTile& t : tiles_) {
        const int i = t.index;
        // A negative cell puts the tile in the cell of its own index. With 5 columns, cell 7 lands
        // in column 7 % 5 = 2, row 7 / 5 = 1.
        const int cell = t.cell < 0 ? i : t.cell;
        const double left = columns_[cell % perRow];
        const double top = rows_[cell / perRow];
        // Pressing any of a card's three labels makes the tile's image visible through peek, and
        // releasing the button hides it again.
        if (cards_) {
            Label& strip = Label102.add(i);
            strip.Move(left, top + kStripTop, kTileWidth, kStripHeight);
            Label& title = Label101.add(i);
            title.Move(left, top + kNameTop, kTileWidth, kNameHeight);
            title.setFont(font("Arial", 12, true));
            title.setAlignment(vbCenter);
            Label& reason = Label100.add(i);
            reason.Move(left, top + kReasonTop, kTileWidth, kReasonHeight);
            reason.setFont(font("Arial", 9, true));
            reason.setAlignment(vbCenter);
            reason.setWordWrap(true);
            reason.setCaption("Made with Corvandel");
            for (Label* l : {&strip, &title, &reason}) {
                l->MouseDown = [this](int index, int, int, double, double) { peek(index, true); };
                l->MouseUp = [this](int index, int, int, double, double) { peek(index, false); };
            }
        }
        Image& image = Image1.add(i);
        image.setStretch(true);
        image.Move(left, top, kTileWidth, kTileHeight);
        // The tile's name is kept in its tooltip, and nameTiles reads it back to fit the card's
        // title.
        image.setToolTipText(QString::fromUtf8(t.name));
        image.setPicture(pictures[k++]);
        image.Click = [this](int index) { Image1_Click(index); };
    }

    // A read-only description box left out of the tab order; showDescription sets its text and
    // height.
    Text2.setMultiLine(true);
    Text2.setLocked(true);
    Text2.setTabStop(false);
    Text2.setFont(font("Arial", 8.25));
    Text2.setBackColor(vbWhite);
    Command1.setCaption("<<<  Edit");
    Command1.setFont(font("Arial", 9.75, true));
    Command1.Click = [this] { Command1_Click(); };
}

// The banner is transparent white text over the frame label, which alone carries the accent;
// fitBanner replaces the caption.
void FrontPage::styleBanner(Label& banner, Label& frame, OleColor accent)
{
    frame.setBackColor(accent);
    banner.setBackStyle(0);
    banner.setForeColor(vbWhite);
    banner.setFont(font("Arial", 18, true));
    banner.setAlignment(vbCenter);
    banner.setCaption(" Corvandel ");
}

// The caption is replaced later by fitTitle with titleText or the file name.
void FrontPage::styleTitle(Label& title, OleColor accent)
{
    title.setBackStyle(0);
    title.setForeColor(accent);
    title.setFont(font("Arial", 15.75, true));
    title.setCaption(" Untitled Exercise ");
}

void FrontPage::styleMadeWith(Label& line, OleColor accent)
{
    line.setBackStyle(0);
    line.setForeColor(accent);
    line.setFont(font("Arial", 12, true, true));
    line.setAlignment(vbCenter);
    line.setCaption("All exercises created using Corvandel");
}

// The 495 height matches Command1 and the footer frame placed by layoutHeading.
void FrontPage::placeWorksheets(CommandButton& button, double left, double top, double width,
                                std::function<void()> click)
{
    button.Move(left, top, width, 495);
    button.setFont(font("Arial", 9.75, true));
    button.setCaption("Worksheets");
    button.Click = std::move(click);
}

// Looks a tile up by its index field, not by its position in tiles_; null when no tile has that
// index.
const FrontTile* FrontPage::tile(int index) const
{
    for (const FrontTile& t : tiles_)
        if (t.index == index)
            return &t;
    return nullptr;
}

// Needs the card labels the constructor adds when cards_ is set. The title shrinks to fit the name
// held in the image's tooltip, then gets back its left, width and height, so only its font and top
// change.
void FrontPage::nameTiles()
{
    for (const FrontTile& t : tiles_) {
        const int i = t.index;
        Label& name = Label101(i);
        const double left = name.Left(), height = name.Height(), width = name.Width();
        for (Label* l : {&Label101(i), &Label100(i), &Label102(i)})
            l->setToolTipText("Hold mouse down to see image.");
        for (Label* l : {&Label101(i), &Label100(i)})
            showCardWords(*l);
        Label102(i).setBackColor(colours_.fore);
        textfit::shrinkLabel(name, Image1(i).ToolTipText(), width);
        name.setAutoSize(false);
        name.Move(left, name.Top(), width, height);
    }
}

// With the image hidden, the card's reason label is left to show the given reason.
void FrontPage::hideTile(int index, const QString& reason)
{
    Image1(index).setVisible(false);
    Label100(index).setCaption(reason);
}

void FrontPage::hideTile(int index) { Image1(index).setVisible(false); }

// Example: count 3 with a need of 4 inputs hides that tile, and its reason reads "…requires 4
// inputs."
void FrontPage::hideTilesNeeding(double count, std::initializer_list<InputNeed> needs)
{
    for (const InputNeed& need : needs)
        if (count < need.inputs)
            hideTile(need.tile, QStringLiteral("Not Available. This exercise requires %1 inputs.").arg(need.inputs));
}

// With DemoUnitCount 3 and DemoUnit 2 this gives " Unit 2 - " + banner + " "; with fewer than two
// units, just a leading space.
QString FrontPage::bannerText()
{
    const auto& m = RORozoModule;
    const QString unit = m.DemoUnitCount < 2 ? QStringLiteral(" ") : QStringLiteral(" Unit %1 - ").arg(m.DemoUnit);
    return unit + m.CaptionBanner + " ";
}

QString FrontPage::titleText()
{
    const QString& name = RORozoModule.ExerciseFileName;
    return name.isEmpty() ? QStringLiteral(" Untitled Exercise ") : " " + name + " ";
}

// The window caption joins the exercise type, the banner caption and the file name, or "Untitled
// Exercise" when no file name is set.
void FrontPage::setPageCaption(const QString& typeName)
{
    const auto& m = RORozoModule;
    if (m.ExerciseFileName.isEmpty())
        setCaption(typeName + " - " + m.CaptionBanner + " - Untitled Exercise");
    else
        setCaption(typeName + " - " + m.CaptionBanner + " - " + m.ExerciseFileName);
}

// Replaces each tile's name tooltip with its text in the current language.
void FrontPage::setTileTooltips()
{
    for (const FrontTile& t : tiles_)
        Image1(t.index).setToolTipText(LangString(t.tooltipId));
}

// The text is shrunk to `limit`; the box is then set to `width` and centred on the frame's height.
void FrontPage::fitBanner(Label& banner, double limit, Label& frame, double width)
{
    textfit::shrinkLabel(banner, bannerText(), limit);
    banner.setAutoSize(false);
    banner.setWidth(width);
    banner.setTop(frame.Top() + (frame.Height() - banner.Height()) / 2);
}

// Shrinks the font to fit 30 less than the box's width, then puts the box's own width and height
// back so the title keeps its place.
void FrontPage::fitTitle(Label& title, const QString& text)
{
    const double width = title.Width(), height = title.Height();
    textfit::shrinkLabel(title, text, width - 30);
    title.setAutoSize(false);
    title.setWidth(width);
    title.setHeight(height);
}

void FrontPage::fitOnFrame(Label& label, const QString& text, Label& frame)
{
    // The text keeps 50 twips clear of the frame at each side: its box is as wide as its fit.
    const double start = label.FontSize();
    textfit::shrinkLabel(label, text, frame.Width() - 100);
    label.setAutoSize(false);
    label.setWidth(frame.Width() - 100);
    label.setLeft(frame.Left() + 50);
    // Where one line shrank it, two lines in the frame's height may show it larger.
    const QRectF inside(frame.Left() + 50, frame.Top(), frame.Width() - 100, frame.Height());
    if (textfit::growInto(label, text, inside, start))
        label.setHeight(std::min(inside.height(), textfit::wrappedHeight(label.Font(), text, inside.width())));
    // Centred on the frame: a frame at top 1000 and 495 high, with a 315-high label, puts the
    // label at 1000 + 90 = 1090.
    label.setTop(frame.Top() + (frame.Height() - label.Height()) / 2);
}

void FrontPage::fitKeepingLeft(Label& label, const QString& text) { textfit::shrinkLabel(label, text, label.Width()); }

// The right edge stays put. Left 5520 and width 6015, shrunk to width 4000, give left 5520 + 6015
// − 4000 = 7535, still ending at 11535.
void FrontPage::fitToRightEdge(Label& label, const QString& text)
{
    const double left = label.Left(), width = label.Width();
    textfit::shrinkLabel(label, text, width);
    label.setLeft(left + width - label.Width());
}

// Lays out a card like a tile's three labels, in the given cell but with no image under it, in
// arrays the caller chooses.
void FrontPage::placeCreditCard(int cell, int index, ControlArray<Label>& strip, ControlArray<Label>& name,
                                ControlArray<Label>& text, const QString& title, const QString& body)
{
    const int perRow = int(columns_.size());
    const double left = columns_[cell % perRow];
    const double top = rows_[cell / perRow];
    Label& s = strip.add(index);
    s.Move(left, top + kStripTop, kTileWidth, kStripHeight);
    s.setBackColor(colours_.fore);
    Label& n = name.add(index);
    n.Move(left, top + kNameTop, kTileWidth, kNameHeight);
    n.setFont(font("Arial", 12, true));
    n.setAlignment(vbCenter);
    n.setCaption(title);
    Label& t = text.add(index);
    t.Move(left, top + kReasonTop, kTileWidth, kReasonHeight);
    t.setFont(font("Arial", 9, true));
    t.setAlignment(vbCenter);
    t.setWordWrap(true);
    for (Label* l : {&n, &t})
        showCardWords(*l);
    t.setCaption(body);
}

// The first call records the box's designed height, and each call starts from it, so a shorter
// text shrinks the box back.
void FrontPage::showDescription(const QString& text)
{
    // Inside the box's frame and the margins around its text.
    constexpr double kInset = 2 * 8 * kTwipsPerPixel;
    Text2.setText(text);
    if (descriptionHeight_ == 0)
        descriptionHeight_ = Text2.Height();
    Text2.setHeight(descriptionHeight_);
    const auto fits = [&] {
        return textfit::fitsBox(Text2.Font(), text, Text2.Width() - kInset, Text2.Height() - kInset);
    };
    // A longer description (another language's) takes the room below the box, a pixel at a time.
    while (!fits() && Text2.Top() + Text2.Height() + kTwipsPerPixel <= descriptionBottom_)
        Text2.setHeight(Text2.Height() + kTwipsPerPixel);
    // Scroll bars (2) only when the text still does not fit once the room below is used up.
    Text2.setScrollBars(fits() ? 0 : 2);
}

// Card words always take the card's back colour, with white or black text from readableOn.
void FrontPage::showCardWords(Label& label) const
{
    // A card's own colours are two shades of one hue: its words stand in white or black.
    label.setBackColor(colours_.back);
    label.setForeColor(readableOn(colours_.back));
}

void FrontPage::peek(int index, bool down) { Image1(index).setVisible(down); }

// Does nothing for an index with no tile or when the tile's activity form does not exist;
// prepareLaunch can also stop the launch.
void FrontPage::Image1_Click(int index)
{
    const FrontTile* t = tile(index);
    if (!t || !Forms::exists(QString::fromLatin1(t->activity)))
        return;
    if (!prepareLaunch(index))
        return;
    launch(*t);
}

// Sets the shared launch values, then loads, hides and shows in the tile's order. Errors are
// handled by the tile's guard: steps run one by one under IgnoreErrors, the tile refuses under
// Refusal, errors are dropped under Swallow, and any other guard rethrows.
void FrontPage::launch(const FrontTile& t)
{
    auto& m = RORozoModule;
    const QString name = QString::fromLatin1(t.activity);
    // Each step on its own when errors are ignored.
    bool stepFailed = false;
    // Under IgnoreErrors a failing step only sets stepFailed and the steps after it still run;
    // under any other guard an error reaches the catch below.
    auto step = [&](const std::function<void()>& fn) {
        if (t.guard != FrontTile::IgnoreErrors) {
            fn();
            return;
        }
        bool done = false;
        ignoreFailure([&] {
            fn();
            done = true;
        });
        stepFailed = stepFailed || !done;
    };
    auto load = [&] { step([&] { Forms::get(name).Load(); }); };
    auto hide = [&] { step([&] { Hide(); }); };
    auto show = [&] { step([&] { Forms::get(name).Show(); }); };

    // -1 leaves LaunchCode as it was.
    if (t.launchCode != -1)
        m.LaunchCode = t.launchCode;
    if (t.questionSide)
        m.QuestionSide = QString::fromLatin1(t.questionSide);
    if (t.hourglass)
        setMousePointer(vbHourglass);
    try {
        switch (t.order) {
        case FrontTile::LoadHideShow:
            load();
            hide();
            if (t.show)
                show();
            break;
        case FrontTile::HideLoad:
            hide();
            load();
            if (t.show)
                show();
            break;
        case FrontTile::LoadHide:
            load();
            hide();
            break;
        }
    } catch (const RuntimeError&) {
        if (t.hourglass)
            setMousePointer(vbDefault);
        // A single game that fails to start leaves it to the load to close the page.
        if (t.guard == FrontTile::Refusal || !dispatching_)
            showAgainIfNothingShows();
        // The tile becomes its refusal text, and clearing SingleGameCode stops that code from
        // being dispatched again.
        if (t.guard == FrontTile::Refusal) {
            Image1(t.index).setVisible(false);
            Label100(t.index).setCaption(QString::fromUtf8(t.refusal));
            m.SingleGameCode.clear();
            return;
        }
        if (t.guard == FrontTile::Swallow)
            return;
        throw;
    }
    // A failed step may leave nothing shown; while a single game is being dispatched,
    // startSingleGame handles that instead.
    if (stepFailed && !dispatching_)
        showAgainIfNothingShows();
    // dead() guards against a step that unloaded this page.
    if (t.hourglass && !dead())
        setMousePointer(vbDefault);
}

// Brings the page back only when it still exists and no loaded form is visible.
void FrontPage::showAgainIfNothingShows()
{
    if (!dead() && nothingOnScreen())
        Show();
}

// Marks the audience as "pupil" so that showAfterWorksheet returns to this page, not to the
// editor.
void FrontPage::openWorksheet(const char* form, bool shuffle)
{
    const QString name = QString::fromLatin1(form);
    if (!Forms::exists(name))
        return;
    if (shuffle)
        DrawShuffledItems();
    RORozoModule.AudienceMode = "pupil";
    Hide();
    Forms::get(name).Show();
}

void FrontPage::Command1_Click() { Unload(); }

// A match page also forgets DemoExercisePath. In the player, discardWithoutClosing's flag skips
// clearing the state and leaving the exercise; outside the player the editor form is shown again
// if it exists.
void FrontPage::Form_Unload(int& Cancel)
{
    if (matchPage_)
        RORozoModule.DemoExercisePath.clear();
    if (inPlayer()) {
        if (discarded_)
            return;
        clearExerciseState();
        leaving::leaveExercise();
        return;
    }
    const QString editor = QString::fromLatin1(editor_);
    if (Forms::exists(editor))
        Forms::get(editor).Show();
}

// ---- The player's page ---------------------------------------------------------------------

bool FrontPage::inPlayer() { return App::program() == App::Program::Play; }

// The single games startSingleGame may run, and how many slots slotOf and placeSlotPlaceholders go
// through.
void FrontPage::setPlayerTables(std::vector<SingleGame> games, int slotCount)
{
    games_ = std::move(games);
    slots_ = slotCount;
}

std::pair<double, double> FrontPage::cellPlace(int cell) const
{
    const int perRow = int(columns_.size());
    // at() rejects a cell beyond the columns and rows given.
    return {columns_.at(cell % perRow), rows_.at(cell / perRow)};
}

std::pair<double, double> FrontPage::slotPlace(int slot) const
{
    const FrontTile* t = tile(slot);
    // A slot takes the cell of the tile whose index equals it, when that tile sets one, else the
    // cell numbered as the slot.
    return cellPlace(t && t->cell >= 0 ? t->cell : slot);
}

// Finds a slot by the image's exact current position, so it gives -1 for an image not standing on
// any slot's place.
int FrontPage::slotOf(int index)
{
    const Image& image = Image1(index);
    for (int s = 0; s < slots_; ++s) {
        const auto [left, top] = slotPlace(s);
        if (image.Left() == left && image.Top() == top)
            return s;
    }
    return -1;
}

// Either label array may be null and is then skipped; the text label in Label200 is always added,
// and finishPlayerLoad sets its caption.
void FrontPage::placeSlotPlaceholders(ControlArray<Label>* strip, ControlArray<Label>* name)
{
    for (int s = 0; s < slots_; ++s) {
        const auto [left, top] = slotPlace(s);
        std::vector<Label*> labels;
        if (strip) {
            Label& l = strip->add(s);
            l.Move(left, top + kStripTop, kTileWidth, kStripHeight);
            l.setBackColor(colours_.fore);
            labels.push_back(&l);
        }
        if (name) {
            Label& l = name->add(s);
            l.Move(left, top + kNameTop, kTileWidth, kNameHeight);
            l.setFont(font("Arial", 12, true));
            l.setAlignment(vbCenter);
            showCardWords(l);
            l.setCaption("Corvandel");
            labels.push_back(&l);
        }
        Label& text = Label200.add(s);
        text.Move(left, top + kReasonTop, kTileWidth, kReasonHeight);
        text.setFont(font("Arial", 9, true));
        text.setAlignment(vbCenter);
        text.setWordWrap(true);
        showCardWords(text);
        labels.push_back(&text);
        // Under the tiles: a slot's placeholder shows only where no tile stands.
        for (Label* l : labels)
            l->ZOrder(1);
    }
}

// Moves every tile's image, and its card labels when cards_ is set, to the place of its slot in
// `grid`. Tiles removed from the grid are hidden; none is made visible here.
void FrontPage::arrangeTiles(const TileSlots& grid)
{
    for (const FrontTile& t : tiles_) {
        const int i = t.index;
        const auto [left, top] = slotPlace(grid.slot(i));
        Image1(i).setLeft(left);
        Image1(i).setTop(top);
        if (cards_) {
            const std::pair<Label*, double> labels[] = {
                {&Label102(i), kStripTop}, {&Label101(i), kNameTop}, {&Label100(i), kReasonTop}};
            for (const auto& [label, offset] : labels) {
                label->setLeft(left);
                label->setTop(top + offset);
                if (!grid.shown(i))
                    label->setVisible(false);
            }
        }
        if (!grid.shown(i))
            Image1(i).setVisible(false);
    }
}

// The player always has a file name, so caption and title use it directly before a single game may
// start.
void FrontPage::finishPlayerLoad(const QString& typeName, Label& fileName)
{
    const auto& m = RORozoModule;
    setCaption(typeName + " - " + m.CaptionBanner + " - " + m.ExerciseFileName);
    fitTitle(fileName, " " + m.ExerciseFileName + " ");
    Command1.setCaption("<<<  " + LangString(268));
    for (Label& text : Label200)
        text.setCaption(LangString(285));
    startSingleGame();
}

// With no matching code the page is simply shown. A guarded game whose tile is hidden closes the
// page instead. A gapLevel of 0 leaves GapDialogueLevel unchanged.
void FrontPage::startSingleGame()
{
    auto& m = RORozoModule;
    const auto game = std::find_if(games_.begin(), games_.end(),
                                   [&](const SingleGame& g) { return m.SingleGameCode == QLatin1String(g.code); });
    if (game == games_.end()) {
        Show();
        return;
    }
    // Its tile was removed: the page closes, and with it a player started on a file.
    if (game->guarded && !Image1(game->tile).Visible()) {
        Unload();
        return;
    }
    if (game->gapLevel)
        m.GapDialogueLevel = game->gapLevel;
    // dispatching_ is true only while the tile is clicked; the destructor clears it even when the
    // click throws.
    struct Dispatching {
        bool& flag;
        explicit Dispatching(bool& f) : flag(f) { flag = true; }
        ~Dispatching() { flag = false; }
    } dispatching(dispatching_);
    Image1_Click(game->tile);
    // A tile that starts nothing here, or a game that went without a word of its page:
    // the page closes rather than leave the player running with no window.
    if (!dead() && nothingOnScreen())
        Unload();
}

// discarded_ makes Form_Unload return before clearing the state or leaving the exercise.
void FrontPage::discardWithoutClosing()
{
    discarded_ = true;
    Unload();
}

// ---- HeadedFrontPage --------------------------------------------------------------------

HeadedFrontPage::HeadedFrontPage(const char* name, std::vector<FrontTile> tiles, std::vector<double> columns,
                                 std::vector<double> rows, CardColours colours, const char* editor, bool matchPage)
    : FrontPage(name, std::move(tiles), std::move(columns), std::move(rows), colours, editor, matchPage)
{
    // The banner (Label5(0)) sits inside its frame (Label5(1)), 60 shorter, at 240 + (420 − 360) /
    // 2 = 270, so it is centred.
    const OleColor accent = darker(colours_);
    const OleColor ink = inkOf(accent);
    Label5.add(1).Move(240, 240, 11295, 420);
    Label5.add(0).Move(240, 270, 11295, 360);
    styleBanner(Label5(0), Label5(1), ink);

    Label6.Move(240, 720, 5175, 405);
    styleTitle(Label6, ink);

    Label2.Move(240, 30, 5175, 195);
    Label2.setBackStyle(0);
    Label2.setForeColor(RGB(96, 96, 96));
    Label2.setFont(font("Arial", 8));
    Label2.setCaption("All exercises created using Corvandel");

    Label1.add(1);
    // This tint is one of the two backgrounds inkOf makes the ink readable on.
    Label1(1).setBackColor(tint(accent, 0.65));
    Label1.add(0);
    styleMadeWith(Label1(0), ink);
}

// The text goes 90 below the frame's top and is 315 high, centred in the 495 frame: (495 − 315) /
// 2 = 90. Command1 ends at 9360 + 2175 = 11535, the banner's right edge (240 + 11295).
void HeadedFrontPage::layoutHeading(double footerTop, double label1Left, double label1Width)
{
    Label1(1).Move(label1Left, footerTop, label1Width, 495);
    Label1(0).Move(label1Left, footerTop + 90, label1Width, 315);
    Command1.Move(9360, footerTop, 2175, 495);
}

// Right-justified, in the same ink as the banner frame and title.
void HeadedFrontPage::styleContentHeading(Label& heading, double left, double top, double width)
{
    heading.Move(left, top, width, 255);
    heading.setBackStyle(0);
    heading.setAlignment(vbRightJustify);
    heading.setFont(font("Arial", 9.75, true));
    heading.setForeColor(inkOf(darker(colours_)));
}

// Fits every heading text to the current language. The player then goes on to finishPlayerLoad,
// which may run a single game instead of showing the page; the editor shows the page.
void HeadedFrontPage::fillHeadingAndShow(const QString& typeName, const QString& label1Text, Label& heading,
                                         int headingId, int descriptionId, CommandButton* worksheets)
{
    fitBanner(Label5(0), Label5(1).Width(), Label5(1), Label5(1).Width());
    fitTitle(Label6, titleText());
    setPageCaption(typeName);
    setTileTooltips();
    showDescription(LangString(descriptionId));
    fitOnFrame(Label1(0), label1Text, Label1(1));
    Command1.setCaption("<<<  " + LangString(180));
    if (worksheets)
        worksheets->setCaption(LangString(275));
    fitKeepingLeft(Label2, LangString(269));
    fitToRightEdge(heading, LangString(headingId));
    if (inPlayer())
        finishPlayerLoad(typeName, Label6);
    else
        Show();
}

// ---- ItemsFrontPage ---------------------------------------------------------------------

void ItemsFrontPage::frameItems(double headingTop, const char* heading, double left, double top, double width,
                                double height)
{
    // A white box framed in the banner frame's colour, under a heading placed like the ones from
    // styleContentHeading.
    styleContentHeading(Label7, 5520, headingTop, 6015);
    Label7.setCaption(heading);
    Shape1.Move(left, top, width, height);
    Shape1.setBackStyle(1);
    Shape1.setFillStyle(0);
    Shape1.setFillColor(vbWhite);
    Shape1.setBorderColor(Label5(1).BackColor());
}

// Both buttons scroll on mouse down rather than on click.
void ItemsFrontPage::placeScrollButtons(double backLeft, double backTop, double onLeft, double onTop, double width,
                                        double height)
{
    Command2.Move(backLeft, backTop, width, height);
    Command2.setCaption(QString::fromUtf8("\u25B2"));
    Command2.MouseDown = [this](int b, int s, double x, double y) { Command2_MouseDown(b, s, x, y); };
    Command3.Move(onLeft, onTop, width, height);
    Command3.setCaption(QString::fromUtf8("\u25BC"));
    Command3.MouseDown = [this](int b, int s, double x, double y) { Command3_MouseDown(b, s, x, y); };
}

// Rows from `from` up to `rows` − 1 are hidden through the callback, together with the scroll
// buttons and the items box.
void ItemsFrontPage::hideUnusedRows(int from, int rows, const std::function<void(int)>& hideRow)
{
    for (int r = from; r < rows; ++r)
        hideRow(r);
    Command2.setVisible(false);
    Command3.setVisible(false);
    Shape1.setVisible(false);
}

void ItemsFrontPage::Command2_MouseDown(int Button, int Shift, double X, double Y)
{
    // beforeScroll runs even when the list is already at its first item.
    beforeScroll();
    if (position_ == 0)
        return;
    // position_ never goes below 0.
    --position_;
    showItems();
}

void ItemsFrontPage::Command3_MouseDown(int Button, int Shift, double X, double Y)
{
    // beforeScroll runs even when the last items are already shown; then position_ stays as it is.
    beforeScroll();
    if (atLastItems())
        return;
    ++position_;
    showItems();
}

// ---- Leaving an exercise --------------------------------------------------------------------

namespace leaving {

bool isBrowserCacheName(const QString& fileName)
{
    // The character just before a four-character extension; a shorter name has none.
    return fileName.size() >= 5 && fileName.at(fileName.size() - 5) == u']';
}

// Shows the unit page only if it is already loaded; nothing is loaded here.
bool backToUnitPage()
{
    Form* unitPage = loadedForm("frmENCV1Front");
    if (!unitPage)
        return false;
    unitPage->Show();
    return true;
}

// Points the start form's file dialog at a folder and clears the exercise's names. It then goes
// back to the unit page if one is loaded; otherwise, with a command line, it stores the folder and
// calls End(), and it shows the start form.
void leaveExercise()
{
    auto& m = RORozoModule;
    Form* start = loadedForm("frmRORozoStart");
    CommonDialog* dialog = start ? start->find<CommonDialog>("CommonDialog1") : nullptr;
    QString initDir;
    // For such a name the exercise folder is reset to the default folder as well.
    if (isBrowserCacheName(m.ExerciseFileName)) {
        m.ExerciseFolder = m.DefaultFolder;
        initDir = m.DefaultFolder;
    } else if (!m.ExerciseFolder.toString().isEmpty()) {
        initDir = m.ExerciseFolder.toString();
    } else {
        initDir = m.DefaultFolder;
    }
    if (dialog)
        dialog->setInitDir(initDir);
    m.ExerciseFileName.clear();
    m.DemoExercisePath.clear();
    if (dialog)
        dialog->setFileName(QString());
    if (backToUnitPage())
        return;
    if (!System().commandLine().isEmpty()) {
        startup::storeLastFolder(m.ExerciseFolder.toString());
        End();
    }
    if (Forms::exists(QStringLiteral("frmRORozoStart")))
        Forms::get(QStringLiteral("frmRORozoStart")).Show();
}

// Clears every question from 0 to 100 and every answer from 0 to 10 of each, resetting
// AnswerCorrect to the text "False", before leaving the exercise.
void closeQuiz()
{
    closeFormFrontPage(windowOf(ExerciseType::MultiChoice));
    closeFormFrontPage("frmMultiPass");
    auto& m = RORozoModule;
    for (int q = 0; q <= 100; ++q) {
        m.QuestionPictureNames[q].clear();
        m.QuestionPicturePaths[q].clear();
        m.QuestionSoundNames[q].clear();
        m.QuestionSoundPaths[q].clear();
        m.QuestionTexts[q].clear();
        m.AnswerCounts[q] = 0;
        m.QuestionFlags[q] = 0;
        for (int a = 0; a <= 10; ++a) {
            m.AnswerTexts[q][a].clear();
            m.AnswerFeedback[q][a].clear();
            m.AnswerFlags[q][a] = 0;
            m.AnswerCorrect[q][a] = "False";
        }
    }
    m.QuestionCount = 0;
    m.TestMode = 0;
    m.QuizSoundPath.clear();
    m.QuizSoundName.clear();
    leaveExercise();
}

void showAfterWorksheet(const char* frontPage, const char* editor)
{
    // The editor is chosen only in the Create program with a "teacher" audience; openWorksheet
    // sets "pupil", which leads back to the front page.
    const bool teacher = App::program() == App::Program::Create && RORozoModule.AudienceMode == "teacher";
    const QString name = QString::fromLatin1(teacher ? editor : frontPage);
    if (Forms::exists(name))
        Forms::get(name).Show();
}

} // namespace leaving
