#pragma once
// What the six exercise front pages share: the grid of activity tiles with the card behind
// each picture, the launch of an activity from a tile, the fitting of the heading texts,
// Edit and the way back to the editor, and in the player the compacted grid, the single
// game started at load and the close that ends the exercise.
#include "runtime/Form.h"
#include "shell/ExerciseMedia.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// One activity tile of a front page.
struct FrontTile {
    // The order of a launch's steps after LaunchCode and QuestionSide are set.
    enum Order {
        LoadHideShow,   // load the activity, hide the page, show the activity
        HideLoad,       // hide the page, load the activity (and show it)
        LoadHide,       // load the activity, hide the page
    };
    // What a failed load of the activity does.
    enum Guard {
        NoTrap,         // the error goes on up
        Refusal,        // the tile turns into its card with the refusal text
        IgnoreErrors,   // every step runs on, nothing is marked
        Swallow,        // the launch stops, nothing is marked
    };

    int index;
    const char* activity;           // form name
    const char* name;               // English name on the card (the design tooltip)
    int tooltipId;                  // tooltip in the output language
    const char* picture;            // file under :/tiles/
    Order order = LoadHideShow;
    bool show = true;               // the page shows the activity after loading it
    Guard guard = NoTrap;
    const char* refusal = nullptr;
    int launchCode = -1;            // LaunchCode set before loading; -1 none
    const char* questionSide = nullptr;
    bool hourglass = false;         // hourglass on the page while the activity loads
    int cell = -1;                  // grid cell, counted row by row; -1: the index
};

// A tile whose exercise needs at least `inputs` items.
struct InputNeed {
    int tile;
    int inputs;
};

// Card colours of a page, &H00BBGGRR.
struct CardColours {
    rt::OleColor back;
    rt::OleColor fore;
};

// A single-game code a page knows in the player: the tile it starts, whether only while that
// tile is on show, and the gap dialogue level set first (0: left as it is).
struct SingleGame {
    const char* code;
    int tile;
    bool guarded = false;
    int gapLevel = 0;
};

// What the player's tile removals test.
struct TileCounts {
    double items = 0;       // ItemCount, the Pic-Sound item count or WordCount
    bool offered = true;    // Jumbled Words offered
    int gaps = 0;           // GapCount
};

// A tile the player removes from its page when the test holds; the tiles after it move up.
struct TileRemoval {
    enum Test {
        Below,          // items < limit
        Above,          // items > limit
        AboveOrNoGaps,  // items > limit or no gaps
        NotOffered,     // Jumbled Words not offered
    };
    int tile;
    Test test;
    int limit = 0;
};

// Where the tiles of a player's front page stand: tile i starts in slot i; a removed tile
// goes, and closing the gap after it moves every later tile to the place of the one before.
class TileSlots {
public:
    explicit TileSlots(int tiles);
    void remove(int tile);
    // The tile takes the place other has now.
    void moveToPlaceOf(int tile, int other);
    void closeGapAfter(int tile);
    // Runs the removals in order, each closing its gap before the next is tested.
    void apply(const std::vector<TileRemoval>& removals, const TileCounts& counts);

    bool shown(int tile) const { return shown_.at(tile); }
    int slot(int tile) const { return slot_.at(tile); }
    // The tiles on show, in slot order.
    std::vector<int> shownTiles() const;

private:
    std::vector<int> slot_;
    std::vector<bool> shown_;
};

class FrontPage : public rt::Form {
public:
    rt::ControlArray<rt::Label> Label102{this, "Label102"};
    rt::ControlArray<rt::Label> Label101{this, "Label101"};
    rt::ControlArray<rt::Label> Label100{this, "Label100"};
    rt::ControlArray<rt::Image> Image1{this, "Image1"};
    rt::TextBox Text2{this, "Text2"};
    rt::CommandButton Command1{this, "Command1"};
    // The credit card of a free cell, and in the player the placeholder of every slot:
    // strip, name and text.
    rt::ControlArray<rt::Label> Label202{this, "Label202"};
    rt::ControlArray<rt::Label> Label201{this, "Label201"};
    rt::ControlArray<rt::Label> Label200{this, "Label200"};

    const std::vector<FrontTile>& tiles() const { return tiles_; }
    // The single-game codes the page knows.
    const std::vector<SingleGame>& singleGames() const { return games_; }
    // The slot a tile stands in (0..), counted row by row over the page's slots.
    int slotOf(int index);

