// The program's settings: start values, loading and storing through the settings store,
// paths relative to the program's folder, the older product's file, recent lists and
// saved formulas.

#include "settings/ProgramSettings.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/WindowGeometry.h"
#include "tests/settings/SettingsTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace tuvo {
namespace {

// Puts back the globals that the tests below change. The hooks matter most: some tests install
// lambdas that capture local variables by reference, and such a hook must not outlive its test.
void resetProgramSettingsState()
{
    ResetProgramSettings();
    resetProgramSettingsHooks();
    resetWindowDimensions();
}

// The registration runs in the initialiser of a namespace-scope constant, so no test has to ask
// for it. The bool itself is not read here; it exists to give the call a place to run.
const bool programSettingsResetRegistered = test::addGlobalReset(&resetProgramSettingsState);

// Every setting as "name=value" lines, so that two states compare at a glance.
QStringList snapshot()
{
    // A setting takes part in the round-trip test only if it is listed here. A new setting needs a
    // line here and a changed value in changeEverySetting, otherwise its loss in the store goes
    // unnoticed.
    QStringList lines;
    auto add = [&lines](const char* name, const QString& value) {
        lines << QString::fromLatin1(name) + "=" + value;
    };
    auto flag = [&add](const char* name, bool value) { add(name, value ? "1" : "0"); };
    auto number = [&add](const char* name, int value) { add(name, QString::number(value)); };
    // Writes a formula list as "name:formula" entries joined by "|", in list order, so a changed
    // order counts as a difference. An entry without an object gets an empty formula instead of a
    // null access: "Men" with SEX="M" gives Men:SEX="M".
    auto formulas = [&add](const char* name, const TStringObjectList& list) {
        QStringList entries;
        for (int i = 0; i < list.Count(); ++i)
            entries << list.Strings(i) + ":" + (list.Objects(i) ? list.Objects(i)->Astring : QString());
        add(name, entries.join("|"));
    };
    add("LastGedcomFile", LastGedcomFile);
    flag("UseTaskAdvisor", UseTaskAdvisor);
    flag("CheckTasksOnOpen", CheckTasksOnOpen);
    number("TasksSortOrder", TasksSortOrder);
    flag("TasksShowDone", TasksShowDone);
    flag("DontShowWelcome", DontShowWelcome);
    flag("ConfirmIndiDelete", ConfirmIndiDelete);
    flag("ConfirmMultiIndiDelete", ConfirmMultiIndiDelete);
    flag("ConfirmPartnerConnDelete", ConfirmPartnerConnDelete);
    flag("ConfirmchildDelete", ConfirmchildDelete);
    flag("ConfirmunknownsexF", ConfirmunknownsexF);
    flag("ConfirmDeleteSourceF", ConfirmDeleteSourceF);
    flag("ConfirmDeleteSourceCitF", ConfirmDeleteSourceCitF);
    flag("ConfirmDeleteRepositoryF", ConfirmDeleteRepositoryF);
    flag("ConfirmDeleteTaskF", ConfirmDeleteTaskF);
    flag("CheckForUpdatesF", CheckForUpdatesF);
    flag("YearConvert", DateFormat.YearConvert);
    flag("OverrideSystemDateFormat", OverrideSystemDateFormat);
    add("DateFormat.Setting", DateFormat.Setting);
    flag("ShowMediaIcons", ShowMediaIcons);
    // The event columns are written as their numeric codes in column order, so a code that moves
    // to another column also shows up.
    QStringList indi, fam;
    for (auto code : IndiPanelEvents)
        indi << QString::number(code);
    for (auto code : FamPanelEvents)
        fam << QString::number(code);
    add("IndiPanelEvents", indi.join(","));
    add("FamPanelEvents", fam.join(","));
    add("PersonalDir", PersonalDir);
    add("LayoutDir", LayoutDir);
    number("ExceptionsToNotesSetting", ExceptionsToNotesSetting);
    add("DefaultReportLayout", DefaultReportLayout);
    add("DefaultChartLayout", DefaultChartLayout);
    number("DefaultMapType", DefaultMapType);
    flag("LDSsupport", LDSsupport);
    number("SlideShowFrameDelay", SlideShowFrameDelay);
    number("slideshowtextdelay", slideshowtextdelay);
    number("slideshowstyleset", slideshowstyleset);
    add("MRUmediaFolders", MRUmediaFolders.join("|"));
    add("MRUfiles", MRUfiles.join("|"));
    formulas("IndiSearchQueries", IndiSearchQueries);
    formulas("IndiConditions", IndiConditions);
    formulas("FamConditions", FamConditions);
    formulas("OutputConditions", OutputConditions);
    formulas("SubheaderConditions", SubheaderConditions);
    formulas("EventConditions", EventConditions);
    formulas("SourceConditions", SourceConditions);
    formulas("LocationConditions", LocationConditions);
    formulas("TaskConditions", TaskConditions);
    formulas("TocConditions", TocConditions);
    return lines;
}

// A value other than the start value for every setting.
void changeEverySetting(const QString& folder)
{
    // Each value has to differ from what loading an empty store gives. A setting that is not
    // stored at all would otherwise come back equal by its default and pass.
    UseTaskAdvisor = false;
    CheckTasksOnOpen = false;
    TasksSortOrder = 3;
    TasksShowDone = true;
    DontShowWelcome = true;
    ConfirmIndiDelete = ConfirmMultiIndiDelete = ConfirmPartnerConnDelete = ConfirmchildDelete = true;
    ConfirmunknownsexF = ConfirmDeleteSourceF = ConfirmDeleteSourceCitF = true;
    ConfirmDeleteRepositoryF = ConfirmDeleteTaskF = true;
    CheckForUpdatesF = false;
    DateFormat.YearConvert = false;
    OverrideSystemDateFormat = true;
    SetDateFormat("yyyy-MM-dd");
    ShowMediaIcons = true;
    // The two folders differ on purpose: an empty store makes LayoutDir equal to PersonalDir, so a
    // lost LayoutDir would not be seen if both had the same path.
    PersonalDir = folder + "/Family";
    LayoutDir = folder + "/Layouts";
    // 2 is the upper end of the accepted range 0-2, so it also checks that the limit itself is
    // still loaded.
    ExceptionsToNotesSetting = 2;
    DefaultReportLayout = "Compact";
    DefaultChartLayout = "Fancy";
    DefaultMapType = 2;
    LDSsupport = true;
    SlideShowFrameDelay = 9;
    // Zero is a real value here, not "unset": if loading took it for a missing one, the default 3
    // would come back.
    slideshowtextdelay = 0;
    // Two of the four bits are set, so the images and video bits must come back as off although
    // their default is on.
    slideshowstyleset = kSlideshowSound | kSlideshowOle;
    MRUmediaFolders = {folder + "/Pictures", folder + "/Scans"};
    // The umlaut and the space check that file names pass through the file's encoding unharmed.
    MRUfiles = {folder + "/a.ged", folder + "/Müller family.ged", folder + "/c.ged"};
    // The formulas hold quotes and equals signs, which also have a meaning in an ini file and must
    // come back as part of the value.
    IndiSearchQueries.Add("Born in Bern", "PLACE(BIRTH)=\"Bern\"");
    IndiConditions.Add("Men", "SEX=\"M\"");
    FamConditions.Add("Married", "MARRIAGE.DATE<>\"\"");
    OutputConditions.Add("o", "1");
    SubheaderConditions.Add("s", "2");
    EventConditions.Add("e", "3");
    SourceConditions.Add("so", "4");
    LocationConditions.Add("l", "5");
    TaskConditions.Add("t", "6");
    // A single value of 3000 characters checks that long formulas are not cut.
    TocConditions.Add("toc", QString(3000, QLatin1Char('x')));
}

// Gives each test its own program locations and an open per-user store. The store is installed
// directly with a chosen backend, so portable mode here depends on the flag passed and not on
// which files exist.
class ProgramSettingsTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        places = test::privateProgramLocations("programsettings");
        // The locations must be set before a store is opened, because iniPath and the portable
        // path are both built from them.
        setProgramLocations(places);
        iniPath = places.configFolder + "/tuvo.ini";
        openStore(false);
    }
    // Opens a new backend on the file and installs it in place of the current store. A test that
    // writes the ini file by hand has to call this afterwards to have its content read. Ownership
    // of the older product's backend passes to the store; the empty default means there is none.
    void openStore(bool portable, std::unique_ptr<SettingsBackend> older = {})
    {
        const QString path = portable ? places.programFolder + "/tuvo.MobileSettings" : iniPath;
        InstallSettingsStore(IniSettingsBackend::open(path, IniSettingsBackend::Access::ReadWrite), portable,
                             std::move(older));
    }
    // Stores, writes the file, forgets everything in memory and loads from the file.
    void storeAndLoadBack(bool portable, const StoreSettingsOptions& options = {})
    {
        // The order matters: the values must be in the file before memory is cleared, and memory
        // must be cleared before loading, or leftovers would hide a value that was not stored.
        StoreProgramSettings(options);
        // A failing ASSERT leaves only this helper, not the calling test, which then goes on to
        // its own comparison.
        ASSERT_TRUE(RegFlush());
        ResetProgramSettings();
        // The date format and the layout folder are also cleared by hand, so that old values in
        // memory cannot pass for loaded ones.
        resetDateFormat();
        LayoutDir.clear();
        openStore(portable);
        LoadProgramSettings();
    }
    ProgramLocations places;
    QString iniPath;
};

