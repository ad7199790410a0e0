/*
 * Holds the program's settings as globals and moves them between memory and the settings store.
 * LoadProgramSettings() overwrites the globals with stored values or defaults, and
 * StoreProgramSettings() writes them back under the same keys. Language, layout folder and date
 * format belong to other files but are stored here as well, so the language should be initialised
 * before loading. Work that needs the event model, the task checks or the windows goes through
 * optional hooks, which have to be set before loading or storing to take part.
 */
#include "settings/ProgramSettings.h"

#include "platform/AppFolders.h"

#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace tuvo {

QString LastGedcomFile;

// Most defaults appear three times: here, in ResetProgramSettings() and as the fallback in
// LoadProgramSettings(). A changed default has to be changed in each of them.
bool UseTaskAdvisor = true;
bool CheckTasksOnOpen = true;
int TasksSortOrder = 0;
bool TasksShowDone = false;
bool DontShowWelcome = false;

bool ConfirmIndiDelete = false;
bool ConfirmMultiIndiDelete = false;
bool ConfirmPartnerConnDelete = false;
bool ConfirmchildDelete = false;
bool ConfirmunknownsexF = false;
bool ConfirmDeleteSourceF = false;
bool ConfirmDeleteSourceCitF = false;
bool ConfirmDeleteRepositoryF = false;
bool ConfirmDeleteTaskF = false;

bool CheckForUpdatesF = true;
bool OverrideSystemDateFormat = false;
bool ShowMediaIcons = false;

namespace {
// BIRT, CHR, DEAT, BURI and MARR, DIV (the event codes of the model).
constexpr std::array<std::uint8_t, kIndiPanelEventCount> kDefaultIndiPanelEvents{4, 10, 14, 6, 0, 0, 0, 0};
// Code 0 marks a column without a default event; loadEventColumns() then uses an empty tag.
constexpr std::array<std::uint8_t, kFamPanelEventCount> kDefaultFamPanelEvents{44, 38, 0, 0};
} // namespace

std::array<std::uint8_t, kIndiPanelEventCount> IndiPanelEvents = kDefaultIndiPanelEvents;
std::array<std::uint8_t, kFamPanelEventCount> FamPanelEvents = kDefaultFamPanelEvents;

QString PersonalDir;
int ExceptionsToNotesSetting = 0;
QString DefaultReportLayout = QStringLiteral("Standard");
QString DefaultChartLayout = QStringLiteral("Standard");
int DefaultMapType = 0;
bool LDSsupport = false;

int SlideShowFrameDelay = 5;
int slideshowtextdelay = 3;
// Pictures, sound and video until the settings are loaded.
int slideshowstyleset = kSlideshowImages | kSlideshowSound | kSlideshowVideo;

QStringList MRUmediaFolders;
QString LinksFolder;
QStringList MRUfiles;

// conditionLists() holds the addresses of these ten lists, so they are cleared and refilled in
// place.
TStringObjectList IndiSearchQueries;
TStringObjectList IndiConditions;
TStringObjectList FamConditions;
TStringObjectList OutputConditions;
TStringObjectList SubheaderConditions;
TStringObjectList EventConditions;
TStringObjectList SourceConditions;
TStringObjectList LocationConditions;
TStringObjectList TaskConditions;
TStringObjectList TocConditions;

namespace {
const TSettingsFont kStartFont{QStringLiteral("MS Sans Serif"), 8, 0, false};
const TSettingsFont kStartHeaderFont{QStringLiteral("MS Sans Serif"), 12, 0, true};
const QString kStartFontName = QStringLiteral("Tahoma");
constexpr int kStartFontHeight = -11;
} // namespace

TSettingsFont usefont = kStartFont;
TSettingsFont useheaderfont = kStartHeaderFont;
QString usefontname = kStartFontName;
int usefontheight = kStartFontHeight;
bool IsMobile = false;

// An empty system font name keeps the name and height now in use. With "Segoe UI" and -12, usefont
// takes both values, while useheaderfont takes only the name, keeps its own size and loses its
// bold style.
void InitSettingsFonts(const QString& systemFontName, int systemFontHeight)
{
    usefont = kStartFont;
    useheaderfont = kStartHeaderFont;
    if (!systemFontName.isEmpty()) {
        usefontname = systemFontName;
        usefontheight = systemFontHeight;
    }
    usefont.name = usefontname;
    usefont.height = usefontheight;
    useheaderfont.name = usefontname;
    if (usefontname == QLatin1String("Segoe UI"))
        useheaderfont.bold = false;
}