    // Starts the tile's activity; a tile whose activity is not built does nothing.
    void Image1_Click(int index);
    void Command1_Click();
    void Form_Unload(int& Cancel) override;

    // The banner: " Unit n - " before CaptionBanner while a course of two or more units
    // runs, else " " before it; " " after it.
    static QString bannerText();

protected:
    // columns and rows: lefts and tops of the grid cells, filled row by row. Pages whose
    // tiles have no cards pass cards = false.
    FrontPage(const char* name, std::vector<FrontTile> tiles, std::vector<double> columns,
              std::vector<double> rows, CardColours colours, const char* editor, bool matchPage,
              bool cards = true);

    // The page's own first steps of a tile click; false ends the click there.
    virtual bool prepareLaunch(int index) { return true; }

    // True in the player.
    static bool inPlayer();
    // The player's tables of the page: its single-game codes and the number of its slots.
    void setPlayerTables(std::vector<SingleGame> games, int slotCount);
    // Player: the slot placeholders under the tiles; a page without one of the three
    // passes nullptr for it. The texts are captioned at load.
    void placeSlotPlaceholders(rt::ControlArray<rt::Label>* strip, rt::ControlArray<rt::Label>* name);
    // Player: removed tiles hidden whole, the others moved to their slots.
    void arrangeTiles(const TileSlots& grid);
    // Player: the last steps of the load: caption, file-name label and Close, the
    // placeholders' texts, then the single game of SingleGameCode or the page shown.
    void finishPlayerLoad(const QString& typeName, rt::Label& fileName);
    // Player: what the page's close clears of its own exercise state.
    virtual void clearExerciseState() {}
    // Player: the page's close discards it without the close steps (a refused load).
    void discardWithoutClosing();

    // The heading styles: the banner " Corvandel " on its frame in the accent colour, the
    // exercise title, and the line "All exercises created using Corvandel" on its frame.
    static void styleBanner(rt::Label& banner, rt::Label& frame, rt::OleColor accent);
    static void styleTitle(rt::Label& title, rt::OleColor accent);
    static void styleMadeWith(rt::Label& line, rt::OleColor accent);
    // The Worksheets button at its place.
    static void placeWorksheets(rt::CommandButton& button, double left, double top, double width,
                                std::function<void()> click);

    // Load steps of the frame.
    void nameTiles();
    void hideTile(int index, const QString& reason);
    void hideTile(int index);
    // Hides each tile that needs more inputs than count: "... requires N inputs."
    void hideTilesNeeding(double count, std::initializer_list<InputNeed> needs);
    static QString titleText();
    // The window caption: type name, banner and exercise, or "Untitled Exercise".
    void setPageCaption(const QString& typeName);
    void setTileTooltips();
    // The banner fitted to limit, then given frame's width and centred vertically on it.
    static void fitBanner(rt::Label& banner, double limit, rt::Label& frame, double width);
    static void fitTitle(rt::Label& title, const QString& text);
    // The text fitted to frame's width less 100 (on two lines of the frame's height where one
    // line would shrink it), then frame's width and left, centred vertically on it.
    static void fitOnFrame(rt::Label& label, const QString& text, rt::Label& frame);
    static void fitKeepingLeft(rt::Label& label, const QString& text);
    static void fitToRightEdge(rt::Label& label, const QString& text);
    // The page's description in Text2, whole: the box grows down to `descriptionBottom_` when
    // its text needs the room, and has a scroll bar when it cannot show it all even then.
    void showDescription(const QString& text);
    // Worksheets: hide the page and open the worksheet screen in pupil mode.
    void openWorksheet(const char* form, bool shuffle);

    // A card in a free cell of the grid, its labels at index.
    void placeCreditCard(int cell, int index, rt::ControlArray<rt::Label>& strip, rt::ControlArray<rt::Label>& name,
                         rt::ControlArray<rt::Label>& text, const QString& title, const QString& body);