TEST_F(ProgramSettingsTest, AnEmptyStoreGivesTheDefaults)
{
    LoadProgramSettings();
    EXPECT_TRUE(UseTaskAdvisor);
    EXPECT_TRUE(CheckTasksOnOpen);
    EXPECT_TRUE(CheckForUpdatesF);
    EXPECT_TRUE(DateFormat.YearConvert);
    EXPECT_FALSE(OverrideSystemDateFormat);
    EXPECT_FALSE(ConfirmIndiDelete);
    EXPECT_EQ(DefaultReportLayout, "Standard");
    EXPECT_EQ(DefaultChartLayout, "Standard");
    EXPECT_EQ(SlideShowFrameDelay, 5);
    EXPECT_EQ(slideshowtextdelay, 3);
    // All four parts of the slide show are on by default; the bits are combined into one number.
    EXPECT_EQ(slideshowstyleset, kSlideshowImages | kSlideshowSound | kSlideshowOle | kSlideshowVideo);
    EXPECT_EQ(ExceptionsToNotesSetting, 0);
    EXPECT_EQ(PersonalDir, DefaultPersonalDir());
    // With nothing stored, the layout folder follows the personal folder.
    EXPECT_EQ(LayoutDir, PersonalDir);
    EXPECT_TRUE(MRUfiles.isEmpty());
    EXPECT_EQ(IndiConditions.Count(), 0);
    // Without the model's conversion the event columns keep their start values.
    EXPECT_EQ(IndiPanelEvents[0], 4);
    // The family columns start at code 44, the person columns at code 4.
    EXPECT_EQ(FamPanelEvents[0], 44);
}

