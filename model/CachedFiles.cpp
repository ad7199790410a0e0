#include "model/CachedFiles.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace tuvo {

namespace {

const char* const kCannotCreate = "Cannot create %s.";
const char* const kFileWriteFailed = "FileWrite failed for %s.";

} // namespace

TWriteCachedFileStream::TWriteCachedFileStream(const QString& FileName, std::int32_t CacheSize)
    : FFileName(FileName)
{
    const int fd =
        ::open(QFile::encodeName(FileName).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseSystemError(kCannotCreate, errno);
    FHandle = fd;
    FOwnsHandle = true;
    FCacheSize = CacheSize > 0 ? CacheSize : DefaultCacheSize;
    FCache = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(FCacheSize));
}

TWriteCachedFileStream::TWriteCachedFileStream(const QString& FileName, std::int32_t CacheSize, int Handle)
    : FHandle(Handle), FOwnsHandle(false), FFileName(FileName)
{
    FCacheSize = CacheSize > 0 ? CacheSize : DefaultCacheSize;
    FCache = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(FCacheSize));
}

TWriteCachedFileStream::~TWriteCachedFileStream()
{
    try {
        close();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

std::int64_t TWriteCachedFileStream::Write(const void* Buffer, std::int64_t Count)
{
    if (FHandle < 0)
        RaiseSystemError(kFileWriteFailed, EBADF);
    const char* from = static_cast<const char*>(Buffer);
    std::int64_t total = 0;
    while (Count > 0) {
        if (FPosition < FCacheStart || FPosition > FCacheEnd || FPosition - FCacheStart == FCacheSize)
            FlushCache();
        const std::int64_t offset = FPosition - FCacheStart;
        const std::int64_t piece = std::min<std::int64_t>(FCacheSize - offset, Count);
        std::memcpy(FCache.get() + offset, from, static_cast<std::size_t>(piece));
        FPosition += piece;
        FCacheEnd = std::max(FCacheEnd, FPosition);
        from += piece;
        total += piece;
        Count -= piece;
    }
    FFileSize = std::max(FFileSize, FPosition);
    return total;
}

std::int64_t TWriteCachedFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    switch (Origin) {
    case TSeekOrigin::soBeginning:
        FPosition = Offset;
        break;
    case TSeekOrigin::soCurrent:
        FPosition += Offset;
        break;
    case TSeekOrigin::soEnd:
        FPosition = FFileSize + Offset;
        break;
    }
    return FPosition;
}

void TWriteCachedFileStream::FlushCache()
{
    if (!FCache)
        return;
    if (FCacheEnd > FCacheStart) {
        if (FHandle < 0)
            RaiseSystemError(kFileWriteFailed, EBADF);
        const char* from = FCache.get();
        std::int64_t at = FCacheStart;
        std::int64_t left = FCacheEnd - FCacheStart;
        while (left > 0) {
            const ssize_t written = ::pwrite(FHandle, from, static_cast<std::size_t>(left), at);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                // A write that makes no progress without an error code is a full disk.
                FLastError = written < 0 ? errno : ENOSPC;
                RaiseSystemError(kFileWriteFailed, FLastError);
            }
            from += written;
            at += written;
            left -= written;
        }
        FLastError = 0;
    }
    FCacheStart = FPosition;
    FCacheEnd = FPosition;
}

void TWriteCachedFileStream::close()
{
    if (FHandle < 0)
        return;
    auto release = [this]() {
        const int fd = FHandle;
        FHandle = -1;
        FCache.reset();
        FCacheStart = FCacheEnd = FPosition;
        return FOwnsHandle ? ::close(fd) : 0;
    };
    try {
        FlushCache();
    } catch (...) {
        release();
        throw;
    }
    // Some file systems report a failed write only when the file is closed.
    if (release() != 0 && errno != EINTR) {
        FLastError = errno;
        RaiseSystemError(kFileWriteFailed, FLastError);
    }
}

void TWriteCachedFileStream::RaiseSystemError(const char* Msg, int LastError) const
{
    QString text = QString::fromLatin1(Msg).replace(QStringLiteral("%s"), FFileName);
    text += QStringLiteral("  ") + QString::fromStdString(std::generic_category().message(LastError));
    throw ECachedFileStreamError(text.trimmed().toStdString(), LastError);
}

} // namespace tuvo