namespace {

// The lists in the order they are loaded and stored, with their subkey and prefix.
struct ConditionListSlot {
    const char* subkey;
    // Tells apart the lists that share a subkey: nine of the ten lie under "Conditions".
    const char* prefix;
    TStringObjectList* list;
};

// Loading, storing and resetting all walk this table, so a new list needs only its global and a
// row here. Changing a subkey or prefix would cut the list off from what is already stored.
const std::array<ConditionListSlot, 10>& conditionLists()
{
    static const std::array<ConditionListSlot, 10> lists{{
        {"SearchQueries", "Indi", &IndiSearchQueries},
        {"Conditions", "Indi", &IndiConditions},
        {"Conditions", "Fam", &FamConditions},
        {"Conditions", "Output", &OutputConditions},
        {"Conditions", "Subheader", &SubheaderConditions},
        {"Conditions", "Event", &EventConditions},
        {"Conditions", "Source", &SourceConditions},
        {"Conditions", "Location", &LocationConditions},
        {"Conditions", "Task", &TaskConditions},
        {"Conditions", "Toc", &TocConditions},
    }};
    return lists;
}

} // namespace

// Covers only the globals defined in this file. The language, LayoutDir and DateFormat keep their
// values, and so do the hooks, which resetProgramSettingsHooks() clears.
void ResetProgramSettings()
{
    LastGedcomFile.clear();
    UseTaskAdvisor = true;
    CheckTasksOnOpen = true;
    TasksSortOrder = 0;
    TasksShowDone = false;
    DontShowWelcome = false;
    ConfirmIndiDelete = false;
    ConfirmMultiIndiDelete = false;
    ConfirmPartnerConnDelete = false;
    ConfirmchildDelete = false;
    ConfirmunknownsexF = false;
    ConfirmDeleteSourceF = false;
    ConfirmDeleteSourceCitF = false;
    ConfirmDeleteRepositoryF = false;
    ConfirmDeleteTaskF = false;
    CheckForUpdatesF = true;
    OverrideSystemDateFormat = false;
    ShowMediaIcons = false;
    IndiPanelEvents = kDefaultIndiPanelEvents;
    FamPanelEvents = kDefaultFamPanelEvents;
    PersonalDir.clear();
    ExceptionsToNotesSetting = 0;
    DefaultReportLayout = QStringLiteral("Standard");
    DefaultChartLayout = QStringLiteral("Standard");
    DefaultMapType = 0;
    LDSsupport = false;
    SlideShowFrameDelay = 5;
    slideshowtextdelay = 3;
    slideshowstyleset = kSlideshowImages | kSlideshowSound | kSlideshowVideo;
    MRUmediaFolders.clear();
    LinksFolder.clear();
    MRUfiles.clear();
    for (const ConditionListSlot& slot : conditionLists())
        slot.list->Clear();
    usefont = kStartFont;
    useheaderfont = kStartHeaderFont;
    usefontname = kStartFontName;
    usefontheight = kStartFontHeight;
    IsMobile = false;
}

// ---- Loading and storing --------------------------------------------------------------

ProgramSettingsHooks& programSettingsHooks()
{
    // The hooks start out empty, so each use has to test its hook before calling it.
    static ProgramSettingsHooks hooks;
    return hooks;
}

void resetProgramSettingsHooks()
{
    programSettingsHooks() = ProgramSettingsHooks();
}

