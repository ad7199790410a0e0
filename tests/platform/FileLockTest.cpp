#include "platform/FileLock.h"

#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tuvo {
namespace {

QString makeFile(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n");
    return path;
}

TEST(FileLock, SecondDescriptionIsToldTheFileIsLocked)
{
    const QString path = makeFile(test::freshFolder("lock"), "family.ged");
    FileLock first;
    ASSERT_EQ(first.tryLock(path), FileLock::Result::Locked) << first.errorText().toStdString();
    EXPECT_TRUE(first.isLocked());
    EXPECT_GE(first.fd(), 0);

    FileLock second;
    EXPECT_EQ(second.tryLock(path), FileLock::Result::HeldByOther);
    EXPECT_TRUE(second.errorText().contains(path));
    EXPECT_FALSE(second.isLocked());

    first.release();
    EXPECT_EQ(second.tryLock(path), FileLock::Result::Locked);

    FileLock moved = std::move(second); // the lock moves with the object
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(first.tryLock(path), FileLock::Result::HeldByOther);
}

TEST(FileLock, AnotherProcessIsToldTheFileIsLocked)
{
    const QString path = makeFile(test::freshFolder("lock"), "family.ged");
    FileLock held;
    ASSERT_EQ(held.tryLock(path), FileLock::Result::Locked);

    auto lockInChild = [&] {
        const pid_t child = ::fork();
        if (child == 0) {
            FileLock lock;
            ::_exit(int(lock.tryLock(path)));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? FileLock::Result(WEXITSTATUS(status)) : FileLock::Result::CannotOpen;
    };
    EXPECT_EQ(lockInChild(), FileLock::Result::HeldByOther);
    held.release();
    EXPECT_EQ(lockInChild(), FileLock::Result::Locked);
}

TEST(FileLock, FileThatCannotBeOpenedForWritingIsNotLocked)
{
    const QString folder = test::freshFolder("lock");
    FileLock lock;
    EXPECT_EQ(lock.tryLock(folder + "/missing.ged"), FileLock::Result::CannotOpen);
    EXPECT_TRUE(lock.errorText().contains("missing.ged"));
    EXPECT_EQ(lock.tryLock(folder), FileLock::Result::CannotOpen); // a folder

    if (::geteuid() != 0) { // root may write anything
        const QString readOnly = makeFile(folder, "read-only.ged");
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
        EXPECT_EQ(lock.tryLock(readOnly), FileLock::Result::CannotOpen);
    }
}

} // namespace
} // namespace tuvo
