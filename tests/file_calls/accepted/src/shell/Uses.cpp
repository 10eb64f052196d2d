#include "runtime/FileAccess.h"
#include "runtime/FileSteps.h"

// Resources come through the module (rt::resourceBytes), never a QFile or ::open( of our own.
struct Engine {
    bool open() const { return true; }
    bool stat(int) const;
};

bool Engine::stat(int) const { return open(); }

QByteArray strings(const Engine& engine)
{
    if (!engine.open() || !engine.stat(0))
        return {};
    return rt::resourceBytes(":/strings/en.txt");
}

// The standard folders are named through the module too; their names are only text.
QString settingsFolder() { return rt::standardFolder(QStandardPaths::GenericConfigLocation); }
