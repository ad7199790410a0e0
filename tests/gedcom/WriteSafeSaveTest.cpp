/*
 * Checks that a save either completes or leaves the user's family file and its backup as they
 * were. The fixture builds a small tree and a fresh folder, and tests can put known old contents
 * under both names before saving over them. Failures come from a SafeReplace step told to fail,
 * from real obstacles such as a missing write permission, and from a child process that runs into
 * a file size limit. The checks read the files back and also compare the folder's listing, since a
 * stray temporary file would not show in the contents.
 */
#include "gedcom/GedcomReader.h"
#include "gedcom/GedcomWriter.h"
#include "platform/FileLock.h"
#include "platform/SafeReplace.h"
#include "tests/gedcom/GedcomWriteFixture.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tuvo {
namespace {

using test::addEvent;
using test::addPerson;

// A file that cannot be opened gives the text "<missing>", so a lost file is not mistaken for an
// empty one, which gives an empty array.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT_TRUE ends only this helper, not the test that called it. The file is closed when
// `file` goes out of scope, so the bytes can be read by others once the function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Hidden entries are asked for because the temporary files of a save begin with a dot. Sorting by
// name gives a fixed order, so tests can compare the result with a literal list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

class GedcomSafeSaveTest : public test::gedwrite::WritingTest {
protected:
    // The target does not exist yet after this; tests that need an earlier save call userFiles().
    // The one person lets a test recognise a new file by its line "1 NAME Anna /Berg/".
    void SetUp() override
    {
        WritingTest::SetUp();
        folder = test::freshFolder(QStringLiteral("save"));
        target = folder + QStringLiteral("/family.ged");
        backup = target + QStringLiteral(".backup");
        addPerson(QStringLiteral("Anna"), QStringLiteral("Berg"), female);
    }

    // A previous save and its backup, as the user has them.
    void userFiles()
    {
        // The two contents differ from each other and hold no person, so a swapped, overwritten or
        // newly written file shows up in a plain comparison.
        writeFile(target, "0 HEAD\r\n0 TRLR\r\n");
        writeFile(backup, "0 HEAD\r\n1 NOTE older\r\n0 TRLR\r\n");
    }
    // The listing must hold exactly the two names, which also catches a temporary file that a
    // failed save did not remove.
    void expectUserFilesUntouched()
    {
        EXPECT_EQ(readAll(target), "0 HEAD\r\n0 TRLR\r\n");
        EXPECT_EQ(readAll(backup), "0 HEAD\r\n1 NOTE older\r\n0 TRLR\r\n");
        EXPECT_EQ(entries(folder),
                  (QStringList{QStringLiteral("family.ged"), QStringLiteral("family.ged.backup")}));
    }
    TGedcomWriteOptions options() const
    {
        TGedcomWriteOptions o;
        o.filename = target;
        return o;
    }
    // Enough persons that the file is some hundred kilobytes.
    static void manyPersons(int count)
    {
        // The date and place texts alone are 42 characters a person, so 3000 persons give at least
        // 126000 bytes, well beyond the limit of 100000 used below.
        for (int i = 0; i < count; ++i)
            addEvent(addPerson(QStringLiteral("Person"), QString::number(i), male), evBIRT,
                     QStringLiteral("1 JAN 1900"), QStringLiteral("Somewhere with a long place name"));
    }

    QString folder, target, backup;
};

TEST_F(GedcomSafeSaveTest, SavingTwiceKeepsExactlyOneBackup)
{
    WRITEgedcomFile(options());
    // The first save finds nothing to keep, so it must not create a backup.
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("family.ged")});
    const QByteArray first = readAll(target);
    EXPECT_TRUE(first.contains("1 NAME Anna /Berg/"));
    addPerson(QStringLiteral("Ben"), QStringLiteral("Berg"), male);
    const TGedcomWriteResult result = WRITEgedcomFile(options());
    // The backup must be the first save byte for byte, not a newly formatted copy of the tree.
    EXPECT_EQ(readAll(backup), first);
    EXPECT_TRUE(readAll(target).contains("1 NAME Ben /Berg/"));
    // The size is compared in three places: the result of the save, the file on disk and the value
    // kept in the tree.
    EXPECT_EQ(result.bytes, QFileInfo(target).size());
    EXPECT_EQ(FAMtree->GEDfilesize, result.bytes);
    EXPECT_EQ(entries(folder),
              (QStringList{QStringLiteral("family.ged"), QStringLiteral("family.ged.backup")}));
}

