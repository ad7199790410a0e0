// The settings store: its backends, the older product's file, saved-formula lists and
// paths inside a portable program's folder.

#include "settings/RegistryFuncs.h"
#include "platform/SafeReplace.h"

#include "tests/settings/SettingsTestSupport.h"

#include <QFileInfo>

#include <cerrno>
#include <functional>

namespace tuvo {
namespace {

// The members are public because the backend table below reaches them through a RegistryFuncsTest
// reference. Each TEST_F body belongs to a derived class, which may not use protected members
// through a reference to its base.
class RegistryFuncsTest : public test::TuvoTest {
public:
    void SetUp() override
    {
        TuvoTest::SetUp();
        // SetUp only sets the locations and chooses no store. The tests first write the files they
        // need and then call InitSettingsStore, which picks the store by what it finds there.
        places = test::privateProgramLocations(QStringLiteral("store"));
        setProgramLocations(places);
    }

    QString userFile() const { return places.configFolder + QStringLiteral("/tuvo.ini"); }
    // The older product's folder lies beside the program's own configuration folder.
    QString olderFile() const { return places.configFolder + QStringLiteral("/../velmora/velmora.ini"); }
    // The mere existence of this file, even empty, makes InitSettingsStore choose portable mode.
    QString portableFile() const { return places.programFolder + QStringLiteral("/tuvo.MobileSettings"); }

