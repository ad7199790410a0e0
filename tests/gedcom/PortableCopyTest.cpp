#include "gedcom/PortableCopy.h"

#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "tests/gedcom/GedcomReadFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start of a JPEG file, enough for its content to say what it is.
QByteArray jpeg(const char* text)
{
    return QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + text;
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A family of two: Albert (dead) with two photos of the same name from two folders, a photo
// that is gone, and a web link; Berta (living).
class PortableCopyTest : public test::gedread::RecordsReadTest {
protected:
    void SetUp() override
    {
        RecordsReadTest::SetUp();
        InitTaskChecks();
        photos = m_folder + QStringLiteral("/photos");
        putFile(photos + QStringLiteral("/one/a.jpg"), jpeg("first"));
        putFile(photos + QStringLiteral("/two/a.jpg"), jpeg("second"));
        program = m_folder + QStringLiteral("/program/tuvo");
        putFile(program, "program");
        QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
        putFile(m_folder + QStringLiteral("/program/klingon.lng"), "language");
        putFile(m_folder + QStringLiteral("/program/tuvo-manual.pdf"), "manual");
        ProgramLocations places = programLocations();
        places.programFile = program;
        places.programFolder = m_folder + QStringLiteral("/program");
        places.dataFolder = m_folder + QStringLiteral("/data");
        setProgramLocations(places);
        const QByteArray text =
            "0 HEAD\n1 CHAR UTF-8\n"
            "0 @I1@ INDI\n1 NAME Albert /Old/\n1 SEX M\n1 BIRT\n2 DATE 1800\n"
            "1 NOTE ~a secret\n"
            "1 OBJE\n2 FILE "
            + photos.toUtf8() + "/one/a.jpg\n2 FORM jpg\n1 OBJE\n2 FILE " + photos.toUtf8()
            + "/two/a.jpg\n2 FORM jpg\n1 OBJE\n2 FILE " + photos.toUtf8()
            + "/gone.jpg\n2 FORM jpg\n1 OBJE\n2 FILE https://example.org/b.jpg\n2 FORM URL\n"
              "1 FAMS @F1@\n"
              "0 @I2@ INDI\n1 NAME Berta /Young/\n1 SEX F\n1 BIRT\n2 DATE 1990\n1 FAMC @F1@\n"
              "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 TRLR\n";
        ASSERT_TRUE(readText(text).ok());
        FAMtree->GEDfilename = m_folder + QStringLiteral("/Smith.ged");
        target = m_folder + QStringLiteral("/stick/TuvoToGo");
    }
    void TearDown() override
    {
        FreeTaskChecks();
        ResetProgramSettings();
        ResetSettingsStore();
        resetProgramLocations();
        resetLanguage();
        RecordsReadTest::TearDown();
    }
    TPortableSources sources() const
    {
        TPortableSources s = RunningProgramSources();
        s.programFile = program;
        return s;
    }
    TPortableCopyReport copy(const TExportOptions& options, QStringList* lines = nullptr)
    {
        FAMtree->ClearAllTagsForExport();
        ExportAll(*FAMtree);
        const TPortableCopyPlan plan = PreparePortableCopy(target, options, sources(), WRITEgedcomFile);
        QStringList collected;
        const TPortableCopyReport report =
            CopyPortableFiles(plan, [&](const QString& line) { collected.append(line); });
        if (lines)
            *lines = collected;
        return report;
    }
    QString inCopy(const QString& name) const { return target + u'/' + name; }

    QString photos;
    QString program;
    QString target;
};

TEST_F(PortableCopyTest, CopiesTheProgramItsFilesTheFamilyAndTheMediaUnderDistinctNames)
{
    TExportOptions options;
    options.OptionsINcludeMedia = true;
    options.OptionsWithConfidentialData = true;
    TreeUntouch();
    QStringList lines;
    const TPortableCopyReport report = copy(options, &lines);

    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(report.failed, QStringList{QStringLiteral("gone.jpg")});
    EXPECT_TRUE(report.settingsWritten);
    EXPECT_EQ(fileBytes(inCopy("tuvo")), "program");
    EXPECT_TRUE(QFileInfo(inCopy("tuvo")).isExecutable());
    EXPECT_EQ(fileBytes(inCopy("klingon.lng")), "language");
    EXPECT_EQ(fileBytes(inCopy("tuvo-manual.pdf")), "manual");
    EXPECT_EQ(fileBytes(inCopy("a.jpg")), jpeg("first"));
    EXPECT_EQ(fileBytes(inCopy("a (2).jpg")), jpeg("second"));
    EXPECT_FALSE(QFileInfo::exists(inCopy("b.jpg")));
    EXPECT_TRUE(QFileInfo::exists(inCopy("README.txt")));

    const QByteArray family = fileBytes(inCopy("Smith To Go.ged"));
    EXPECT_TRUE(family.contains("FILE a.jpg\r\n")) << family.constData();
    EXPECT_TRUE(family.contains("FILE a (2).jpg\r\n"));
    EXPECT_TRUE(family.contains("FILE https://example.org/b.jpg\r\n"));
    EXPECT_TRUE(family.contains("Berta"));
    EXPECT_TRUE(lines.contains(QStringLiteral("copying... a (2).jpg")));
    EXPECT_EQ(lines.at(lines.indexOf(QStringLiteral("copying... gone.jpg")) + 1),
              QStringLiteral("... failed"));
    EXPECT_EQ(lines.last(), QStringLiteral("creating... tuvo.MobileSettings"));
}

TEST_F(PortableCopyTest, MediaLinksAreKeptOrDroppedAsChosenAndNothingIsCopied)
{
    const struct {
        const char* label;
        TMediaExportOption media;
        bool local;
        bool web;
    } cases[] = {
        {"link", meoAll, true, true},
        {"web links only", meoURLs, false, true},
        {"none", meoNone, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TExportOptions options;
        options.OptionsWithMedia = c.media;
        TreeTouch();
        copy(options);
        EXPECT_TRUE(FAMtree->Touched()); // a changed tree stays changed
        const QByteArray family = fileBytes(inCopy("Smith To Go.ged"));
        EXPECT_EQ(family.contains("FILE " + photos.toUtf8() + "/one/a.jpg"), c.local);
        EXPECT_EQ(family.contains("FILE https://example.org/b.jpg"), c.web);
        EXPECT_FALSE(family.contains("a secret")); // confidential data stays home by default
        EXPECT_FALSE(QFileInfo::exists(inCopy("a.jpg")));
    }
}

TEST_F(PortableCopyTest, TheSettingsFileIsTheGoldenOneAndTaskChecksFollowOnlyWhenChanged)
{
    setLanguage(lngGERMAN);
    LDSsupport = true;
    const QByteArray golden = fileBytes(test::dataPath(QStringLiteral("portable/golden.MobileSettings")));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(PortableSettingsText(QStringLiteral("Smith To Go.ged")), golden);

    TaskChecks.modified = true;
    const QByteArray withChecks = PortableSettingsText(QStringLiteral("Smith To Go.ged"));
    ASSERT_TRUE(withChecks.startsWith(golden));
    const QByteArray checks = withChecks.mid(golden.size());
    EXPECT_TRUE(checks.startsWith("\n[TaskCheck]\nCount=" + QByteArray::number(TaskChecks.Count()) + "\n"))
        << checks.constData();
    EXPECT_TRUE(checks.contains("\n00.Type=")); // the full key set
}

TEST_F(PortableCopyTest, TheCopiedProgramReadsItsSettingsBack)
{
    setLanguage(lngGERMAN);
    copy(TExportOptions());
    const int checks = TaskChecks.Count();

    // The copy as it starts from the stick.
    ResetProgramSettings();
    ProgramLocations places = programLocations();
    places.programFile = inCopy("tuvo");
    places.programFolder = target;
    setProgramLocations(places);
    InitSettingsStore();
    ASSERT_TRUE(IsPortableStore());
    LoadProgramSettings();
    EXPECT_EQ(LastGedcomFile, inCopy("Smith To Go.ged"));
    EXPECT_EQ(PersonalDir, target);
    EXPECT_EQ(LayoutDir, target);
    EXPECT_TRUE(LDSsupport == false);
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Language"), {}), QStringLiteral("Deutsch"));
    EXPECT_EQ(TaskChecks.Count(), checks);
}

// A family file from someone else whose media name private files: only pictures, sound, video
// and documents go into the copy, found from the family file's folder whatever folder the
// program runs in, and those from elsewhere only after the user said yes to the list.
TEST_F(PortableCopyTest, OnlyMediaGoAndFilesFromElsewhereOnlyWhenTheUserAgrees)
{
    const QString family = m_folder + QStringLiteral("/family/Stranger.ged");
    QDir().mkpath(QFileInfo(family).path());
    ASSERT_TRUE(QFile::copy(test::dataPath(QStringLiteral("hostile/hostile-copy.ged")), family));
    putFile(m_folder + QStringLiteral("/family/documents/x.jpg"), jpeg("beside the family file"));
    putFile(m_folder + QStringLiteral("/secret/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    putFile(m_folder + QStringLiteral("/secret/id_rsa.jpg"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    putFile(m_folder + QStringLiteral("/elsewhere/photo.jpg"), jpeg("from elsewhere"));
    // The program runs in a folder that has files of the same relative names.
    const QString home = m_folder + QStringLiteral("/home");
    putFile(home + QStringLiteral("/.ssh/id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    putFile(home + QStringLiteral("/documents/x.jpg"), jpeg("in the working folder"));
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home));

    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "agreed" : "declined");
        QDir(target).removeRecursively();
        FreeFamTree();
        NewFamTree();
        ASSERT_TRUE(readFile(family).ok());
        FAMtree->GEDfilename = family;
        FAMtree->ClearAllTagsForExport();
        ExportAll(*FAMtree);
        TExportOptions options;
        options.OptionsINcludeMedia = true;
        options.OptionsWithMedia = meoAll;
        QStringList asked;
        const TPortableCopyPlan plan = PreparePortableCopy(target, options, sources(), WRITEgedcomFile,
                                                           nullptr, [&](const QStringList& files) {
                                                               asked = files;
                                                               return agree;
                                                           });
        QStringList lines;
        CopyPortableFiles(plan, [&](const QString& line) { lines.append(line); });

        EXPECT_EQ(asked, QStringList{m_folder + QStringLiteral("/elsewhere/photo.jpg")});
        EXPECT_EQ(fileBytes(inCopy("x.jpg")), jpeg("beside the family file"));
        EXPECT_EQ(QFileInfo::exists(inCopy("photo.jpg")), agree);
        for (const char* never : {"passwd", "id_rsa", "id_rsa (2)", "id_rsa.jpg"})
            EXPECT_FALSE(QFileInfo::exists(inCopy(never))) << never;
        // ".ssh/id_rsa" is not beside the family file: its copy fails, the working folder's is never taken.
        EXPECT_TRUE(lines.contains(QStringLiteral("copying... id_rsa (2)")));
        for (const char* name : {"/etc/passwd", "../secret/id_rsa", "documents/../../secret/id_rsa.jpg"})
            EXPECT_TRUE(lines.contains(
                QStringLiteral("not copied (no picture, sound, video or document, or not chosen): ")
                + QString::fromLatin1(name)))
                << name;
        // The copy's family file names no folder of this computer.
        const QByteArray written = fileBytes(inCopy("Stranger To Go.ged"));
        EXPECT_FALSE(written.contains("/etc")) << written.constData();
        EXPECT_FALSE(written.contains("secret"));
        EXPECT_FALSE(written.contains(".ssh"));
        EXPECT_TRUE(written.contains("FILE x.jpg\r\n"));
    }
    QDir::setCurrent(started);
}

TEST_F(PortableCopyTest, AFolderThatCannotBeMadeIsAnErrorAndTheTreeStaysAsItWas)
{
    putFile(m_folder + QStringLiteral("/stick"), "a file where the folder should go");
    TreeUntouch();
    ExportAll(*FAMtree);
    EXPECT_THROW(PreparePortableCopy(target, TExportOptions(), sources(), WRITEgedcomFile),
                 EGedcomWriteError);
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(PortableCopyTest, FamilyFileNamesFollowTheOpenFile)
{
    EXPECT_EQ(PortableFamilyFileName(QStringLiteral("/home/ann/Smith.ged")),
              QStringLiteral("Smith To Go.ged"));
    EXPECT_EQ(PortableFamilyFileName(QStringLiteral("\\unnamed")), QStringLiteral("unnamed To Go.ged"));
    EXPECT_EQ(PortableFamilyFileName(QStringLiteral("/a.b/family.tree.ged")),
              QStringLiteral("family.tree To Go.ged"));
}

} // namespace
} // namespace tuvo
