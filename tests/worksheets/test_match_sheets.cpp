// The Text Match and Picture Match worksheets: what each kind puts on the page and when it
// refuses the exercise.
#include "SheetFixture.h"
#include "testkit/Metafiles.h"

#include "runtime/Services.h"
#include "shell/HowToPage.h"
#include "shell/RORozoModule.h"
#include "testkit/Captions.h"
#include "worksheets/frmMChWS.h"
#include "worksheets/frmPicWS.h"
#include "worksheets/frmTextWS.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

using namespace rt;

namespace {

using MatchSheetTest = sheets::SheetTest;

// Matching prints an italic instruction, each number at 800 with its prompt at 1300 on the same
// line, and the answers at 6000 in the mixed order.
TEST_F(MatchSheetTest, TextMatchingNumbersThePromptsAndListsTheShuffledAnswers)
{
    tk::matchPairs({"cat", "dog", "cow", "hen"}, {"chat", "chien", "vache", "poule"},
                   {"vache", "chat", "poule", "chien"});
    print(F<frmTextWS>(), 0);
    EXPECT_TRUE(text("Match the items on the left with the items on the right.").italic);
    // The answers follow the third list given to matchPairs, not the pair order.
    const std::vector<QString> answers{"vache", "chat", "poule", "chien"};
    const QStringList prompts{"cat", "dog", "cow", "hen"};
    for (int i = 0; i < 4; ++i) {
        const auto& n = text(QString("%1.  ").arg(i + 1));
        EXPECT_EQ(n.x, 800);
        EXPECT_EQ(text(prompts[i]).x, 1300);
        EXPECT_EQ(text(prompts[i]).y, n.y);
        EXPECT_EQ(text(".... " + answers[i]).x, 6000);
    }
    EXPECT_EQ(tk::printer().endedDocs, 1);
}

// Two different answers are too few for MultiMatch: the print is refused before any printer call,
// and the choice falls back to kind 0.
TEST_F(MatchSheetTest, TextMultiMatchNeedsThreeDifferentAnswersAndIsWithdrawnWithout)
{
    tk::matchPairs({"a", "b", "c", "d"}, {"cat", "cat", "dog", "dog"});
    frmTextWS& f = F<frmTextWS>();
    // The check runs while this message shows, so kind 1 is already disabled when the user reads
    // it.
    tk::msgBox().answer(vbOK, "You need at least 3 different mixed items (ie. in the righthand column) to print a "
                              "MultiMatch worksheet.",
                        [&f] { EXPECT_FALSE(f.Option1(1).Enabled()); });
    print(f, 1);
    EXPECT_EQ(lastTitle(), QString("Too few matching items."));
    EXPECT_EQ(f.WorksheetKind, 0);
    EXPECT_TRUE(f.Option1(0).Value());
    EXPECT_FALSE(f.Image1(1).Enabled());
    EXPECT_TRUE(tk::printer().calls.empty());
}

// The blank fourth answer is held as a single space and counts as an answer, so cat, dog and the
// blank make exactly three, and every item's three alternatives must be those three.
TEST_F(MatchSheetTest, TextMultiMatchGivesEachItemThreeDifferentAlternativesWithItsOwn)
{
    tk::matchPairs({"p1", "p2", "p3", "p4", "p5", "p6"}, {"cat", "cat", "dog", "", "dog", "cat"});
    print(F<frmTextWS>(), 1);
    EXPECT_EQ(RORozoModule.JumbledItems[3].toString(), QString(" "));
    // The alternatives follow each prompt on one or more lines until the next number.
    const auto& all = printed();
    for (int i = 0; i < 6; ++i) {
        const QString own = RORozoModule.JumbledItems[i].toString();
        auto at = std::find_if(all.begin(), all.end(), [&](const auto& p) { return p.text == QString("p%1").arg(i + 1); });
        ASSERT_NE(at, all.end());
        QStringList alternatives;
        // Alternative lines start with six spaces, and mid(9) drops the nine-character lead before
        // the answer text.
        for (auto it = at + 1; it != all.end() && it->text.startsWith("      "); ++it)
            alternatives << it->text.mid(9);
        ASSERT_EQ(alternatives.size(), 3) << i;
        EXPECT_TRUE(alternatives.contains(own)) << i;
        EXPECT_EQ(QSet<QString>(alternatives.begin(), alternatives.end()).size(), 3) << i;
    }
    EXPECT_EQ(text("1.  ").x, 800);
    EXPECT_TRUE(text("1.  ").bold);
    EXPECT_EQ(text("For each question select the correct answer from the alternatives.").x, 1000);
}

// Each answer is over 150 characters, so sixteen of them run to a second page, where a second
// instruction is printed at 1400.
TEST_F(MatchSheetTest, ALongTextMultiMatchContinuesWithTheSecondInstruction)
{
    QStringList prompts, answers;
    for (int i = 0; i < 16; ++i) {
        prompts << QString("prompt %1").arg(i);
        answers << QString("answer %1 ").arg(i) + QString(150, 'w');
    }
    tk::matchPairs(prompts, answers);
    print(F<frmTextWS>(), 1);
    ASSERT_TRUE(called("newPage"));
    const auto& second = text("For each question select the correct match from the three alternatives.");
    EXPECT_EQ(second.x, 1400);
    EXPECT_EQ(second.page, 1);
}

// The grid runs 500 to 11000 across in steps of 2625, giving 4 columns, and 1000 to 15800 down in
// steps of 1850, giving 8 rows; answers start in row 5, at 1000 + 4×1850 + 500 = 8900.
TEST_F(MatchSheetTest, TextPelmanismDrawsTheWholeGridAndCentresCardsOnUpToThreeLines)
{
    tk::matchPairs({"cat", QString("a very long prompt that cannot fit on one card at all")}, {"chat", "chien"});
    print(F<frmTextWS>(), 2);
    for (int y = 1000; y <= 15800; y += 1850)
        EXPECT_TRUE(called(QString("line(500,%1,11000,%1)").arg(y))) << y;
    for (int x = 500; x <= 11000; x += 2625)
        EXPECT_TRUE(called(QString("line(%1,1000,%1,15800)").arg(x))) << x;
    const auto& cat = text("cat");
    // cat's middle sits at 575 + 1250 = 1825 in the first cell, within a twip.
    EXPECT_NEAR(cat.x + tk::printer().textWidth("cat") / 2, 575 + 1250, 1);
    EXPECT_EQ(cat.y, 1500);
    EXPECT_EQ(text("chien").y, 8900);
    // Counts the pieces of the long prompt in the second column, within one row's height of the
    // first text line.
    int pieces = 0;
    for (const auto& p : printed())
        if (p.y >= 1500 && p.y < 3350 && p.x > 3125 && p.x < 5750)
            ++pieces;
    EXPECT_GE(pieces, 2);
    EXPECT_LE(pieces, 3);
}

// The first row's prompt and answer hold 21 words together, one over the limit, so kind 3 is
// withdrawn only after the message.
TEST_F(MatchSheetTest, JumbledWordsRefusesARowOfMoreThanTwentyWords)
{
    tk::matchPairs({"one two three four five six seven eight nine ten", "a"},
                   {"eleven twelve thirteen fourteen fifteen sixteen seventeen eighteen nineteen twenty more", "b"});
    RORozoModule.JumbledWordsAvailable = 1;
    frmTextWS& f = F<frmTextWS>();
    tk::msgBox().answer(vbOK, "The maximum number of words per line is 20.",
                        [&f] { EXPECT_TRUE(f.Option1(3).Enabled()); });
    print(f, 3);
    EXPECT_EQ(lastTitle(), QString("Cannot print worksheet."));
    EXPECT_FALSE(f.Option1(3).Enabled());
    EXPECT_EQ(f.WorksheetKind, 0);
    EXPECT_TRUE(tk::printer().calls.empty());
}

// Every word of a row is printed once with two trailing spaces, and each row gets one line of 128
// dots.
TEST_F(MatchSheetTest, JumbledWordsPrintsEveryWordOfTheRowOnceAndADottedLine)
{
    tk::matchPairs({"the cat", "a"}, {"is black", "b"});
    RORozoModule.JumbledWordsAvailable = 1;
    print(F<frmTextWS>(), 3);
    QStringList words;
    for (const auto& p : printed())
        if (p.text.endsWith("  ") && p.x >= 1300 && p.text != "1.  " && p.text != "2.  ")
            words << p.text.trimmed();
    words.sort();
    EXPECT_EQ(words, QStringList({"a", "b", "black", "cat", "is", "the"}));
    EXPECT_EQ(count(QString("print(%1,nl)").arg(QString(128, '.'))), 2);
}

TEST_F(MatchSheetTest, JumbledWordsNeverPrintsARowOfDifferentWordsInItsOwnOrder)
{
    // The last row has the same word twice, so it has only one order.
    const QStringList prompts{"dog", "cat", "cow", "hen", "pig", "fox", "owl", "bee", "ant", "eel", "la"};
    const QStringList answers{"ci", "cath", "buwch", "iar", "mochyn", "llwynog", "tylluan", "gwenynen", "morgrugyn",
                              "llysywen", "la"};
    tk::matchPairs(prompts, answers);
    RORozoModule.JumbledWordsAvailable = 1;
    // Every row's first draw leaves it as typed ("dog ci").
    for (int r = 0; r < prompts.size(); ++r)
        tk::fakeRandom().script({0.0, 0.9});
    print(F<frmTextWS>(), 3);
    std::vector<QStringList> rows;
    for (const auto& p : printed()) {
        // A number label starts a new row; words at 1300 or beyond, other than the dotted line, go
        // into the current row.
        if (QRegularExpression("^\\d+\\.  $").match(p.text).hasMatch())
            rows.emplace_back();
        else if (!rows.empty() && p.x >= 1300 && p.text.endsWith("  ") && !p.text.startsWith('.'))
            rows.back() << p.text.trimmed();
    }
    ASSERT_EQ(rows.size(), size_t(prompts.size()));
    for (int r = 0; r < prompts.size(); ++r) {
        const QStringList typed{prompts[r], answers[r]};
        QStringList sorted = rows[r], typedSorted = typed;
        sorted.sort();
        typedSorted.sort();
        EXPECT_EQ(sorted, typedSorted) << r;
        // "la la" can only stand as typed.
        EXPECT_EQ(rows[r] == typed, prompts[r] == answers[r]) << rows[r].join(' ').toStdString();
    }
}

// With JumbledWordsAvailable at 2, choosing kind 3 asks first; answering No cancels with no
// printer call.
TEST_F(MatchSheetTest, JumbledWordsNotOfferedOnScreenAsksFirst)
{
    tk::matchPairs({"the cat", "a"}, {"is black", "b"});
    RORozoModule.JumbledWordsAvailable = 2;
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    tk::click(f.Option1(3));
    tk::msgBox().answer(vbNo, "Are you sure you want to print a jumbled words worksheet?");
    tk::msgBox().answer(vbOK, "Printing Cancelled.");
    tk::click(f.Command1);
    EXPECT_TRUE(tk::printer().calls.empty());
}

// Letters become "_ " and other characters stay, so "l'eau" prints as "_ ' _ _ _ ".
TEST_F(MatchSheetTest, TypeDashesTheAnswersAndEndsATooLongPatternAtTheRightLimit)
{
    tk::matchPairs({"water", "long"}, {"l'eau", QString("abcdefghij ").repeated(8)});
    print(F<frmTextWS>(), 4);
    EXPECT_TRUE(wasPrinted("_ ' _ _ _ "));
    const auto& last = printed()[printed().size() - 1];
    // The 88-character answer's pattern is the last text printed, ending at the right limit of
    // 11000.
    EXPECT_NEAR(last.x + tk::printer().textWidth(last.text), 11000, 1);
}

// The texts printed at `x` after each item's number, item by item.
std::vector<std::vector<tk::FakePrinter::Printed>> piecesAt(double x)
{
    // A text at 600 ending ".  " is an item's number and opens a new group; texts at x are added
    // to the latest group.
    std::vector<std::vector<tk::FakePrinter::Printed>> items;
    for (const auto& p : tk::printer().printed) {
        if (p.x == 600 && p.text.endsWith(".  "))
            items.emplace_back();
        else if (p.x == x && !items.empty())
            items.back().push_back(p);
    }
    return items;
}

// A prompt breaks onto up to three lines of 12 points left of 5100 before it shrinks, and at
// 6 points takes as many lines, and pages, as it needs; the dashes follow its last line.
TEST_F(MatchSheetTest, TypePromptsBreakOntoLinesBeforeTheyShrinkAndAreNeverCut)
{
    const QString sentence = "The children walked to the old market on Saturday morning and bought fresh bread, "
                             "cheese and apples for the picnic by the river.";
    const QStringList prompts{sentence.left(57), sentence.left(87), sentence + " " + sentence.left(26),
                              sheets::longWords("P", 1000, 11).join(' ')};
    tk::matchPairs(prompts, {"eau", "feu", "lieu", "jeu"});
    // Type numbers its items at 600 and puts prompts at 1100.
    print(F<frmTextWS>(), 4);
    EXPECT_EQ(tk::printer().endedDocs, 1);
    const auto items = piecesAt(1100);
    ASSERT_EQ(items.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        QStringList lines;
        for (const auto& piece : items[size_t(i)]) {
            lines << piece.text.trimmed();
            QFont font(piece.font);
            font.setPointSizeF(piece.size);
            // Each piece is measured in its own font and size, so a shrunk line must still end by
            // 5100.
            EXPECT_LE(piece.x + tk::measureTwips(font, piece.text.trimmed()), 5100);
            if (i < 2)
                EXPECT_EQ(piece.size, 12);
            else if (i == 2)
                EXPECT_GE(piece.size, 8);
            else
                EXPECT_EQ(piece.size, 6);
        }
        // The lines joined with blanks equal the prompt, so no word is lost or cut at a break.
        EXPECT_EQ(lines.join(' '), prompts[i]);
        EXPECT_GT(lines.size(), 1);
    }
    // The longest prompt runs past the first page.
    EXPECT_GT(items[3].back().page, 0);
    EXPECT_TRUE(wasPrinted("_ _ _ "));
    expectEveryTextOnItsPage();
}

// Pelmanism cards keep their text inside the cell: short ones on up to three lines of 12
// points, longer ones broken at blanks and shrunk, a word without blanks broken, and a text
// too long even at 6 points cut with "…" at the cell's foot.
TEST_F(MatchSheetTest, PelmanismCardsShrinkInsideTheirCellAndCutOnlyWhatSixPointsCannotHold)
{
    const QStringList cards{"a very long prompt that cannot fit on one card at all",
                            sheets::longWords("S", 20, 11).join(' '), QString(300, 'm'),
                            sheets::longWords("H", 2730, 11).join(' ')};
    tk::matchPairs(cards, {"chat", "chien", "cheval", "vache"});
    print(F<frmTextWS>(), 2);
    // The pieces of each cell of the top row, by the cell their middle lies in.
    std::vector<QStringList> shown(4);
    std::vector<double> sizes(4, 0);
    for (const auto& p : printed()) {
        // Only pieces in the top row's band, 1000 to 2850, are kept.
        if (p.y < 1000 || p.y >= 2850)
            continue;
        // A piece at 3200, 400 wide, has its middle at 3400: (3400 − 500) / 2625 is about 1.1, so
        // column 1.
        const int col = int((p.x + p.width / 2 - 500) / 2625);
        ASSERT_GE(col, 0);
        ASSERT_LT(col, 4);
        // Pieces stay 75 twips from the cell's left, top and foot and 50 from its right, with a
        // twip of slack.
        const double left = 500 + 2625 * col;
        EXPECT_GE(p.x, left + 75 - 1) << p.text.toStdString();
        EXPECT_LE(p.x + p.width, left + 2625 - 50 + 1) << p.text.toStdString();
        EXPECT_GE(p.y, 1000 + 75 - 1) << p.text.toStdString();
        EXPECT_LE(p.y + p.height, 2850 - 75 + 1) << p.text.toStdString();
        shown[size_t(col)] << p.text;
        sizes[size_t(col)] = p.size;
    }
    // Removing blanks lets a word broken across lines, like the 300 m's, compare equal to its
    // card.
    const auto bare = [](QString t) { return t.remove(' '); };
    EXPECT_EQ(sizes[0], 12);
    EXPECT_LE(shown[0].size(), 3);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(bare(shown[size_t(c)].join(' ')), bare(cards[c])) << c;
    EXPECT_LT(sizes[1], 12);
    EXPECT_GT(sizes[1], 6);
    EXPECT_EQ(sizes[3], 6);
    const QString cut = bare(shown[3].join(' '));
    // chopped(1) drops the "…" so what remains must start the card's text.
    ASSERT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_TRUE(bare(cards[3]).startsWith(cut.chopped(1)));
    // The first answer opens row 5, as in the plain Pelmanism test.
    EXPECT_EQ(text("chat").y, 8900);
    expectEveryTextOnItsPage();
}

// ---- Picture Match --------------------------------------------------------------------

QStringList words(int n) { return tk::numbered("word %1", n); }

// Picture i is painted at 1000 + 2500×(i mod 4) across and 2000 + 2000×(i div 4) down; i = 5 gives
// (3500, 4000).
TEST_F(MatchSheetTest, PictureMatchingPaintsFourToARowAndListsTheTextsBelow)
{
    for (int n : {16, 5}) {
        tk::reset();
        tk::pictureMatch(words(n), words(n));
        print(F<frmPicWS>(), 0);
        for (int i = 0; i < n; ++i) {
            const QString call = QString("paintPicture(%1,%2,1800,1800)").arg(1000 + 2500 * (i % 4)).arg(2000 + 2000 * (i / 4));
            EXPECT_TRUE(called(call)) << call.toStdString();
        }
        // Sixteen pictures take 4 rows ending at 10000 and the list starts at 10600; five take 2
        // rows ending at 6000 and it starts at 6600.
        EXPECT_EQ(text(".... word 1").y, n == 16 ? 10600 : 6600);
        EXPECT_EQ(text(".... word 1").x, 1000);
    }
}

TEST_F(MatchSheetTest, PictureMultiMatchComparesTextsExactly)
{
    // "cat" and "Cat" count as different, so three different matches print.
    tk::pictureMatch({"cat", "Cat", "dog", "dog"});
    print(F<frmPicWS>(), 1);
    EXPECT_EQ(tk::printer().endedDocs, 1);

    tk::reset();
    tk::pictureMatch({"cat", "cat", "dog", "dog"});
    frmPicWS& f = F<frmPicWS>();
    tk::msgBox().answer(vbOK, "You need at least 3 different matching items (ie. in the righthand column) to print "
                              "a MultiMatch worksheet.");
    print(f, 1);
    EXPECT_EQ(lastTitle(), QString("Too few different matches."));
    EXPECT_FALSE(f.Option1(1).Enabled());
    EXPECT_TRUE(tk::printer().calls.empty());
}

TEST_F(MatchSheetTest, PicturePelmanismAndTypeLayTheirItemsOut)
{
    tk::pictureMatch({"?!", "dog"});
    print(F<frmPicWS>(), 2);
    // Pelmanism paints the first picture as a 1650 card and draws the grid to 15800 and 11000.
    EXPECT_TRUE(called("paintPicture(990,1100,1650,1650)"));
    EXPECT_TRUE(called("line(500,15800,11000,15800)"));
    EXPECT_TRUE(called("line(11000,1000,11000,15800)"));
    EXPECT_EQ(text("dog").y, 8900);

    tk::reset();
    tk::pictureMatch({"?!", "dog"});
    // Type paints pictures 1200 square at 1000 and 6500, and puts the dashed text beside the first
    // at (2400, 2050).
    print(F<frmPicWS>(), 3);
    EXPECT_TRUE(called("paintPicture(1000,1900,1200,1200)"));
    EXPECT_TRUE(called("paintPicture(6500,1900,1200,1200)"));
    EXPECT_EQ(text("? ! ").x, 2400);
    EXPECT_EQ(text("? ! ").y, 2050);
}

TEST_F(MatchSheetTest, EveryPictureSheetPrintsAPortraitAndALandscapePictureInTheirShapeCentredInTheirSquare)
{
    const QStringList texts{"cat", "dog", "owl"};
    // A first print with the default pictures gives the squares; a second, with a tall and a wide
    // picture, gives the boxes to compare.
    for (int kind = 0; kind < 4; ++kind) {
        // Square pictures fill the squares each kind prints its pictures in.
        tk::reset();
        tk::pictureMatch(texts);
        print(F<frmPicWS>(), kind);
        const std::vector<QRectF> squares = paintedBoxes();
        ASSERT_EQ(squares.size(), 3u) << kind;

        tk::reset();
        tk::pictureMatch(texts);
        // 60×120 is twice as tall as wide, so its box is half the square's width; 120×40 is three
        // times as wide, so its box is a third of the square's height.
        RORozoModule.PicturePaths[0] = tk::writePicture("tall.png", Qt::red, QSize(60, 120));
        RORozoModule.PicturePaths[1] = tk::writePicture("wide.png", Qt::blue, QSize(120, 40));
        print(F<frmPicWS>(), kind);
        const std::vector<QRectF> boxes = paintedBoxes();
        ASSERT_EQ(boxes.size(), 3u) << kind;
        const double side = squares[0].width();
        EXPECT_DOUBLE_EQ(boxes[0].height(), side) << kind;
        EXPECT_DOUBLE_EQ(boxes[0].width() * 2, side) << kind;
        EXPECT_DOUBLE_EQ(boxes[1].width(), side) << kind;
        EXPECT_DOUBLE_EQ(boxes[1].height() * 3, side) << kind;
        EXPECT_EQ(boxes[2], squares[2]) << kind;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(squares[i].contains(boxes[i])) << kind << " " << i;
            EXPECT_NEAR(boxes[i].center().x(), squares[i].center().x(), 1e-9) << kind << " " << i;
            EXPECT_NEAR(boxes[i].center().y(), squares[i].center().y(), 1e-9) << kind << " " << i;
        }
    }
}