    ProgramLocations places;
};

QString longMultiLineText()
{
    // Collects what an ini file could spoil: spaces at both ends, CR LF and plain line ends, a
    // tab, quotes, a backslash, semicolons and something that looks like a section header. The
    // loop then makes it at least 6000 characters long.
    QString text = QStringLiteral(" =IF(A;\r\n\t\"x\\y\";\nB) [not a section]\n");
    while (text.size() < 6000)
        text += QStringLiteral("AND(BIRT.DATE<>\"\"; LEN(NAME)>3); ");
    return text + u' ';
}

// Each backend: what is written is read back, also after the program starts again.
TEST_F(RegistryFuncsTest, EveryBackendKeepsMultiLineAndLongValues)
{
    const struct {
        const char* name;
        std::function<void(RegistryFuncsTest&)> prepare; // before the store is chosen
        // False for the memory store, which has no file to read again, so both calls of
        // InitSettingsStore are left out for it.
        bool persistent;
    } kBackends[] = {
        {"memory", [](RegistryFuncsTest&) {}, false},
        {"user file", [](RegistryFuncsTest&) {}, true},
        {"portable file", [](RegistryFuncsTest& t) { test::writeBytes(t.portableFile(), ""); }, true},
    };
    const QString text = longMultiLineText();
    for (const auto& backend : kBackends) {
        SCOPED_TRACE(backend.name);
        ResetSettingsStore();
        // Both files go before each round. This keeps the rounds apart, and it lets the check
        // after the loop show that the portable round created no user file.
        QFile::remove(userFile());
        QFile::remove(portableFile());
        // Must come before InitSettingsStore, because the portable file has to exist when the
        // store is chosen.
        backend.prepare(*this);
        if (backend.persistent)
            InitSettingsStore();
        RegSetString({}, QStringLiteral("Formula"), text);
        // A stored empty text is not the same as a missing value: the read below must give the
        // empty text and not "def".
        RegSetString(QStringLiteral("Conditions"), QStringLiteral("Empty"), QString());
        // Checks that the integer is signed; read as unsigned, -5 would come back as a huge
        // number.
        RegSetDWord(QStringLiteral("TaskCheck"), QStringLiteral("Count"), -5);
        if (backend.persistent)
            InitSettingsStore(); // read the file anew
        EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Formula"), {}), text);
        EXPECT_EQ(
            RegGetStringDef(QStringLiteral("Conditions"), QStringLiteral("Empty"), QStringLiteral("def")),
            QString());
        EXPECT_EQ(RegGetDWORDDef(QStringLiteral("TaskCheck"), QStringLiteral("Count"), 0), -5);
        // Integers are kept as decimal text, so the same value can also be read as a string.
        EXPECT_EQ(RegGetStringDef(QStringLiteral("TaskCheck"), QStringLiteral("Count"), {}),
                  QStringLiteral("-5"));
    }
    // The portable run left the user's file alone, and wrote the sections by subkey.
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    const QByteArray portable = test::readBytes(portableFile());
    // An empty subkey means the main section [Tuvo]; other subkeys become sections of their own
    // name.
    EXPECT_TRUE(portable.contains("[Tuvo]\n")) << portable.left(200).toStdString();
    EXPECT_TRUE(portable.contains("[TaskCheck]\nCount=-5\n"));
}

TEST_F(RegistryFuncsTest, ReadsGiveTheirDefaultsWhenNothingIsThere)
{
    InitSettingsStore();
    EXPECT_FALSE(IsPortableStore());
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(RegGetDWORDDef(QStringLiteral("Windows"), QStringLiteral("Main"), 42), 42);
    EXPECT_TRUE(RegGetValues(QStringLiteral("Windows")).isEmpty());
    EXPECT_EQ(MachineGetStringDef(kMainSection, QStringLiteral("Version"), QStringLiteral("d")),
              QStringLiteral("d"));

    // A value that is no number gives the integer default.
    RegSetString({}, QStringLiteral("TasksSortOrder"), QStringLiteral("two"));
    // "two" cannot be read as a number and gives the caller's 7, while "3" written as text below
    // reads as the integer 3.
    EXPECT_EQ(RegGetDWORDDef({}, QStringLiteral("TasksSortOrder"), 7), 7);
    RegSetString({}, QStringLiteral("TasksSortOrder"), QStringLiteral("3"));
    EXPECT_EQ(RegGetDWORDDef({}, QStringLiteral("TasksSortOrder"), 7), 3);
}

TEST_F(RegistryFuncsTest, OlderFileIsReadOnlyForSectionsTheStoreLacks)
{
    test::writeBytes(olderFile(), "[Velmora]\nLanguage=Deutsch\nPersonalDir=/old\n"
                                  "[Conditions]\nFamCount=1\nFam0.Name=Old\nFam0.Query=TRUE\n");
    // The user's file has a main section but no "Conditions", so the test covers both cases with
    // one store.
    test::writeBytes(userFile(), "[Tuvo]\nPersonalDir=/new\n");
    InitSettingsStore();

    // The main section exists: a value it lacks is not taken from the older file.
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), {}), QStringLiteral("/new"));
    // The older file has Deutsch for this value, but the choice between the files is made for a
    // whole section, not value by value.
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Language"), QStringLiteral("def")), QStringLiteral("def"));

    // The whole section is missing: the older file answers.
    TStringObjectList list;
    RegGetConditions(QStringLiteral("Conditions"), QStringLiteral("Fam"), list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Old"));

    // Writing goes to the store; from then on the section is the store's own.
    TStringObjectList mine;
    mine.Add(QStringLiteral("Mine"), QStringLiteral("FALSE"));
    // Storing the Indi list creates the section "Conditions" in the store. That is enough to hide
    // the older Fam list too, although Fam itself was never stored, so the read below finds 0
    // entries.
    RegStoreConditions(QStringLiteral("Conditions"), QStringLiteral("Indi"), mine);
    TStringObjectList again;
    RegGetConditions(QStringLiteral("Conditions"), QStringLiteral("Fam"), again);
    EXPECT_EQ(again.Count(), 0);
    EXPECT_TRUE(test::readBytes(olderFile()).contains("Fam0.Name=Old")); // never written

    // Without the store's file at all, the older main section answers.
    QFile::remove(userFile());
    // Opening anew drops the sections held in memory; with the user's file gone, the store lacks
    // the main section and Deutsch is found again.
    InitSettingsStore();
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Language"), {}), QStringLiteral("Deutsch"));
}

