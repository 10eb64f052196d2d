#include "runtime/WarmUp.h"

#include "runtime/FileExecutor.h"
#include "runtime/Jobs.h"

#include <QDBusConnection>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <dlfcn.h>

namespace rt {

namespace {

// The font configuration's reading (one job, once), on the executor: it reads the system's
// font files, which are never read on Qt's pool.
struct FontWarmUp {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;

    ~FontWarmUp()
    {
        // A reading still under way when the program ends is waited for.
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !started || done; });
    }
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
    {
        std::lock_guard lock(w.mutex);
        if (w.started)
            return;
        w.started = true;
    }
    detail::runOnLane(QStringLiteral("(fonts)"), [&w] {
        // The toolkit's font database links the library already; this only finds it.
        if (void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            using Init = int (*)();
            if (const auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
                init();
        }
        std::lock_guard lock(w.mutex);
        w.done = true;
        w.changed.notify_all();
    });
}

void awaitFontWarmUp()
{
    FontWarmUp& w = fontWarmUp();
    detail::waitInRounds(
        [&w](int waitMs) {
            std::unique_lock lock(w.mutex);
            return w.changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&w] { return !w.started || w.done; });
        },
        nullptr);
}

void connectSessionBusInBackground()
{
    startInBackground([] { (void)QDBusConnection::sessionBus(); });
}

} // namespace rt
