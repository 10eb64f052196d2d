#include <QApplication>
#include <gtest/gtest.h>

#include "runtime/Metafile.h"
#include "testkit/ScreenFileGuard.h"
#include "testkit/TestKit.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tk::installTestServices();
    // Program code that touches a file on the screen's thread fails its test.
    tk::armScreenFileGuard();
    // Reading a metafile is timed on a clock that stands still unless a test moves it: a
    // slower build (the sanitizers') or a busy machine refuses nothing.
    rt::Metafile::setClock([] { return qint64(0); });
    const int failed = RUN_ALL_TESTS();
    // The leak check at the end stops every thread to read it: none is left that could be
    // ending meanwhile.
    tk::endThreads();
    return failed;
}