// The message names the picture, and blames no printer.
TEST_F(MatchSheetTest, APictureThatCannotBeShownAbortsThePrintNamingThePicture)
{
    const struct {
        const char* name;
        QByteArray bytes;   // none: no file
    } cases[] = {
        {"missing.png", {}},
        {"broken.wmf", tk::metafileOf(tk::metafileRecord(0x0324, {3}), 0).left(30)},
        {"notes.png", QByteArray("no picture at all")},
    };
    for (const auto& c : cases) {
        tk::reset();
        tk::pictureMatch({"a", "b"});
        RORozoModule.PicturePaths[1] = tk::mediaPath(c.name);
        // An empty byte array writes no file, so the path names a missing picture.
        if (!c.bytes.isEmpty())
            tk::putFileBytes(RORozoModule.PicturePaths[1].toString(), c.bytes);
        tk::msgBox().answer(vbOK, QStringLiteral("The picture \"%1\" cannot be shown.").arg(c.name));
        print(F<frmPicWS>(), 0);
        EXPECT_EQ(lastTitle(), QString("Print Aborted.")) << c.name;
        EXPECT_FALSE(tk::msgBox().history.back().prompt.contains("printer")) << c.name;
        EXPECT_TRUE(tk::msgBox().failures.empty()) << c.name;
        EXPECT_TRUE(called("killDoc")) << c.name;
    }
}

