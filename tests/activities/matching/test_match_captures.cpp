// Captures of the four match screens with 5 and 16 items, for looking at them
// (written when CORVANDEL_CAPTURE_DIR is set).
#include "MatchFixture.h"

#include "activities/matching/frmNewPicOut.h"
#include "activities/matching/frmPicSoundOut.h"
#include "activities/matching/frmSepSoundOut.h"
#include "activities/matching/frmSoundMatchOut.h"

using namespace rt;
using namespace matchtest;

namespace {

// Sixteen prompts, one per item slot, of which fill takes the first n; the last is far longer than
// the rest, so the sixteen-item captures also hold one long caption.
const QStringList kPrompts{"the kitchen", "the bedroom", "the garden", "the bathroom", "the living room",
                           "the garage", "the attic", "the cellar", "the hall", "the dining room",
                           "the study", "the playroom", "the staircase", "the balcony", "the laundry",
                           "the conservatory with the old piano and the plants"};
// Answers pair with the prompts index by index: kAnswers[i] is the right match for kPrompts[i].
const QStringList kAnswers{"la cuisine", "la chambre", "le jardin", "la salle de bains", "le salon",
                           "le garage", "le grenier", "la cave", "l'entrée", "la salle à manger",
                           "le bureau", "la salle de jeux", "l'escalier", "le balcon", "la buanderie",
                           "la véranda avec le vieux piano et les plantes vertes"};

// Each picture gets its own hue, 37 degrees on from the last and taken modulo 360, with a second
// colour half a turn away; for i = 2 the hues are 74 and 254.
QString drawnPicture(int i)
{
    return writePicture(QStringLiteral("pic%1.png").arg(i), QColor::fromHsv((i * 37) % 360, 90, 240), QSize(160, 120),
                        QColor::fromHsv((i * 37 + 180) % 360, 200, 180));
}

// Loads the first n pairs, a picture and a clip for each item, and the instructions, so the same
// data serves all four screens.
void fill(int n)
{
    QStringList shuffled;
    // (i * 7 + 3) % n lists every answer once only when n shares no factor with 7; for n = 5 it
    // gives 3, 0, 2, 4, 1, and for n = 16 all sixteen appear in a mixed order.
    for (int i = 0; i < n; ++i)
        shuffled << kAnswers[(i * 7 + 3) % n];
    setMatchData(kPrompts.mid(0, n), kAnswers.mid(0, n), shuffled);
    auto& m = RORozoModule;
    for (int i = 0; i < n; ++i) {
        // The Pic-Sound paths copy the plain ones, so both picture screens show the same drawings
        // and play the same clips.
        m.PicturePaths[i] = drawnPicture(i);
        m.SoundPaths[i] = writeClip(QStringLiteral("s%1.wav").arg(i));
        m.PSPicturePaths[i] = m.PicturePaths[i].toString();
        m.PSSoundPaths[i] = m.SoundPaths[i];
    }
    m.PSInstructions = "Match the sounds with the pictures by clicking on them in any order.";
    m.TextMatchSoundPath = writeClip("text.wav");
}

using MatchCaptures = tk::ScreenTest;

TEST_F(MatchCaptures, AllFourScreensWithFiveAndSixteenItems)
{
    // Before each screen the state is reset and refilled, so no screen starts with the moves made
    // on the one before.
    for (int n : {5, 16}) {
        tk::reset();
        fill(n);
        frmSoundMatchOut& text = F<frmSoundMatchOut>();
        text.Show();
        // Two drags leave tiles placed on the board, so the capture shows a game in progress
        // rather than an empty one.
        tk::drag(text.Label3(0), text.Label2(1));
        tk::drag(text.Label3(2), text.Label2(0));
        tk::saveCapture(text, QStringLiteral("text-match-%1").arg(n));
        // The text screen's scale area stays 11880 by 8205 for both 5 and 16 items.
        EXPECT_EQ(text.ScaleWidth(), 11880);
        EXPECT_EQ(text.ScaleHeight(), 8205);

        tk::reset();
        fill(n);
        frmSepSoundOut& sound = F<frmSepSoundOut>();
        sound.Show();
        tk::click(sound.Command1(1));
        tk::drag(sound.Label3(0), sound.Label2(2));
        tk::saveCapture(sound, QStringLiteral("sound-match-%1").arg(n));

        tk::reset();
        fill(n);
        frmNewPicOut& pic = F<frmNewPicOut>();
        pic.Show();
        // The answers are shuffled, so the label holding kAnswers[0] is looked up by its caption
        // rather than assumed to sit at index 0.
        const int answer = indexOfCaption(pic.Label2, kAnswers[0]);
        tk::click(pic.Image1(0));
        tk::click(pic.Label2(answer));
        // The neighbouring answer, wrapping to 0 when the right one is last, is clicked after the
        // right one.
        tk::click(pic.Label2((answer + 1) % n));
        tk::click(pic.Image1(1));
        tk::saveCapture(pic, QStringLiteral("picture-match-%1").arg(n));

        tk::reset();
        fill(n);
        frmPicSoundOut& ps = F<frmPicSoundOut>();
        ps.Show();
        int place = 0;
        // The picture order is drawn at random, so this searches for the place that holds picture
        // 0 before clicking it.
        while (ps.order[place] != 0)
            ++place;
        tk::click(ps.Label1(0));
        tk::click(ps.Image1(place));
        tk::click(ps.Label1(1));
        tk::saveCapture(ps, QStringLiteral("pic-sound-%1").arg(n));
    }
}

TEST_F(MatchCaptures, AFinishedTextMatchBoard)
{
    // The answers are given in unshuffled order, so dragging tile i onto box i matches every pair.
    setMatchData(kPrompts, kAnswers, kAnswers);
    RORozoModule.MatchInstructions =
        "Drag each answer on the right into the empty box beside its prompt, then press Check to see "
        "how many you have matched; the right answers stay in place and the wrong ones go back home.";
    frmSoundMatchOut& f = F<frmSoundMatchOut>();
    f.Show();
    for (int i = 0; i < 16; ++i)
        tk::drag(f.Label3(i), f.Label2(i));
    // Check shows the score in a message box, so the OK answer for "Score = 100%" is queued before
    // the click.
    tk::msgBox().answer(vbOK, "Score = 100%");
    tk::click(f.Command1);
    // With every pair right, no box stays enabled after Check.
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE(f.Label2(i).Enabled()) << i;
    tk::saveCapture(f, "text_match_finished");
}

TEST_F(MatchCaptures, WelshButtons)
{
    fill(5);
    // Offset 300 selects the Welsh strings; the two screens number their Check, Again and Return
    // buttons differently, as the checks below show.
    RORozoModule.LanguageOffset = 300;
    F<frmSoundMatchOut>().Show();
    tk::saveCapture(F<frmSoundMatchOut>(), "text-match-welsh");
    // Check, Again and Return in Welsh on both screens.
    const QString back = QString::fromUtf8("Yn ôl");
    EXPECT_EQ(F<frmSoundMatchOut>().Command1.Caption(), "Gwirio");
    EXPECT_EQ(F<frmSoundMatchOut>().Command3.Caption(), "Eto");
    EXPECT_EQ(F<frmSoundMatchOut>().Command2.Caption(), back);
    // The text screen is unloaded before the sound screen is shown.
    F<frmSoundMatchOut>().Unload();
    F<frmSepSoundOut>().Show();
    tk::saveCapture(F<frmSepSoundOut>(), "sound-match-welsh");
    EXPECT_EQ(F<frmSepSoundOut>().Command2.Caption(), "Gwirio");
    EXPECT_EQ(F<frmSepSoundOut>().Command4.Caption(), "Eto");
    EXPECT_EQ(F<frmSepSoundOut>().Command3.Caption(), back);
}

} // namespace
