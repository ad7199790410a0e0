#include "platform/SafeReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tuvo {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;
// A large file is handed to the disk while it is still being written, in pieces of this
// size, so that the sync before the rename finds little left to do.
constexpr std::int64_t kWritebackPiece = 8 * 1024 * 1024;
constexpr int kMaxLinks = 40;

struct InjectedFailure {
    SafeReplace::Step step;
    int code;
};
std::optional<InjectedFailure> injected;
bool noHardLinks = false; // tests: behave as on a file system without hard links

// True (with errno set) when a test asked this step to fail.
bool injectedFailure(SafeReplace::Step step)
{
    if (!injected || injected->step != step)
        return false;
    errno = injected->code;
    return true;
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool copyFile(const QString& from, const QString& to)
{
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat info {};
    const int out = ::fstat(in, &info) == 0
                        ? ::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                        : -1;
    bool ok = out >= 0 && ::fchmod(out, info.st_mode & 07777) == 0;
    char chunk[64 * 1024];
    while (ok) {
        const ssize_t got = ::read(in, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = writeAll(out, chunk, got);
    }
    ok = ok && ::fsync(out) == 0;
    const int saved = errno;
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    ::close(in);
    if (!ok) {
        if (out >= 0)
            ::unlink(native(to).constData());
        errno = saved;
    }
    return ok;
}

// A second name for the file at from, to put it back if a later step fails: a hard link,
// or a copy where the file system has no hard links (FAT, some network shares).
bool keepAside(const QString& from, const QString& to)
{
    if (noHardLinks)
        return copyFile(from, to);
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return true;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EMLINK)
        return copyFile(from, to);
    return false;
}

bool entryExists(const QString& path)
{
    struct stat info {};
    return ::lstat(native(path).constData(), &info) == 0;
}

constexpr qsizetype kStemLength = 40;
constexpr int kSuffixLength = 6;

// The part of a target's name its temporary files carry. A short name part keeps the
// temporary and anchor names within NAME_MAX; a longer name is cut and ends in a checksum
// of the whole name, so that two long names with one beginning never share temporaries.
QString temporaryStem(const QString& name)
{
    if (name.size() <= kStemLength)
        return name;
    const QByteArray bytes = name.toUtf8();
    const quint32 checksum = qChecksum(bytes) | (quint32(bytes.size()) << 16);
    return name.left(kStemLength - 9) + QLatin1Char('~')
           + QStringLiteral("%1").arg(checksum, 8, 16, QLatin1Char('0'));
}

// ".<stem>.XXXXXX", and its anchors ".<stem>.XXXXXX.previous" and "...previous-backup".
bool isTemporaryOf(const QString& entry, const QString& stem)
{
    const qsizetype prefix = stem.size() + 2;
    if (entry.size() < prefix + kSuffixLength || entry[0] != QLatin1Char('.')
        || QStringView(entry).mid(1, stem.size()) != stem || entry[prefix - 1] != QLatin1Char('.'))
        return false;
    for (const QChar c : QStringView(entry).mid(prefix, kSuffixLength))
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    const QStringView rest = QStringView(entry).mid(prefix + kSuffixLength);
    return rest.isEmpty() || rest == u".previous" || rest == u".previous-backup";
}

} // namespace

