#include "platform/SafeReplace.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tuvo {
namespace {

using Step = SafeReplace::Step;

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void put(const QString& path, const QByteArray& bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class SafeReplaceTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        folder = test::freshFolder("safe-replace");
        target = folder + "/family.ged";
        backup = target + ".backup";
    }

    QString folder;
    QString target;
    QString backup;
};

TEST_F(SafeReplaceTest, KeepsThePreviousFileAsBackupAndItsPermissions)
{
    put(target, "first", 0640);
    QString error;
    ASSERT_TRUE(SafeReplace::writeFile(target, "second", {.keepBackup = true}, &error))
        << error.toStdString();
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    EXPECT_EQ(modeOf(target), 0640u);

    ASSERT_TRUE(SafeReplace::writeFile(target, "third", {.keepBackup = true}, &error));
    EXPECT_EQ(contentOf(target), "third");
    EXPECT_EQ(contentOf(backup), "second");

    ASSERT_TRUE(SafeReplace::writeFile(target, "fourth", {}, &error)); // no backup asked for
    EXPECT_EQ(contentOf(backup), "second");
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));
}

TEST_F(SafeReplaceTest, WorksWithoutHardLinks)
{
    SafeReplace::simulateNoHardLinksForTesting();
    put(target, "first", 0640);
    put(backup, "older", 0600);
    ASSERT_TRUE(SafeReplace::writeFile(target, "second", {.keepBackup = true}));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    EXPECT_EQ(modeOf(backup), 0640u);

    SafeReplace::failStepForTesting(SafeReplace::Step::SyncFolder, EIO); // undone from the copies
    EXPECT_FALSE(SafeReplace::writeFile(target, "third", {.keepBackup = true}));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));
}

TEST_F(SafeReplaceTest, LongFileNameIsSaved)
{
    const QString longName = folder + "/" + QString(240, QLatin1Char('n')) + ".ged";
    put(longName, "old");
    put(longName + ".backup", "older");
    QString error;
    ASSERT_TRUE(SafeReplace::writeFile(longName, "new", {.keepBackup = true}, &error)) << error.toStdString();
    EXPECT_EQ(contentOf(longName), "new");
    EXPECT_EQ(contentOf(longName + ".backup"), "old");
    EXPECT_EQ(entries(folder).size(), 2);
}

TEST_F(SafeReplaceTest, NewFileGetsTheUsualPermissions)
{
    const mode_t previous = ::umask(022);
    const bool ok = SafeReplace::writeFile(target, "new");
    ::umask(previous);
    ASSERT_TRUE(ok);
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(entries(folder), QStringList{"family.ged"}); // no backup of nothing
}

TEST_F(SafeReplaceTest, StreamsLargeContentInPieces)
{
    QByteArray expected;
    SafeReplace out(target);
    for (int i = 0; i < 3000; ++i) {
        const QByteArray line = QByteArray::number(i) + " INDI " + QByteArray(i % 97, 'x') + "\n";
        ASSERT_TRUE(out.write(line));
        expected += line;
    }
    const QByteArray big(200 * 1024, 'b'); // larger than the buffer
    ASSERT_TRUE(out.write(big));
    expected += big;
    ASSERT_TRUE(out.commit()) << out.errorText().toStdString();
    EXPECT_EQ(contentOf(target), expected);
}

TEST_F(SafeReplaceTest, AbandonedWriteLeavesNothingBehind)
{
    put(target, "old");
    {
        SafeReplace out(target, {.keepBackup = true});
        out.write("half a file");
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(entries(folder), QStringList{"family.ged"});
}

TEST_F(SafeReplaceTest, SavesThroughASymbolicLink)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    put(folder + "/real/data.ged", "old", 0600);
    ASSERT_EQ(::symlink("real/data.ged", QFile::encodeName(target).constData()), 0);
    SafeReplace out(target, {.keepBackup = true});
    out.write("new");
    ASSERT_TRUE(out.commit()) << out.errorText().toStdString();
    EXPECT_EQ(out.resolvedTarget(), folder + "/real/data.ged");
    EXPECT_EQ(QFileInfo(target).symLinkTarget(), folder + "/real/data.ged"); // still a link
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(modeOf(folder + "/real/data.ged"), 0600u);
    EXPECT_EQ(contentOf(folder + "/real/data.ged.backup"), "old");

    // A link to a file that does not exist yet creates that file.
    ASSERT_EQ(::symlink("real/later.ged", QFile::encodeName(folder + "/later.ged").constData()), 0);
    ASSERT_TRUE(SafeReplace::writeFile(folder + "/later.ged", "made"));
    EXPECT_EQ(contentOf(folder + "/real/later.ged"), "made");
}

