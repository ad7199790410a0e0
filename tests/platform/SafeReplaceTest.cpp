/*
 * Exercises SafeReplace, and its QIODevice-style wrapper SafeReplaceDevice, against real files in
 * a fresh folder. Content is written piece by piece and reaches the target only through commit; a
 * failure or an abandoned object must leave target and backup as they were. The tests therefore
 * compare contents, modes and the complete folder listing, which also exposes forgotten temporary
 * files. Failures come from steps armed with failStepForTesting, from awkward paths and modes, and
 * from a file size limit in a child process.
 */
#include "platform/SafeReplace.h"
#include "platform/SafeReplaceDevice.h"

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tuvo {
namespace {

using Step = SafeReplace::Step;

// The marker for a file that cannot be opened keeps a missing file distinct from an empty one in
// comparisons. Symbolic links are followed.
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
    // The mode is set explicitly because the umask narrows the mode of a newly created file, and
    // an existing file keeps its old one.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    // Drops the file type bits and keeps the permission, set-id and sticky bits. A file that
    // cannot be examined gives 0, which matches none of the modes expected here.
    return info.st_mode & 07777;
}

// Hidden entries are included because the temporary names begin with a dot, and System also brings
// in dangling links. The listing is sorted by name, so expected lists must be in that order too.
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

// Each save with keepBackup shifts the contents by one: after the third, the target holds third
// and the backup second. The fourth save does not ask for a backup, so the old backup stays and
// third is not kept anywhere.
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
    // Without hard links the previous file has to be kept by copying, so its mode must be carried
    // over as well: the backup ends with 0640 from the old target, not 0600 from the backup it
    // replaces.
    SafeReplace::simulateNoHardLinksForTesting();
    put(target, "first", 0640);
    put(backup, "older", 0600);
    ASSERT_TRUE(SafeReplace::writeFile(target, "second", {.keepBackup = true}));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    EXPECT_EQ(modeOf(backup), 0640u);

    // Syncing the folder comes after the files have been exchanged, so this failure needs a real
    // undo. Had the exchange stuck, the target would hold third and the backup second.
    SafeReplace::failStepForTesting(SafeReplace::Step::SyncFolder, EIO); // undone from the copies
    EXPECT_FALSE(SafeReplace::writeFile(target, "third", {.keepBackup = true}));
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));
}

TEST_F(SafeReplaceTest, LongFileNameIsSaved)
{
    // The name has 244 characters and 251 with the backup suffix, which still fits the usual limit
    // of 255. A dot in front, a dot with six characters and the .previous suffix would make it
    // 261, so the temporary names cannot carry the full name.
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
    // A new file should get 0666 less the umask, here 0644. The umask belongs to the whole process
    // and is put back before the assertions, since a failing ASSERT would return early and leave
    // it changed for later tests.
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
    // The padding runs from 0 to 96 characters, so the pieces have uneven lengths and do not line
    // up with a buffer boundary. The big block that follows arrives while earlier lines may still
    // be waiting, and the order must hold.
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
        // The object goes out of scope without a commit, so its destructor has to discard the
        // temporary file.
        SafeReplace out(target, {.keepBackup = true});
        out.write("half a file");
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(entries(folder), QStringList{"family.ged"});
}

// The device must report the full length of each piece and a running position even though the
// bytes have not reached the target yet.
TEST_F(SafeReplaceTest, DeviceStreamsIntoTheTargetOnlyOnCommit)
{
    put(target, "old");
    SafeReplaceDevice out(target);
    QByteArray expected;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray piece = "<text x=\"" + QByteArray::number(i) + "\">" + QByteArray(i % 61, 't') + "</text>";
        ASSERT_EQ(out.write(piece), piece.size());
        expected += piece;
        ASSERT_EQ(out.pos(), expected.size()); // writers number their elements by it
    }
    const QByteArray picture(300 * 1024, 'p'); // larger than the file's buffer
    ASSERT_EQ(out.write(picture), picture.size());
    expected += picture;
    // Data already passed on cannot be rewritten, so seeking back is refused, and the refusal must
    // not spoil the commit that follows.
    EXPECT_FALSE(out.seek(0));
    EXPECT_EQ(contentOf(target), "old");
    ASSERT_TRUE(out.commit()) << out.errorText().toStdString();
    EXPECT_EQ(contentOf(target), expected);
    EXPECT_EQ(entries(folder), QStringList{"family.ged"});
}

