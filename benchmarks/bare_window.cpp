// The yardstick for start-up time: a bare Qt window of the start page's size, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(792, 547);
    window.show();
    return app.exec();
}
