// A teacher's instructions as long as the editor lets them be typed show whole on every screen
// that shows them, in each output language: every line inside the label, at 8 points where the
// screen has room for that (the rows below moving down into room left under them), else at 7 or more,
// none cut with "…", no control over or under their lines, no line of another control drawn
// across their letters and no tail of a letter cut off. A longer text read from a file shows
// what fits, whole as the tooltip and every letter whole, and still lies under no control. The
// editors' boxes take no more than that, and that is more than a real teacher's instructions of
// 48 words.
#include "testkit/Captions.h"
#include "testkit/Contrast.h"
#include "testkit/ShownControls.h"
#include "testkit/TestKit.h"
#include "testkit/TextSizes.h"

#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/InstructionLimit.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"

#include <functional>

using namespace rt;

namespace {

using Set = std::function<void(const QString&)>;

struct Screen {
    const char* form;
    const char* label;
    int cap;
    Set set;
    // The size the screen's room holds them at.
    double atLeast = 7;
};

const std::vector<Screen>& screens()
{
    using namespace instructionlimit;
    auto& m = RORozoModule;
    const Set match = [&m](const QString& t) { m.MatchInstructions = t; };
    static const std::vector<Screen> all = {
        {"frmSoundMatchOut", "Label4", kMatchChars, match, 8},
        {"frmNewPicOut", "Label8", kMatchChars, match},
        {"frmSepSoundOut", "Label4", kMatchChars, match},
        {"frmPicSoundOut", "Label4", kMatchChars, [&m](const QString& t) { m.PSInstructions = t; }},
        {"frmDialogueOut", "Label5", kDialogueChars, [&m](const QString& t) { m.LineJumbleInstructions = t; }},
        {"frmDialogueHalves", "Label5", kDialogueChars, [&m](const QString& t) { m.HalfLinesInstructions = t; }, 8},
        {"frmDialogueSepMix", "Label16", kDialogueChars, [&m](const QString& t) { m.WordJumbleInstructions = t; }},
        {"frmDialogueDDStart", "Label16", kDialogueChars, [&m](const QString& t) { m.GapDialogueInstructions = t; }},
        {"frmGapOutput", "Label3", kGapChars, [&m](const QString& t) { m.GapInstructions = t; }},
        {"frmTextMix", "Label5", kTileMixChars, [&m](const QString& t) { m.MixInstructions = t; }},
        {"frmMixSingle", "Label5", kTileMixChars, [&m](const QString& t) { m.MixInstructions = t; }},
        {"frmTile3x3", "Label3", kTileMixChars, [&m](const QString& t) { m.TileInstructions = t; }},
        {"frmTile4x4", "Label3", kTileMixChars, [&m](const QString& t) { m.TileInstructions = t; }},
        {"frmTile5x5", "Label3", kTileMixChars, [&m](const QString& t) { m.TileInstructions = t; }},
        {"frmMultiOutput", "Label7", kQuizChars, [&m](const QString& t) { m.QuizInstructions = t; }, 8},
        // The recorded test shows the quiz's instructions as the practice does.
        {"frmMultiOutput", "Label7", kQuizChars,
         [&m](const QString& t) {
             m.QuizInstructions = t;
             m.TestMode = -1;
             m.PupilName = QStringLiteral("Ann");
         },
         8},
    };
    return all;
}

struct LanguageLongInstructions {
    int offset;
    const char* name;
};
const LanguageLongInstructions kLongInstructionsLanguages[] = {{0, "English"}, {300, "Welsh"}, {600, "French"}, {900, "Italian"}};

// Shows the screen in the player with the universal exercise in the language and `text` as its
// instructions; the instructions' label, or null when the screen did not open.
Label* showWith(const Screen& s, int offset, const QString& text)
{
    Forms::reset();
    Forms::flushGraveyard();
    App::setProgram(App::Program::Play);
    tk::everyExerciseKind();
    RORozoModule.LanguageOffset = offset;
    s.set(text);
    try {
        Forms::get(s.form).Show();
    } catch (const RuntimeError&) {
        return nullptr;
    }
    return Forms::get(s.form).find<Label>(s.label, -1);
}

// The shown controls a label's lines lie over or under (panels and empty see-through labels
// aside), as "Name(index)".
QStringList controlsOnLines(Label& label)
{
    const QRectF lines(label.Left(), label.Top(), label.Width(), textfit::textBottom(label) - label.Top());
    QStringList found;
    tk::forEachShownControl(label.form(), [&](Control& c) {
        if (&c == &label || dynamic_cast<Shape*>(&c) || dynamic_cast<Line*>(&c))
            return;
        if (auto* l = dynamic_cast<Label*>(&c); l && l->BackStyle() == 0 && l->Caption().trimmed().isEmpty())
            return;
        if (c.container() != label.container())
            return;
        if (lines.intersects(QRectF(c.Left(), c.Top(), c.Width(), c.Height())))
            found << QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
    });
    return found;
}

// Where the label's own checks find a fault: a line outside it, a control over it, a cut, a
// line of another control drawn across its letters.
QStringList faultsOf(Label& label)
{
    QStringList out;
    const QString name = label.Name() + u':';
    QStringList all = tk::captionFaults(label.form());
    all << tk::cutTextFaults(label.form()) << tk::crossedTextFaults(label.form()) << tk::clippedLetterFaults(label.form());
    for (const QString& fault : all)
        if (fault.startsWith(label.form().Name() + u' ' + name))
            out << fault;
    return out;
}

class LongInstructions : public tk::ScreenTest, public ::testing::WithParamInterface<LanguageLongInstructions> {};

TEST_P(LongInstructions, TheLongestAnEditorTakesShowsWholeAsLargeAsItsScreensRoomAllowsOnEveryScreenThatShowsIt)
{
    const int offset = GetParam().offset;
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.form);
        const QString text = tk::longestInstructions(offset, s.cap);
        Label* label = showWith(s, offset, text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Caption(), text);
        EXPECT_TRUE(label->ToolTipText().isEmpty());
        EXPECT_GE(label->FontSize(), s.atLeast);
        EXPECT_TRUE(textfit::fitsBox(label->Font(), text, label->Width(), label->Height()));
        EXPECT_TRUE(faultsOf(*label).isEmpty()) << faultsOf(*label).join(u'\n').toStdString();
        EXPECT_TRUE(controlsOnLines(*label).isEmpty()) << controlsOnLines(*label).join(u' ').toStdString();
        tk::saveCapture(label->form(), QStringLiteral("longest_instructions_%1_%2_%3")
                                           .arg(QString::fromLatin1(GetParam().name), QString::fromLatin1(s.form))
                                           .arg(&s - screens().data()));
    }
}