TEST_F(RegistryFuncsTest, PortableStoreNeverLooksAtTheOlderFile)
{
    test::writeBytes(olderFile(), "[Velmora]\nLanguage=Deutsch\n");
    // The portable file has no main section, which in the per-user store would be the very case
    // where the older file answers.
    test::writeBytes(portableFile(), "[Windows]\nMain=1,2,3,4,0,0,0\n");
    InitSettingsStore();
    ASSERT_TRUE(IsPortableStore());
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Language"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST_F(RegistryFuncsTest, ThreeFormulasOverFiveLeaveTheOldEntriesButReadThree)
{
    TStringObjectList five;
    for (int i = 0; i < 5; ++i)
        five.Add(QStringLiteral("Name %1").arg(i), QStringLiteral("Query %1").arg(i));
    RegStoreConditions(QStringLiteral("Conditions"), QStringLiteral("Fam"), five);
    TStringObjectList three;
    for (int i = 0; i < 3; ++i)
        three.Add(QStringLiteral("New %1").arg(i), QStringLiteral("Formula %1").arg(i));
    // Overwrites the entries 0 to 2 and sets the count to 3. Fam3 and Fam4 stay in the store but
    // lie beyond the count, so reading does not reach them.
    RegStoreConditions(QStringLiteral("Conditions"), QStringLiteral("Fam"), three);

    EXPECT_EQ(RegGetDWORDDef(QStringLiteral("Conditions"), QStringLiteral("FamCount"), 0), 3);
    EXPECT_EQ(RegGetStringDef(QStringLiteral("Conditions"), QStringLiteral("Fam4.Name"), {}),
              QStringLiteral("Name 4"));
    TStringObjectList read;
    read.Add(QStringLiteral("New 0"), QStringLiteral("kept")); // not cleared, duplicates appended
    RegGetConditions(QStringLiteral("Conditions"), QStringLiteral("Fam"), read);
    // One entry was there before and three are read, which makes 4. The old entry stays at index 0
    // and the stored ones follow at 1 to 3, so index 3 holds "Formula 2".
    ASSERT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Strings(1), QStringLiteral("New 0"));
    EXPECT_EQ(read.Objects(3)->Astring, QStringLiteral("Formula 2"));
    EXPECT_EQ(read.Objects(0)->Astring, QStringLiteral("kept"));
}

TEST_F(RegistryFuncsTest, EntriesWithoutNameOrFormulaAreSkipped)
{
    const QString s = QStringLiteral("SearchQueries");
    // The count covers the indexes 0 to 3, of which only Indi2 is complete. An incomplete entry is
    // passed over without ending the read, or "Good" would not be reached.
    RegSetDWord(s, QStringLiteral("IndiCount"), 4);
    RegSetString(s, QStringLiteral("Indi0.Name"), QStringLiteral("No formula"));
    RegSetString(s, QStringLiteral("Indi0.Query"), QString());
    RegSetString(s, QStringLiteral("Indi1.Query"), QStringLiteral("TRUE")); // no name
    RegSetString(s, QStringLiteral("Indi2.Name"), QStringLiteral("Good"));
    RegSetString(s, QStringLiteral("Indi2.Query"), QStringLiteral("SEX=\"M\""));
    // Indi3 is missing altogether.
    TStringObjectList list;
    RegGetConditions(s, QStringLiteral("Indi"), list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), QStringLiteral("Good"));
}