namespace {

const QString kMain; // the main settings: no subkey

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Any stored number except 0 counts as set, so a stored 2 gives true here but false in
// flagIsOne(). For the 0 and 1 that setFlag() writes, both readers agree.
bool flagNotZero(const char* key, bool def)
{
    return RegGetDWORDDef(kMain, str(key), def ? 1 : 0) != 0;
}

// Stricter than flagNotZero(): a number other than 1 counts as not set, whatever the default is.
bool flagIsOne(const char* key, bool def)
{
    return RegGetDWORDDef(kMain, str(key), def ? 1 : 0) == 1;
}

void setFlag(const char* key, bool value)
{
    RegSetDWord(kMain, str(key), value ? 1 : 0);
}

QString indiEventKey(int index)
{
    // Keys count from 1: index 0 is stored as "indi.event1".
    return QStringLiteral("indi.event") + QString::number(index + 1);
}

QString famEventKey(int index)
{
    return QStringLiteral("fam.event%1").arg(index + 1);
}

// The store holds event tags, the program holds codes. The default code is therefore turned into
// its tag first, and the tag that was read is turned back into a code.
template <size_t N>
void loadEventColumns(std::array<std::uint8_t, N>& columns, const std::array<std::uint8_t, N>& defaults,
                      QString (*key)(int))
{
    const ProgramSettingsHooks& hooks = programSettingsHooks();
    // Both directions are needed; without either hook the columns keep their present values.
    if (!hooks.eventCodeFromTag || !hooks.eventTagOfCode)
        return;
    for (size_t i = 0; i < N; ++i) {
        const QString def = defaults[i] != 0 ? hooks.eventTagOfCode(defaults[i]) : QString();
        columns[i] = hooks.eventCodeFromTag(RegGetStringDef(kMain, key(int(i)), def));
    }
}

template <size_t N> void storeEventColumns(const std::array<std::uint8_t, N>& columns, QString (*key)(int))
{
    const ProgramSettingsHooks& hooks = programSettingsHooks();
    // Without the hook nothing is written, so tags stored earlier survive.
    if (!hooks.eventTagOfCode)
        return;
    for (size_t i = 0; i < N; ++i)
        RegSetString(kMain, key(int(i)), hooks.eventTagOfCode(columns[i]));
}

// Empty slots are skipped and the list closes up: with slots 0 and 2 filled, the result has two
// entries in that order.
void loadRecentList(QStringList& list, const char* prefix, int max)
{
    list.clear();
    for (int i = 0; i < max; ++i) {
        const QString value = RegGetStringDef(kMain, str(prefix) + QString::number(i), {});
        if (!value.isEmpty())
            list.append(value);
    }
}

// Writes the first max entries and deletes the slots behind them. With three entries and a max of
// five, slots 0 to 2 are written and 3 and 4 deleted; otherwise entries removed from the list
// would return at the next load.
void storeRecentList(const QStringList& list, const char* prefix, int max)
{
    const int n = std::min<int>(int(list.size()), max);
    for (int i = 0; i < n; ++i)
        RegSetString(kMain, str(prefix) + QString::number(i), list[i]);
    for (int i = n; i < max; ++i)
        RegDelete(kMain, str(prefix) + QString::number(i));
}

} // namespace

QString DefaultPersonalDir()
{
    return AppFolders::documentsFolder();
}

QString PersonalFolder()
{
    // The folder is tested on each call. While it is missing, for instance on a drive that is not
    // mounted, the default is used, but PersonalDir keeps the user's choice.
    return !PersonalDir.isEmpty() && QFileInfo(PersonalDir).isDir() ? PersonalDir : DefaultPersonalDir();
}

QString LayoutFolder()
{
    return LayoutDir;
}