TEST_F(SafeReplaceTest, DeviceAbandonedOrFailedLeavesTheTarget)
{
    put(target, "old");
    {
        SafeReplaceDevice out(target);
        out.write("half a chart");
        out.abandon();
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(entries(folder), QStringList{"family.ged"});

    // The failure is armed before the device exists. A write larger than the buffer forces the
    // data out at once, so the error appears as -1 from write itself and not only at commit. The
    // reset in PlatformReset.cpp disarms it between tests.
    SafeReplace::failStepForTesting(Step::Write, ENOSPC);
    SafeReplaceDevice out(target);
    EXPECT_EQ(out.write(QByteArray(100 * 1024, 'x')), -1);
    EXPECT_FALSE(out.commit());
    EXPECT_TRUE(out.errorText().endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << out.errorText().toStdString();
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(entries(folder), QStringList{"family.ged"});
}

TEST_F(SafeReplaceTest, SavesThroughASymbolicLink)
{
    ASSERT_TRUE(QDir().mkpath(folder + "/real"));
    put(folder + "/real/data.ged", "old", 0600);
    // The link text is relative and is resolved from the folder of the link. The rename must
    // replace the file behind it; replacing the link name itself would turn the link into a plain
    // file and leave real/data.ged old. The backup accordingly lands beside the real file.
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

// Two different errors are told apart: a plain file used as a folder gives ENOTDIR, a missing
// folder gives ENOENT and is not created. The first write already fails, and commit keeps
// reporting that failure.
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

// What an interrupted save of the target leaves beside it (its temporary file, the second
// names of the previous file and backup) goes with the next save that asks for it; files of
// other names and a temporary file a running save holds stay.
TEST_F(SafeReplaceTest, LeftoversOfAnInterruptedSaveGoWithTheNextSave)
{
    put(target, "old");
    put(backup, "older");
    // These are the recognised forms: the target name behind a dot, six random letters or digits,
    // and optionally .previous or .previous-backup.
    const QStringList leftovers{".family.ged.Ab3xY9", ".family.ged.Ab3xY9.previous",
                                ".family.ged.Zz0000.previous-backup", ".family.ged.Lk1234.previous"};
    for (const QString& name : leftovers.mid(0, 3))
        put(folder + "/" + name, "half a file");
    // The fourth leftover is a second hard link to the target, the state left when a save stops
    // after keeping the previous file. Removing it takes away a name, not the content.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(),
                     QFile::encodeName(folder + "/" + leftovers[3]).constData()),
              0);
    // Each name misses the pattern in one way: five characters instead of six, an unknown suffix,
    // another base name, no leading dot, seven characters, or a hyphen. The last one fits the
    // pattern and is spared only because of its lock.
    const QStringList others{".family.ged.short",  ".family.ged.Ab3xY9.other", ".family.gedcom.Ab3xY9",
                             ".other.ged.Ab3xY9",  "family.ged.Ab3xY9",        ".family.ged.Ab3xY9x",
                             ".family.ged.Ab-xY9", ".family.ged.Held00"};
    for (const QString& name : others)
        put(folder + "/" + name, "not a leftover");
    const int held = ::open(QFile::encodeName(folder + "/.family.ged.Held00").constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock belongs to the open file description, so a second open in this same process
    // conflicts with it just as another process would.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // A save that does not ask leaves them.
    ASSERT_TRUE(SafeReplace::writeFile(target, "first", {.keepBackup = true}));
    // Two files of the save, four leftovers and eight others make 14 entries.
    EXPECT_EQ(entries(folder).size(), 2 + leftovers.size() + others.size());

    ASSERT_TRUE(
        SafeReplace::writeFile(target, "second", {.keepBackup = true, .removeStaleTemporaries = true}));
    ::close(held);
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(contentOf(backup), "first");
    QStringList expected = others;
    expected << "family.ged" << "family.ged.backup";
    expected.sort();
    EXPECT_EQ(entries(folder), expected);
}

// Long names are cut in temporary names; two of them with one beginning still keep their
// leftovers apart.
TEST_F(SafeReplaceTest, LeftoversOfLongNamesAreTheirOwn)
{
    // Both names share their first 60 characters and differ only after that, so a temporary name
    // cut within the shared part would not tell them apart by itself.
    const QString common = folder + "/" + QString(60, QLatin1Char('n'));
    const QString first = common + "-first.ged";
    const QString second = common + "-second.ged";
    put(first, "one");
    put(second, "two");
    QString leftover;
    {
        // Constructing the object already creates the temporary file, which makes its random name
        // visible here. The destructor removes it again, and the test then puts an unlocked file
        // of the same name in its place.
        SafeReplace interrupted(first);
        for (const QString& name : entries(folder))
            if (name.startsWith(u'.'))
                leftover = folder + "/" + name;
    }
    ASSERT_FALSE(leftover.isEmpty());
    put(leftover, "half a file");

    // Saving the second file must not touch the leftover of the first; only the save of its own
    // target clears it.
    ASSERT_TRUE(SafeReplace::writeFile(second, "2", {.removeStaleTemporaries = true}));
    EXPECT_EQ(contentOf(leftover), "half a file");
    ASSERT_TRUE(SafeReplace::writeFile(first, "1", {.removeStaleTemporaries = true}));
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_EQ(entries(folder).size(), 2);
}

// A file its owner made read-only is refused when asked, even where the folder could take a
// new file under its name; another name is still saved.
TEST_F(SafeReplaceTest, AWriteProtectedTargetIsRefusedWhenAsked)
{
    put(target, "old", 0444);
    put(backup, "older");
    // The refusal is an option because a rename needs write permission on the folder, not on the
    // file, and would otherwise replace a read-only file without complaint.
    const SafeReplace::Options refusing{.keepBackup = true, .refuseWriteProtected = true};
    {
        SafeReplace out(target, refusing);
        // The protection is known right after construction. The refusal counts as a failure of
        // ResolveTarget, and neither the backup nor the folder listing may change.
        EXPECT_TRUE(out.targetWriteProtected());
        EXPECT_FALSE(out.write("new"));
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.failedStep(), Step::ResolveTarget);
        EXPECT_TRUE(out.errorText().contains(target)) << out.errorText().toStdString();
    }
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_EQ(contentOf(backup), "older");
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));

    // The same options do not hinder a save under a name that does not exist yet.
    ASSERT_TRUE(SafeReplace::writeFile(folder + "/copy.ged", "new", refusing));
    EXPECT_EQ(contentOf(folder + "/copy.ged"), "new");
    // Without the option the file is replaced, as before; its mode stays.
    ASSERT_TRUE(SafeReplace::writeFile(target, "replaced", {.keepBackup = true}));
    EXPECT_EQ(contentOf(target), "replaced");
    EXPECT_EQ(modeOf(target), 0444u);
}

