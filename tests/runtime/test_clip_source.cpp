// A clip's file as the media library reads it: in parts, whatever its length, with what was read
// past let go.
#include "runtime/ClipSource.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "testkit/FuseShare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

using rt::ClipSource;

// Bytes that tell every offset apart: byte i of the file is a mix of i's bytes.
char byteAt(qint64 i) { return char((i * 131 + (i >> 8) * 7 + (i >> 16) * 3) & 0xFF); }

QString writeFile(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray chunk;
    for (qint64 at = 0; at < size;) {
        const qint64 n = std::min<qint64>(size - at, 1 << 16);
        chunk.resize(qsizetype(n));
        for (qint64 i = 0; i < n; ++i)
            chunk[qsizetype(i)] = byteAt(at + i);
        f.write(chunk);
        at += n;
    }
    return path;
}

// Reads `source` from `at` to its end in blocks of `block` bytes, as the library does, on a
// thread of its own; false at the first byte that is not the file's.
bool readsTheFile(ClipSource& source, qint64 at, qint64 block)
{
    bool same = true;
    std::thread reader([&] {
        source.seek(at);
        QByteArray got;
        while (same) {
            got = source.read(block);
            if (got.isEmpty())
                break;
            for (qsizetype i = 0; i < got.size() && same; ++i)
                same = got[i] == byteAt(at + i);
            at += got.size();
        }
        same = same && at == source.size();
    });
    reader.join();
    return same;
}

TEST(ClipSourceTest, AFileReadThroughInPartsIsTheFileWithAFewPartsHeldAtMost)
{
    QTemporaryDir dir;
    // Sizes about the parts' edges: within the head, one byte past it, many parts and a bit.
    for (const qint64 size : {qint64(0), qint64(100), ClipSource::kHeadParts * ClipSource::kPartBytes,
                              ClipSource::kHeadParts * ClipSource::kPartBytes + 1, 23 * ClipSource::kPartBytes + 4321}) {
        const QString path = writeFile(dir, QStringLiteral("clip%1.wav").arg(size), size);
        const std::unique_ptr<ClipSource> source = ClipSource::openFile(path);
        EXPECT_EQ(source->size(), size);
        EXPECT_TRUE(readsTheFile(*source, 0, 32768)) << size;
        EXPECT_LE(source->mostHeld(), ClipSource::kMostHeldBytes) << size;
    }
}

TEST(ClipSourceTest, ASeekAnywhereReadsFromThere)
{
    QTemporaryDir dir;
    const qint64 size = 12 * ClipSource::kPartBytes + 77;
    const std::unique_ptr<ClipSource> source = ClipSource::openFile(writeFile(dir, "clip.wav", size));
    // Forward past the parts read ahead, back into the head, back to a part let go, to the last
    // byte and to the end.
    for (const qint64 at : {11 * ClipSource::kPartBytes + 5, qint64(44), 6 * ClipSource::kPartBytes - 1, size - 1, size})
        EXPECT_TRUE(readsTheFile(*source, at, 4096)) << at;
}

TEST(ClipSourceTest, TheScreensThreadReadsAPartBeyondTheHeadToo)
{
    QTemporaryDir dir;
    const std::unique_ptr<ClipSource> source = ClipSource::openFile(writeFile(dir, "clip.wav", 9 * ClipSource::kPartBytes));
    const qint64 at = 7 * ClipSource::kPartBytes + 3;
    ASSERT_TRUE(source->seek(at));
    const QByteArray got = source->read(10);
    ASSERT_EQ(got.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(got[i], byteAt(at + i));
}

TEST(ClipSourceTest, InterruptedReadsOnAnotherThreadFailUntilResumed)
{
    QTemporaryDir dir;
    const std::unique_ptr<ClipSource> source = ClipSource::openFile(writeFile(dir, "clip.wav", 9 * ClipSource::kPartBytes));
    source->interrupt();
    qint64 got = 0;
    char byte;
    std::thread([&] { got = source->read(&byte, 1); }).join();
    EXPECT_EQ(got, -1);
    // The screen's thread, which stops and seeks the player meanwhile, reads on.
    EXPECT_EQ(source->read(&byte, 1), 1);
    source->resume();
    EXPECT_TRUE(readsTheFile(*source, 0, 65536));
}

// The library's own thread waits for a part of a clip on a share that stalls; the screen's
// thread, which stops the player, ends that read at once while the share is still held.
TEST(ClipSourceTest, AReadWaitingForAStalledShareEndsAtOnceWhenInterrupted)
{
    tk::FuseShare share;
    QTemporaryDir dir;
    QFile::copy(writeFile(dir, "clip.wav", 9 * ClipSource::kPartBytes), share.folder("clip.wav"));
    const QString path = share.path("clip.wav");
    const auto opened = std::make_shared<std::unique_ptr<ClipSource>>();
    ASSERT_TRUE(rt::runOnFiles(path, [opened, path] { *opened = ClipSource::openFile(path); }));
    ClipSource& source = **opened;

    share.hold(tk::share::Read, {"clip.wav"});
    qint64 got = 0;
    std::thread reader([&] {
        char byte;
        source.seek(8 * ClipSource::kPartBytes);
        got = source.read(&byte, 1);
    });
    ASSERT_TRUE(share.waitHeld());
    source.interrupt();
    reader.join();
    EXPECT_EQ(got, -1);
    EXPECT_GE(share.heldCount(), 1);   // ended while the share still held its read
    source.resume();
    share.release();
    EXPECT_TRUE(readsTheFile(source, 7 * ClipSource::kPartBytes, 65536));
}

TEST(ClipSourceTest, WhatIsNoRegularFileIsNoClip)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder.wav");
    for (const char* name : {"folder.wav", "gone.wav"}) {
        try {
            ClipSource::openFile(dir.filePath(name));
            ADD_FAILURE() << name;
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::FileNotFound) << name;
        }
    }
}

} // namespace
