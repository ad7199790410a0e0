/*
 * Does the disk work of the missing-media dialog, from listing the places to search to two
 * background threads. The check walks its snapshot by position, tests each local file with stat
 * and sends the missing positions in batches. The search turns stored names into upper-cased keys,
 * takes folders from a queue, lists them entry by entry and drops a key once a file has matched
 * it, so the work shrinks as it goes. File system types decide which mounts are offered as places
 * and which mount points the search passes over.
 */
#include "model/media/MissingMediaWorkers.h"

#include "model/MediaFiles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStorageInfo>

#include <deque>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tuvo {

namespace {

// How many media the check tests between two reports to the dialog.
constexpr int kCheckReportEvery = 1024;

// File systems that hold no user files, some of them endless or slow to list.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> pseudo{"proc",     "sysfs",   "devtmpfs", "devpts",    "cgroup",
                                         "cgroup2",  "debugfs", "tracefs",  "securityfs", "pstore",
                                         "bpf",      "configfs", "fusectl", "mqueue",    "hugetlbfs",
                                         "autofs",   "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs"};
    return pseudo.contains(type);
}

bool isNetworkFileSystem(const QByteArray& type)
{
    // "fuse.sshfs" has to be recognised here, because isSystemFileSystem drops the other types
    // that begin with "fuse.".
    return type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs"
        || type == "fuse.sshfs" || type == "9p" || type == "afs" || type == "ceph";
}

// Pseudo file systems and those that hold no files of the user: memory and packed system
// images.
bool isSystemFileSystem(const QByteArray& type)
{
    static const QSet<QByteArray> system{"tmpfs", "squashfs", "ramfs", "overlay"};
    // The dot matters: "fuseblk" does not begin with "fuse." and so stays a place for user files.
    return isPseudoFileSystem(type) || system.contains(type)
        || (type.startsWith("fuse.") && !isNetworkFileSystem(type));
}

QSet<QString> pseudoMountPoints()
{
    // The search compares these roots with whole queued paths. Skipping the mount point is enough,
    // since a folder that is not listed queues nothing below it.
    QSet<QString> roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (isPseudoFileSystem(volume.fileSystemType()))
            roots.insert(volume.rootPath());
    }
    return roots;
}

// An inode number is unique only within its device, so both values together identify a folder.
struct FolderId {
    dev_t device;
    ino_t inode;
    bool operator==(const FolderId&) const = default;
};

size_t qHash(const FolderId& id, size_t seed = 0)
{
    return qHashMulti(seed, quint64(id.device), quint64(id.inode));
}

QString joinPath(const QString& folder, const QString& name)
{
    // Under the root folder, "/" and "proc" must give "/proc"; "//proc" would not match the mount
    // points to skip.
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

std::vector<SearchPlace> SearchPlaces()
{
    std::vector<SearchPlace> places;
    places.push_back({QDir::homePath(), 4, true});
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QByteArray type = volume.fileSystemType();
        if (!volume.isValid() || !volume.isReady() || isSystemFileSystem(type))
            continue;
        const QString root = volume.rootPath();
        // A fixed, ticked volume is the default. The type is tested before the path, so a network
        // share mounted below /media/ counts as network and not as removable.
        SearchPlace place{root, 1, true};
        if (isNetworkFileSystem(type))
            place = {root, 3, false};
        else if (type == "iso9660" || type == "udf")
            place = {root, 2, false};
        else if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/")))
            place = {root, 0, false};
        places.push_back(place);
    }
    return places;
}

bool RegularFileSize(const QString& file, std::uint64_t& size)
{
    // stat follows symbolic links, so a link to a regular file counts as present. On failure size
    // keeps the caller's value.
    struct stat st;
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = std::uint64_t(st.st_size);
    return true;
}

TCheckThread::TCheckThread(std::vector<MediumFileSnapshot> media, QObject* parent)
    : QThread(parent)
    , m_media(std::move(media))
{
}

