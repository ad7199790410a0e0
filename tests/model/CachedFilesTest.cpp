/*
 * Checks a write stream that gathers bytes in a cache and hands them to the system when the cache
 * is full, when a seek leaves it, or on close. The tests compare the size on disk with the size
 * the stream reports to see when bytes really leave the cache. Errors surface late for the same
 * reason: a write may succeed although the device is full, and the failure comes as an exception
 * from a later write or from close.
 */
#include "model/CachedFiles.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace tuvo {
namespace {

QString newPath(const char* name)
{
    return test::freshFolder(QStringLiteral("cached")) + QLatin1Char('/') + QLatin1String(name);
}

// A failed open is recorded as a test failure, but reading goes on and gives empty bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

qint64 sizeOnDisk(const QString& path)
{
    // A new QFileInfo each time, because one that is kept may answer with a size it remembered.
    return QFileInfo(path).size();
}

void write(TWriteCachedFileStream& stream, const std::string& text)
{
    // Write returns the number of bytes taken, which must be the full length even when they are
    // only cached.
    EXPECT_EQ(stream.Write(text.data(), std::int64_t(text.size())), std::int64_t(text.size()));
}

TEST(CachedFilesTest, BytesReachTheFileOnClose)
{
    const QString path = newPath("out.ged");
    TWriteCachedFileStream stream(path);
    write(stream, "0 HEAD\r\n");
    write(stream, "0 TRLR\r\n");
    EXPECT_EQ(sizeOnDisk(path), 0); // still in the cache
    EXPECT_EQ(stream.GetSize(), 16);
    EXPECT_EQ(stream.Position(), 16);
    stream.close();
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(contents(path), "0 HEAD\r\n0 TRLR\r\n");
    stream.close(); // a second close does nothing
}

TEST(CachedFilesTest, ReplacesAnExistingFile)
{
    const QString path = newPath("old.ged");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a much longer old content");
    }
    TWriteCachedFileStream stream(path);
    write(stream, "new");
    stream.close();
    EXPECT_EQ(contents(path), "new");
}

TEST(CachedFilesTest, CacheSizeZeroOrBelowMeansTheDefault)
{
    for (int size : {0, -5}) {
        const QString path = newPath("default.bin");
        TWriteCachedFileStream stream(path, size);
        // A block of exactly the cache size still fits, so nothing is written yet; only the next
        // byte forces it out.
        const std::string block(DefaultCacheSize, 'x');
        write(stream, block);
        EXPECT_EQ(sizeOnDisk(path), 0);
        write(stream, "y"); // the cache was full: the first block goes out
        EXPECT_EQ(sizeOnDisk(path), DefaultCacheSize);
        stream.close();
        EXPECT_EQ(sizeOnDisk(path), DefaultCacheSize + 1);
    }
}

TEST(CachedFilesTest, LargeWriteIsSplitIntoCacheSizedPieces)
{
    const QString path = newPath("large.bin");
    TWriteCachedFileStream stream(path, 16);
    std::string data;
    for (int i = 0; i < 100; ++i)
        data += char('A' + i % 26);
    write(stream, data);
    EXPECT_EQ(sizeOnDisk(path), 96); // six full caches written in order, four bytes cached
    EXPECT_EQ(stream.GetSize(), 100);
    stream.close();
    EXPECT_EQ(contents(path), QByteArray::fromStdString(data));
}

TEST(CachedFilesTest, SeekingInsideAndBeforeTheCache)
{
    const QString path = newPath("seek.bin");
    TWriteCachedFileStream stream(path, 16);
    // Twenty bytes through a cache of 16: the first 16 go out and the last four start a new cache
    // at offset 16.
    write(stream, "0123456789abcdefghij"); // 16 written out, "ghij" cached at 16..19
    ASSERT_EQ(sizeOnDisk(path), 16);

    EXPECT_EQ(stream.Seek(18, TSeekOrigin::soBeginning), 18);
    write(stream, "X"); // inside the cache: no system write
    EXPECT_EQ(sizeOnDisk(path), 16);

    // The write at 18 left the position at 19, and 19 - 17 = 2 lies before the cached range that
    // starts at 16.
    EXPECT_EQ(stream.Seek(-17, TSeekOrigin::soCurrent), 2);
    write(stream, "Y"); // before the cache: the cache goes out first
    EXPECT_EQ(sizeOnDisk(path), 20);
    // X has arrived at offset 18, but offset 2 still shows the old digit because Y is itself only
    // cached now.
    EXPECT_EQ(contents(path), "0123456789abcdefghXj");

    EXPECT_EQ(stream.Seek(0, TSeekOrigin::soEnd), 20); // the size includes cached bytes
    write(stream, "END");
    EXPECT_EQ(stream.GetSize(), 23);
    stream.close();
    EXPECT_EQ(contents(path), "01Y3456789abcdefghXjEND");
}