// ---- Every line on its page -----------------------------------------------------------

// Every kind of both match windows, with sixteen items of 491 characters and one of 18,000,
// prints every text whole on a page; every word a pupil reads there is printed (Pelmanism
// cuts what its card cannot hold: its cards are shown above).
TEST_F(MatchSheetTest, EveryMatchSheetKeepsEveryLineOnItsPageAndLeavesNoWordOff)
{
    QStringList prompts, answers;
    for (int i = 1; i <= 16; ++i) {
        prompts << sheets::longWords(QString("P%1").arg(i, 2, 10, QLatin1Char('0')), 41, 11).join(' ');
        answers << sheets::longWords(QString("J%1").arg(i, 2, 10, QLatin1Char('0')), 41, 11).join(' ');
    }
    // The fourth prompt and sixth answer are much longer than the rest.
    prompts[3] = sheets::longWords("P04", 1500, 12).join(' ');
    answers[5] = sheets::longWords("J06", 1500, 12).join(' ');
    struct Case {
        bool picture;
        int kind;
        bool promptsShown, answersShown;
    };
    // For each case, whether the prompts' and the answers' words must all appear; Jumbled Words is
    // not among them, and Pelmanism expects neither.
    const Case cases[] = {{false, 0, true, true}, {false, 1, true, false}, {false, 2, false, false},
                          {false, 4, true, false}, {true, 0, false, true},  {true, 1, false, false},
                          {true, 2, false, false},  {true, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.picture ? "picture " : "text ") << c.kind);
        tk::reset();
        if (c.picture) {
            tk::pictureMatch(answers, answers);
            print(F<frmPicWS>(), c.kind);
        } else {
            tk::matchPairs(prompts, answers, answers);
            print(F<frmTextWS>(), c.kind);
        }
        ASSERT_EQ(tk::printer().endedDocs, 1);
        expectEveryTextOnItsPage();
        expectEveryPictureOnItsPage();
        const QStringList printedList = printedWords();
        const QSet<QString> words(printedList.begin(), printedList.end());
        QStringList shown;
        if (c.promptsShown)
            shown += prompts;
        if (c.answersShown)
            shown += answers;
        // Every word of the shown texts must be among the words printed anywhere.
        for (const QString& word : shown.join(' ').split(' ', Qt::SkipEmptyParts))
            ASSERT_TRUE(words.contains(word)) << word.toStdString();
    }
}