TEST_F(GedcomSafeSaveTest, AFailureAtAnyStepLeavesTheFilesAsTheyWere)
{
    using Step = SafeReplace::Step;
    // The list goes on past Rename on purpose: a failure in MakeBackup or SyncFolder must also end
    // with the old contents under both names, although the new file may already have been put in
    // place by then.
    for (const Step step : {Step::ResolveTarget, Step::CreateTemp, Step::SetPermissions, Step::Write,
                            Step::SyncFile, Step::CloseFile, Step::KeepPrevious, Step::KeepPreviousBackup,
                            Step::Rename, Step::MakeBackup, Step::SyncFolder}) {
        SCOPED_TRACE(int(step));
        // Both files are written anew in each round, so a step that damaged them does not make the
        // following steps fail too.
        userFiles();
        SafeReplace::failStepForTesting(step, ENOSPC);
        EXPECT_THROW(WRITEgedcomFile(options()), EGedcomWriteError);
        SafeReplace::clearFailureForTesting();
        expectUserFilesUntouched();
    }
}

TEST_F(GedcomSafeSaveTest, TheErrorSaysWhatFailed)
{
    userFiles();
    SafeReplace::failStepForTesting(SafeReplace::Step::Write, ENOSPC);
    try {
        WRITEgedcomFile(options());
        ADD_FAILURE() << "no error";
    } catch (const EGedcomWriteError& e) {
        // The system's own text for ENOSPC has to reach the user's message, not just a general
        // statement that the save failed.
        EXPECT_TRUE(e.text().contains(QStringLiteral("No space left on device"))) << e.text().toStdString();
    }
}

TEST_F(GedcomSafeSaveTest, AFolderThatIsAFileCannotBeWrittenInto)
{
    writeFile(folder + QStringLiteral("/plain"), "x");
    TGedcomWriteOptions o = options();
    o.filename = folder + QStringLiteral("/plain/family.ged");
    // A plain file stands where the path needs a folder, so nothing can be created there. The save
    // must throw and leave that file alone.
    EXPECT_THROW(WRITEgedcomFile(o), EGedcomWriteError);
    EXPECT_EQ(readAll(folder + QStringLiteral("/plain")), "x");
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("plain")});
}

TEST_F(GedcomSafeSaveTest, ASymlinkedTargetIsSavedThroughAndStaysALink)
{
    const QString real = folder + QStringLiteral("/real.ged");
    writeFile(real, "0 HEAD\r\n0 TRLR\r\n");
    // The link is under the target's name and points to real.ged. Replacing the link itself would
    // leave real.ged with the old contents, so the save has to work on the file behind it, and the
    // backup belongs beside that file too.
    ASSERT_TRUE(QFile::link(real, target));
    WRITEgedcomFile(options());
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_TRUE(readAll(real).contains("1 NAME Anna /Berg/"));
    EXPECT_EQ(readAll(real + QStringLiteral(".backup")), "0 HEAD\r\n0 TRLR\r\n");
}

TEST_F(GedcomSafeSaveTest, TheTemporaryFolderPlaysNoPart)
{
    // The new file is written beside the target, so a temporary folder on another file
    // system (or none at all) changes nothing.
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/nonexistent/elsewhere");
    userFiles();
    WRITEgedcomFile(options());
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(readAll(target).contains("1 NAME Anna /Berg/"));
    EXPECT_EQ(readAll(backup), "0 HEAD\r\n0 TRLR\r\n");
}

TEST_F(GedcomSafeSaveTest, TextsAnsiCannotHoldLeaveTheFilesAsTheyWere)
{
    addPerson(QStringLiteral(u"\u0418\u0432\u0430\u043D"), QStringLiteral("Petrov"), male);
    userFiles();
    TGedcomWriteOptions o = options();
    o.characterset = ANSI;
    try {
        WRITEgedcomFile(o);
        ADD_FAILURE() << "written anyway";
    } catch (const EGedcomCharsetError& e) {
        // The single added person with a Cyrillic first name accounts for a count of two. The
        // exception type is the narrower one, which carries the unencodable texts along with the
        // message.
        EXPECT_EQ(e.unencodable.count, 2);
    }
    expectUserFilesUntouched();
}