TEST(CachedFilesTest, SeekingPastTheEndLeavesAHole)
{
    const QString path = newPath("hole.bin");
    TWriteCachedFileStream stream(path, 8);
    write(stream, "ab");
    // Two bytes plus four puts the position at 6, so the single z makes the size 7 and leaves
    // offsets 2 to 5 as zeros.
    stream.Seek(4, TSeekOrigin::soEnd);
    write(stream, "z");
    EXPECT_EQ(stream.GetSize(), 7);
    stream.close();
    // The length is given explicitly, since a plain C string would end at the first zero byte.
    EXPECT_EQ(contents(path), QByteArray("ab\0\0\0\0z", 7));
}

TEST(CachedFilesTest, CannotCreateNamesTheFileAndTheReason)
{
    // The subfolder does not exist and the stream does not create it, so opening fails with
    // ENOENT.
    const QString path = newPath("no-such-folder/out.ged");
    try {
        TWriteCachedFileStream stream(path);
        FAIL() << "no exception";
    } catch (const ECachedFileStreamError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("Cannot create %1.  No such file or directory").arg(path));
        EXPECT_EQ(e.code(), ENOENT);
    }
}

TEST(CachedFilesTest, CloseReportsAFailedWrite)
{
    // This Linux device can be opened, but every real write to it fails with ENOSPC. The ten bytes
    // fit into the cache, so the write below still succeeds and the error appears only on close.
    TWriteCachedFileStream stream(QStringLiteral("/dev/full"));
    write(stream, "lost bytes");
    try {
        stream.close();
        FAIL() << "no exception";
    } catch (const ECachedFileStreamError& e) {
        EXPECT_EQ(std::string(e.what()), "FileWrite failed for /dev/full.  No space left on device");
        EXPECT_EQ(e.code(), ENOSPC);
    }
    // A failed close still leaves the stream closed; there is no second try, and further writes
    // throw.
    EXPECT_FALSE(stream.isOpen());
    EXPECT_THROW(write(stream, "more"), ECachedFileStreamError);
}

TEST(CachedFilesTest, WriteReportsAFailedFlushOfAFullCache)
{
    TWriteCachedFileStream stream(QStringLiteral("/dev/full"), 4);
    // Fills the cache of four exactly without a system write; the fifth byte below has to flush it
    // first and meets the error.
    write(stream, "1234");
    std::string more = "5";
    EXPECT_THROW(stream.Write(more.data(), 1), ECachedFileStreamError);
    EXPECT_EQ(stream.LastError(), ENOSPC);
}

TEST(CachedFilesTest, DestructorSwallowsAFailedFlush)
{
    // An exception leaving a destructor would end the program, so the error is dropped there. Code
    // that must know whether its data arrived has to call close() itself.
    EXPECT_NO_THROW({
        TWriteCachedFileStream stream(QStringLiteral("/dev/full"));
        write(stream, "lost bytes");
    });
}

TEST(CachedFilesTest, DestructorCompletesAnUnclosedFile)
{
    const QString path = newPath("unclosed.txt");
    {
        TWriteCachedFileStream stream(path);
        write(stream, "kept");
    }
    EXPECT_EQ(contents(path), "kept");
}

TEST(CachedFilesTest, BorrowedHandleStaysOpen)
{
    const QString path = newPath("borrowed.txt");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    {
        // A cache size of 0 picks the default, and passing a handle means the stream uses it
        // without owning it.
        TWriteCachedFileStream stream(path, 0, fd);
        write(stream, "via handle");
        stream.close();
    }
    // F_GETFD fails with -1 on a closed descriptor, so this shows that neither close() nor the
    // destructor closed it.
    EXPECT_NE(::fcntl(fd, F_GETFD), -1); // still open
    ::close(fd);
    EXPECT_EQ(contents(path), "via handle");
}

} // namespace
} // namespace tuvo