// A row of long words goes on under itself, a word wider than the line broken, and the row
// gets a dotted line for each of its lines.
TEST_F(MatchSheetTest, JumbledWordsRowsGoOnUnderThemselvesWithADottedLineForEachLine)
{
    const QStringList long10 = sheets::longWords("L", 10, 60);
    const QString wide(400, 'w');
    // The second row's answer is one 400-character word, wider than a line.
    tk::matchPairs({long10.mid(0, 5).join(' '), "short"}, {long10.mid(5).join(' '), wide});
    RORozoModule.JumbledWordsAvailable = 1;
    print(F<frmTextWS>(), 3);
    expectEveryTextOnItsPage();
    const QStringList printedList = printedWords();
    const QSet<QString> words(printedList.begin(), printedList.end());
    for (const QString& word : long10)
        EXPECT_TRUE(words.contains(word)) << word.toStdString();
    // The wide word's pieces, and the lines the words took (by their tops) against the dots.
    const QString dots(128, '.');
    QString pieces;
    int dotted = 0;
    QSet<double> tops;
    for (const auto& p : printed()) {
        if (p.text == dots) {
            ++dotted;
            continue;
        }
        if (p.text.startsWith('w'))
            pieces += p.text.trimmed();
        if (p.x >= 1300)
            tops.insert(p.y + 100000 * p.page);
    }
    EXPECT_EQ(pieces, wide);
    EXPECT_GT(dotted, 4);
    // One dotted line for each distinct line top the row's words took.
    EXPECT_EQ(dotted, tops.size());
}

