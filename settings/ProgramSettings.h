#pragma once

#include "settings/StringObjects.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// The program's settings: plain globals every subsystem reads directly. They hold their
// start values until LoadProgramSettings() runs at start-up and change only in memory
// afterwards; StoreProgramSettings() writes them back once, at shutdown.
//
// The language, its file and the layout folder the machine names live with the user texts
// (settings/Language.h), the date format with the date pattern (settings/DateFormat.h);
// loading and storing handles them here too.
namespace tuvo {

// The family file opened at start when the command line names none.
extern QString LastGedcomFile;

// Research tasks.
extern bool UseTaskAdvisor;   // the person editor runs the task checks while a person is edited
extern bool CheckTasksOnOpen; // the task checks run over the whole tree after a file is opened
extern int TasksSortOrder;    // 0 priority, 1 due date, 2 repository, 3 alphabetical
extern bool TasksShowDone;    // the task list also shows finished tasks

extern bool DontShowWelcome;

// Confirmation flags: each, when set, lets its action go ahead without asking. The settings
// dialog shows them as check boxes and keeps them up to date.
extern bool ConfirmIndiDelete;
extern bool ConfirmMultiIndiDelete;
extern bool ConfirmPartnerConnDelete;
extern bool ConfirmchildDelete;
extern bool ConfirmunknownsexF;
extern bool ConfirmDeleteSourceF;
extern bool ConfirmDeleteSourceCitF;
extern bool ConfirmDeleteRepositoryF;
extern bool ConfirmDeleteTaskF;

extern bool CheckForUpdatesF; // fetch the update feed in the background after start

// Use the stored date pattern instead of the system's (DateFormat.Setting holds it).
extern bool OverrideSystemDateFormat;

extern bool ShowMediaIcons; // media lists of the editors show large icons

// Event columns of the person editor's data page and of its partnership panel, as event
// codes (0 = no column). The model turns them into GEDCOM tags for the store.
inline constexpr int kIndiPanelEventCount = 8;
inline constexpr int kFamPanelEventCount = 4;
extern std::array<std::uint8_t, kIndiPanelEventCount> IndiPanelEvents;
extern std::array<std::uint8_t, kFamPanelEventCount> FamPanelEvents;

extern QString PersonalDir; // family files and exports; start folder of the file dialogs
// LayoutDir: settings/Language.h (the machine settings set it first).

// Unrecognised GEDCOM elements: 0 ask at the first occurrence, 1 always convert to notes,
// 2 never.
extern int ExceptionsToNotesSetting;

extern QString DefaultReportLayout;
extern QString DefaultChartLayout;
extern int DefaultMapType;
extern bool LDSsupport; // offer the LDS ordinance events and temples

// Slide show.
extern int SlideShowFrameDelay; // seconds between pictures
extern int slideshowtextdelay;  // seconds the title is shown in full screen; 0 = no title
// Media kinds shown: bit 1 pictures, 2 sound, 4 embedded documents, 8 video.
inline constexpr int kSlideshowImages = 1;
inline constexpr int kSlideshowSound = 2;
inline constexpr int kSlideshowOle = 4;
inline constexpr int kSlideshowVideo = 8;
extern int slideshowstyleset;

// Recently used media folders and family files, most recent first.
inline constexpr int kMaxMRUmediaFolders = 10;
inline constexpr int kMaxMRUfiles = 20;
extern QStringList MRUmediaFolders;
// The folder whose internet shortcuts (".url") and link entries (".desktop") the add-medium
// wizard offers as web addresses; empty: the desktop folder.
extern QString LinksFolder;
extern QStringList MRUfiles;

// Saved person searches and the saved conditions of the layout dialogs.
extern TStringObjectList IndiSearchQueries;
extern TStringObjectList IndiConditions;
extern TStringObjectList FamConditions;
extern TStringObjectList OutputConditions;
extern TStringObjectList SubheaderConditions;
extern TStringObjectList EventConditions;
extern TStringObjectList SourceConditions;
extern TStringObjectList LocationConditions;
extern TStringObjectList TaskConditions;
extern TStringObjectList TocConditions;

// A font as the settings describe it; the widgets turn it into a real font.
struct TSettingsFont {
    QString name;
    int size = 8;   // points
    int height = 0; // when not 0 it wins over size: negative = pixel height of the characters
    bool bold = false;
    bool operator==(const TSettingsFont&) const = default;
};

// Run-time settings without a stored value.
extern TSettingsFont usefont;       // dialog font
extern TSettingsFont useheaderfont; // heading font
extern QString usefontname;
extern int usefontheight;
extern bool IsMobile; // portable mode, fixed by the shell at start

// The system's message font, when the platform can tell it (empty name: it cannot): the
// dialog fonts take its face and height; a "Segoe UI" heading is not bold.
void InitSettingsFonts(const QString& systemFontName = {}, int systemFontHeight = 0);

// Every setting back to its start value (start-up, tests).
void ResetProgramSettings();

// ---- Loading and storing --------------------------------------------------------------

// What the loader and storer leave to others: the model registers the conversion of event
// codes and the research-task rules; the window geometry registers its list
// (InitWindowDimensions). Whatever is not registered is skipped (and keeps its value).
struct ProgramSettingsHooks {
    // Event code <-> GEDCOM tag; an unknown or empty tag gives 0, code 0 gives "----".
    std::function<std::uint8_t(const QString&)> eventCodeFromTag;
    std::function<QString(std::uint8_t)> eventTagOfCode;
    // The research-task rules under the subkey "TaskCheck". Storing decides itself
    // whether the rules changed.
    std::function<void()> loadTaskChecks;
    std::function<void()> storeTaskChecks;
    // Every remembered window position under the subkey "Windows".
    std::function<void()> storeWindowGeometry;
};
ProgramSettingsHooks& programSettingsHooks();
void resetProgramSettingsHooks();

// Reads every setting from the settings store, in the order the settings are listed
// above: the main values, the task rules, the recent lists, the saved formulas. The
// language was read earlier (InitLanguage); the window positions are read by
// LoadWindowDimensions (settings/WindowGeometry.h).
void LoadProgramSettings();

// Where the user's personal folder lies when none is stored: the desktop's documents
// folder when it exists, else the home folder.
QString DefaultPersonalDir();
// The folder the file dialogs propose and quick exports write into: the personal folder
// when it exists, else the default one. Never a folder that is not there.
QString PersonalFolder();

// The layout folder in force: where the user's layout files are read and written.
QString LayoutFolder();

struct StoreSettingsOptions {
    // The family file open at shutdown, when it has a name: stored as LastGedcomFile
    // even when the other settings are not.
    QString openFamilyFile;
};

// Writes every setting back to the store (held back and saved once), the window positions
// included when registered, unless a start switch forbids changing the system
// (ShellServices), in which case only the last family file is written. The caller records
// the main window's own position first and flushes the store afterwards.
void StoreProgramSettings(const StoreSettingsOptions& options = {});

} // namespace tuvo
