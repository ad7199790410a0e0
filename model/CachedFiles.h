#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace tuvo {

constexpr std::int32_t DefaultCacheSize = 16384;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A failure of a cached file stream. The text is the operation's message with the file
// name, two blanks and the system's reason ("Cannot create x.ged.  Permission denied").
class ECachedFileStreamError : public std::runtime_error {
public:
    ECachedFileStreamError(const std::string& message, int code) : std::runtime_error(message), m_code(code)
    {
    }
    int code() const { return m_code; } // the errno value
private:
    int m_code;
};

// A file written through a write-behind cache of one block: small writes cost a memory
// copy, the system sees one write per cache-full. Seeking only moves the logical
// position; writing inside the cached range changes cached bytes, anywhere else first
// writes the cache out.
//
// The file is complete only after close(), which reports a failed write by throwing.
// The destructor closes a stream that is still open but cannot report: it logs the
// failure and swallows it, so writers always call close() themselves.
class TWriteCachedFileStream {
public:
    // Creates the file (an existing one is replaced). A CacheSize of 0 or less means
    // DefaultCacheSize. Throws ECachedFileStreamError "Cannot create %s.".
    explicit TWriteCachedFileStream(const QString& FileName, std::int32_t CacheSize = 0);
    // Writes to a descriptor the caller opened and keeps owning; close() does not close it.
    TWriteCachedFileStream(const QString& FileName, std::int32_t CacheSize, int Handle);
    ~TWriteCachedFileStream();
    TWriteCachedFileStream(const TWriteCachedFileStream&) = delete;
    TWriteCachedFileStream& operator=(const TWriteCachedFileStream&) = delete;

    // Writes Count bytes at the current position and answers Count. Throws
    // ECachedFileStreamError "FileWrite failed for %s." when writing the cache out fails.
    std::int64_t Write(const void* Buffer, std::int64_t Count);
    // Moves the logical position (no system call, no check) and answers it.
    std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin);
    std::int64_t Position() const { return FPosition; }
    // The largest position ever written up to, bytes still in the cache included.
    std::int64_t GetSize() const { return FFileSize; }

    // Writes the cached bytes to the file; the cache is then empty at the current position.
    void FlushCache();
    // Flushes and closes the file (an owned descriptor). Throws ECachedFileStreamError
    // when the flush or the close fails; the stream is closed afterwards in any case.
    // Closing a closed stream does nothing.
    void close();
    bool isOpen() const { return FHandle >= 0; }

    const QString& FileName() const { return FFileName; }
    // The errno value of the last system write, 0 after a success.
    int LastError() const { return FLastError; }

private:
    [[noreturn]] void RaiseSystemError(const char* Msg, int LastError) const;

    int FHandle = -1;
    bool FOwnsHandle = false;
    std::unique_ptr<char[]> FCache;
    std::int32_t FCacheSize = 0;
    std::int64_t FPosition = 0;
    std::int64_t FCacheStart = 0;
    std::int64_t FCacheEnd = 0;
    std::int64_t FFileSize = 0;
    QString FFileName;
    int FLastError = 0;
};

} // namespace tuvo