// ---- Through the real printer ---------------------------------------------------------

using PdfTest = sheets::PdfSheetTest;

TEST_F(PdfTest, TwoCopiesOfTextMatchingMakeTwoPages)
{
    // Command3 makes two copies, which show as two PDF pages.
    tk::matchPairs({"cat", "dog"}, {"chat", "chien"}, {"chien", "chat"});
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    tk::click(f.Command3);
    print(f, 0);
    EXPECT_EQ(pages(), 2);
    EXPECT_TRUE(run("pdftotext", {pdf_, "-"}).contains("Match the items on the left"));
}

// The how-to page's page count is taken before and after a two-copy print and must not change.
TEST_F(PdfTest, APrintAfterTwoCopiesOfASheetPrintsTheCopiesItsOwnJobAsksFor)
{
    // A how-to page sets no copy count: it prints one copy, whatever was printed before.
    auto& howTo = static_cast<HowToPage&>(rt::Forms::get("frmHelpTMatch"));
    howTo.Show();
    tk::click(howTo.Command1);
    const int howToPages = pages();
    ASSERT_GT(howToPages, 0);

    tk::matchPairs({"cat", "dog"}, {"chat", "chien"}, {"chien", "chat"});
    frmTextWS& f = F<frmTextWS>();
    f.Show();
    tk::click(f.Command3);
    print(f, 0);
    ASSERT_EQ(pages(), 2);

    howTo.Show();
    tk::click(howTo.Command1);
    EXPECT_EQ(pages(), howToPages);
}

