#include "runtime/WarmUp.h"

#include "runtime/Jobs.h"

#include <QDBusConnection>

#include <dlfcn.h>

namespace rt {

namespace {

// The font configuration's reading (one job, once).
struct FontWarmUp {
    Jobs job;
    bool started = false;
};

FontWarmUp& fontWarmUp()
{
    static FontWarmUp w;
    return w;
}

} // namespace

void warmUpFontsInBackground()
{
    FontWarmUp& w = fontWarmUp();
    if (w.started)
        return;
    w.started = true;
    w.job.add([] {
        // The toolkit's font database links the library already; this only finds it.
        void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library)
            return;
        using Init = int (*)();
        if (const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
            init();
    });
}

void awaitFontWarmUp() { fontWarmUp().job.wait(); }

void connectSessionBusInBackground()
{
    startInBackground([] { (void)QDBusConnection::sessionBus(); });
}

} // namespace rt
