// The player with its real services, run by bench_photo_match as a process of its own: opens
// the Picture Match exercise named by its first argument as a pupil does, clicks the front
// page's tile given second (0, Click & Match, when none) that opens the form named third and
// prints two numbers: the milliseconds from the click until the game is drawn, and the most
// memory the process held (kB).
#include "player/ExerciseReaders.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "shell/FrontPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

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
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: photo_player exercise.QXP [tile form]\n");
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
    const int tile = argc == 4 ? std::atoi(argv[2]) : 0;
    const QString form = argc == 4 ? QString::fromLatin1(argv[3]) : QStringLiteral("frmNewPicOut");
    rt::dispatch([&] { front.Image1_Click(tile); });
    rt::Form& game = rt::Forms::get(form);
    const bool shown = game.Visible() && !game.capture().isNull();
    const qint64 ms = clock.elapsed();
    if (!shown) {
        std::fprintf(stderr, "the activity did not show\n");
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(ms), static_cast<long long>(peakMemoryKb()));
    std::fflush(stdout);
    std::_Exit(0);   // the measurement is taken; no teardown to wait for
}