TEST_P(LongInstructions, ALongerTextFromAFileShowsWhatFitsWholeAsTheTooltipAndUnderNoControl)
{
    const int offset = GetParam().offset;
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.form);
        const QString text = tk::longestInstructions(offset, 4 * s.cap);
        Label* label = showWith(s, offset, text);
        ASSERT_NE(label, nullptr);
        const QString shown = label->Caption();
        if (shown != text) {
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
            EXPECT_TRUE(text.startsWith(shown.chopped(1)));
            EXPECT_EQ(label->ToolTipText(), text);
        }
        QStringList faults = tk::captionFaults(label->form());
        faults << tk::crossedTextFaults(label->form()) << tk::clippedLetterFaults(label->form());
        EXPECT_TRUE(faults.filter(QString(s.label) + u':').isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_TRUE(controlsOnLines(*label).isEmpty()) << controlsOnLines(*label).join(u' ').toStdString();
        tk::saveCapture(label->form(), QStringLiteral("file_instructions_%1_%2_%3")
                                           .arg(QString::fromLatin1(GetParam().name), QString::fromLatin1(s.form))
                                           .arg(&s - screens().data()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LongInstructions, ::testing::ValuesIn(kLongInstructionsLanguages),
                         [](const auto& info) { return std::string(info.param.name); });

using InstructionBoxes = tk::ScreenTest;

TEST_F(InstructionBoxes, EachEditorTakesAsManyAsItsScreensHoldAndMoreThanFortyEightWords)
{
    using namespace instructionlimit;
    const struct {
        const char* editor;
        std::vector<const char*> boxes;
        int cap;
    } editors[] = {
        {"frmSoundMatchIn", {"Text3"}, kMatchChars},
        {"frmPicMatchIn", {"Text2"}, kMatchChars},
        {"frmSepSoundIn", {"Text2"}, kMatchChars},
        {"frmPicSoundIn", {"Text1"}, kMatchChars},
        {"frmDialogueIn", {"Text3", "Text4", "Text5", "Text6"}, kDialogueChars},
        {"frmGapInput", {"Text1"}, kGapChars},
        {"frmMultiInput", {"Text3"}, kQuizChars},
        {"frmLongTextIn", {"Text2", "Text3"}, kTileMixChars},
    };
    App::setProgram(App::Program::Create);
    for (const auto& e : editors) {
        SCOPED_TRACE(e.editor);
        Forms::reset();
        tk::everyExerciseKind();
        for (const char* name : e.boxes) {
            TextBox* box = Forms::get(e.editor).find<TextBox>(name, -1);
            ASSERT_NE(box, nullptr);
            Forms::get(e.editor).Load();
            EXPECT_EQ(box->MaxLength(), e.cap) << name;
        }
        // A real teacher's instructions run to 48 words; the Mix & Gap tile and mix boxes keep
        // their 120 characters.
        if (e.cap != kTileMixChars) {
            for (const LanguageLongInstructions& l : kLongInstructionsLanguages)
                EXPECT_GT(tk::longestInstructions(l.offset, e.cap).split(u' ').size(), 48) << l.name;
        }
    }
}

} // namespace
