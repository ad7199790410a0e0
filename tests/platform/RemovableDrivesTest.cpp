/*
 * Builds a miniature sysfs tree in a test folder and asks IsRemovableBlockDevice about names in
 * it. Because the class/block folder is passed in as an argument, the outcome does not depend on
 * the drives of the machine running the test.
 */
#include "platform/RemovableDrives.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

// A small copy of the kernel's device tree: a disk folder somewhere below "devices" with its
// "removable" flag and a partition folder inside it, linked from "class/block".
class RemovableDrivesTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // The class/block folder must exist before addDisk runs, since QFile::link does not create
        // missing parent folders.
        root = test::freshFolder(QStringLiteral("sysblock"));
        QDir().mkpath(root + QStringLiteral("/class/block"));
    }
    // The partition is named by appending 1 to the disk name, so mmcblk0 gets mmcblk01. Only the
    // disk folder receives the removable flag; a query for the partition has to find it one level
    // up, behind the link.
    void addDisk(const QString& path, const QString& disk, const QByteArray& removable)
    {
        const QString folder = root + QStringLiteral("/devices/") + path + QStringLiteral("/block/") + disk;
        QDir().mkpath(folder + u'/' + disk + u'1');
        write(folder + QStringLiteral("/removable"), removable);
        write(folder + u'/' + disk + QStringLiteral("1/partition"), "1");
        QFile::link(folder, root + QStringLiteral("/class/block/") + disk);
        QFile::link(folder + u'/' + disk + u'1', root + QStringLiteral("/class/block/") + disk + u'1');
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString root;
};

TEST_F(RemovableDrivesTest, RemovableFlagOrABusUsersCarryAwayDecides)
{
    // Here the flag says 0 and only the usb1 part of the path makes the disk removable. The mmc
    // disk below is the same kind of case, sdc is the reverse with flag 1 on an ata path, and sda
    // has neither. The name sdz1 has no entry at all and must give false.
    addDisk(QStringLiteral("pci0000:00/0000:00:14.0/usb1/1-1/host6/target6:0:0/6:0:0:0"),
            QStringLiteral("sdb"), "0\n");
    addDisk(QStringLiteral("pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0"), QStringLiteral("sda"),
            "0\n");
    addDisk(QStringLiteral("platform/mmc_host/mmc0/mmc0:0001"), QStringLiteral("mmcblk0"), "0\n");
    addDisk(QStringLiteral("pci0000:00/0000:00:1f.2/ata2/host1/target1:0:0/1:0:0:0"), QStringLiteral("sdc"),
            "1\n");
    const struct {
        const char* device;
        bool removable;
    } cases[] = {
        {"sdb1", true}, {"sdb", true}, {"sda1", false}, {"mmcblk01", true}, {"sdc1", true}, {"sdz1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRemovableBlockDevice(QLatin1String(c.device), root + QStringLiteral("/class/block")),
                  c.removable)
            << c.device;
}

} // namespace
} // namespace tuvo