TEST_F(PdfTest, TextMatchingKeepsALongPromptLeftOfTheAnswersAndALongAnswerInsideThePage)
{
    const QString prompt = QString::fromUtf8("Quand nous sommes arrivés à la gare, le train était déjà parti");
    const QString answer = QString::fromUtf8("When we got to the station the train had already left and we waited "
                                             "for an hour in the cold");
    tk::matchPairs({prompt, "dog"}, {answer, "chien"}, {answer, "chien"});
    print(F<frmTextWS>(), 0);
    const sheets::PdfWords printed = sheets::wordsOf(pdf_);
    ASSERT_GT(printed.pageWidth, 500);
    // Points from the page's edge: the printable area starts 18 points in; the answers' column
    // at 6000 twips.
    const double answersColumn = 18 + 6000 / 20.0;
    for (const QString& word : prompt.split(' ')) {
        // "train" is in both texts, so prompt words use their first occurrence and answer words
        // their last.
        const int k = int(printed.words.indexOf(word));
        ASSERT_GE(k, 0) << word.toStdString();
        EXPECT_LT(printed.rightEdges[k], answersColumn) << word.toStdString();
    }
    for (const QString& word : answer.split(' ')) {
        const int k = int(printed.words.lastIndexOf(word));
        ASSERT_GE(k, 0) << word.toStdString();
        EXPECT_GE(printed.leftEdges[k], answersColumn) << word.toStdString();
        EXPECT_LE(printed.rightEdges[k], printed.pageWidth - 18) << word.toStdString();
    }
}