TEST_F(ProgramSettingsTest, ThePersonalFolderOfferedIsAlwaysThere)
{
    const QString kept = test::tempRoot() + "/personal-kept";
    ASSERT_TRUE(QDir().mkpath(kept));
    PersonalDir = kept;
    EXPECT_EQ(PersonalFolder(), kept);
    // A stored folder that is gone (a "Documents" the machine never had): the default one.
    PersonalDir = test::tempRoot() + "/personal-gone/Documents";
    // PersonalFolder falls back when the folder in PersonalDir does not exist, and the folder it
    // then names must really be there.
    EXPECT_EQ(PersonalFolder(), DefaultPersonalDir());
    EXPECT_TRUE(QFileInfo(PersonalFolder()).isDir());
}

TEST_F(ProgramSettingsTest, EverySettingComesBackEqualFromEachStore)
{
    for (bool portable : {false, true}) {
        // changeEverySetting adds to the formula lists, so without this reset the portable round
        // would start with the entries left by the per-user round.
        ResetProgramSettings();
        openStore(portable);
        changeEverySetting(places.programFolder + (portable ? "/portable" : "/user"));
        // Taken before storing, so that a setting altered by the storing itself would also show as
        // a difference.
        const QStringList stored = snapshot();
        storeAndLoadBack(portable);
        EXPECT_EQ(snapshot(), stored) << (portable ? "portable file" : "per-user file");
    }
}

