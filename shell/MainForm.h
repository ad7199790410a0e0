#pragma once

#include "charts/output/Bookmarks.h"
#include "controls/ProgramImages.h"
#include "gedcom/GedcomWriter.h"
#include "model/EventCodes.h"
#include "model/TaskCheck.h"
#include "model/TaskCheckHooks.h"
#include "model/TreeObserver.h"
#include "settings/ShellServices.h"
#include "shell/ActionContext.h"
#include "shell/ChangeNotifications.h"
#include "shell/ChartPagesHost.h"
#include "shell/CommandLine.h"
#include "shell/FamilyFileCommands.h"
#include "shell/FamilyFileSaving.h"
#include "shell/FormatCommands.h"
#include "shell/HelpCommands.h"
#include "shell/LayoutCommands.h"
#include "shell/LayoutPanelCommands.h"
#include "shell/OutputCommands.h"
#include "shell/PendingTaskChecks.h"
#include "shell/PluginCommands.h"
#include "shell/ProgramCaption.h"
#include "shell/RecordCommands.h"
#include "uicore/CommandRunner.h"
#include "uicore/IdleScheduler.h"
#include "uicore/MainWindowPort.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QMainWindow>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QAction;
class QElapsedTimer;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QSessionManager;

// The main window: the ribbon with the program's commands, the chart windows as tabs, a
// status bar with the open file's name and a progress bar, and the welcome panel while no
// tree is open. It creates itself in a fixed order (settings, plug-ins, icons, frames,
// language, then the start file), hears every change notification of the other windows,
// and closes in a fixed order (child windows, the save question, the settings, then the
// data).
namespace tuvo {

struct TActionStates;
class TMainRibbon;
class TRibbonGroup;
class TShellEngineHost;
class TSplashScreen;
class TWelcomePanel;

struct TMainFormOptions {
    TCommandLine commandLine;
    QString version; // the running version text
    bool splash = true;
    // Hooks for what later parts of the shell add: the installation window (false ends
    // the program unfinished), loading and unloading the plug-ins.
    std::function<bool()> runInstaller;
    std::function<void()> loadPlugins;
    std::function<void()> unloadPlugins;
};

class TMainForm : public QMainWindow,
                  public MainWindowPort,
                  public TreeObserver,
                  private FamilyFileSavingHost,
                  private FamilyFileCommandsHost,
                  private OutputCommandsHost,
                  private ChartPagesHost,
                  private HelpCommandsHost,
                  private PluginCommandsHost {
    Q_OBJECT
public:
    explicit TMainForm(TMainFormOptions options, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The window's creation (settings, icons, language, the start file). False when the
    // program must end at once (an installation window ended unfinished).
    bool FormCreate();

    // ---- MainWindowPort -----------------------------------------------------------------
    void ShowObject(TRecord* record) override { m_hub.ShowObject(record); }
    void ShowObjectByUID(const QString& uidhex) override { m_hub.ShowObjectByUID(uidhex); }
    void PostShowObject(TRecord* record) override { m_hub.PostShowObject(record); }
    void PostMessageBringToFront(QWidget* window) override { m_hub.PostMessageBringToFront(window); }
    void SetTitle() override;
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
    void AddGraphForm(ChartWindowPort* window) override;
    ChartWindowPort* CurrentGraph() override;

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

    // ---- TreeObserver: the open tree's first change shows the modified mark. ----------
    void treeFirstModified() override;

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
    // Closes every child window that shows tree data.
    void FreeForms();
    // Closes the editors and asks to save, then closes the chart windows; false when the
    // user cancelled (the chart windows stay open).
    bool PrepareToClose();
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
    QLabel* currentFileLabel() const { return LabelCurrentFile; }
    QLabel* mobileModeLabel() const { return MobileMode; }
    QProgressBar* progressBar() const { return ProgressBar; }
    bool firstRun() const { return m_firstrun; }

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
    void AfterLaunch();
    void FormResize();
    void ShutDown();
    void commitData(QSessionManager& manager);
    void splashLine(int textId);
    void bindCommands();
    void bindRibbonCommands();
    void showGraphWindow(ChartWindowPort* window);
    // The Layout page made the active one, when it is shown, and the ribbon fitted again.
    void showLayoutPage();
    // ---- OutputCommandsHost: the chart windows the output commands open are shown here.
    QWidget* outputsWindow() override { return this; }
    void showNewChartWindow(ChartWindowPort* window) override { AddGraphForm(window); }
    void showBuiltChartWindow(ChartWindowPort* window) override;
    void bringToFront(QWidget* window) override { PostMessageBringToFront(window); }
    // The sub-window's tab shows its title as it stands, also after it changed.
    void followTitleOnTab(QMdiSubWindow* sub);
    void showTitleOnTab(QMdiSubWindow* sub);
    // The editors, list windows, map and status window (FreeForms without the chart windows
    // and viewers).
    void freeDataWindows();
    void installSetupHooks();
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
    void closeTreeWindows() override { FreeForms(); }
    void closeStatusWindow() override { m_windows.close(TWindowKind::StatusForm); }
    void showFileStatus() override { FileStatusExecute(); }
    void openRecordWindow(TWindowKind kind) override { OpenRecordWindow(kind); }
    TreeObserver* treeObserver() override { return this; }
    ProgressSink* splashProgress() override;
    QProgressBar* filesProgressBar() override { return ProgressBar; }
    SavedOutputs& filesOutputs() override { return m_savedOutputs; }
    void showCheckingTasks() override;
    void continueTaskChecksLater(std::unique_ptr<TTaskCheckTreeRun> run) override
    {
        m_taskChecks.continueLater(std::move(run));
    }
    // The focus goes back where it was in this window when the window shown over it
    // closes (else no command button takes it by chance).
    void rememberFocusWhile(QWidget* window);
    void restoreFocus();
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
    WindowRegistry m_windows;
    TBookmarks m_bookmarks;
    SavedOutputs m_savedOutputs;
    TChangeHub m_hub;
    TIdleScheduler m_idle;
    TCommandRunner m_commands;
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
    QMdiArea* m_mdi = nullptr;
    QLabel* LabelCurrentFile = nullptr;
    QLabel* MobileMode = nullptr;
    QProgressBar* ProgressBar = nullptr;
    TWelcomePanel* AnimationPanel = nullptr;
    std::unique_ptr<TSplashScreen> m_splash;
    QStringList m_splashLines;
    QPointer<QWidget> m_lastActiveGraph;
    QPointer<QWidget> m_focusReturnsFrom; // the window whose closing gives the focus back
    QPointer<QWidget> m_focusBefore;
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

    bool m_firstrun = false;
    bool m_launchPosted = false;
    bool m_shutDown = false;
};

// The program's main window while it exists.
TMainForm* MainForm();

} // namespace tuvo
