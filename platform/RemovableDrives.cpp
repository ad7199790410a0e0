/*
 * Finds mounted volumes on portable media by asking Linux's sysfs about the device behind each
 * mount. RemovableDrives() reduces the device to its kernel name; IsRemovableBlockDevice() follows
 * that name to the disk's device folder and reads its removable flag, then looks for bus names in
 * the path.
 */
#include "platform/RemovableDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace tuvo {

bool IsRemovableBlockDevice(const QString& device, const QString& sysBlock)
{
    QFileInfo entry(QDir(sysBlock).filePath(device));
    if (!entry.exists())
        return false;
    // A partition's device folder lies inside its disk's; the disk carries the flag.
    QString disk = entry.canonicalFilePath();
    // Once resolved, sdb1 ends in .../block/sdb/sdb1, and the parent .../block/sdb is the disk.
    if (QFileInfo::exists(disk + QStringLiteral("/partition")))
        disk = QFileInfo(disk).path();
    QFile removable(disk + QStringLiteral("/removable"));
    // A 0 does not settle it: USB hard disks commonly report 0, so the path is searched next.
    if (removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1")
        return true;
    // The bus shows in the device's path: .../usb1/..., .../mmc0/..., .../fw1/...
    for (const QString& part : disk.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1String("usb")) || part.startsWith(QLatin1String("mmc"))
            || part.startsWith(QLatin1String("fw")) || part.startsWith(QLatin1String("firewire")))
            return true;
    return false;
}

std::vector<TRemovableDrive> RemovableDrives()
{
    std::vector<TRemovableDrive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString device = QString::fromLocal8Bit(volume.device());
        if (!volume.isValid() || !volume.isReady() || !device.startsWith(QLatin1String("/dev/")))
            continue;
        // Links such as those in /dev/mapper are resolved first; mid(5) then cuts off "/dev/" to
        // leave the name sysfs uses.
        if (!IsRemovableBlockDevice(QFileInfo(device).canonicalFilePath().mid(5)))
            continue;
        const QString name = volume.name().isEmpty() ? QFileInfo(device).fileName() : volume.name();
        drives.push_back({name, volume.rootPath()});
    }
    return drives;
}

} // namespace tuvo