TEST_F(PdfTest, TheLongestTextMatchingAndMultiMatchGoOnOverPagesWithEveryWordOnThePaper)
{
    // Sixteen pairs of 491-character items (the longest hold 500), the answers in reverse.
    QStringList prompts, answers;
    for (int i = 1; i <= 16; ++i) {
        prompts << sheets::longWords(QString("P%1").arg(i, 2, 10, QLatin1Char('0')), 41, 11).join(' ');
        answers << sheets::longWords(QString("J%1").arg(i, 2, 10, QLatin1Char('0')), 41, 11).join(' ');
    }
    QStringList shuffled = answers;
    std::reverse(shuffled.begin(), shuffled.end());
    // The answers are reversed, so the answer column does not follow the prompt order.
    for (const int kind : {0, 1}) {   // Multi-Match shows each answer at least once, among others
        SCOPED_TRACE(kind);
        tk::reset();
        services().printer = makeRealPrinter();
        tk::matchPairs(prompts, answers, shuffled);
        print(F<frmTextWS>(), kind);
        const sheets::PdfWords printed = sheets::wordsOf(pdf_);
        sheets::expectEveryWordOnThePage(printed);
        EXPECT_GT(printed.pages, 1);
        for (const QString& word : (prompts + answers).join(' ').split(' '))
            EXPECT_GE(printed.words.count(word), 1) << word.toStdString();
    }
}

TEST_F(PdfTest, PictureSheetsBreakALongTextBesideItsPictureWithinItsColumn)
{
    // Multi-Match (1) and the dashed Type sheet (3); pictures stand in two columns, the right
    // one numbered from 6150 twips.
    const QStringList texts{
        QString::fromUtf8("Le chat noir dort sur le canapé du salon pendant que les enfants jouent dehors"),
        QString::fromUtf8("Le chien brun attend son maître devant la porte de la boulangerie du village"),
        QString::fromUtf8("Les poules rousses picorent le grain dans la cour de la ferme chaque matin tôt")};
    // 6150 twips is 307.5 points, so the right column starts at 325.5.
    const double rightColumn = 18 + 6150 / 20.0;
    for (const int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        tk::reset();
        services().printer = makeRealPrinter();
        tk::pictureMatch(texts);
        print(F<frmPicWS>(), kind);
        const sheets::PdfWords printed = sheets::wordsOf(pdf_);
        ASSERT_GT(printed.pageWidth, 500);
        ASSERT_FALSE(printed.words.isEmpty());
        for (int k = 0; k < printed.words.size(); ++k) {
            EXPECT_LE(printed.rightEdges[k], printed.pageWidth - 18) << printed.words[k].toStdString();
            // The pictures' rows start 1900 twips down, under the title and the instruction.
            if (printed.tops[k] >= 18 + 1900 / 20.0 && printed.leftEdges[k] < rightColumn) {
                EXPECT_LT(printed.rightEdges[k], rightColumn) << printed.words[k].toStdString();
            }
        }
        // Longer texts push the next row down: no two words overlap.
        sheets::expectNoWordsOverlap(printed);
        // Type prints dashed patterns in place of the texts, so only kind 1 is checked word by
        // word.
        if (kind == 1) {
            for (const QString& word : texts.join(' ').split(' '))
                EXPECT_TRUE(printed.words.contains(word)) << word.toStdString();
        }
    }
}