    CardColours colours_;
    // How far down the description box may grow, in twips; 0: it keeps its designed size.
    double descriptionBottom_ = 0;

private:
    // The words of a card: on its back colour, in white or black, whichever reads better.
    void showCardWords(rt::Label& label) const;
    void launch(const FrontTile& tile);
    // After a failed launch: the page shows again when no window would be left on screen
    // (the program would end, and a hidden editor with it).
    void showAgainIfNothingShows();
    const FrontTile* tile(int index) const;
    void peek(int index, bool down);
    // Left and top of a slot: the place of the tile that stands there in the design.
    std::pair<double, double> slotPlace(int slot) const;
    std::pair<double, double> cellPlace(int cell) const;
    void startSingleGame();

    std::vector<FrontTile> tiles_;
    std::vector<double> columns_, rows_;
    const char* editor_;
    bool matchPage_;
    bool cards_;
    std::vector<SingleGame> games_;
    int slots_ = 0;
    // While the load starts its single game: a launch that fails leaves the page hidden.
    bool dispatching_ = false;
    bool discarded_ = false;
    double descriptionHeight_ = 0;   // the description box's designed height
    // The shares this page gave up on and what it told of its media: each once while it is up.
    ScreenMedia media_{*this};
};

// The five pages with the common heading: banner Label5(0) on its frame Label5(1), title
// Label6, Label1(0) on its frame Label1(1) and the credit line Label2.
class HeadedFrontPage : public FrontPage {
public:
    rt::ControlArray<rt::Label> Label5{this, "Label5"};
    rt::Label Label6{this, "Label6"};
    rt::ControlArray<rt::Label> Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};

protected:
    HeadedFrontPage(const char* name, std::vector<FrontTile> tiles, std::vector<double> columns,
                    std::vector<double> rows, CardColours colours, const char* editor, bool matchPage);
    // Lays out the heading controls; footerTop is the top of the button row.
    void layoutHeading(double footerTop, double label1Left, double label1Width);
    // Banner, title, caption, tooltips, description, Label1(0), Edit, Label2 and the
    // content heading, then shows the page.
    void fillHeadingAndShow(const QString& typeName, const QString& label1Text, rt::Label& heading,
                            int headingId, int descriptionId, rt::CommandButton* worksheets);
    // Style of a content heading (Label7, or Label3 on the Mix & Gap page).
    void styleContentHeading(rt::Label& heading, double left, double top, double width);
};

// The four pages that list the exercise's items under the content heading Label7: the white
// frame Shape1 behind them and the scroll buttons Command2 (back) and Command3 (on).
class ItemsFrontPage : public HeadedFrontPage {
public:
    rt::Label Label7{this, "Label7"};
    rt::Shape Shape1{this, "Shape1"};
    rt::CommandButton Command2{this, "Command2"};
    rt::CommandButton Command3{this, "Command3"};

    void Command2_MouseDown(int Button, int Shift, double X, double Y);
    void Command3_MouseDown(int Button, int Shift, double X, double Y);

protected:
    using HeadedFrontPage::HeadedFrontPage;
    // Label7 with its text at headingTop, above Shape1 at its place.
    void frameItems(double headingTop, const char* heading, double left, double top, double width, double height);
    // Command2 and Command3 with the arrow captions, wired to scroll.
    void placeScrollButtons(double backLeft, double backTop, double onLeft, double onTop, double width,
                            double height);
    // Fewer items than rows: hides rows from..rows-1, the scroll buttons and the frame.
    void hideUnusedRows(int from, int rows, const std::function<void(int)>& hideRow);

    // What a scroll button does first, whether the last items show, and the items from
    // position_ on.
    virtual void beforeScroll() {}
    virtual bool atLastItems() const = 0;
    virtual void showItems() = 0;

    int position_ = 0;
};

// How an exercise is left in the player.
namespace leaving {

// An exercise opened from the demo course's unit page goes back to it: the page shows
// again. False, with nothing done, when no unit page is open.
bool backToUnitPage();

// The close steps after a page's own state: the start page's Open dialog pointed at the
// exercise folder (at DefaultFolder after a browser-cache name, whose folder is dropped),
// the names emptied, then a player started on a file stores the folder and ends; otherwise
// the start page shows.
void leaveExercise();
// A browser-cache name has "]" just before its four-character extension.
bool isBrowserCacheName(const QString& fileName);
// The quiz's Close: the quiz and its test access page closed, the quiz state cleared, then
// the exercise left.
void closeQuiz();
// What a worksheet window's close shows: its front page, or in the authoring program with a
// teacher the editor.
void showAfterWorksheet(const char* frontPage, const char* editor);

} // namespace leaving