TEST_F(ProgramSettingsTest, FlagsAreReadWithTheirOwnTruthRules)
{
    // The value 2 tells the two truth rules apart: it is on where anything but 0 counts, and off
    // where only 1 counts. The 7 lies outside the range of its setting.
    test::writeBytes(iniPath, "[Tuvo]\nTaskAdvisor=2\nDate.TwoDigitYearConvert=2\nLDS Support=2\n"
                              "Slideshow.Video=2\nExceptionsToNotes=7\nDate.OverrideSystemFormat=1\n"
                              "Date.OverrideFormat=d/M/yyyy\n");
    openStore(false);
    // Starts at 1 and not at the default 0, so that "left alone" can be told from "reset to the
    // default".
    ExceptionsToNotesSetting = 1;
    LoadProgramSettings();
    EXPECT_TRUE(UseTaskAdvisor) << "not 0 is on";
    EXPECT_FALSE(DateFormat.YearConvert) << "only 1 is on";
    EXPECT_FALSE(LDSsupport);
    // Video=2 counts as off, while the three parts missing from the file keep their default of on.
    EXPECT_EQ(slideshowstyleset, kSlideshowImages | kSlideshowSound | kSlideshowOle);
    EXPECT_EQ(ExceptionsToNotesSetting, 1) << "a value outside 0-2 leaves the setting";
    EXPECT_TRUE(OverrideSystemDateFormat);
    EXPECT_EQ(DateFormat.Setting, "d/M/yyyy");
}

TEST_F(ProgramSettingsTest, APortableCopyFindsItsPathsInItsNewFolder)
{
    openStore(true);
    PersonalDir = places.programFolder + "/Family";
    // This folder lies outside the program's folder and so must be stored unchanged, even in
    // portable mode.
    LayoutDir = "/srv/shared/layouts";
    StoreProgramSettings({places.programFolder + "/Family/x.ged"});
    ASSERT_TRUE(RegFlush());
    const QByteArray file = test::readBytes(places.programFolder + "/tuvo.MobileSettings");
    EXPECT_TRUE(file.contains("PersonalDir=*/Family\n")) << file.constData();
    EXPECT_TRUE(file.contains("LastGedcomFile=*/Family/x.ged\n"));
    EXPECT_TRUE(file.contains("LayoutDir=/srv/shared/layouts\n"));

    // The stick is mounted elsewhere next time.
    ProgramLocations moved = places;
    moved.programFolder = "/media/other/tuvo";
    moved.programFile = moved.programFolder + "/tuvo";
    setProgramLocations(moved);
    ResetProgramSettings();
    LoadProgramSettings();
    EXPECT_EQ(PersonalDir, "/media/other/tuvo/Family");
    EXPECT_EQ(LastGedcomFile, "/media/other/tuvo/Family/x.ged");
    EXPECT_EQ(LayoutDir, "/srv/shared/layouts");
}