// The order matters in places: PersonalDir must be complete before LayoutDir is read, and the
// override flag before the date format. Globals whose stored value is missing get the default
// given here, with a few exceptions that keep their present value.
void LoadProgramSettings()
{
    // Paths written with RegSetStringWithPath() are read back through
    // ResolveProgramRelativePath().
    LastGedcomFile = ResolveProgramRelativePath(RegGetStringDef(kMain, str("LastGedcomFile"), {}));
    UseTaskAdvisor = flagNotZero("TaskAdvisor", true);
    CheckTasksOnOpen = flagNotZero("TasksCheckOnOpen", true);
    DontShowWelcome = flagNotZero("DontShowWelcomeForm", false);
    TasksSortOrder = RegGetDWORDDef(kMain, str("TasksSortOrder"), 0);
    TasksShowDone = flagNotZero("TasksShowDone", false);
    ConfirmIndiDelete = flagNotZero("ConfirmIndividualDelete", false);
    ConfirmMultiIndiDelete = flagNotZero("ConfirmMultipleIndividualDelete", false);
    ConfirmPartnerConnDelete = flagNotZero("ConfirmPartnerDelete", false);
    ConfirmchildDelete = flagNotZero("ConfirmParentChildDelete", false);
    ConfirmunknownsexF = flagNotZero("ConfirmIndividualUnkownSex", false);
    ConfirmDeleteSourceF = flagNotZero("ConfirmDeleteSource", false);
    ConfirmDeleteSourceCitF = flagNotZero("ConfirmDeleteSourceCitation", false);
    ConfirmDeleteRepositoryF = flagNotZero("ConfirmDeleteRepository", false);
    ConfirmDeleteTaskF = flagNotZero("ConfirmDeleteTask", false);
    CheckForUpdatesF = flagNotZero("CheckForUpdates", true);
    DateFormat.YearConvert = flagIsOne("Date.TwoDigitYearConvert", true);
    OverrideSystemDateFormat = flagIsOne("Date.OverrideSystemFormat", false);
    // Without the override the format derived by InitLanguage() stays in force. With it, a missing
    // format falls back to that same current setting.
    if (OverrideSystemDateFormat)
        SetDateFormat(RegGetStringDef(kMain, str("Date.OverrideFormat"), DateFormat.Setting));
    ShowMediaIcons = flagNotZero("ShowMediaIcons", false);
    loadEventColumns(IndiPanelEvents, kDefaultIndiPanelEvents, &indiEventKey);
    loadEventColumns(FamPanelEvents, kDefaultFamPanelEvents, &famEventKey);

    PersonalDir = RegGetStringDef(kMain, str("PersonalDir"), {});
    // The default replaces an empty value in the global itself, so the next store writes it out as
    // the user's folder.
    if (PersonalDir.isEmpty())
        PersonalDir = DefaultPersonalDir();
    PersonalDir = ResolveProgramRelativePath(PersonalDir);
    // Falls back to the PersonalDir just resolved. This replaces the folder InitLanguage() took
    // from the machine settings.
    LayoutDir = ResolveProgramRelativePath(RegGetStringDef(kMain, str("LayoutDir"), PersonalDir));

    const int exceptions = RegGetDWORDDef(kMain, str("ExceptionsToNotes"), ExceptionsToNotesSetting);
    // Only 0, 1 and 2 are accepted; a stored 3 or -1 leaves the present value in place.
    if (exceptions >= 0 && exceptions <= 2)
        ExceptionsToNotesSetting = exceptions;
    DefaultReportLayout = RegGetStringDef(kMain, str("DefaultReportLayout"), QStringLiteral("Standard"));
    DefaultChartLayout = RegGetStringDef(kMain, str("DefaultChartLayout"), QStringLiteral("Standard"));
    DefaultMapType = RegGetDWORDDef(kMain, str("DefaultMapType"), 0);
    LDSsupport = flagIsOne("LDS Support", false);
    SlideShowFrameDelay = RegGetDWORDDef(kMain, str("SlideshowDelay"), 5);
    slideshowtextdelay = RegGetDWORDDef(kMain, str("SlideshowTextDelay"), 3);
    // Rebuilt from nothing, one bit for each flag. A missing flag counts as 1, so an empty store
    // switches on all four kinds, including kSlideshowOle, which the start value lacks.
    slideshowstyleset = 0;
    if (flagIsOne("Slideshow.Images", true))
        slideshowstyleset |= kSlideshowImages;
    if (flagIsOne("Slideshow.Sound", true))
        slideshowstyleset |= kSlideshowSound;
    if (flagIsOne("Slideshow.Ole", true))
        slideshowstyleset |= kSlideshowOle;
    if (flagIsOne("Slideshow.Video", true))
        slideshowstyleset |= kSlideshowVideo;

    // Called in the middle of loading: the task settings above are already in place, the recent
    // files and condition lists are not.
    if (programSettingsHooks().loadTaskChecks)
        programSettingsHooks().loadTaskChecks();

    // The recent entries are taken as stored, without the path resolution LinksFolder gets.
    loadRecentList(MRUmediaFolders, "MRUmediaFolders", kMaxMRUmediaFolders);
    LinksFolder = ResolveProgramRelativePath(RegGetStringDef(kMain, str("LinksFolder"), {}));
    loadRecentList(MRUfiles, "MRUfiles", kMaxMRUfiles);

    // Loading twice must not double the lists.
    for (const ConditionListSlot& slot : conditionLists()) {
        slot.list->Clear();
        RegGetConditions(str(slot.subkey), str(slot.prefix), *slot.list);
    }
}

