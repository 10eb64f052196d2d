#include "runtime/WarmUp.h"

#include <QDBusConnection>
#include <QThreadPool>

#include <dlfcn.h>

#include <thread>

namespace rt {

namespace {

struct WarmUp {
    std::thread thread;
    ~WarmUp()
    {
        if (thread.joinable())
            thread.join();
    }
};

WarmUp& warmUp()
{
    static WarmUp w;
    return w;
}

} // namespace

void warmUpFontsInBackground()
{
    WarmUp& w = warmUp();
    if (w.thread.joinable())
        return;
    w.thread = std::thread([] {
        // The toolkit's font database links the library already; this only finds it.
        void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library)
            return;
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
            init();
    });
}

void awaitFontWarmUp()
{
    WarmUp& w = warmUp();
    if (w.thread.joinable())
        w.thread.join();
}

void connectSessionBusInBackground()
{
    QThreadPool::globalInstance()->start([] { (void)QDBusConnection::sessionBus(); });
}

} // namespace rt
