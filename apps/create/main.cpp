// CorvandelCreate: the teacher's authoring program. Its start-up object is the start page.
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
    QApplication::setApplicationName(QStringLiteral("CorvandelCreate"));
    // The icon is read once the first window is on its way, so that window shows sooner.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(ProgramIcon()); });
    rt::App::init();
    rt::installRealServices();
    rt::App::setProgram(rt::App::Program::Create);
    rt::App::setTitle(QStringLiteral("Corvandel Create"));
    rt::Randomize();

    rt::dispatch([] { rt::Forms::get(QStringLiteral("frmCVCreateStart")).Load(); });
    if (rt::App::ended())
        return 0;
    return app.exec();
}
