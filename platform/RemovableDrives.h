#pragma once

#include <QString>

#include <vector>

// The mounted volumes a user can carry away: on a removable block device, or on a USB, MMC
// or FireWire bus.
namespace tuvo {

struct TRemovableDrive {
    QString name;       // the volume's label, else its device name
    QString mountPoint; // where it is mounted
};

std::vector<TRemovableDrive> RemovableDrives();

// Whether the block device (a name below /dev, such as "sdb1") is removable or sits on a
// USB, MMC or FireWire bus, as the kernel's device tree below sysBlock tells.
bool IsRemovableBlockDevice(const QString& device,
                            const QString& sysBlock = QStringLiteral("/sys/class/block"));

} // namespace tuvo