// Every step failing, with and without a previous file and backup: the files are as they
// were and no temporary file is left.
struct Scenario {
    bool target;
    bool backup;
};

// Combines 11 steps with 3 scenarios, which gives 33 tests.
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

    // The failure has to be armed before the constructor, because resolving the target and
    // creating the temporary file already happen there.
    SafeReplace::failStepForTesting(step, EIO);
    SafeReplace out(target, {.keepBackup = true});
    // The result is ignored on purpose: after an early failure this write fails too, while for a
    // late step it succeeds. In both cases commit has to report the failure.
    out.write("new content");
    // Some steps are skipped when there is nothing to keep. With no files at all these are
    // SetPermissions, KeepPrevious, KeepPreviousBackup and MakeBackup; with a target but no backup
    // it is only KeepPreviousBackup. So 5 of the 33 tests expect success. A new conditional step
    // needs its own term here.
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
    // For steps after the rename this demands an undo. When no target existed, the new file must
    // disappear again as well.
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

// A step missing from this list is not tested, so additions to Step belong here too.
const Step kAllSteps[] = {Step::ResolveTarget, Step::CreateTemp,         Step::SetPermissions,
                          Step::Write,         Step::SyncFile,           Step::CloseFile,
                          Step::KeepPrevious,  Step::KeepPreviousBackup, Step::Rename,
                          Step::MakeBackup,    Step::SyncFolder};

std::string failureName(const ::testing::TestParamInfo<std::tuple<Step, Scenario>>& info)
{
    // Indexed by the numeric value of the step, so the names must follow the order of the enum and
    // start at zero. A new step without a name would read past the end. The test framework accepts
    // only letters, digits and underscores in these names, and they must be unique.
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
    // The limit is set in a child because an unprivileged process cannot raise a lowered hard
    // limit again, and the later tests need to write larger files.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file size limit stands in for a full disk: writes beyond it fail with EFBIG.
        ::signal(SIGXFSZ, SIG_IGN);
        // The loop offers 100 times 4096 bytes, 409600 in all, against a limit of 16384. SIGXFSZ
        // is ignored first, as its default action would kill the child before write could return
        // the error.
        const rlimit limit{16 * 1024, 16 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        SafeReplace out(target, {.keepBackup = true});
        for (int i = 0; i < 100; ++i)
            out.write(QByteArray(4096, 'x'));
        // The exit code carries the result to the parent: 0 for a correctly reported write error,
        // 1 for a commit that went through, 2 for a wrong step or text. Leaving through _exit
        // skips the test framework's shutdown in the child and also the destructor of out, so the
        // temporary file must be gone by the time commit returns.
        const bool committed = out.commit();
        const bool reported = !committed && out.failedStep() == Step::Write
                              && out.errorText().contains(QString::fromLocal8Bit(std::strerror(EFBIG)));
        ::_exit(committed ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contentOf(target), "previous");
    EXPECT_EQ(contentOf(backup), "older");
    EXPECT_EQ(entries(folder), (QStringList{"family.ged", "family.ged.backup"}));
}

} // namespace
} // namespace tuvo