SafeReplace::SafeReplace(const QString& targetPath, Options options)
    : requested_(targetPath), options_(options)
{
    // Follow links one by one, so that a link to a file that does not exist yet saves
    // to the name it points to.
    QString path = targetPath;
    struct stat info {};
    for (int depth = 0;; ++depth) {
        if (injectedFailure(Step::ResolveTarget) || depth > kMaxLinks) {
            fail(Step::ResolveTarget, QStringLiteral("Cannot resolve %1").arg(targetPath),
                 depth > kMaxLinks ? ELOOP : errno);
            return;
        }
        if (::lstat(native(path).constData(), &info) != 0) {
            if (errno != ENOENT) {
                fail(Step::ResolveTarget, QStringLiteral("Cannot look at %1").arg(path), errno);
                return;
            }
            targetExisted_ = false;
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            targetExisted_ = true;
            break;
        }
        QByteArray raw(qsizetype(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(native(path).constData(), raw.data(), size_t(raw.size()));
        if (length < 0) {
            fail(Step::ResolveTarget, QStringLiteral("Cannot read the link %1").arg(path), errno);
            return;
        }
        const QString pointsTo = QFile::decodeName(raw.left(length));
        path =
            pointsTo.startsWith(QLatin1Char('/')) ? pointsTo : folderOf(path) + QLatin1Char('/') + pointsTo;
    }
    if (targetExisted_ && !S_ISREG(info.st_mode)) {
        fail(Step::ResolveTarget, QStringLiteral("Not a regular file: %1").arg(path),
             S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        return;
    }
    target_ = path;
    folder_ = folderOf(path);
    backup_ = backupPathFor(path);
    // The permission bits say what the user wants: a file its owner made read-only is not
    // replaced, also where the system would let us (root, a folder we may write).
    if (targetExisted_ && options_.refuseWriteProtected
        && (::access(native(path).constData(), W_OK) != 0
            || (info.st_uid == ::geteuid() && (info.st_mode & S_IWUSR) == 0))) {
        writeProtected_ = true;
        fail(Step::ResolveTarget, QStringLiteral("The file %1 is write-protected").arg(path), EACCES);
        return;
    }
    if (options_.removeStaleTemporaries)
        removeStaleTemporaries(info);

    // Like mkstemp, but new files get the usual permissions (0666 less the umask) from
    // the kernel; an existing target's mode is copied below before any byte is written.
    const mode_t createMode = targetExisted_ ? 0600 : 0666;
    for (int attempt = 0; fd_ < 0; ++attempt) {
        static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QString suffix;
        for (int i = 0; i < kSuffixLength; ++i)
            suffix.append(QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]));
        temp_ = folder_ + QStringLiteral("/.") + temporaryStem(nameOf(target_)) + QLatin1Char('.') + suffix;
        if (!injectedFailure(Step::CreateTemp))
            fd_ = ::open(native(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        // Held while the file is written, so that another save of the same target does not
        // take it for the leftover of an interrupted one.
        if (fd_ >= 0)
            ::flock(fd_, LOCK_EX | LOCK_NB);
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
            const int code = errno;
            const QString tried = temp_;
            temp_.clear();
            fail(Step::CreateTemp, QStringLiteral("Cannot create the temporary file %1").arg(tried), code);
            return;
        }
    }
    if (targetExisted_
        && (injectedFailure(Step::SetPermissions) || ::fchmod(fd_, info.st_mode & 07777) != 0)) {
        fail(Step::SetPermissions, QStringLiteral("Cannot set the permissions of %1").arg(temp_), errno);
        return;
    }
    buffer_.reserve(kBufferSize);
}

SafeReplace::~SafeReplace()
{
    if (!committed_)
        abandon();
}

bool SafeReplace::fail(Step step, const QString& what, int code)
{
    if (!failedStep_) {
        failedStep_ = step;
        error_ = what + QStringLiteral(": ") + systemReason(code);
    }
    // Once the target was renamed, the anchors are needed to undo it (rollBack).
    if (!renamed_)
        removeLeftovers();
    return false;
}

bool SafeReplace::write(QByteArrayView bytes)
{
    if (failedStep_ || committed_)
        return false;
    if (buffer_.size() + bytes.size() > kBufferSize && !flushBuffer())
        return false;
    if (bytes.size() >= kBufferSize) {
        if (injectedFailure(Step::Write) || !writeAll(fd_, bytes.data(), bytes.size()))
            return fail(Step::Write, QStringLiteral("Cannot write %1").arg(temp_), errno);
        wrote(bytes.size());
        return true;
    }
    buffer_.append(bytes);
    return true;
}

bool SafeReplace::flushBuffer()
{
    if (injectedFailure(Step::Write) || !writeAll(fd_, buffer_.constData(), buffer_.size()))
        return fail(Step::Write, QStringLiteral("Cannot write %1").arg(temp_), errno);
    wrote(buffer_.size());
    buffer_.clear();
    return true;
}

void SafeReplace::wrote(qsizetype bytes)
{
    written_ += bytes;
#ifdef __linux__
    // Starts the writing out of what is complete and returns; the sync in commit() still
    // waits for all of it. A failure here only means that the sync does all the work.
    if (written_ - handedToDisk_ >= kWritebackPiece) {
        ::sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
#endif
}

bool SafeReplace::commit()
{
    if (committed_)
        return true;
    if (failedStep_)
        return false;
    if (!runSteps()) {
        rollBack();
        return false;
    }
    committed_ = true;
    removeLeftovers();
    return true;
}

bool SafeReplace::runSteps()
{
    if (!flushBuffer())
        return false;
    if (injectedFailure(Step::SyncFile) || ::fsync(fd_) != 0)
        return fail(Step::SyncFile, QStringLiteral("Cannot flush %1 to disk").arg(temp_), errno);
    const int fd = fd_;
    fd_ = -1; // closed even when close() reports an error
    if (injectedFailure(Step::CloseFile)) {
        ::close(fd);
        return fail(Step::CloseFile, QStringLiteral("Cannot close %1").arg(temp_), errno);
    }
    if (::close(fd) != 0)
        return fail(Step::CloseFile, QStringLiteral("Cannot close %1").arg(temp_), errno);

    if (targetExisted_) {
        const QString anchor = temp_ + QStringLiteral(".previous");
        if (injectedFailure(Step::KeepPrevious) || !keepAside(target_, anchor))
            return fail(Step::KeepPrevious, QStringLiteral("Cannot keep the previous file %1").arg(target_),
                        errno);
        anchorTarget_ = anchor;
        if (options_.keepBackup && entryExists(backup_)) {
            const QString backupAnchor = temp_ + QStringLiteral(".previous-backup");
            if (injectedFailure(Step::KeepPreviousBackup) || !keepAside(backup_, backupAnchor))
                return fail(Step::KeepPreviousBackup,
                            QStringLiteral("Cannot keep the previous backup %1").arg(backup_), errno);
            anchorBackup_ = backupAnchor;
        }
    }

    if (injectedFailure(Step::Rename)
        || ::rename(native(temp_).constData(), native(target_).constData()) != 0)
        return fail(Step::Rename, QStringLiteral("Cannot rename %1 to %2").arg(temp_, target_), errno);
    renamed_ = true;
    temp_.clear();

    if (options_.keepBackup && !anchorTarget_.isEmpty()) {
        if (injectedFailure(Step::MakeBackup)
            || ::rename(native(anchorTarget_).constData(), native(backup_).constData()) != 0)
            return fail(Step::MakeBackup,
                        QStringLiteral("Cannot rename %1 to %2").arg(anchorTarget_, backup_), errno);
        backupMade_ = true;
        anchorTarget_.clear();
    }

    const int folder = injectedFailure(Step::SyncFolder)
                           ? -1
                           : ::open(native(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail(Step::SyncFolder, QStringLiteral("Cannot open the folder %1").arg(folder_), errno);
    const bool synced = ::fsync(folder) == 0;
    const int code = errno;
    ::close(folder);
    if (!synced)
        return fail(Step::SyncFolder, QStringLiteral("Cannot flush the folder %1 to disk").arg(folder_),
                    code);
    return true;
}

// Puts the previous target and backup back under their names after a failure at or after
// the rename. Each anchor is the old file itself (a hard link) or a faithful copy.
void SafeReplace::rollBack()
{
    if (backupMade_) {
        // The backup name holds the previous target now.
        ::rename(native(backup_).constData(), native(target_).constData());
        if (!anchorBackup_.isEmpty()
            && ::rename(native(anchorBackup_).constData(), native(backup_).constData()) == 0)
            anchorBackup_.clear();
        backupMade_ = false;
        renamed_ = false;
    } else if (renamed_) {
        if (!anchorTarget_.isEmpty()) {
            if (::rename(native(anchorTarget_).constData(), native(target_).constData()) == 0)
                anchorTarget_.clear();
        } else {
            ::unlink(native(target_).constData()); // there was no file before
        }
        renamed_ = false;
    }
    removeLeftovers();
    const int folder = ::open(native(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void SafeReplace::removeLeftovers()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    for (QString* path : {&temp_, &anchorTarget_, &anchorBackup_}) {
        if (!path->isEmpty()) {
            ::unlink(native(*path).constData());
            path->clear();
        }
    }
    buffer_.clear();
}

// A leftover is a regular file of ours under the target's temporary pattern that no save
// holds locked. An anchor is a second name of the target or backup (a hard link), which is
// locked with them when the family file is: removing such a name loses nothing.
void SafeReplace::removeStaleTemporaries(const struct stat& target) const
{
    struct stat backup {};
    const bool haveBackup = ::stat(native(backup_).constData(), &backup) == 0;
    const QString stem = temporaryStem(nameOf(target_));
    const QStringList names = QDir(folder_).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!isTemporaryOf(name, stem))
            continue;
        const QByteArray path = native(folder_ + QLatin1Char('/') + name);
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const auto sameFile = [&](const struct stat& other) {
            return info.st_dev == other.st_dev && info.st_ino == other.st_ino;
        };
        if (targetExisted_ && sameFile(target)) {
            ::unlink(path.constData());
            continue;
        }
        if (haveBackup && sameFile(backup)) {
            ::unlink(path.constData());
            continue;
        }
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

void SafeReplace::abandon()
{
    if (committed_)
        return;
    const int saved = errno;
    removeLeftovers();
    errno = saved;
}

QString SafeReplace::backupPathFor(const QString& targetPath)
{
    return targetPath + QStringLiteral(".backup");
}

bool SafeReplace::writeFile(const QString& targetPath, QByteArrayView bytes, Options options, QString* error)
{
    SafeReplace out(targetPath, options);
    out.write(bytes);
    const bool ok = out.commit();
    if (!ok && error)
        *error = out.errorText();
    return ok;
}

void SafeReplace::failStepForTesting(Step step, int errnoValue)
{
    injected = InjectedFailure{step, errnoValue};
}

void SafeReplace::clearFailureForTesting()
{
    injected.reset();
    noHardLinks = false;
}

void SafeReplace::simulateNoHardLinksForTesting()
{
    noHardLinks = true;
}

} // namespace tuvo