TEST_F(PdfTest, SentencesAsOptionsAndTypeAnswersStayOnThePageClearOfEachOther)
{
    // Ordinary sentences of 20 to 100 characters in each language: the Multi-Match sheets of
    // both match types and the Multi-Choice sheet, whose options wrap and whose rows run past
    // a page, and the Type sheets, whose dashed answers run over two lines and more.
    const struct {
        const char* form;
        int kind;
    } sheets[] = {{"frmTextWS", 1}, {"frmPicWS", 1}, {"frmMChWS", -1}, {"frmTextWS", 4}, {"frmPicWS", 3}};
    for (const int language : {0, 300, 600, 900})
        for (const auto& [form, kind] : sheets) {
            SCOPED_TRACE(QStringLiteral("%1 kind %2 in language %3").arg(form).arg(kind).arg(language).toStdString());
            tk::reset();
            services().printer = makeRealPrinter();
            tk::everyExerciseKindInSentences(language);
            Form& f = Forms::get(form);
            f.Show();
            if (kind >= 0)
                tk::click(*f.find<OptionButton>("Option1", kind));
            // The confirmation is answered before Print is clicked.
            confirmFirst();
            tk::click(*f.find<CommandButton>("Command1"));
            const sheets::PdfWords printed = sheets::wordsOf(pdf_);
            ASSERT_FALSE(printed.words.isEmpty());
            sheets::expectEveryWordOnThePage(printed);
            sheets::expectNoWordsOverlap(printed);
        }
}

TEST_F(PdfTest, PicturePelmanismShowsTheGridAndTheFirstPicture)
{
    tk::pictureMatch({"red", "green"}, {}, {QColor(255, 0, 0), QColor(0, 160, 0)});
    print(F<frmPicWS>(), 2);
    // Page 1 is rendered at 72 dpi, one pixel per 20 twips.
    run("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", pdf_, dir_.filePath("page")});
    QDir d(dir_.path());
    const QStringList pngs = d.entryList({"page*.png"});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page(d.filePath(pngs[0]));
    ASSERT_FALSE(page.isNull());
    // 72 dpi: a point per 20 twips, from the printable corner (6.35 mm, 18 points).
    auto at = [&page](double x, double y) { return page.pixelColor(int(18 + x / 20), int(18 + y / 20)); };
    // The first card's middle, (1815, 1925) twips, falls at pixel (108, 114).
    const QColor card = at(990 + 825, 1100 + 825);
    EXPECT_GT(card.red(), 200);
    EXPECT_LT(card.green(), 60);
    int dark = 0;
    // The grid's line at 3125 twips across, near pixel 174, is searched two pixels either side at
    // 12000 down.
    for (int dx = -2; dx <= 2; ++dx)
        dark += page.pixelColor(int(18 + 3125 / 20.0) + dx, int(18 + 12000 / 20)).lightness() < 240;
    EXPECT_GT(dark, 0);
}

TEST_F(PdfTest, MetafilePicturesArePrintedFromTheirDrawingAt300PixelsToTheInch)
{
    tk::pictureMatch({"box", "plain"});
    RORozoModule.PicturePaths[0] = tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle);
    RORozoModule.PicturePaths[1] = tk::writeMetafile("plain.wmf", tk::Metafile::Plain);
    print(F<frmPicWS>(), 2);
    run("pdftoppm", {"-png", "-r", "72", "-f", "1", "-l", "1", pdf_, dir_.filePath("page")});
    const QStringList pngs = QDir(dir_.path()).entryList({"page*.png"});
    ASSERT_EQ(pngs.size(), 1);
    const QImage page(dir_.filePath(pngs[0]));
    ASSERT_FALSE(page.isNull());
    auto at = [&page](double x, double y) { return page.pixelColor(int(18 + x / 20), int(18 + y / 20)); };
    // The first card (990, 1100, 1650 square): the rectangle's red left half, white right half.
    const QColor left = at(990 + 412, 1100 + 825), right = at(990 + 1237, 1100 + 825);
    EXPECT_TRUE(left.red() > 200 && left.green() < 60) << left.name().toStdString();
    EXPECT_TRUE(right.red() > 200 && right.green() > 200) << right.name().toStdString();
    // Each drawing goes as an image of about 300 pixels to the inch of its card (1650 twips:
    // 344 pixels), made from its one drawing.
    // pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList lines = run("pdfimages", {"-list", pdf_}).split('\n', Qt::SkipEmptyParts);
    int drawings = 0;
    // mid(2) skips the listing's two header lines.
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        ASSERT_GE(f.size(), 14) << line.toStdString();
        if (f[2] != "image")
            continue;   // the mask of what the drawing leaves transparent
        ++drawings;
        EXPECT_NE(f[8], "jpeg") << line.toStdString();   // its colours as drawn
        // Column 12 is x-ppi, which must lie between 250 and 301.
        EXPECT_LE(f[12].toInt(), 301) << line.toStdString();
        EXPECT_GE(f[12].toInt(), 250) << line.toStdString();
    }
    // One image per metafile, with the masks not counted.
    EXPECT_EQ(drawings, 2) << lines.join('\n').toStdString();
}

} // namespace
