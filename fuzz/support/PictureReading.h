#pragma once
// For the targets that read pictures: the application the readers need (offscreen), made
// once, with the metafile reader's time limit on a clock that moves on by the same step at
// each look, so that whether an input is refused depends on the input alone, never on the
// machine's load.
#include "runtime/Metafile.h"

#include <QGuiApplication>

namespace fuzzsupport {

inline void startPictureReading()
{
    static const bool started = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        rt::Metafile::setClock([] {
            static qint64 now = 0;
            return now += rt::Metafile::kMaxReadTime / 20'000;
        });
        return true;
    }();
    (void)started;
}

} // namespace fuzzsupport
