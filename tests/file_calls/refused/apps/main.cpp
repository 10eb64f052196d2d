#include <cstdlib>

int main()
{
    char* real = realpath("/tmp", nullptr);
    std::free(real);
    /* a block comment: QFileInfo
       ::unlink(...) */
    return QStandardPaths::findExecutable("env").isEmpty() ? 1 : 0;
}
