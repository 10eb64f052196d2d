#include <QApplication>
#include <gtest/gtest.h>

#include "testkit/TestKit.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    tk::installTestServices();
    return RUN_ALL_TESTS();
}
