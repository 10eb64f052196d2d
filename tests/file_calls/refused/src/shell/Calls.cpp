#include <QFile>
#include <fcntl.h>
#include <filesystem>

// Nothing in a comment counts: QFile, ::stat(, std::filesystem.
bool calls(const QString& path)
{
    QFile file(path);
    struct stat st;
    if (::stat("/tmp", &st) != 0)
        return false;
    const QString text = "QDir and ::open( in a string";
    return std::filesystem::exists("/tmp") && QDir(path).exists() && !text.isEmpty();
}