// Writes in two stages: the open family file first, then, unless the shell forbids it, everything
// else. Each key must match the one LoadProgramSettings() reads.
void StoreProgramSettings(const StoreSettingsOptions& options)
{
    // Lives until the function returns, so every write below, also before the early return,
    // happens during its lifetime.
    SettingsWriteBatch batch;
    // With no file open the name stored earlier is kept. The global LastGedcomFile is not changed
    // here.
    if (!options.openFamilyFile.isEmpty())
        RegSetStringWithPath(kMain, str("LastGedcomFile"), options.openFamilyFile);
    const ShellServices& shell = shellServices();
    // In either of these modes the family file above is the only setting written.
    if (shell.HandsOffMySystem || shell.DoInstall)
        return;

    // Guards the array index: before a language is chosen LNG is 255, and the stored choice stays
    // as it is.
    if (LNG < 3)
        RegSetString(kMain, str("Language"), LNGnames[LNG]);
    // Written only for an external language, so the file name stays in the store when the user
    // changes to German or English.
    if (LNG == lngEXTERNAL)
        RegSetString(kMain, str("LanguageFile"), LNGfile);
    RegSetStringWithPath(kMain, str("LayoutDir"), LayoutDir);
    RegSetStringWithPath(kMain, str("PersonalDir"), PersonalDir);

    if (programSettingsHooks().storeWindowGeometry)
        programSettingsHooks().storeWindowGeometry();

    storeRecentList(MRUmediaFolders, "MRUmediaFolders", kMaxMRUmediaFolders);
    RegSetStringWithPath(kMain, str("LinksFolder"), LinksFolder);
    storeRecentList(MRUfiles, "MRUfiles", kMaxMRUfiles);
    for (const ConditionListSlot& slot : conditionLists())
        RegStoreConditions(str(slot.subkey), str(slot.prefix), *slot.list);

    // Goes through the same key functions as loading, so that both sides use the same numbering.
    storeEventColumns(IndiPanelEvents, &indiEventKey);
    storeEventColumns(FamPanelEvents, &famEventKey);

    RegSetString(kMain, str("DefaultReportLayout"), DefaultReportLayout);
    RegSetString(kMain, str("DefaultChartLayout"), DefaultChartLayout);
    RegSetDWord(kMain, str("DefaultMapType"), DefaultMapType);
    setFlag("LDS Support", LDSsupport);
    setFlag("ShowMediaIcons", ShowMediaIcons);
    setFlag("TaskAdvisor", UseTaskAdvisor);
    setFlag("TasksCheckOnOpen", CheckTasksOnOpen);
    RegSetDWord(kMain, str("TasksSortOrder"), TasksSortOrder);
    setFlag("TasksShowDone", TasksShowDone);

    // The counterpart of loadTaskChecks, likewise called after the task settings.
    if (programSettingsHooks().storeTaskChecks)
        programSettingsHooks().storeTaskChecks();

    setFlag("DontShowWelcomeForm", DontShowWelcome);
    RegSetDWord(kMain, str("ExceptionsToNotes"), ExceptionsToNotesSetting);
    setFlag("ConfirmIndividualDelete", ConfirmIndiDelete);
    setFlag("ConfirmMultipleIndividualDelete", ConfirmMultiIndiDelete);
    setFlag("ConfirmPartnerDelete", ConfirmPartnerConnDelete);
    setFlag("ConfirmParentChildDelete", ConfirmchildDelete);
    setFlag("ConfirmIndividualUnkownSex", ConfirmunknownsexF);
    setFlag("ConfirmDeleteSource", ConfirmDeleteSourceF);
    setFlag("ConfirmDeleteSourceCitation", ConfirmDeleteSourceCitF);
    setFlag("ConfirmDeleteRepository", ConfirmDeleteRepositoryF);
    setFlag("ConfirmDeleteTask", ConfirmDeleteTaskF);
    setFlag("CheckForUpdates", CheckForUpdatesF);
    setFlag("Date.OverrideSystemFormat", OverrideSystemDateFormat);
    // Written even when the override is off; loading then ignores it because the flag above is 0.
    RegSetString(kMain, str("Date.OverrideFormat"), DateFormat.Setting);
    setFlag("Date.TwoDigitYearConvert", DateFormat.YearConvert);
    RegSetDWord(kMain, str("SlideshowDelay"), SlideShowFrameDelay);
    RegSetDWord(kMain, str("SlideshowTextDelay"), slideshowtextdelay);
    // Each bit becomes a flag of its own, stored as 0 or 1 and not as the bit's value, because
    // loading accepts only 1 as set.
    setFlag("Slideshow.Images", (slideshowstyleset & kSlideshowImages) != 0);
    setFlag("Slideshow.Video", (slideshowstyleset & kSlideshowVideo) != 0);
    setFlag("Slideshow.Sound", (slideshowstyleset & kSlideshowSound) != 0);
    setFlag("Slideshow.Ole", (slideshowstyleset & kSlideshowOle) != 0);
}

} // namespace tuvo