TEST_F(SafeReplaceTest, FolderThatCannotBeWrittenIsReported)
{
    put(folder + "/plain", "a file, not a folder");
    const QString impossible = folder + "/plain/family.ged";
    SafeReplace out(impossible);
    EXPECT_FALSE(out.write("x"));
    EXPECT_FALSE(out.commit());
    EXPECT_TRUE(out.errorText().contains(folder + "/plain")) << out.errorText().toStdString();
    EXPECT_TRUE(out.errorText().contains(QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    EXPECT_EQ(entries(folder), QStringList{"plain"});

    QString error;
    EXPECT_FALSE(SafeReplace::writeFile(folder + "/missing/family.ged", "x", {}, &error));
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << error.toStdString();
    EXPECT_FALSE(SafeReplace::writeFile(folder, "x", {}, &error)); // a folder is no file
    EXPECT_EQ(entries(folder), QStringList{"plain"});
}

// Every step failing, with and without a previous file and backup: the files are as they
// were and no temporary file is left.
struct Scenario {
    bool target;
    bool backup;
};

class SafeReplaceFailure : public SafeReplaceTest,
                           public ::testing::WithParamInterface<std::tuple<Step, Scenario>> {};

TEST_P(SafeReplaceFailure, LeavesTargetAndBackupAsTheyWere)
{
    const auto [step, scenario] = GetParam();
    if (scenario.target)
        put(target, "previous", 0640);
    if (scenario.backup)
        put(backup, "older", 0600);
    const QStringList before = entries(folder);

    SafeReplace::failStepForTesting(step, EIO);
    SafeReplace out(target, {.keepBackup = true});
    out.write("new content");
    const bool stepRuns = !(step == Step::SetPermissions && !scenario.target)
                          && !(step == Step::KeepPrevious && !scenario.target)
                          && !(step == Step::KeepPreviousBackup && !(scenario.target && scenario.backup))
                          && !(step == Step::MakeBackup && !scenario.target);
    if (!stepRuns) {
        // Without a previous file the step has nothing to do; the save goes through.
        EXPECT_TRUE(out.commit());
        return;
    }
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.failedStep(), step);
    EXPECT_TRUE(out.errorText().contains(folder)) << out.errorText().toStdString();
    EXPECT_TRUE(out.errorText().endsWith(QString::fromLocal8Bit(std::strerror(EIO))))
        << out.errorText().toStdString();
    EXPECT_EQ(entries(folder), before);
    if (scenario.target) {
        EXPECT_EQ(contentOf(target), "previous");
        EXPECT_EQ(modeOf(target), 0640u);
    }
    if (scenario.backup) {
        EXPECT_EQ(contentOf(backup), "older");
        EXPECT_EQ(modeOf(backup), 0600u);
    }
}

const Step kAllSteps[] = {Step::ResolveTarget, Step::CreateTemp,         Step::SetPermissions,
                          Step::Write,         Step::SyncFile,           Step::CloseFile,
                          Step::KeepPrevious,  Step::KeepPreviousBackup, Step::Rename,
                          Step::MakeBackup,    Step::SyncFolder};

std::string failureName(const ::testing::TestParamInfo<std::tuple<Step, Scenario>>& info)
{
    static const char* const names[] = {"ResolveTarget", "CreateTemp", "SetPermissions", "Write",
                                        "SyncFile",      "CloseFile",  "KeepPrevious",   "KeepPreviousBackup",
                                        "Rename",        "MakeBackup", "SyncFolder"};
    const Scenario scenario = std::get<1>(info.param);
    return std::string(names[int(std::get<0>(info.param))]) + (scenario.target ? "_Target" : "_NoTarget")
           + (scenario.backup ? "_Backup" : "_NoBackup");
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SafeReplaceFailure,
                         ::testing::Combine(::testing::ValuesIn(kAllSteps),
                                            ::testing::Values(Scenario{true, true}, Scenario{true, false},
                                                              Scenario{false, false})),
                         failureName);

TEST_F(SafeReplaceTest, FullDiskLeavesTargetAndBackupIntact)
{
    put(target, "previous");
    put(backup, "older");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file size limit stands in for a full disk: writes beyond it fail with EFBIG.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SafeReplace out(target, {.keepBackup = true});
        for (int i = 0; i < 100; ++i)
            out.write(QByteArray(4096, 'x'));
        const bool committed = out.commit();
        const bool reported = !committed && out.failedStep() == Step::Write
                              && out.errorText().contains(QString::fromLocal8Bit(std::strerror(EFBIG)));
        ::_exit(committed ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentOf(target), "previous");
    EXPECT_EQ(contentOf(backup), "older");
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));
}

} // namespace
} // namespace tuvo
