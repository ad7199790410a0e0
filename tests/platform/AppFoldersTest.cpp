#include "platform/AppFolders.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tuvo {
namespace {

// The test main points the XDG variables into its private folder.
TEST(AppFolders, FollowTheXdgBaseDirectories)
{
    EXPECT_EQ(AppFolders::configFolder(), test::tempRoot() + "/config/tuvo");
    EXPECT_EQ(AppFolders::dataFolder(), test::tempRoot() + "/data/tuvo");
    EXPECT_EQ(AppFolders::cacheFolder(), test::tempRoot() + "/cache/tuvo");
    EXPECT_FALSE(AppFolders::programFolder().isEmpty());
    EXPECT_TRUE(QFileInfo(AppFolders::programFolder()).isDir());
}

TEST(AppFolders, TheDocumentsFolderIsOneThatExists)
{
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = test::tempRoot() + "/documents-home";
    QDir(home).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", home.toUtf8());
    // No documents folder: the home folder, never one that is not there.
    const QString without = AppFolders::documentsFolder();
    ASSERT_TRUE(QDir().mkpath(home + "/Documents"));
    const QString with = AppFolders::documentsFolder();
    qputenv("HOME", savedHome);
    EXPECT_EQ(without, home);
    EXPECT_EQ(with, home + "/Documents");
}

TEST(AppFolders, MachineFoldersFollowXdgConfigDirs)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", "/opt/site/xdg:/etc/xdg");
    const QStringList folders = AppFolders::machineConfigFolders();
    qunsetenv("XDG_CONFIG_DIRS");
    const QStringList defaults = AppFolders::machineConfigFolders();
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_DIRS");
    else
        qputenv("XDG_CONFIG_DIRS", saved);
    EXPECT_EQ(folders, (QStringList{"/opt/site/xdg/tuvo", "/etc/xdg/tuvo"}));
    EXPECT_EQ(defaults, QStringList{"/etc/xdg/tuvo"});
}

TEST(AppFolders, PrivateTempFolderIsOursAndClosedToOthers)
{
    const QString expected = AppFolders::cacheFolder() + "/tmp";
    QDir(expected).removeRecursively();
    QString error;
    EXPECT_EQ(AppFolders::privateTempFolder(&error), expected) << error.toStdString();
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(expected).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Opened up by someone: closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
    EXPECT_EQ(AppFolders::privateTempFolder(&error), expected);
    ASSERT_EQ(::lstat(QFile::encodeName(expected).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppFolders, PlantedLinkIsRefused)
{
    const QString expected = AppFolders::cacheFolder() + "/tmp";
    QDir(expected).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(AppFolders::cacheFolder()));
    const QString elsewhere = test::freshFolder("elsewhere");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(expected).constData()),
              0);
    QString error;
    EXPECT_TRUE(AppFolders::privateTempFolder(&error).isEmpty());
    EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    ::unlink(QFile::encodeName(expected).constData());
}

} // namespace
} // namespace tuvo
