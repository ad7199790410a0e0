#pragma once

#include <QString>

// An advisory lock on an open file: while one program instance holds it, another one
// that tries to lock the same file is told so and can open the file read-only. The lock
// is taken on an open file description (flock), so two descriptions in one process
// exclude each other as two processes do; it ends when released or when the process ends.
// The lock belongs to the file, not to its name: saving through SafeReplace puts a new file
// under the name, so release the lock before saving and take it again afterwards.
namespace tuvo {

class FileLock {
public:
    enum class Result {
        Locked,      // the file is open for reading and writing and locked
        HeldByOther, // another process (or description) holds the lock
        CannotOpen,  // the file cannot be opened for writing (missing, read-only, ...)
    };

    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Releases a lock already held, then opens path for reading and writing and locks it
    // without waiting. errorText() says why when the result is not Locked.
    Result tryLock(const QString& path);
    void release();

    bool isLocked() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // The locked file's descriptor (read from it, do not close it); -1 when not locked.
    int fd() const { return fd_; }
    const QString& errorText() const { return error_; }

private:
    int fd_ = -1;
    QString path_;
    QString error_;
};

} // namespace tuvo