// Runs a save in a child process whose files may not grow beyond `limit` bytes.
int saveInChildWithSizeLimit(const TGedcomWriteOptions& o, rlim_t limit, bool ignoreSignal)
{
    // The limit and the signal setting apply to the whole process, so they are set in a child; the
    // test program itself keeps writing freely.
    const pid_t child = fork();
    if (child == 0) {
        // Growing a file past RLIMIT_FSIZE raises SIGXFSZ. If the signal is ignored, the write
        // call returns an error that the save can report; with the default action the process dies
        // in the middle of the write.
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        int code = 0;
        try {
            WRITEgedcomFile(o);
        } catch (const EGedcomWriteError&) {
            code = 3;
        }
        // _exit skips the exit handlers and buffered output copied from the parent, which would
        // otherwise run or appear twice. Code 3 means that the save reported an error, 0 that it
        // went through.
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST_F(GedcomSafeSaveTest, DiskFullIsReportedAndTheFilesSurvive)
{
    manyPersons(3000);
    userFiles();
    // The size limit stands in for a full disk: in both cases a write fails when part of the file
    // is already out.
    const int status = saveInChildWithSizeLimit(options(), 100000, true);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    expectUserFilesUntouched();
}

TEST_F(GedcomSafeSaveTest, AProcessKilledMidSaveLeavesTheFiles)
{
    manyPersons(3000);
    userFiles();
    const int status = saveInChildWithSizeLimit(options(), 100000, false);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readAll(target), "0 HEAD\r\n0 TRLR\r\n");
    EXPECT_EQ(readAll(backup), "0 HEAD\r\n1 NOTE older\r\n0 TRLR\r\n");

    // The killed save left its temporary file; the next save of the file removes it, and
    // only it.
    writeFile(folder + QStringLiteral("/.other.ged.Ab3xY9"), "another file's");
    // The four entries are the target, its backup, the killed save's temporary file and the other
    // file's one.
    EXPECT_EQ(entries(folder).size(), 4) << entries(folder).join(u' ').toStdString();
    WRITEgedcomFile(options());
    EXPECT_EQ(readAll(backup), "0 HEAD\r\n0 TRLR\r\n");
    EXPECT_EQ(entries(folder), (QStringList{QStringLiteral(".other.ged.Ab3xY9"), QStringLiteral("family.ged"),
                                            QStringLiteral("family.ged.backup")}));
}

// A leftover of an interrupted save goes also when the next save fails at one of its later
// steps; the user's files stay as they were.
TEST_F(GedcomSafeSaveTest, LeftoversGoAlsoWhenTheNextSaveFails)
{
    using Step = SafeReplace::Step;
    // The leftover must be gone even if CreateTemp fails, so its removal cannot depend on the new
    // save getting as far as a temporary file of its own.
    for (const Step step :
         {Step::CreateTemp, Step::SetPermissions, Step::Write, Step::SyncFile, Step::CloseFile,
          Step::KeepPrevious, Step::KeepPreviousBackup, Step::Rename, Step::MakeBackup, Step::SyncFolder}) {
        SCOPED_TRACE(int(step));
        userFiles();
        // The name follows the pattern of a dot, the target's file name, a dot and six characters,
        // by which a save knows its own leftovers.
        writeFile(folder + QStringLiteral("/.family.ged.Ab3xY9"), "half a file");
        SafeReplace::failStepForTesting(step, EIO);
        EXPECT_THROW(WRITEgedcomFile(options()), EGedcomWriteError);
        SafeReplace::clearFailureForTesting();
        expectUserFilesUntouched();
    }
}

// A family file without write permission in a folder that may be written: the save refuses
// it and says so, the file and its backup stay; saving under another name works.
TEST_F(GedcomSafeSaveTest, AWriteProtectedFileIsRefusedAndSaveAsStillWorks)
{
    userFiles();
    // Replacing a file by renaming needs write permission on the folder only, so the system would
    // let this save through. The refusal has to come from an explicit check of the file.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        TGedcomWriteOptions o = options();
        o.uselocking = locked;
        try {
            WRITEgedcomFile(o);
            ADD_FAILURE() << "written anyway";
        } catch (const EGedcomWriteError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("The file %1 is write-protected. It was not changed; it can "
                                               "only be saved using a different file name.")
                                    .arg(target));
        }
        expectUserFilesUntouched();
        const QFileDevice::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        // The write bits must still be off, so the save may not lift the protection for its own
        // use and leave it lifted.
        EXPECT_EQ(QFileInfo(target).permissions() & write, QFileDevice::Permissions());
    }

    TGedcomWriteOptions other = options();
    other.filename = folder + QStringLiteral("/copy.ged");
    WRITEgedcomFile(other);
    EXPECT_TRUE(readAll(other.filename).contains("1 NAME Anna /Berg/"));
    EXPECT_EQ(readAll(target), "0 HEAD\r\n0 TRLR\r\n");
}

TEST_F(GedcomSafeSaveTest, TheLockMovesToTheNewFileAndStaysAfterAFailure)
{
    userFiles();
    ASSERT_TRUE(TakeLock(target));
    TGedcomWriteOptions o = options();
    o.uselocking = true;
    // The save fails at the rename, with the lock already held; the lock must then still be on the
    // unchanged target.
    SafeReplace::failStepForTesting(SafeReplace::Step::Rename, EIO);
    EXPECT_THROW(WRITEgedcomFile(o), EGedcomWriteError);
    SafeReplace::clearFailureForTesting();
    EXPECT_TRUE(HaveLock());
    EXPECT_EQ(LockedName(), target);

    const TGedcomWriteResult result = WRITEgedcomFile(o);
    EXPECT_TRUE(result.lockError.isEmpty());
    ASSERT_TRUE(HaveLock());
    // The lock is on the file now under the name, not on the backup.
    FileLock other;
    // A second FileLock in the same process serves as the rival: it must be turned away from the
    // target and must get the backup.
    EXPECT_EQ(other.tryLock(target), FileLock::Result::HeldByOther);
    EXPECT_EQ(other.tryLock(backup), FileLock::Result::Locked);
}

} // namespace
} // namespace tuvo
