// Captures of the eight pelmanism screens with 6 and 16 pairs, a few cards turned up (written
// when CORVANDEL_CAPTURE_DIR is set); every everyday text shows whole on its face.
#include "MatchFixture.h"

#include "activities/matching/PelmanismScreen.h"

#include <QPainter>

using namespace rt;
using namespace matchtest;

namespace {

const QStringList kPelmanismCapturesPrompts{"the kitchen", "the bedroom", "the garden", "the bathroom", "the living room",
                           "the garage", "the attic", "the cellar", "the hall", "the dining room",
                           "the study", "the playroom", "the staircase", "the balcony", "the laundry",
                           "the conservatory with the old piano and the plants"};
const QStringList kPelmanismCapturesAnswers{"la cuisine", "la chambre", "le jardin", "la salle de bains", "le salon",
                           "le garage", "le grenier", "la cave", "l'entrée", "la salle à manger",
                           "le bureau", "la salle de jeux", "l'escalier", "le balcon", "la buanderie",
                           "la véranda avec le vieux piano et les plantes vertes"};

// Writes a 160 by 120 PNG into the documents folder, with a background hue stepped 37 degrees per
// index and a circle of the opposite hue: index 1 gives a background at hue 37 and a circle at
// 217. Returns the file's path.
QString drawnPicturePelmanismCaptures(int i)
{
    const QString path = tk::system().documentsDir + QStringLiteral("pic%1.png").arg(i);
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(QColor::fromHsv((i * 37) % 360, 90, 240));
    QPainter p(&img);
    p.setBrush(QColor::fromHsv((i * 37 + 180) % 360, 200, 180));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(40, 20, 80, 80));
    p.end();
    img.save(path, "PNG");
    return path;
}

void fillPelmanismCaptures(int n)
{
    // The last pairs are the longest: they take part in both board sizes.
    QStringList prompts, answers, shuffled;
    for (int i = 0; i < n; ++i) {
        // Takes the last n entries: with n = 6 these are entries 10 to 15.
        prompts << kPelmanismCapturesPrompts[16 - n + i];
        answers << kPelmanismCapturesAnswers[16 - n + i];
    }
    // The bottom order is answers[(7i+3) mod n]; 7 shares no factor with 6 or 16, so each answer
    // appears once, and n = 6 gives 3, 4, 5, 0, 1, 2.
    for (int i = 0; i < n; ++i)
        shuffled << answers[(i * 7 + 3) % n];
    setMatchData(prompts, answers, shuffled);
    auto& m = RORozoModule;
    // Each pair gets a picture and a clip, and the Pic-Sound lists reuse them, so all eight
    // screens can load from the same data.
    for (int i = 0; i < n; ++i) {
        m.PicturePaths[i] = drawnPicturePelmanismCaptures(i);
        m.SoundPaths[i] = writeClip(QStringLiteral("s%1.wav").arg(i));
        m.PSPicturePaths[i] = m.PicturePaths[i].toString();
        m.PSSoundPaths[i] = m.SoundPaths[i];
    }
}

using PelmanismCaptures = tk::ScreenTest;

TEST_F(PelmanismCaptures, AllEightScreensWithSixAndSixteenPairs)
{
    const char* const screens[] = {"frmTextPel1", "frmPicPel1", "frmSoundPel1", "frmPSPel1",
                                   "frmTextPel2", "frmPicPel2", "frmSoundPel2", "frmPSPel2"};
    for (int n : {6, 16}) {
        for (const char* name : screens) {
            tk::reset();
            fillPelmanismCaptures(n);
            auto& f = static_cast<PelmanismScreen&>(Forms::get(name));
            f.Show();
            EXPECT_EQ(f.pairs(), n) << name;
            // A found pair, then the last pair turned up as a miss.
            for (int b = 0; b < n; ++b) {
                tk::click(f.Label1(n - 1));
                tk::click(f.Label2(b));
                if (f.game().matched() == 1)
                    break;
            }
            // If bottom n-1 was the card just matched it is disabled, so bottom 0 is used instead;
            // the check then accepts either a second match or a miss left standing.
            tk::click(f.Label1(n - 2));
            tk::click(f.Label2(n - 1).Enabled() ? f.Label2(n - 1) : f.Label2(0));
            EXPECT_EQ(f.game().matched() + (f.game().wrongTop() != Pelmanism::kNone), 2) << name;
            tk::saveCapture(f, QStringLiteral("pelmanism-%1-%2").arg(name).arg(n));

            // Every face shows its whole text.
            for (const char* faces : {"Label6", "Label7"})
                for (auto* c : f.children())
                    if (auto* l = dynamic_cast<Label*>(c); l && l->Name() == faces && l->Index() < n) {
                        // fitFace leaves the tooltip empty when the whole text fits and fills it
                        // when the text is cut, so an empty tooltip means this face shows its text
                        // uncut.
                        EXPECT_TRUE(l->ToolTipText().isEmpty()) << name << " " << faces << l->Index();
                    }
        }
    }
}

} // namespace
