// Gap Dialogue: the word split with its marks, the gaps of each level, the flow of labels and
// boxes with its per-line shrink, the instructions above them, the refusal, Check, Free word and
// the level steps.
#include "testkit/TestKit.h"

#include "activities/TypedAnswer.h"
#include "activities/dialogue/GapDialogue.h"
#include "activities/dialogue/frmDialogueDDStart.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "testkit/Captions.h"

#include <QApplication>

using namespace rt;

namespace {

// ---- The rules ----------------------------------------------------------------------------

TEST(GapDialogueRules, LinesSplitIntoWordsWithTheirMarksAround)
{
    const struct {
        QString text;
        QStringList words;
        std::map<int, QString> marks;   // the slots that are not empty
    } cases[] = {
        {"Hello, how are you?", {"Hello", "how", "are", "you"}, {{1, ","}, {4, "?"}}},
        {"\u00BFD\u00F3nde est\u00E1?", {"D\u00F3nde", "est\u00E1"}, {{0, " \u00BF"}, {2, "?"}}},
        // An apostrophe between letters stays in its word; one at a word's edge is a mark.
        {"I don't know", {"I", "don't", "know"}, {}},
        {"It's fine, I'll go. Mae'r", {"It's", "fine", "I'll", "go", "Mae'r"}, {{2, ","}, {4, "."}}},
        {"It\u2019s rock'n'roll", {"It\u2019s", "rock'n'roll"}, {}},
        {"'Tis the dogs' bowl", {"Tis", "the", "dogs", "bowl"}, {{0, " '"}, {3, "'"}}},
        // So does a hyphen between letters; one at a word's edge or between blanks is a mark.
        {"Qu'est-ce que c'est ?", {"Qu'est-ce", "que", "c'est"}, {{3, " ?"}}},
        {"A well-known site, ar-lein", {"A", "well-known", "site", "ar-lein"}, {{3, ","}}},
        {"-Oui, twenty- five", {"Oui", "twenty", "five"}, {{0, " -"}, {1, ","}, {2, "-"}}},
        {"Oui - non--si", {"Oui", "non", "si"}, {{1, " -"}, {2, "--"}}},
        {"e-mail -- 24-7", {"e-mail", "24-7"}, {{1, " --"}}},
        {"Yes , please", {"Yes", "please"}, {{1, " ,"}}},
        {"At 10:30 (or 25/5)", {"At", "10", "30", "or", "25", "5"}, {{2, ":"}, {3, " ("}, {5, "/"}, {6, ")"}}},
        {"Well.\r\nThen \"go\"", {"Well", "Then", "go"}, {{1, "."}, {2, " \""}, {3, "\""}}},
        {"...", {}, {{0, " ..."}}},
    };
    for (const auto& c : cases) {
        const gapdialogue::Line line = gapdialogue::split(c.text);
        ASSERT_EQ(line.wordCount, c.words.size()) << c.text.toStdString();
        for (int w = 1; w <= line.wordCount; ++w) {
            EXPECT_EQ(line.words[w], " " + c.words[w - 1]) << c.text.toStdString();
            EXPECT_EQ(line.word(w), c.words[w - 1]);
        }
        for (int slot = 0; slot <= gapdialogue::kMaxWords; ++slot) {
            const auto it = c.marks.find(slot);
            EXPECT_EQ(line.marks[slot], it == c.marks.end() ? QString() : it->second)
                << c.text.toStdString() << " slot " << slot;
        }
    }
}

TEST(GapDialogueRules, WordsPastTheTwentiethJoinTheTextAfterWordTwenty)
{
    const QString chain = tk::numbered("w%1", 22).join('/');
    EXPECT_TRUE(gapdialogue::withinLimit(chain));
    gapdialogue::Line line = gapdialogue::split(chain);
    EXPECT_EQ(line.wordCount, 20);
    EXPECT_EQ(line.words[20], " w20");
    EXPECT_EQ(line.marks[20], "/ w21/ w22");
    gapdialogue::chooseGaps(line, 3);
    EXPECT_TRUE(line.gaps[20]);

    EXPECT_TRUE(gapdialogue::withinLimit(tk::numbered("w%1", 20).join(' ')));
    EXPECT_FALSE(gapdialogue::withinLimit(tk::numbered("w%1", 21).join(' ')));
    EXPECT_FALSE(gapdialogue::withinLimit(tk::numbered("w%1", 21).join("\r\n")));
}

TEST(GapDialogueRules, EachLevelHasItsGapsAndOneLetterWordsNever)
{
    const struct {
        int level;
        std::vector<int> gaps;
    } cases[] = {{0, {}}, {1, {1, 4}}, {2, {1, 2, 4, 5}}, {3, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        gapdialogue::Line line = gapdialogue::split("one two three four five");
        gapdialogue::chooseGaps(line, c.level);
        std::vector<int> gaps;
        for (int w = 1; w <= gapdialogue::kMaxWords; ++w)
            if (line.gaps[w])
                gaps.push_back(w);
        EXPECT_EQ(gaps, c.gaps) << c.level;
    }
    for (int level = 0; level <= 3; ++level) {
        gapdialogue::Line line = gapdialogue::split("I a 5 don't");
        gapdialogue::chooseGaps(line, level);
        for (int w = 1; w <= line.wordCount; ++w)
            EXPECT_EQ(line.gaps[w], level > 0 && w == 4) << level << " " << w;   // "don't" only
    }
}

TEST(GapDialogueRules, LevelStepsKeepToTheirRange)
{
    const struct {
        int level, zero;
        bool next;
        bool changes;
        int levelAfter, zeroAfter;
    } cases[] = {
        {1, 0, true, true, 2, 0},   {3, 0, true, false, 3, 0},  {0, -1, true, true, 1, 0},
        {2, 0, false, true, 1, 0},  {1, 0, false, true, 0, -1}, {0, -1, false, false, 0, -1},
    };
    for (const auto& c : cases) {
        int level = c.level, zero = c.zero;
        EXPECT_EQ(c.next ? gapdialogue::next(level, zero) : gapdialogue::previous(level, zero), c.changes);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(zero, c.zeroAfter);
    }
    EXPECT_EQ(gapdialogue::levelAtLoad(0, 0), 1);
    EXPECT_EQ(gapdialogue::levelAtLoad(0, -1), 0);
    EXPECT_EQ(gapdialogue::levelAtLoad(3, 0), 3);
}

// A box holds its word when the rest is typed after the hint letter, or the whole word after
// it (the letter typed again in either case, the hint showing its case); nothing else.
TEST(GapDialogueRules, AWordIsRightTypedAfterItsHintOrWholeAfterIt)
{
    const struct {
        QString box, word;
        bool right;
    } cases[] = {
        {"Bore", "Bore", true},     {"BBore", "Bore", true},   {"Bbore", "Bore", true},
        {"B bore ", "Bore", true},  {"bbore", "bore", true},   {"bBore", "bore", true},
        {"Llan", "Llan", true},     {"LLlan", "Llan", true},   {"Lllan", "Llan", true},
        {"\u00C9t\u00E9", "\u00C9t\u00E9", true}, {"\u00C9\u00E9t\u00E9", "\u00C9t\u00E9", true},
        {"Bor", "Bore", false},     {"Bbor", "Bore", false},   {"BBBore", "Bore", false},
        {"Bbore", "bore", false},   {"BbOre", "Bore", false},  {"BxBore", "Bore", false},
        {"B", "Bore", false},       {"bore", "Bore", false},   {"Bbore.", "Bore", false},
        {"Lllan", "LLan", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(activitykit::isAnswerAfterHint(c.box, c.word, c.word.left(1)), c.right)
            << c.box.toStdString() << " for " << c.word.toStdString();
        EXPECT_EQ(activitykit::isAnswerAfterHint(c.box, c.word, QString()), c.box.trimmed() == c.word);
    }
}

// The whole word typed after its hint shows once, as the hint and the rest; whatever else a
// pupil types shows as typed.
TEST(GapDialogueRules, AWordTypedWholeAfterItsHintShowsOnce)
{
    const struct {
        QString box, word, shown;
    } cases[] = {
        {"ttoujours", "toujours", "toujours"},   {"tToujours", "toujours", "toujours"},
        {"t toujours ", "toujours", "toujours "}, {"toujours", "toujours", "toujours"},
        {"LLlan", "Llan", "Llan"},               {"Lllan", "Llan", "Llan"},
        {"Llan", "Llan", "Llan"},                {"\u00C9\u00E9t\u00E9", "\u00C9t\u00E9", "\u00C9t\u00E9"},
        // Not the word: as typed.
        {"ttoujour", "toujours", "ttoujour"},    {"tt", "toujours", "tt"},
        {"Lllan", "LLan", "Lllan"},              {"BBBore", "Bore", "BBBore"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(activitykit::shownAfterHint(c.box, c.word, c.word.left(1)), c.shown)
            << c.box.toStdString() << " for " << c.word.toStdString();
}

// ---- The window ---------------------------------------------------------------------------

class GapDialogueTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmDialFront2");
        tk::standIn("frmAccents");
    }
    frmDialogueDDStart& open(const QStringList& a, const QStringList& b, int level = 0)
    {
        tk::dialogue(a, b);
        RORozoModule.GapDialogueInstructions = "Type the missing words.";
        RORozoModule.GapDialogueLevel = level;
        F<frmDialogueDDStart>().Show();
        return F<frmDialogueDDStart>();
    }
    void check(frmDialogueDDStart& w, const QString& message, const QString& title)
    {
        tk::msgBox().answer(vbOK, message);
        tk::click(w.Command3);
        EXPECT_EQ(tk::msgBox().history.back().prompt, message);
        EXPECT_EQ(tk::msgBox().history.back().title, title);
    }
};

TEST_F(GapDialogueTest, ALineShowsItsGapsAsBoxesHoldingTheFirstLetter)
{
    auto& w = open({"Hello, how are you?"}, {"\u00BFD\u00F3nde est\u00E1?"});
    EXPECT_EQ(RORozoModule.GapDialogueLevel, 1);
    EXPECT_EQ(w.BackColor(), OleColor(0x80FF80));
    EXPECT_EQ(w.Shape1.BackColor(), OleColor(0xC0FFC0));
    EXPECT_EQ(w.Caption(), "Gap Dialogue - Corvandel - Untitled");
    EXPECT_EQ(w.Label16.Caption(), "Type the missing words.");

    EXPECT_TRUE(w.Text1(1).Visible());
    EXPECT_EQ(w.Text1(1).Text(), "H");
    EXPECT_EQ(w.Label1(1).Caption(), ",");
    EXPECT_EQ(w.Label1(2).Caption(), " how");
    EXPECT_EQ(w.Label1(3).Caption(), " are");
    EXPECT_FALSE(w.Text1(2).Visible());
    EXPECT_EQ(w.Text1(4).Text(), "y");
    EXPECT_EQ(w.Label1(4).Caption(), "?");
    EXPECT_FALSE(w.Label1(5).Visible());
    // Each label follows the box or label before it on the line of its speaker tag.
    EXPECT_NEAR(w.Text1(1).Left(), 1200 + w.Label1(0).Width() + textWidthTwips(w.Text1(1).Font(), " "), 1);
    EXPECT_GE(w.Label1(1).Left(), w.Text1(1).Left() + w.Text1(1).Width() - 1);
    EXPECT_DOUBLE_EQ(w.Label1(2).Top(), w.Label15(0).Top());
    EXPECT_DOUBLE_EQ(w.Text1(1).Top(), w.Label15(0).Top() - 50);

    // The inverted question mark stands before the first box.
    EXPECT_TRUE(w.Label2(0).Visible());
    EXPECT_EQ(w.Label2(0).Caption(), " \u00BF");
    EXPECT_EQ(w.Text2(1).Text(), "D");
    EXPECT_FALSE(w.Text2(2).Visible());
    EXPECT_EQ(w.Label2(2).Caption(), " est\u00E1?");
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(w.Label15(k).Visible(), k < 2) << k;
    tk::saveCapture(w, "gap_dialogue_level1");
}

// The instructions show whole above the first line's boxes: on their own line at their own
// size, rising towards the window's top for the second line a long one needs, and smaller only
// where even that room does not hold them.
TEST_F(GapDialogueTest, TheInstructionsShowWholeAboveTheFirstLine)
{
    const QString twoLines = QString::fromUtf8("Lis le dialogue, puis écris dans chaque case le mot qui manque : la "
                                               "première lettre de chaque mot est déjà donnée !");
    ASSERT_EQ(twoLines.size(), 115);
    const struct {
        QString text;
        bool rises, smaller;
    } cases[] = {
        {"Type the missing words.", false, false},
        {twoLines, true, false},
        {QStringList(4, twoLines).join(' '), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        tk::dialogue({"Le week-end, j'aide mes parents au magasin et je promène le chien au parc près de la "
                      "rivière."},
                     {"Bonjour !"});
        RORozoModule.GapDialogueInstructions = c.text;
        auto& w = F<frmDialogueDDStart>();
        w.Show();
        const Label& l = w.Label16;
        EXPECT_EQ(l.Caption(), c.text);
        EXPECT_TRUE(l.ToolTipText().isEmpty());
        EXPECT_EQ(l.Top() < 240, c.rises);
        EXPECT_GE(l.Top(), 60);
        EXPECT_EQ(l.FontSize() < 11.25, c.smaller);
        EXPECT_TRUE(l.Font().Bold && l.Font().Italic);
        EXPECT_LE(l.Top() + l.Height(), w.Text1(1).Top());
        EXPECT_TRUE(textfit::fitsBox(l.Font(), c.text, l.Width(), l.Height()));
        EXPECT_TRUE(tk::captionFaults(w).isEmpty()) << tk::captionFaults(w).join(u'\n').toStdString();
        w.Unload();
    }
}

TEST_F(GapDialogueTest, ABoxStandsOneBlankFromTheWordsOnEachSide)
{
    // The cafe's question: "you" is the gap between "would" and "like".
    auto& w = open({"So, what would you like?"}, {"A cup of tea, please."}, 1);
    const TextBox& box = w.Text1(4);
    ASSERT_TRUE(box.Visible());
    const double blank = textWidthTwips(w.Label1(3).Font(), " ");
    const double before = box.Left() - (w.Label1(3).Left() + w.Label1(3).Width());
    // The next word's label begins with its blank.
    const double after = w.Label1(5).Left() + blank - (box.Left() + box.Width());
    EXPECT_EQ(w.Label1(5).Caption(), " like?");
    EXPECT_NEAR(before, blank, 15);
    EXPECT_NEAR(after, blank, 15);
    // A mark after a box stands close by it, and the word after the mark a blank on.
    const TextBox& tea = w.Text2(4);
    ASSERT_TRUE(tea.Visible());
    EXPECT_EQ(w.Label2(4).Caption(), ",");
    EXPECT_LE(w.Label2(4).Left() - (tea.Left() + tea.Width()), blank);
    EXPECT_GE(w.Label2(4).Left(), tea.Left() + tea.Width());
    tk::saveCapture(w, "gap_dialogue_cafe");
}

// The visible word labels of each speaker's first line read together as the line was typed.
template <class Screen>
void expectLinesAsTyped(Screen& w, const QString& a, const QString& b)
{
    for (auto [labels, line] : {std::pair{&w.Label1, a}, std::pair{&w.Label2, b}}) {
        QString shown;
        for (int i = 0; i <= 20; ++i)
            if ((*labels)(i).Visible())
                shown += (*labels)(i).Caption();
        EXPECT_EQ(shown, " " + line);
    }
}

TEST_F(GapDialogueTest, ApostrophesStayInsideTheirWordsSoTheLinesReadAsTyped)
{
    const QString a = "It's fine, I'll come.", b = "Mae'r tywydd yn braf, on\u2019d yw e?";
    RORozoModule.GapDialogueZeroChosen = -1;
    auto& w = open({a}, {b}, 0);
    expectLinesAsTyped(w, a, b);

    // A word with its apostrophe is one gap, typed whole.
    tk::click(w.Command6);
    auto& level1 = F<frmDialogueDDStart>();
    EXPECT_EQ(level1.Text1(1).Text(), "I");
    EXPECT_EQ(level1.Label1(1).Caption(), "");
    EXPECT_EQ(level1.Text1(4).Text(), "c");
    EXPECT_EQ(level1.Text2(1).Text(), "M");
    EXPECT_EQ(level1.Label2(5).Caption(), " on\u2019d");
    level1.Text1(1).setText("It's");
    level1.Text1(4).setText("come");
    level1.Text2(1).setText("Mae'r");
    level1.Text2(4).setText("braf");
    check(level1, "100%  Well done! All Correct!", "Finished!");
}

TEST_F(GapDialogueTest, HyphenatedWordsStayWholeSoTheLinesReadAsTyped)
{
    const QString a = "Qu'est-ce que tu fais ce week-end ?", b = "Mae'r wefan ar-lein yn well-known.";
    RORozoModule.GapDialogueZeroChosen = -1;
    auto& w = open({a}, {b}, 0);
    expectLinesAsTyped(w, a, b);

    // The hyphenated word is one gap: its box holds its first letter, no mark follows it, and
    // once typed whole it reads as the line was written.
    tk::click(w.Command6);
    auto& level1 = F<frmDialogueDDStart>();
    EXPECT_EQ(level1.Text1(1).Text(), "Q");
    EXPECT_EQ(level1.Label1(1).Caption(), "");
    EXPECT_EQ(level1.Label1(2).Caption(), " que");
    EXPECT_EQ(level1.Label2(3).Caption(), " ar-lein");
    level1.Text1(1).setText("Qu'est-ce");
    level1.Text1(4).setText("fais");
    level1.Text2(1).setText("Mae'r");
    level1.Text2(4).setText("yn");
    check(level1, "100%  Well done! All Correct!", "Finished!");
    EXPECT_EQ(level1.Label1(1).Caption(), "Qu'est-ce");
    EXPECT_FALSE(level1.Text1(1).Visible());
    tk::saveCapture(level1, "gap_dialogue_hyphens");
}

TEST_F(GapDialogueTest, ALongLineTakesTheOtherLinesToItsSizeAndStopsAtTheFloor)
{
    // The lines of the dialogue stand at one size: the one the longest line fits at.
    const QString longLine = tk::numbered("Wonderful%1", 8).join(' ');
    {
        auto& w = open({"Fine thanks."}, {longLine}, 3);
        const double size = w.Label2(8).FontSize();
        EXPECT_LE(size, 13);
        EXPECT_TRUE(w.Label2(8).FontBold());
        EXPECT_EQ(w.Text2(1).FontSize(), size);
        EXPECT_EQ(w.Label1(1).FontSize(), size);
        EXPECT_TRUE(w.Label1(1).FontBold());
        EXPECT_LE(w.Label2(8).Left() + w.Label2(8).Width(), 11880 - 120 + 1);
    }
    F<frmDialogueDDStart>().Unload();
    const QString endless = QStringList(20, QString(30, 'm')).join(' ');
    auto& w = open({"Fine thanks.", endless}, {longLine}, 3);
    EXPECT_EQ(w.Label3(20).FontSize(), 6);
    EXPECT_GT(w.Label3(20).Left(), 11200);
    EXPECT_EQ(w.Label1(1).FontSize(), 6);
    EXPECT_EQ(w.Label2(8).FontSize(), 6);
}

TEST_F(GapDialogueTest, TooManyWordsOrLinesRefuseKeepingTheLevelAndTwentyTwoJoinedWordsLoad)
{
    for (int level : {0, 2}) {
        RORozoModule.GapDialogueLevel = level;
        Forms::get("frmDialFront2").Hide();
        tk::dialogue({"Hi there"}, {tk::numbered("w%1", 21).join(' ')});
        tk::msgBox().answer(vbOK, "Line 1 B of the dialogue has 21 words. The maximum number of words permitted per line is 20.");
        EXPECT_THROW(F<frmDialogueDDStart>().Show(), RuntimeError);
        EXPECT_EQ(tk::msgBox().history.back().title, "Too Many Words.");
        EXPECT_EQ(RORozoModule.GapDialogueLevel, level);
        EXPECT_TRUE(Forms::get("frmDialFront2").Visible());
    }
    // More lines than rows: refused without a word.
    tk::dialogue({"a"}, {"b"});
    RORozoModule.SpeakerACount = 8;
    EXPECT_THROW(F<frmDialogueDDStart>().Show(), RuntimeError);
    EXPECT_EQ(tk::msgBox().history.size(), 2u);

    auto& w = open({"Hi there"}, {tk::numbered("w%1", 22).join('/')}, 1);
    EXPECT_EQ(w.Label2(20).Caption(), " w20/ w21/ w22");
    EXPECT_TRUE(w.Text2(19).Visible());
    EXPECT_FALSE(w.Text2(20).Visible());
}

TEST_F(GapDialogueTest, CheckScoresEveryGapAndUnderlinesRightWords)
{
    auto& w = open({"Sorry, where is the station?"}, {"Go straight on."}, 1);
    // Gaps: Sorry, the / Go.
    w.Text1(1).setText(" Sorry ");
    w.Text1(4).setText("tha");
    w.Text2(1).setText("Go");
    check(w, "Score = 66%\rIncorrect answers have been removed.", "Some answers incorrect.");
    EXPECT_FALSE(w.Text1(1).Visible());
    EXPECT_FALSE(w.Label1(0).Visible());
    EXPECT_EQ(w.Label1(1).Caption(), "Sorry,");
    EXPECT_TRUE(w.Label1(1).Font().Underline);
    EXPECT_EQ(w.Label2(1).Caption(), "Go");
    EXPECT_DOUBLE_EQ(w.Label2(1).Left(), w.Label2(0).Left());
    EXPECT_TRUE(w.Text1(4).Visible());
    EXPECT_EQ(w.Text1(4).Text(), "t");
    EXPECT_FALSE(w.Label1(4).Font().Underline);

    w.Text1(4).setText("the");
    check(w, "100%  Well done! All Correct!", "Finished!");
    EXPECT_EQ(w.Label1(4).Caption(), "the");
    EXPECT_DOUBLE_EQ(w.Label1(4).Left(), w.Text1(4).Left());
    check(w, "100%  Well done! All Correct!", "Finished!");
    w.Unload();

    auto& none = open({"Sorry, where is the station?"}, {"hello there"}, 1);
    none.Text2(1).setText("Hello");
    check(none, "0%  No correct answers!", "");
    EXPECT_EQ(none.Text2(1).Text(), "h");
    none.Unload();

    // No gap at all reads as all right.
    auto& plain = open({"I a b c"}, {}, 3);
    check(plain, "100%  Well done! All Correct!", "Finished!");
}

TEST_F(GapDialogueTest, FreeWordRevealsTheFirstOpenGapNotAlreadyRight)
{
    auto& w = open({"Good morning", "Nice day"}, {"Hello there"}, 3);
    w.Text1(1).setText("Good");
    tk::click(w.Command7);
    EXPECT_TRUE(w.Text1(1).Visible());
    EXPECT_FALSE(w.Text1(2).Visible());
    EXPECT_EQ(w.Label1(2).Caption(), "morning");
    EXPECT_EQ(w.Label1(2).ForeColor(), OleColor(0x0000C0));
    EXPECT_FALSE(w.Label1(2).Font().Underline);

    // The revealed word stays dark red and keeps every later score below 100%.
    w.Text2(1).setText("Hello");
    w.Text2(2).setText("there");
    w.Text3(1).setText("Nice");
    w.Text3(2).setText("day");
    check(w, "Score = 83%\rIncorrect answers have been removed.", "Some answers incorrect.");
    EXPECT_EQ(w.Label1(2).ForeColor(), OleColor(0x0000C0));
    tk::click(w.Command7);   // nothing left to reveal
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
    EXPECT_NE(w.Label1(1).ForeColor(), OleColor(0x0000C0));
}

TEST_F(GapDialogueTest, EnterInABoxPressesCheckAndTabFollowsTheReadingOrder)
{
    auto& w = open({"Hello there friend"}, {"Hi"}, 2);
    EXPECT_TRUE(w.Command3.Default());
    EXPECT_LT(w.Command3.TabIndex(), w.Command2.TabIndex());
    EXPECT_LT(w.Command4.TabIndex(), w.Text1(1).TabIndex());
    EXPECT_LT(w.Text1(1).TabIndex(), w.Text1(2).TabIndex());
    EXPECT_LT(w.Text1(20).TabIndex(), w.Text2(1).TabIndex());
    EXPECT_LT(w.Text14(20).TabIndex(), w.Command5.TabIndex());
    w.Text1(2).setText("there");
    w.Text1(2).SetFocus();
    tk::msgBox().answer(vbOK, "Score = 33%");
    tk::pressKey(w, vbKeyReturn);
    EXPECT_EQ(w.Text1(1).Text(), "H");
    EXPECT_FALSE(w.Text1(2).Visible());
    EXPECT_EQ(w.Label1(2).Caption(), "there");
}

// A pupil who types at once types into the first gap after its hint letter: no letter is lost,
// and the blank after the word presses no button.
TEST_F(GapDialogueTest, TheKeyboardStartsInTheFirstGapAfterItsHint)
{
    auto& w = open({"Bonjour. Je voudrais acheter un billet."}, {"Oui."}, 1);
    for (const QChar c : QStringLiteral("onjour "))
        tk::typeCharacter(w, QString(c));
    EXPECT_EQ(w.Text1(1).Text(), "Bonjour ");
    EXPECT_EQ(w.Text1(4).Text(), "a");
    EXPECT_TRUE(tk::msgBox().history.empty());
    EXPECT_LT(w.Command3.TabIndex(), w.Text1(1).TabIndex());   // Check stays first to Tab to
}

// After Check and OK the keyboard is back in the first gap still to fill, past the solved ones
// and after its hint letter, as in Gap Fill: what the pupil types next goes into it.
TEST_F(GapDialogueTest, AfterCheckTheKeyboardIsInTheFirstGapLeftToFillAfterItsHint)
{
    // Gaps: Sorry, the / Go.
    const struct {
        QString sorry, the, go;
        TextBox& (*expected)(frmDialogueDDStart&);
        QString after;
    } cases[] = {
        {"Sorry", "tha", "", [](frmDialogueDDStart& w) -> TextBox& { return w.Text1(4); }, "the"},
        {"Sorri", "the", "Go", [](frmDialogueDDStart& w) -> TextBox& { return w.Text1(1); }, "Sorry"},
        {"Sorry", "the", "", [](frmDialogueDDStart& w) -> TextBox& { return w.Text2(1); }, "Go"},
    };
    for (const auto& c : cases) {
        auto& w = open({"Sorry, where is the station?"}, {"Go straight on."}, 1);
        w.Text1(1).setText(c.sorry);
        w.Text1(4).setText(c.the);
        w.Text2(1).setText(c.go);
        tk::msgBox().answer(vbOK);
        w.Command3.SetFocus();   // where a pupil's click leaves the keyboard
        tk::click(w.Command3);
        TextBox& gap = c.expected(w);
        for (const QChar ch : c.after.mid(1))
            tk::typeCharacter(w, QString(ch));
        EXPECT_EQ(gap.Text(), c.after) << c.after.toStdString();
        w.Unload();
    }
}

// A pupil types into the gap where its hint letter stands, either the rest of the word or the
// whole word: both are right, and the word stands in the line as it is written.
TEST_F(GapDialogueTest, AWordTypedWholeOverItsHintOrAfterItIsRight)
{
    const struct {
        QString typed;   // after the hint "B"
        QString shown;   // what the box then shows
        bool right;
    } cases[] = {{"ore", "Bore", true},    {"bore", "Bore", true}, {"Bore", "Bore", true},
                 {"bor", "Bbor", false},   {"Borre", "BBorre", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto& w = open({"Bore da, Si\u00E2n."}, {"Bore da."}, 1);
        w.Text2(1).setText("Bore");
        for (const QChar ch : c.typed)
            tk::typeCharacter(w, QString(ch));
        ASSERT_EQ(w.Text1(1).Text(), c.shown);
        check(w, c.right ? "100%  Well done! All Correct!" : "Score = 50%\rIncorrect answers have been removed.",
              c.right ? "Finished!" : "Some answers incorrect.");
        EXPECT_EQ(w.Text1(1).Visible(), !c.right);
        if (c.right) {
            EXPECT_EQ(w.Label1(1).Caption(), "Bore");
            EXPECT_TRUE(w.Label1(1).Font().Underline);
        } else {
            EXPECT_EQ(w.Text1(1).Text(), "B");
        }
        w.Unload();
    }
    // Free word passes over a gap that holds its word typed whole.
    auto& w = open({"Bore da, Si\u00E2n."}, {"Bore da."}, 1);
    w.Text1(1).setText("Bbore");
    tk::click(w.Command7);
    EXPECT_TRUE(w.Text1(1).Visible());
    EXPECT_FALSE(w.Text2(1).Visible());
    EXPECT_EQ(w.Label2(1).ForeColor(), OleColor(0x0000C0));
}

// After OK the keyboard is in the gap Check marked wrong, after its hint, not in one the pupil
// had typed whole over its hint: Enter in the last gap, the first one right.
TEST_F(GapDialogueTest, AfterOkTheKeyboardIsInTheGapMarkedWrongPastAWordTypedWhole)
{
    auto& w = open({"Bore da, Si\u00E2n. Sut wyt ti heddiw?"}, {"Da iawn."}, 1);
    // Gaps: Bore, Sut, heddiw / Da.
    const auto type = [&](const QString& text) {
        for (const QChar ch : text)
            tk::typeCharacter(w, QString(ch));
    };
    type("bore");
    w.Text1(4).setText("Sut");
    w.Text1(7).setText("heddw");
    w.Text2(1).setText("Da");
    w.Text1(7).SetFocus();
    tk::msgBox().answer(vbOK);
    tk::pressKey(w, vbKeyReturn);
    EXPECT_EQ(tk::msgBox().history.back().prompt, "Score = 75%\rIncorrect answers have been removed.");
    EXPECT_FALSE(w.Text1(1).Visible());
    ASSERT_TRUE(w.Text1(7).Visible());
    type("eddiw");
    EXPECT_EQ(w.Text1(7).Text(), "heddiw");
    EXPECT_EQ(w.Text1(4).Text(), "Sut");
}

// Tab into a gap keeps its hint letter: the word is typed after it. Solved, the words stand
// a blank apart, as the line was written.
TEST_F(GapDialogueTest, TabIntoAGapKeepsItsHintAndSolvedWordsStandABlankApart)
{
    auto& w = open({"Bonjour. Je voudrais acheter un billet."}, {"Oui."}, 1);
    ASSERT_EQ(w.Text1(1).Text(), "B");
    ASSERT_EQ(w.Text1(4).Text(), "a");
    // An active window, as on a desktop: its boxes are told when the focus comes to them.
    QApplication::setActiveWindow(Seam::window(w));
    w.Command4.SetFocus();
    const auto typeWord = [&](const QString& rest) {
        for (const QChar c : rest)
            tk::typeCharacter(w, QString(c));
    };
    tk::pressKey(w, vbKeyTab);
    ASSERT_EQ(Seam::window(w)->focusWidget(), Seam::widget(w.Text1(1)));
    typeWord("onjour");
    tk::pressKey(w, vbKeyTab);
    ASSERT_EQ(Seam::window(w)->focusWidget(), Seam::widget(w.Text1(4)));
    typeWord("cheter");
    EXPECT_EQ(w.Text1(1).Text(), "Bonjour");
    EXPECT_EQ(w.Text1(4).Text(), "acheter");
    // Shift+Tab back into a box keeps what it holds too.
    tk::pressKey(w, vbKeyTab, vbShiftMask);
    typeWord("!");
    EXPECT_EQ(w.Text1(1).Text(), "Bonjour!");
    w.Text1(1).setText("Bonjour");

    w.Text2(1).setText("Oui");
    check(w, "100%  Well done! All Correct!", "Finished!");
    const double blank = textWidthTwips(w.Label1(1).Font(), " ");
    const auto right = [&](int i) { return w.Label1(i).Left() + w.Label1(i).Width(); };
    EXPECT_EQ(w.Label1(1).Caption(), "Bonjour.");
    EXPECT_EQ(w.Label1(4).Caption(), "acheter");
    // The labels after a word begin with their blank; a solved word stands a blank after the
    // word before it.
    EXPECT_NEAR(w.Label1(2).Left(), right(1), 15);
    EXPECT_NEAR(w.Label1(4).Left(), right(3) + blank, 15);
    EXPECT_NEAR(w.Label1(5).Left(), right(4), 15);
    EXPECT_NEAR(w.Label1(6).Left(), right(5), 15);
    tk::saveCapture(w, "gap_dialogue_solved");
}

TEST_F(GapDialogueTest, NextAndPreviousStepTheLevelAndRebuildTheWindow)
{
    auto& m = RORozoModule;
    open({"one two three four"}, {"five six"});
    auto window = [] { return &F<frmDialogueDDStart>(); };
    struct Step {
        bool next;
        int level, zero;
        bool rebuilt;
        OleColor colour;
    };
    const Step steps[] = {
        {true, 2, 0, true, 0x80FFFF},  {true, 3, 0, true, 0xC0C0FF},   {true, 3, 0, false, 0xC0C0FF},
        {false, 2, 0, true, 0x80FFFF}, {false, 1, 0, true, 0x80FF80},  {false, 0, -1, true, 0xFFFF80},
        {false, 0, -1, false, 0xFFFF80},
    };
    for (const Step& s : steps) {
        // A rebuilt window holds nothing typed before.
        window()->Text1(1).setText("typed");
        tk::click(s.next ? window()->Command6 : window()->Command5);
        EXPECT_EQ(m.GapDialogueLevel, s.level);
        EXPECT_EQ(m.GapDialogueZeroChosen, s.zero);
        EXPECT_EQ(window()->Text1(1).Text() != "typed", s.rebuilt);
        EXPECT_TRUE(window()->Visible());
        EXPECT_EQ(window()->BackColor(), s.colour);
    }
    // Level 0 shows the dialogue whole, and Restart keeps it.
    EXPECT_FALSE(window()->Text1(1).Visible());
    EXPECT_EQ(window()->Label1(1).Caption(), " one");
    tk::click(window()->Command4);
    EXPECT_EQ(m.GapDialogueLevel, 0);
    tk::saveCapture(*window(), "gap_dialogue_level0");

    tk::click(window()->Command2);
    EXPECT_EQ(m.GapDialogueLevel, 0);
    EXPECT_EQ(m.GapDialogueZeroChosen, 0);
    EXPECT_FALSE(F<frmDialogueDDStart>().loaded());
    EXPECT_TRUE(Forms::get("frmDialFront2").Visible());
    // A new launch opens at level 1 again.
    F<frmDialogueDDStart>().Show();
    EXPECT_EQ(m.GapDialogueLevel, 1);
}

TEST_F(GapDialogueTest, AccentsHelpAndTheClip)
{
    tk::writeClip("dialogue.wav");
    RORozoModule.DialogueSoundPath = tk::mediaPath("dialogue.wav");
    auto& w = open({"Hello"}, {"Hi"});
    EXPECT_TRUE(w.MediaPlayer1.Visible());
    tk::click(w.Command1);
    EXPECT_TRUE(Forms::get("frmAccents").Visible());
    tk::msgBox().answer(vbOK, "Reconstruct the");
    tk::click(w.HelpPic);
    EXPECT_EQ(tk::msgBox().history.back().title, "Instructions");
}

} // namespace