TEST_F(ProgramSettingsTest, TheOlderProductsFileAnswersOnlyForAMissingSection)
{
    auto older = std::make_unique<IniSettingsBackend>();
    // In the older file the main settings stand in the section "Velmora", which answers for the
    // program's own main section. "Conditions" has the same name in both.
    older->setValue("Velmora", "TaskAdvisor", "0");
    older->setValue("Velmora", "SlideshowDelay", "9");
    older->setValue("Conditions", "FamCount", "1");
    older->setValue("Conditions", "Fam0.Name", "Old");
    older->setValue("Conditions", "Fam0.Query", "1=1");
    openStore(false, std::move(older));
    LoadProgramSettings();
    EXPECT_FALSE(UseTaskAdvisor);
    EXPECT_EQ(SlideShowFrameDelay, 9);
    ASSERT_EQ(FamConditions.Count(), 1);
    EXPECT_EQ(FamConditions.Strings(0), "Old");

    // Once the program stored its own settings, the older file is not asked again.
    StoreProgramSettings();
    // Memory and the older file both say off here, so a true after loading can only come from the
    // 1 in the store.
    UseTaskAdvisor = false;
    RegSetDWord({}, "TaskAdvisor", 1);
    // The older file still holds 9 for this value. The default 5 expected below shows that a
    // single missing value does not bring the older file back once the section exists.
    RegDelete({}, "SlideshowDelay");
    LoadProgramSettings();
    EXPECT_TRUE(UseTaskAdvisor);
    EXPECT_EQ(SlideShowFrameDelay, 5);
}

TEST_F(ProgramSettingsTest, RecentListsStoreAtMostTheirLengthAndRemoveTheRest)
{
    // 25 files and 12 folders go beyond the limits of 20 and 10, so the last stored indexes are 19
    // and 9.
    for (int i = 0; i < 25; ++i)
        MRUfiles << QString("/f%1.ged").arg(i);
    for (int i = 0; i < 12; ++i)
        MRUmediaFolders << QString("/m%1").arg(i);
    StoreProgramSettings();
    EXPECT_EQ(RegGetStringDef({}, "MRUfiles19", {}), "/f19.ged");
    EXPECT_EQ(RegGetStringDef({}, "MRUfiles20", "none"), "none");
    EXPECT_EQ(RegGetStringDef({}, "MRUmediaFolders9", {}), "/m9");
    EXPECT_EQ(RegGetStringDef({}, "MRUmediaFolders10", "none"), "none");

    // Shortening the list to three must delete the stored entries 3 to 19; otherwise old files
    // would return on the next load.
    MRUfiles = MRUfiles.mid(0, 3);
    StoreProgramSettings();
    for (int i = 3; i < 20; ++i)
        EXPECT_EQ(RegGetStringDef({}, QString("MRUfiles%1").arg(i), "gone"), "gone") << i;
    LoadProgramSettings();
    EXPECT_EQ(MRUfiles, (QStringList{"/f0.ged", "/f1.ged", "/f2.ged"}));
    EXPECT_EQ(MRUmediaFolders.size(), 10);
}

TEST_F(ProgramSettingsTest, RecentListsSkipEmptyValues)
{
    // The empty entry in the middle is skipped and does not end the list, so /c.ged moves up to
    // the second place.
    test::writeBytes(iniPath, "[Tuvo]\nMRUfiles0=/a.ged\nMRUfiles1=\nMRUfiles2=/c.ged\n");
    openStore(false);
    LoadProgramSettings();
    EXPECT_EQ(MRUfiles, (QStringList{"/a.ged", "/c.ged"}));
}

TEST_F(ProgramSettingsTest, LoadingTwiceDoesNotDoubleTheFormulaLists)
{
    IndiConditions.Add("Men", "SEX=\"M\"");
    StoreProgramSettings();
    // Loading has to replace the lists. If it added to them, the count would be 3: the entry in
    // memory and one more from each load.
    LoadProgramSettings();
    LoadProgramSettings();
    EXPECT_EQ(IndiConditions.Count(), 1);
}

TEST_F(ProgramSettingsTest, StartSwitchesKeepTheStoreUnchangedButTheLastFile)
{
    // Each switch is tried alone, with the other one off, so either is enough to hold back the
    // settings.
    for (bool handsOff : {true, false}) {
        // Starts from an empty store, so the count of one below means that nothing besides the
        // last file was written.
        ResetSettingsStore();
        shellServices().HandsOffMySystem = handsOff;
        shellServices().DoInstall = !handsOff;
        UseTaskAdvisor = false;
        StoreProgramSettings({"/home/u/x.ged"});
        EXPECT_EQ(RegGetStringDef({}, "LastGedcomFile", {}), "/home/u/x.ged");
        EXPECT_EQ(RegGetValues({}).size(), 1);
    }
    // With both switches back at their start values, the same change to UseTaskAdvisor does reach
    // the store.
    resetShellServices();
    StoreProgramSettings();
    EXPECT_EQ(RegGetDWORDDef({}, "TaskAdvisor", 1), 0);
}

