#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

struct stat;

// The one way a file of the user is saved. The new content is streamed into a temporary
// file beside the target; commit() flushes it to disk and renames it over the target, so
// the target always holds either the old or the new content, never a part. With
// keepBackup the previous file becomes target + ".backup". A failed step is reported with
// its path and the system's reason, and leaves the target and its backup as they were and
// no temporary file behind. A target that is a symbolic link is saved through to the file
// the link points to (its backup lies beside that file); the saved file keeps the
// target's permissions.
//
//     SafeReplace out(path, {.keepBackup = true});
//     out.write(bytes); ...
//     if (!out.commit()) report(out.errorText());
//
// An object destroyed without a successful commit() removes its temporary file.
namespace tuvo {

struct SafeReplaceOptions {
    bool keepBackup = false; // the previous file becomes target + ".backup"
    // A target without write permission is refused (ResolveTarget fails with EACCES, and
    // targetWriteProtected() is true) instead of being replaced by a new file, as editors do;
    // saving under another name still works.
    bool refuseWriteProtected = false;
    // Temporary files of this very target that an interrupted save left beside it (a process
    // killed mid-write) are removed first. Only names of this target's pattern that no
    // running save holds are touched; every other file stays.
    bool removeStaleTemporaries = false;
};

class SafeReplace {
public:
    // Every step that can fail, in the order they run.
    enum class Step {
        ResolveTarget,      // follow links, look at the target
        CreateTemp,         // the temporary file beside the target
        SetPermissions,     // give it the target's permissions
        Write,              // write (and flush the buffer)
        SyncFile,           // fsync the temporary file
        CloseFile,          // close it
        KeepPrevious,       // hard link (or copy) of the previous target, to undo the rename
        KeepPreviousBackup, // the same for the previous backup
        Rename,             // the temporary file becomes the target
        MakeBackup,         // the previous target becomes the backup
        SyncFolder,         // fsync the folder, so the renames reach the disk
    };

    using Options = SafeReplaceOptions;

    explicit SafeReplace(const QString& targetPath, Options options = {});
    ~SafeReplace();
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // Appends bytes. After the first failure nothing more is written and commit() fails.
    bool write(QByteArrayView bytes);
    // Puts the written content in place; false with errorText() when a step fails.
    bool commit();
    // Drops the temporary file; the target stays as it was.
    void abandon();

    bool ok() const { return !failedStep_; }
    const QString& errorText() const { return error_; }
    std::optional<Step> failedStep() const { return failedStep_; }
    // The file actually written: the target with its links followed.
    const QString& resolvedTarget() const { return target_; }
    // The target was refused because it may not be written (refuseWriteProtected).
    bool targetWriteProtected() const { return writeProtected_; }

    static QString backupPathFor(const QString& targetPath);

    // The whole content at once.
    static bool writeFile(const QString& targetPath, QByteArrayView bytes, Options options = {},
                          QString* error = nullptr);

    // For tests: from now on step fails with error code errnoValue, without doing its
    // work. Cleared by clearFailureForTesting() (the test reset does it).
    static void failStepForTesting(Step step, int errnoValue);
    static void clearFailureForTesting();
    // For tests: previous files are kept aside by copying, as on file systems without
    // hard links. Also cleared by clearFailureForTesting().
    static void simulateNoHardLinksForTesting();

private:
    bool fail(Step step, const QString& what, int code);
    bool flushBuffer();
    void wrote(qsizetype bytes);
    bool runSteps();
    void rollBack();
    void removeLeftovers();
    void removeStaleTemporaries(const struct stat& target) const;

    QString requested_;
    Options options_;
    QString target_; // resolved
    QString folder_;
    QString temp_;
    QString backup_;
    QString anchorTarget_; // the previous target, kept to undo
    QString anchorBackup_; // the previous backup, kept to undo
    int fd_ = -1;
    std::int64_t written_ = 0;      // bytes handed to the temporary file
    std::int64_t handedToDisk_ = 0; // of them, bytes whose writing out was started
    bool targetExisted_ = false;
    bool renamed_ = false;
    bool backupMade_ = false;
    bool committed_ = false;
    bool writeProtected_ = false;
    QByteArray buffer_;
    QString error_;
    std::optional<Step> failedStep_;
};

} // namespace tuvo