TEST_F(RegistryFuncsTest, PathsInsideAPortableProgramsFolderAreStoredRelative)
{
    const QString folder = places.programFolder;
    // The neighbour shares the folder's text as a prefix but is not inside it, so a plain prefix
    // comparison would be wrong. The path with ".." starts with the folder but leads out of it,
    // and is stored exactly as given.
    const struct {
        QString path;
        QString stored;
    } kCases[] = {
        {folder + QStringLiteral("/Family/x.ged"), QStringLiteral("*/Family/x.ged")},
        {folder, QStringLiteral("*")},
        {folder + QStringLiteral("/"), QStringLiteral("*")},
        {folder + QStringLiteral("X/x.ged"), folder + QStringLiteral("X/x.ged")}, // a neighbour
        {folder + QStringLiteral("/../elsewhere/x.ged"), folder + QStringLiteral("/../elsewhere/x.ged")},
        {QStringLiteral("/home/anna/x.ged"), QStringLiteral("/home/anna/x.ged")},
        {QStringLiteral("Family/x.ged"), QStringLiteral("Family/x.ged")}, // relative
        {QString(), QString()},
    };
    test::writeBytes(portableFile(), "");
    // Paths are marked in portable mode only, so the portable file is written first and the store
    // then chosen.
    InitSettingsStore();
    for (const auto& c : kCases) {
        EXPECT_EQ(MarkProgramRelativePath(c.path), c.stored) << c.path.toStdString();
        RegSetStringWithPath({}, QStringLiteral("PersonalDir"), c.path);
        EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), {}), c.stored);
        // The way back gives a cleaned path: the folder with a slash at its end is stored as "*"
        // and resolves without the slash, hence cleanPath on the expected side.
        if (c.stored.startsWith(u'*'))
            EXPECT_EQ(ResolveProgramRelativePath(c.stored), QDir::cleanPath(c.path));
        else
            EXPECT_EQ(ResolveProgramRelativePath(c.stored), c.stored);
    }
    // Outside portable mode the path is stored as it is.
    QFile::remove(portableFile());
    // The store is chosen again after the portable file was removed, which leads back to the
    // user's file.
    InitSettingsStore();
    RegSetStringWithPath({}, QStringLiteral("PersonalDir"), folder + QStringLiteral("/Family"));
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), {}), folder + QStringLiteral("/Family"));
}

TEST_F(RegistryFuncsTest, DeleteRemovesTheValueAndValuesKeepTheirOrder)
{
    InitSettingsStore();
    RegSetString(QStringLiteral("Windows"), QStringLiteral("Main"), QStringLiteral("1,2,3,4,0,0,0"));
    // Replaces the value of "Main" and keeps its place at the front, so two values remain and
    // "Editor" is second.
    RegSetString(QStringLiteral("Windows"), QStringLiteral("main"), QStringLiteral("5,6,7,8,0,0,0"));
    RegSetString(QStringLiteral("Windows"), QStringLiteral("Editor"), QStringLiteral("9,9,9,9,1,0,0"));
    // Names are compared without regard to case, as the registry does.
    const auto values = RegGetValues(QStringLiteral("Windows"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].second, QStringLiteral("5,6,7,8,0,0,0"));
    EXPECT_EQ(values[1].first, QStringLiteral("Editor"));
    RegDelete(QStringLiteral("Windows"), QStringLiteral("Editor"));
    // Deleting a name that does not exist must leave the other values as they are.
    RegDelete(QStringLiteral("Windows"), QStringLiteral("Absent"));
    // Reads the file anew, so the count shows that the deletion reached the file and not just
    // memory.
    InitSettingsStore();
    EXPECT_EQ(RegGetValues(QStringLiteral("Windows")).size(), 1);
}

TEST_F(RegistryFuncsTest, BatchWritesTheFileOnceAtItsEnd)
{
    InitSettingsStore();
    // Outside a batch a write reaches the file at once, which gives "before" a real content to
    // compare with.
    RegSetString({}, QStringLiteral("A"), QStringLiteral("1"));
    const QByteArray before = test::readBytes(userFile());
    {
        // While this object lives, changes stay in memory; its destructor at the closing brace
        // writes the file. The inner block is there to end the batch before the last check.
        SettingsWriteBatch batch;
        for (int i = 0; i < 20; ++i)
            RegSetDWord({}, QStringLiteral("MRUfiles%1").arg(i), i);
        EXPECT_EQ(test::readBytes(userFile()), before);
        EXPECT_EQ(RegGetDWORDDef({}, QStringLiteral("MRUfiles19"), 0), 19); // reads see the change
    }
    EXPECT_TRUE(test::readBytes(userFile()).contains("MRUfiles19=19"));
}

