// The player with its real services, run by bench_photo_match as a process of its own: opens
// the Picture Match exercise named by its argument as a pupil does, clicks Click & Match on
// the front page and prints two numbers: the milliseconds from the click until the game is
// drawn, and the most memory the process held (kB).
#include "player/ExerciseReaders.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "shell/FrontPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: photo_player exercise.QXP\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::App::init();
    rt::installRealServices();
    rt::App::setProgram(rt::App::Program::Play);

    const QString path = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    bool opened = false;
    rt::dispatch([&] {
        opened = ExerciseReaders::read(ExerciseType::PictureMatch,
                                       ExerciseToRead::chosen(ExerciseType::PictureMatch, path, QFileInfo(path).fileName()));
        if (opened)
            rt::Forms::get(QStringLiteral("frmPicFront")).Load();
    });
    auto& front = static_cast<FrontPage&>(rt::Forms::get(QStringLiteral("frmPicFront")));
    if (!opened || !front.Visible()) {
        std::fprintf(stderr, "the exercise did not open\n");
        return 1;
    }
    front.capture();

    QElapsedTimer clock;
    clock.start();
    rt::dispatch([&] { front.Image1_Click(0); });
    rt::Form& game = rt::Forms::get(QStringLiteral("frmNewPicOut"));
    const bool shown = game.Visible() && !game.capture().isNull();
    const qint64 ms = clock.elapsed();
    if (!shown) {
        std::fprintf(stderr, "Click & Match did not show\n");
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(ms), static_cast<long long>(peakMemoryKb()));
    std::fflush(stdout);
    std::_Exit(0);   // the measurement is taken; no teardown to wait for
}
