/*
 * Checks how the temple table is built from files and how changes to it are written back. Each
 * test gets empty program and data folders, then drives the global LDSTemples through creation,
 * writing and freeing. Reading prefers the file in the data folder, then the one in the program
 * folder, then the built-in 128 entries. Writes are expected in the data folder, so the tests
 * compare both files as well as the table in memory.
 */
#include "model/TempleFile.h"

#include "platform/SafeReplace.h"
#include "settings/ProgramFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace tuvo {
namespace {

// Initialising this constant runs the registration before any test starts; the table and the
// program locations are global and would otherwise carry over between tests.
const bool templeResetRegistered =
    test::addGlobalReset(&FreeLDStempleTable) && test::addGlobalReset(&resetProgramLocations);

class TempleFileTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        const QString root = test::freshFolder("temples");
        ProgramLocations places = programLocations();
        places.programFolder = root + "/program";
        places.dataFolder = root + "/data";
        QDir().mkpath(places.programFolder);
        // Must come before any call that builds or writes the table. The data folder is not
        // created here, so the code under test has to cope with its absence.
        setProgramLocations(places);
        programFile = places.programFolder + "/TempleCodesLDS.ini";
        userFile = places.dataFolder + "/TempleCodesLDS.ini";
    }
    // A failed open ends this helper but not the calling test. The file closes on return, so the
    // bytes are on hand for the next read.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList codes()
    {
        QStringList list;
        for (const TLDSTemple& t : LDSTemples->items)
            list << t.abbr;
        return list;
    }
    // Freeing first drops entries held in memory, so what the tests see afterwards comes from the
    // files.
    static void rebuild()
    {
        FreeLDStempleTable();
        CreateLDSTempleTable();
    }
    QString programFile;
    QString userFile;
};

TEST_F(TempleFileTest, WithoutFileTheBuiltInListIsUsed)
{
    EXPECT_EQ(LDSTemples, nullptr);
    CreateLDSTempleTable();
    ASSERT_EQ(LDSTemples->count(), 128);
    EXPECT_EQ(LDSTemples->Items(0)->abbr, "ABA");
    // Neighbours in the middle pin the order: one entry too many or too few before them would
    // shift both. Index 128 is one past the end and must give null.
    EXPECT_EQ(LDSTemples->Items(63)->abbr, "MANTI");
    EXPECT_EQ(LDSTemples->Items(64)->abbr, "MEDFO");
    EXPECT_EQ(LDSTemples->Items(127)->abbr, "WINTE");
    EXPECT_EQ(LDSTemples->Items(128), nullptr);
    const QStringList all = codes();
    EXPECT_EQ(LDSTemples->Items(int(all.indexOf("SEATT")))->name, "Seattle, Washington ");
    EXPECT_EQ(LDSTemples->Items(int(all.indexOf("MERID")))->name, QString::fromUtf8("Mérida, Mexico"));
    FreeLDStempleTable();
    EXPECT_EQ(LDSTemples, nullptr);
}

TEST_F(TempleFileTest, TheFileReplacesTheList)
{
    // Covers three cases: A=B lies in another section and is ignored, EMPTY stays with an empty
    // name, and xyz repeats XYZ in other case, so the first entry keeps its name "Test".
    writeFile(programFile,
              "[LDS Code Translation Table]\nA=B\n[LDS Temple Codes]\nXYZ=Test\nEMPTY=\nxyz=Again\n");
    CreateLDSTempleTable();
    EXPECT_EQ(codes(), (QStringList{"XYZ", "EMPTY"}));
    EXPECT_EQ(LDSTemples->Items(0)->name, "Test");
    EXPECT_EQ(LDSTemples->Items(1)->name, QString());

    writeFile(userFile, "[LDS Temple Codes]\nUSR=Mine\n"); // the user's copy wins
    rebuild();
    EXPECT_EQ(codes(), QStringList{"USR"});

    // The program file still holds XYZ and EMPTY, yet the result is 128 entries: an empty user
    // section does not fall back to that file.
    writeFile(userFile, "[LDS Temple Codes]\n"); // an empty section: the built-in list
    rebuild();
    EXPECT_EQ(LDSTemples->count(), 128);
}

