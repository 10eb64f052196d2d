/*
 * Reaches one path three ways: a QFile, std::filesystem::exists, and a read-only ::open whose
 * descriptor it returns.
 */
#include <QFile>
#include <fcntl.h>
#include <filesystem>

int look(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    (void)std::filesystem::exists(path);
    return ::open(path, O_RDONLY);
}
