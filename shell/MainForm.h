#pragma once

#include "charts/output/Bookmarks.h"
#include "controls/ProgramImages.h"
#include "gedcom/GedcomWriter.h"
#include "model/EventCodes.h"
#include "model/TaskCheck.h"
#include "model/TaskCheckHooks.h"
#include "settings/ShellServices.h"
#include "shell/ActionContext.h"
#include "shell/ChangeNotifications.h"
#include "shell/ChartPagesHost.h"
#include "shell/ChartWindows.h"
#include "shell/FamilyFileCommands.h"
#include "shell/FamilyFileSaving.h"
#include "shell/FocusReturn.h"
#include "shell/FormatCommands.h"
#include "shell/HelpCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/LayoutPanelCommands.h"
#include "shell/OutputCommands.h"
#include "shell/PendingTaskChecks.h"
#include "shell/PluginCommands.h"
#include "shell/ProgramClosing.h"
#include "shell/ProgramLaunch.h"
#include "shell/RecordCommands.h"
#include "shell/WindowCaption.h"
#include "uicore/CommandRunner.h"
#include "uicore/IdleScheduler.h"
#include "uicore/MainWindowPort.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QMainWindow>

#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMdiArea;
class QProgressBar;

// The main window: the ribbon with the program's commands, the chart windows as tabs, a
// status bar with the open file's name and a progress bar, and the welcome panel while no
// tree is open. It holds the objects that do the work (the start, the chart windows, the
// caption, the commands of each page, closing), each through a narrow host, and keeps the
// command states, the ribbon and Qt's events, which it passes on to them.
namespace tuvo {

struct TActionStates;
class TMainRibbon;
class TRibbonGroup;
class TShellEngineHost;
class TWelcomePanel;

class TMainForm : public QMainWindow,
                  public MainWindowPort,
                  private FamilyFileSavingHost,
                  private FamilyFileCommandsHost,
                  private OutputCommandsHost,
                  private ChartPagesHost,
                  private HelpCommandsHost,
                  private PluginCommandsHost,
                  private ChartWindowsHost,
                  private ProgramClosingHost,
                  private ProgramLaunchHost {
    Q_OBJECT
public:
    explicit TMainForm(TMainFormOptions options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The window's creation (settings, icons, language, the start file). False when the
    // program must end at once (an installation window ended unfinished).
    bool FormCreate() { return m_launch.create(); }

    // ---- MainWindowPort -----------------------------------------------------------------
    void ShowObject(TRecord* record) override { m_hub.ShowObject(record); }
    void ShowObjectByUID(const QString& uidhex) override { m_hub.ShowObjectByUID(uidhex); }
    void PostShowObject(TRecord* record) override { m_hub.PostShowObject(record); }
    void PostMessageBringToFront(QWidget* window) override { m_hub.PostMessageBringToFront(window); }
    void SetTitle() override { m_caption.update(); }
    // Recomputes the command states once the current event has been handled: the calls of
    // one turn of the event loop make one pass.
    void EnableMenus(bool rebuildGalleries) override;
    void ShowSelectionPage(bool anySelected) override;
    void ShowMapPage() override;
    // Recomputes the command states and shows the ribbon page of that name when it is shown.
    void ShowRibbonPage(const QString& name);
    QRect AreaBelowRibbon() const override;
    // The same pass at once, for a caller that reads a state back.
    void EnableMenusNow(bool rebuildGalleries);
    // What the command states are derived from, as the program stands now.
    TActionContext actionContext();
    // How many passes have run (the developer's diagnostics).
    int actionStatePasses() const { return m_actionStatePasses; }
    void AddGraphForm(ChartWindowPort* window) override { m_charts.add(window); }
    ChartWindowPort* CurrentGraph() override { return m_charts.current(); }
    // The chart windows in the work area (their own object, ChartWindows.cpp).
    TChartWindows& charts() { return m_charts; }

    // ---- Charts, reports and books (their own object, OutputCommands.cpp) --------------
    TOutputCommands& outputs() { return m_outputs; }
    bool SelectOutputParameters(TGraphType kind, TPersonList& persons, TEventCodeSet& events,
                                TGraphOutput* book) override
    {
        return m_outputs.SelectOutputParameters(kind, persons, events, book);
    }

    // ---- Record, media and map commands (their own object, RecordCommands.cpp) --------
    TRecordCommands& records() { return m_records; }
    void OpenRecordWindow(TWindowKind kind) { m_records.OpenRecordWindow(kind); }

    // ---- Files ------------------------------------------------------------------------
    // New, Open, the recent files, the import plug-ins, dropped files and the merge (their
    // own object, FamilyFileCommands.cpp, FamilyFileDropping.cpp, FamilyFileMerging.cpp).
    TFamilyFileCommands& files() { return m_files; }
    // The task checks of a large tree go on in pieces once the window shows it ("Checking..."
    // where the file name stands); every command, saving and closing finish them first.
    bool taskChecksPending() const { return m_taskChecks.pending(); }
    void FileStatusExecute();
    // The person picker that offers choosing or creating a person (the person editors
    // install it); none until then.
    std::function<TIndividual*(QWidget* parent, const QString& title)> SelectIndi;
    // Closing, the save question on the way and the end of the program (their own object,
    // ProgramClosing.cpp).
    TProgramClosing& closing() { return m_closing; }
    void AnimationOff();
    // The save question before the tree is given up; true to go on (nothing to save,
    // saved, or not to be saved), false when the user cancelled.
    std::function<bool()> AskToSaveGEDCOM;
    // Save, Save As, the save question and the recent files (their own object,
    // FamilyFileSaving.cpp).
    TFamilyFileSaving& saving() { return m_saving; }

    // ---- Plug-ins: the import road, the Tools page's commands and reloading them (their
    // own object, PluginCommands.cpp, loading through the options' loader and unloader) ---
    TPluginCommands& plugins() { return m_plugins; }

    // ---- Updates and manuals (their own object, HelpCommands.cpp) -----------------------
    THelpCommands& help() { return m_help; }

    // ---- The Layout and Format pages (their own objects: LayoutCommands.cpp,
    // LayoutPanelCommands.cpp, FormatCommands.cpp, through ChartPagesHost) ----------------
    TLayoutCommands& layout() { return m_layout; }
    TLayoutPanelCommands& layoutPanels() { return m_layoutPanels; }
    TFormatCommands& format() { return m_format; }

    WindowRegistry& windows() { return m_windows; }
    TChangeHub& hub() { return m_hub; }
    SavedOutputs& savedOutputs() { return m_savedOutputs; }
    TBookmarks& bookmarks() override { return m_bookmarks; }
    TCommandRunner& commands() { return m_commands; }
    TIdleScheduler& idle() { return m_idle; }
    TShellEngineHost* engineHost() const { return m_engineHost.get(); }
    TMainRibbon* ribbon() const { return m_ribbon; }
    const TProgramImageLists& images() const { return m_images; }
    TWelcomePanel* welcomePanel() const { return AnimationPanel; }
    QLabel* currentFileLabel() const { return m_caption.fileLabel(); }
    QLabel* mobileModeLabel() const { return MobileMode; }
    QProgressBar* progressBar() const { return ProgressBar; }

signals:
    // After launch: the start file's warning shown, the welcome panel or status started.
    void launched();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void FormResize();
    void bindCommands();
    void bindRibbonCommands();
    // The page of that name made the active one when it has a tab, and the ribbon fitted again.
    void raiseRibbonPage(const QString& name);
    // ---- OutputCommandsHost: the chart windows the output commands open are shown here.
    QWidget* outputsWindow() override { return this; }
    void showNewChartWindow(ChartWindowPort* window) override { m_charts.add(window); }
    void showBuiltChartWindow(ChartWindowPort* window) override { m_charts.showBuilt(window); }
    void bringToFront(QWidget* window) override { PostMessageBringToFront(window); }
    // ---- ChartWindowsHost
    void chartStatesNow() override { EnableMenusNow(false); }
    void showLayoutPage() override { raiseRibbonPage(QStringLiteral("RibbonPageLayout")); }
    void chartWindowGone() override
    {
        if (!m_closing.isDown())
            EnableMenus(false);
    }
    // ---- ProgramClosingHost
    bool askToSave() override { return AskToSaveGEDCOM(); }
    void treeWindowsClosed() override { update(); }
    void storeWindowPlace() override;
    // ---- ProgramLaunchHost
    QWidget* launchWindow() override { return this; }
    void installServices() override;
    void settingsLoaded() override;
    void loadPlugins() override { m_plugins.LoadPlugins(); }
    void loadIcons() override;
    void openStartFile(const QString& fname) override { m_files.LoadFile(fname); }
    void showPortableMark(bool portable) override;
    void windowFirstShown() override;
    void startWelcome() override;
    void updatesFetched() override { m_help.UpdaterNotify(); }
    void launchDone() override { emit launched(); }
    // ---- FamilyFileSavingHost: what the saving roads use of the window.
    QWidget* savingWindow() override { return this; }
    void finishPendingChecks() override { m_taskChecks.finish(); }
    QProgressBar* savingProgressBar() override { return ProgressBar; }
    SavedOutputs& savingOutputs() override { return m_savedOutputs; }
    void titleChanged() override { SetTitle(); }
    void statesChanged() override { EnableMenus(false); }
    void warnIfUnlocked() override { m_files.warnWithoutLock(); }
    // ---- FamilyFileCommandsHost: what the opening roads use of the window (the task checks,
    // the title and the command states are the saving roads' too).
    QWidget* filesWindow() override { return this; }
    bool askToSaveBeforeReplacing() override { return AskToSaveGEDCOM(); }
    void welcomeOff() override { AnimationOff(); }
    void closeTreeWindows() override { m_closing.closeTreeWindows(); }
    void closeStatusWindow() override { m_windows.close(TWindowKind::StatusForm); }
    void showFileStatus() override { FileStatusExecute(); }
    void openRecordWindow(TWindowKind kind) override { OpenRecordWindow(kind); }
    TreeObserver* treeObserver() override { return &m_caption; }
    ProgressSink* splashProgress() override { return m_launch.splashProgress(); }
    QProgressBar* filesProgressBar() override { return ProgressBar; }
    SavedOutputs& filesOutputs() override { return m_savedOutputs; }
    void showCheckingTasks() override { m_caption.showChecking(); }
    void continueTaskChecksLater(std::unique_ptr<TTaskCheckTreeRun> run) override
    {
        m_taskChecks.continueLater(std::move(run));
    }
    // ---- ChartPagesHost: what the Layout and Format pages' commands use of the window (the
    // command states are the saving roads' too); the ribbon is theirs as ChartPagesRibbon.
    QWidget* pagesWindow() override { return this; }
    ChartPagesRibbon& pagesRibbon() override;
    ChartWindowPort* currentChart() override { return CurrentGraph(); }
    void activatePage(const QString& name) override { ShowRibbonPage(name); }
    QIcon outputIcon(TGraphType kind) override;
    // ---- HelpCommandsHost: the help windows open over this window.
    QWidget* helpWindow() override { return this; }
    const TProgramImageLists* helpImages() override { return &m_images; }
    // ---- PluginCommandsHost: the plug-in commands go on the ribbon's Tools page.
    QWidget* pluginsWindow() override { return this; }
    TRibbonGroup* pluginGroup() override;
    QList<QAction*>& pluginActions() override;
    void pluginGroupRebuilt(TRibbonGroup* group) override;
    TImportFinder& importFinder() override { return m_files.FindImportPlugin; }

    TMainFormOptions m_options;
    TProgramLaunch m_launch{*this, m_options};
    WindowRegistry m_windows;
    TBookmarks m_bookmarks;
    SavedOutputs m_savedOutputs;
    TChangeHub m_hub;
    TIdleScheduler m_idle;
    TCommandRunner m_commands;
    TChartWindows m_charts{*this, *this, m_windows, m_idle};
    TProgramClosing m_closing{*this, m_windows, m_savedOutputs, m_options.unloadPlugins};
    TWindowCaption m_caption{*this, [this] { return m_taskChecks.pending(); }};
    TFocusReturn m_focus{*this, [this] { return m_closing.isDown(); }};
    TRecordCommands m_records;
    TFamilyFileSaving m_saving{*this};
    TFamilyFileCommands m_files{*this, m_saving, m_hub.openers()};
    TOutputCommands m_outputs{*this, m_windows, m_bookmarks};
    TLayoutPanelCommands m_layoutPanels{*this, m_commands};
    TLayoutCommands m_layout{*this, m_commands, m_layoutPanels};
    TFormatCommands m_format{*this, m_commands};
    THelpCommands m_help{*this};
    TPluginCommands m_plugins{*this, m_options.loadPlugins, m_options.unloadPlugins};
    TProgramImageLists m_images;
    TMainRibbon* m_ribbon = nullptr;
    QLabel* MobileMode = nullptr;
    QProgressBar* ProgressBar = nullptr;
    TWelcomePanel* AnimationPanel = nullptr;
    std::unique_ptr<TShellEngineHost> m_engineHost;
    std::unique_ptr<TaskWindows> m_taskWindows; // installed for the task checks
    QList<QAction*> m_recentActions; // FileOpenMRU01 to FileOpenMRU10
    QHash<QString, QAction*> m_menuActions; // the application menu's commands
    bool m_enableMenusPending = false;
    TPendingTaskChecks m_taskChecks{[this] {
        SetTitle();
        EnableMenus(false);
    }};
    bool m_fullRebuildPending = false;
    int m_actionStatePasses = 0;
};

// The program's main window while it exists.
TMainForm* MainForm();

} // namespace tuvo