TEST_F(TempleFileTest, OpeningTheEditorWritesTheUsersFile)
{
    CreateLDSTempleTable();
    QString error;
    ASSERT_TRUE(CreateLDSTempleFile(&error)) << error.toStdString();
    const QByteArray bytes = readFile(userFile);
    EXPECT_TRUE(bytes.startsWith(";====="));
    EXPECT_TRUE(bytes.contains("\n;\n[LDS Temple Codes]\nABA=Aba, Nigeria\n"));
    EXPECT_TRUE(bytes.contains("MERID=M\xe9rida, Mexico\n")); // the ANSI code page
    EXPECT_TRUE(bytes.endsWith("WINTE=Winter Quarters, Nebraska\n"));
    EXPECT_EQ(bytes.count("\n;\n"), 5);
    EXPECT_FALSE(QFile::exists(programFile)); // the program folder is never written

    // The second time only the section is rewritten.
    writeFile(userFile, bytes + "[Other]\nkeep=1\n");
    // Added in memory only; the count of 129 after the rebuild, 128 plus this one, proves that it
    // reached the file.
    LDSTemples->Add("NEW", "New Temple");
    ASSERT_TRUE(CreateLDSTempleFile(&error));
    const QByteArray again = readFile(userFile);
    EXPECT_TRUE(again.startsWith(";====="));
    EXPECT_TRUE(again.contains("[Other]\nkeep=1\n"));
    EXPECT_TRUE(again.contains("NEW=New Temple"));
    rebuild();
    EXPECT_EQ(LDSTemples->count(), 129);
}

TEST_F(TempleFileTest, ChangesGoToTheUsersCopy)
{
    const QByteArray shipped = "[LDS Temple Codes]\nABA=Aba, Nigeria\nACCRA=Accra, Ghana\n";
    writeFile(programFile, shipped);
    // No user file exists yet, so the change starts from the shipped entries. A new code moves the
    // entry to the end, giving ACCRA, ABB.
    ASSERT_TRUE(WriteLDSChange("ABA", "ABB", "Aba, Nigeria"));
    rebuild();
    EXPECT_EQ(codes(), (QStringList{"ACCRA", "ABB"}));
    // With the code unchanged the entry keeps its place, and an empty old code appends. No rebuild
    // comes between these three calls, so each must build on the file left by the one before.
    ASSERT_TRUE(WriteLDSChange("ACCRA", "ACCRA", "Accra"));
    ASSERT_TRUE(WriteLDSChange("", "NEW", QString::fromUtf8("Łódź"))); // no ANSI form: UTF-8
    ASSERT_TRUE(DeleteLDSentry("ABB"));
    rebuild();
    EXPECT_EQ(codes(), (QStringList{"ACCRA", "NEW"}));
    EXPECT_EQ(LDSTemples->Items(0)->name, "Accra");
    EXPECT_EQ(LDSTemples->Items(1)->name, QString::fromUtf8("Łódź"));
    EXPECT_EQ(readFile(programFile), shipped);
}

TEST_F(TempleFileTest, AFailedWriteIsReported)
{
    CreateLDSTempleTable();
    SafeReplace::failStepForTesting(SafeReplace::Step::Rename, EACCES);
    QString error;
    EXPECT_FALSE(CreateLDSTempleFile(&error));
    EXPECT_FALSE(error.isEmpty());
    // The error text is already filled by the first failure, so only the result is checked here.
    EXPECT_FALSE(WriteLDSChange("A", "B", "C", &error));
    EXPECT_FALSE(QFile::exists(userFile));
}

} // namespace
} // namespace tuvo