TEST_F(ProgramSettingsTest, WindowPositionsAreStoredWithTheSettings)
{
    InitWindowDimensions();
    // FindOrAdd returns a reference into the global list, so the fields set here are what
    // StoreProgramSettings writes under the window's name.
    TWindowDimension& main = WindowDimensions.FindOrAdd("Main");
    main.left = 10;
    main.width = 800;
    StoreProgramSettings();
    EXPECT_EQ(RegGetStringDef("Windows", "Main", {}), WindowDimensionText(main));
}

TEST_F(ProgramSettingsTest, TheLanguageIsStoredWithItsFileOnlyWhenExternal)
{
    setLanguage(lngGERMAN);
    StoreProgramSettings();
    EXPECT_EQ(RegGetStringDef({}, "Language", {}), "Deutsch");
    // Getting the default back shows that the value is absent, since a stored empty text would be
    // returned as empty.
    EXPECT_EQ(RegGetStringDef({}, "LanguageFile", "none"), "none");
}

TEST_F(ProgramSettingsTest, TheRegisteredHooksRunInTheirPlaces)
{
    QStringList calls;
    ProgramSettingsHooks& hooks = programSettingsHooks();
    hooks.loadTaskChecks = [&calls] { calls << "load rules"; };
    // The check sits inside the hook because only there can the order be seen: a sort order not
    // yet stored would give -1.
    hooks.storeTaskChecks = [&calls] {
        calls << "store rules";
        // The rules are stored after the task flags.
        EXPECT_EQ(RegGetDWORDDef({}, "TasksSortOrder", -1), TasksSortOrder);
    };
    // This hook and the next are inverses of each other: 31 becomes "T31" and back, and 0 becomes
    // "----", which has no T and reads as 0.
    hooks.eventTagOfCode = [](std::uint8_t code) {
        return code ? QString("T%1").arg(code) : QString("----");
    };
    hooks.eventCodeFromTag = [](const QString& tag) {
        return tag.startsWith('T') ? std::uint8_t(tag.mid(1).toInt()) : std::uint8_t(0);
    };
    IndiPanelEvents[4] = 31;
    StoreProgramSettings();
    // The stored names count from 1, so index 4 is kept as indi.event5.
    EXPECT_EQ(RegGetStringDef({}, "indi.event5", {}), "T31");
    EXPECT_EQ(RegGetStringDef({}, "indi.event6", {}), "----");
    EXPECT_EQ(RegGetStringDef({}, "fam.event1", {}), "T44");
    // Cleared so that the 31 expected after loading must come from the stored tag.
    IndiPanelEvents[4] = 0;
    LoadProgramSettings();
    EXPECT_EQ(IndiPanelEvents[4], 31);
    EXPECT_EQ(IndiPanelEvents[5], 0);
    EXPECT_EQ(calls, (QStringList{"store rules", "load rules"}));
}

TEST(SettingsFonts, TheSystemFontReplacesTheStartFonts)
{
    // This test does not use the fixture, so it sets the start state itself and restores it at the
    // end.
    ResetProgramSettings();
    InitSettingsFonts();
    EXPECT_EQ(usefont, (TSettingsFont{"Tahoma", 8, -11, false}));
    EXPECT_EQ(useheaderfont, (TSettingsFont{"Tahoma", 12, 0, true}));
    // The given name goes to both fonts, but the -12 only to usefont; the header font keeps its
    // size 12 and its 0, and its last flag turns from true to false.
    InitSettingsFonts("Segoe UI", -12);
    EXPECT_EQ(usefont, (TSettingsFont{"Segoe UI", 8, -12, false}));
    EXPECT_EQ(useheaderfont, (TSettingsFont{"Segoe UI", 12, 0, false}));
    ResetProgramSettings();
}

} // namespace
} // namespace tuvo
