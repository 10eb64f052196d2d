// CorvandelDemo: the player's screens with the demo course; its start-up object is the
// course's unit index.
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/WarmUp.h"
#include "shell/StringTable.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    rt::warmUpFontsInBackground();
    QApplication app(argc, argv);
    ReadStringsInBackground();
    rt::connectSessionBusInBackground();
    QApplication::setOrganizationName(QStringLiteral("Corvandel"));
    QApplication::setApplicationName(QStringLiteral("CorvandelDemo"));
    // The icon is read once the first window is on its way, so that window shows sooner.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(ProgramIcon()); });
    rt::App::init();
    rt::installRealServices();
    rt::App::setProgram(rt::App::Program::Play);
    rt::App::setTitle(QStringLiteral("Corvandel Demo"));
    rt::Randomize();

    rt::dispatch([] { rt::Forms::get(QStringLiteral("frmUnitIndex")).Load(); });
    if (rt::App::ended())
        return 0;
    return app.exec();
}