TEST_F(RegistryFuncsTest, FailedSaveLeavesTheFileWholeAndIsRetriedOnFlush)
{
    InitSettingsStore();
    RegSetString({}, QStringLiteral("A"), QStringLiteral("old"));
    const QByteArray before = test::readBytes(userFile());
    // The set failure stays in force until it is cleared, so it hits both the save that follows
    // and the later RegFlush.
    SafeReplace::failStepForTesting(SafeReplace::Step::Rename, EIO);
    RegSetString({}, QStringLiteral("A"), QStringLiteral("new"));
    // A failed save does not undo the change: reads give the new value while the file still holds
    // the old one.
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("A"), {}), QStringLiteral("new"));
    EXPECT_EQ(test::readBytes(userFile()), before);
    QString error;
    EXPECT_FALSE(RegFlush(&error));
    EXPECT_FALSE(error.isEmpty());
    SafeReplace::clearFailureForTesting();
    // No value was set in between, so this passes only because the store remembers that its change
    // is still unsaved.
    EXPECT_TRUE(RegFlush());
    EXPECT_TRUE(test::readBytes(userFile()).contains("A=new"));
}

TEST_F(RegistryFuncsTest, FileThatCannotBeReadIsNeverOverwritten)
{
    // A folder where the file should be cannot be read as a file.
    QDir().mkpath(userFile());
    // The store opens in spite of the unreadable path and works from memory, so settings can be
    // used but not saved.
    InitSettingsStore();
    RegSetString({}, QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("A"), {}), QStringLiteral("1"));
    // Must report failure, since saving would mean replacing something whose content was never
    // read.
    EXPECT_FALSE(RegFlush());
    EXPECT_TRUE(QFileInfo(userFile()).isDir());
}

TEST_F(RegistryFuncsTest, WindowsEightBitPortableFileGoesOnInUtf8WhenItMust)
{
    // The byte FC is ü in the Windows eight-bit encoding but not valid UTF-8, which is how the
    // file can be told apart. The escape ends by itself before the "l", which is no hex digit.
    test::writeBytes(portableFile(), "[Tuvo]\nPersonalDir=/M\xfcller\n");
    InitSettingsStore();
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), {}), QStringLiteral("/Müller"));
    // Greek letters have no place in that eight-bit encoding, so saving this value forces the
    // change to UTF-8.
    RegSetString({}, QStringLiteral("Name"), QStringLiteral("Ακύρωση"));
    InitSettingsStore();
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Name"), {}), QStringLiteral("Ακύρωση"));
    // The value already in the file must be converted along with the rest; a raw FC byte left in a
    // UTF-8 file would no longer read as ü.
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("PersonalDir"), {}), QStringLiteral("/Müller"));
}

TEST_F(RegistryFuncsTest, MachineValuesBesideTheProgramComeFirstAndAreReadOnly)
{
    // Starts with a file in one of the machine folders alone, to show that it is used when none
    // lies beside the program.
    test::writeBytes(places.machineFolders[1] + QStringLiteral("/tuvo.ini"),
                     "[Tuvo]\nVersion=1\nLayoutDir=/etc\n");
    InitSettingsStore();
    EXPECT_TRUE(MachineHasSection(kMainSection));
    EXPECT_EQ(MachineGetStringDef(kMainSection, QStringLiteral("LayoutDir"), {}), QStringLiteral("/etc"));
    test::writeBytes(places.programFolder + QStringLiteral("/tuvo.ini"), "[Tuvo]\nVersion=2\n");
    InitSettingsStore();
    // Both files now have a version, 1 in the machine folder and 2 beside the program; the one
    // beside the program wins.
    EXPECT_EQ(MachineGetStringDef(kMainSection, QStringLiteral("Version"), {}), QStringLiteral("2"));
    // Machine values are no user settings.
    EXPECT_EQ(RegGetStringDef({}, QStringLiteral("Version"), QStringLiteral("none")), QStringLiteral("none"));
}

} // namespace
} // namespace tuvo
