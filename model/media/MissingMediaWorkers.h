#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <cstdint>
#include <vector>

// The two workers of the missing-media dialog. Both run over a snapshot the dialog takes on
// the user-interface thread and never touch records or widgets: what they find reaches the
// dialog by queued signals, and only the dialog changes the records. A medium is named by
// its position in the snapshot.
namespace tuvo {

// One medium for the check: its file as the viewer would open it.
struct MediumFileSnapshot {
    QString file;
    bool webAddress = false; // never missing, counts 0 bytes
};

// The size of a regular file, or nothing when there is none (a folder is no file).
bool RegularFileSize(const QString& file, std::uint64_t& size);

// Tests every medium's file and sums the sizes of the files present.
class TCheckThread final : public QThread {
    Q_OBJECT
public:
    explicit TCheckThread(std::vector<MediumFileSnapshot> media, QObject* parent = nullptr);

signals:
    // How far the check is (media done) and the media found missing since the last report.
    void progress(int done, const QList<int>& missing);
    // The check ended without being interrupted; total is the summed size of the files.
    void checked(quint64 total);

protected:
    void run() override;

private:
    std::vector<MediumFileSnapshot> m_media;
};

// One place the automatic search can look in: a mounted volume or the home folder.
struct SearchPlace {
    QString folder;
    int image = 0; // 0 removable, 1 fixed, 2 optical, 3 network, 4 home
    bool ticked = false;
};
// The home folder and the mounted volumes that can hold the user's files (no pseudo, memory
// or packed system file systems); home and the fixed volumes are ticked.
std::vector<SearchPlace> SearchPlaces();

// The name a missing medium is searched by: the file name part of its stored name, with
// "/" and "\" both separating folders (names written on Windows), upper-cased.
QString MissingMediumKey(const QString& stored);

// Searches folders breadth-first for files named as missing media. One file repairs every
// missing medium of its name; the search ends when none is left. Symbolic links are not
// followed, pseudo file systems are skipped and every folder (device, inode) is listed
// once, so a link loop or a bind mount cannot make it run forever. Hidden folders are not
// entered, and only a file of a medium's kind (IsMediumFile) repairs anything: a family file
// from someone else cannot have a key or a password store linked by its name.
class TScanThread final : public QThread {
    Q_OBJECT
public:
    // stored: the missing media's stored file names, in the dialog's order.
    TScanThread(const QStringList& stored, QStringList folders, QObject* parent = nullptr);

signals:
    // The number of folders finished so far.
    void foldersDone(int count);
    // A file repairs the media at these positions; size is its size.
    void found(const QString& file, quint64 size, const QList<int>& media);
    // The search ended without being interrupted.
    void scanned();

protected:
    void run() override;

private:
    QStringList m_keys;
    QStringList m_folders;
};

} // namespace tuvo
