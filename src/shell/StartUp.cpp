#include "shell/StartUp.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "runtime/Form.h"
#include "runtime/PathText.h"
#include "shell/StringTable.h"


using namespace rt;

namespace startup {

namespace {

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

bool screenIsLargeEnough()
{
    // The pixel size alone decides: windows are laid out at a fixed number of twips per
    // pixel, so a screen's dots per inch do not change what fits.
    const QSize screen = System().screenPixels();
    if (screen.isEmpty())
        return true;   // not known: let the windows try
    return screen.width() >= 800 && screen.height() >= 600;
}

void refuseSmallDisplay()
{
    if (screenIsLargeEnough())
        return;
    MsgBox("To run this program you must change your screen\r"
           "resolution to 800 x 600 pixels or greater.\r"
           "\r"
           "To do this you need to change the display settings\r"
           "of your desktop.",
           vbOKOnly, "Incorrect display settings!");
    End();
}

QString readLastFolder()
{
    QString folder = GetSetting("Corvandel", "Run", "Third", "");
    if (folder.isEmpty()) {
        folder = withoutTrailingSeparator(System().documentsFolder());
        SaveSetting("Corvandel", "Run", "Third", folder);
    }
    return folder;
}

void storeLastFolder(const QString& exerciseFolder)
{
    if (!exerciseFolder.isEmpty())
        SaveSetting("Corvandel", "Run", "Third", exerciseFolder);
    // The program ends next: a setting still waiting for its file (another program holds the
    // settings' lock) is waited for with the window up, or the user is told it was not stored.
    QString notStoredIn;
    if (!SettleSettings(notStoredIn))
        // "The folder last used could not be saved in %1, so it will not be remembered next time."
        MsgBox(LangString(100).arg(pathtext::shown(notStoredIn)), vbOKOnly + vbExclamation);
}

QString playerPath()
{
    return pathtext::folder(pathtext::absolute(System().programPath())) + QStringLiteral("/CorvandelPlay");
}

void registerFileTypes()
{
    services().registration->registerFileTypes(playerPath(), registeredExtensions());
}

} // namespace startup