void TCheckThread::run()
{
    std::uint64_t total = 0;
    QList<int> missing;
    const int count = int(m_media.size());
    for (int i = 0; i < count; ++i) {
        if (isInterruptionRequested())
            break;
        const MediumFileSnapshot& medium = m_media[size_t(i)];
        std::uint64_t size = 0;
        // A web address adds no bytes and is not missing, but still counts towards the progress.
        if (medium.webAddress)
            ;
        else if (RegularFileSize(medium.file, size))
            total += size;
        else
            missing.append(i);
        if ((i + 1) % kCheckReportEvery == 0) {
            emit progress(i + 1, missing);
            // Clearing makes each report carry only new positions; without it the dialog would
            // receive earlier ones again.
            missing.clear();
        }
    }
    if (isInterruptionRequested())
        return;
    // The last report carries the rest and is sent even when nothing is missing: 1500 media give
    // reports at 1024 and 1500.
    emit progress(count, missing);
    emit checked(total);
}

QString MissingMediumKey(const QString& stored)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name. "C:\Pics\a.jpg"
    // becomes "A.JPG".
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toUpper();
}

TScanThread::TScanThread(const QStringList& stored, QStringList folders, QObject* parent)
    : QThread(parent)
    , m_folders(std::move(folders))
{
    // The keys keep the order of the stored names, so an index in m_keys is the position that
    // found() reports.
    for (const QString& name : stored)
        m_keys.append(MissingMediumKey(name));
}

void TScanThread::run()
{
    // Key -> the positions of the media still missing under it.
    QHash<QString, QList<int>> missing;
    // Media with the same file name share one key, so "a/x.jpg" and "b/X.JPG" are repaired by one
    // file.
    for (int i = 0; i < m_keys.size(); ++i)
        missing[m_keys[i]].append(i);

    const QSet<QString> skipped = pseudoMountPoints();
    QSet<FolderId> listed;
    std::deque<QString> queue(m_folders.begin(), m_folders.end());
    int done = 0;
    while (!isInterruptionRequested() && !queue.empty() && !missing.isEmpty()) {
        // Sent before the folder is counted, so the number leaves out the one about to be listed.
        emit foldersDone(done);
        const QString folder = queue.front();
        queue.pop_front();
        ++done;
        if (skipped.contains(folder))
            continue;
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        // The open descriptor is examined rather than the path, so the identity belongs to the
        // very folder that is listed next.
        if (::fstat(fd, &st) != 0 || listed.contains({st.st_dev, st.st_ino})) {
            ::close(fd);
            continue;
        }
        listed.insert({st.st_dev, st.st_ino});
        // On success the stream owns the descriptor and closedir closes it; only on failure must
        // it be closed by hand.
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (isInterruptionRequested() || missing.isEmpty())
                break;
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            // The entry's kind from the listing where the file system gives it; a stat only
            // for the rest and for the size of a file that repairs something.
            unsigned char kind = entry->d_type;
            struct stat entryStat;
            if (kind == DT_UNKNOWN) {
                if (::fstatat(::dirfd(dir), raw, &entryStat, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                // Whatever is neither folder nor regular file is marked as a link, a kind that
                // both branches below ignore.
                kind = S_ISDIR(entryStat.st_mode) ? DT_DIR : S_ISREG(entryStat.st_mode) ? DT_REG : DT_LNK;
            }
            if (kind == DT_DIR) {
                // Hidden folders hold settings, keys and caches, never the user's media.
                if (raw[0] != '.')
                    queue.push_back(joinPath(folder, QFile::decodeName(raw)));
            } else if (kind == DT_REG) {
                const QString name = QFile::decodeName(raw);
                const auto it = missing.constFind(name.toUpper());
                if (it == missing.constEnd() || !IsMediumFile(joinPath(folder, name)))
                    continue;
                // The size stays 0 if the stat fails; the file is reported all the same.
                std::uint64_t size = 0;
                if (::fstatat(::dirfd(dir), raw, &entryStat, AT_SYMLINK_NOFOLLOW) == 0)
                    size = std::uint64_t(entryStat.st_size);
                emit found(joinPath(folder, name), size, it.value());
                // The first match wins, and later files of that name are ignored. The erase must
                // follow the signal, which still reads the positions through the iterator.
                missing.erase(it);
            }
        }
        ::closedir(dir);
    }
    if (!isInterruptionRequested())
        emit scanned();
}

} // namespace tuvo
