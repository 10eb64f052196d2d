// Feeds any bytes to the readers of the desktop's indexes of an installed tree, as a MIME cache
// (mime.cache) and as an index of the entries that open each type (mimeinfo.cache): each reads
// only inside the bytes and finds at most one type, of a MIME type's length, for an ending.
#include "runtime/Installed.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* suffix : {".qxl", "._xd", "l", ""}) {
        if (rt::mimeCacheSuffixType(bytes, QString::fromLatin1(suffix)).size() > 255)
            std::abort();
    }
    (void)rt::mimeInfoCacheLists(bytes, QStringLiteral("application/x-corvandel-qxl"),
                                 QStringLiteral("corvandel-play.desktop"));
    return 0;
}
