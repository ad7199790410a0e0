/*
 * Sets up the main window and joins the program's parts to it. The constructor announces the
 * window and its services in program-wide places, builds ribbon, work area and status bar, and
 * then binds the commands; the destructor withdraws those announcements before the members behind
 * them are destroyed. Menu commands run through m_commands, and the work itself lies with members
 * for files, saving, records, help and closing. Window events are mostly passed on to these
 * helpers, with the welcome panel's position and the window's title looked after here.
 */
#include "shell/MainForm.h"

#include "controls/IconSet.h"

#include "chartwindow/ChartWindowRegistration.h"
#include "controls/ribbon/Ribbon.h"
#include "editors/EditorRegistration.h"
#include "model/FamTree.h"
#include "records/RecordWindowRegistration.h"
#include "records/tasks/TaskRegistration.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/SetupHooks.h"
#include "settings/ui/TranslationTexts.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/ExportWizardForm.h"
#include "shell/MainRibbon.h"
#include "shell/ProgramCaption.h"
#include "shell/ShellEngineHost.h"
#include "shell/StatusForm.h"
#include "shell/WelcomePanel.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSessionManager>
#include <QStatusBar>

namespace tuvo {

namespace {

// Set early in the constructor and cleared in the destructor, so MainForm() gives null before and
// after the window's life.
TMainForm* g_mainForm = nullptr;


} // namespace

TMainForm* MainForm()
{
    return g_mainForm;
}

// Members are initialized in the order the class declares them, not in the order of this list.
// m_savedOutputs draws on m_bookmarks, and m_hub on m_windows and m_savedOutputs, so take care
// when moving a declaration.
TMainForm::TMainForm(TMainFormOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
    , m_savedOutputs(SavedOutputsOf(m_bookmarks))
    , m_hub(m_windows, m_savedOutputs)
    , m_idle([this] { return m_windows.graphs(); })
    , m_commands([this] { EnableMenus(false); })
    , m_records(*this, m_windows, *this)
{
    // Comes before the ribbon and the services are made, so MainForm() already answers while they
    // are built, though the window is not complete yet.
    g_mainForm = this;
    m_commands.setBeforeEachCommand([this] { m_taskChecks.finish(); });
    installMainWindowPort(this);
    SetOwningMainWindow(this, [this] { return AreaBelowRibbon(); });
    setIdleScheduler(&m_idle);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kProgramCaption);

    m_ribbon = new TMainRibbon(this);
    setMenuWidget(m_ribbon);

    QMdiArea* workArea = m_charts.area();
    setCentralWidget(workArea);
    // The work area can change size while the window keeps its own, for instance when the ribbon's
    // height changes, so its viewport is watched as well.
    workArea->viewport()->installEventFilter(this);

    AnimationPanel = new TWelcomePanel(workArea->viewport());

    MobileMode = new QLabel(this);
    MobileMode->setObjectName(QStringLiteral("MobileMode"));
    MobileMode->setContentsMargins(8, 0, 4, 0);
    // A click on it opens the About page, which tells about portable mode.
    MobileMode->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter() picks out the mouse release instead.
    MobileMode->installEventFilter(this);
    MobileMode->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setMaximumWidth(220);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    statusBar()->addWidget(ProgressBar);
    // Permanent widgets stand at the right and stay visible under a temporary status message,
    // which may cover the progress bar.
    statusBar()->addPermanentWidget(MobileMode);
    statusBar()->addPermanentWidget(m_caption.fileLabel());

    setAcceptDrops(true);
    AskToSaveGEDCOM = [this] { return m_saving.askToSaveTree(); };
    m_windows.setFactory(TWindowKind::StatusForm, [this] { return new TStatusForm(this); });
    // Has to exist before the registrations below, which are handed its plain pointer while the
    // window keeps the ownership.
    m_engineHost = std::make_unique<TShellEngineHost>(this);
    RegisterChartWindow(m_windows, m_engineHost.get());
    RegisterEditors(m_windows, m_engineHost.get());
    RegisterRecordWindows(m_windows);
    m_taskWindows = std::make_unique<ProgramTaskWindows>(m_windows);
    setTaskWindows(m_taskWindows.get());
    // Runs before newPerson is set, so the opener set here stands whatever this call fills in.
    FillEditorOpeners(m_hub.openers());
    // File New ends in the New Person command.
    m_hub.openers().newPerson = [this] { m_records.EditNewIndiExecute(); };
    bindCommands();
    // The first state pass needs the actions that bindCommands() has just made.
    EnableMenusNow(false);
    // The cast gives null when the program runs without a GUI application, and then there is no
    // session to answer to.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager& manager) { m_closing.commitData(manager); });
}

TMainForm::~TMainForm()
{
    // Covers a window destroyed without being closed. After an ordinary close it is the second
    // call, so shutDown() has to bear being called again.
    m_closing.shutDown();
    // The services that call this window go with it.
    m_plugins.removeReloadHooks();
    m_help.removeUpdateServices();
    // The tests here and below withdraw an entry just when it still points to this window or its
    // members, so that one installed by another owner in the meantime is kept.
    if (g_mainForm == this)
        g_mainForm = nullptr;
    if (OwningMainWindow() == this)
        SetOwningMainWindow(nullptr);
    if (mainWindowPort() == this)
        installMainWindowPort(nullptr);
    if (&programImageLists() == &m_images)
        installProgramImageLists(nullptr);
    setupFormHooks().checkTasksNow = nullptr;
    setIdleScheduler(nullptr);
    // m_taskWindows is destroyed after this body has run, so the program-wide pointer has to go
    // first.
    if (taskWindows() == m_taskWindows.get())
        setTaskWindows(nullptr);
}

void TMainForm::bindCommands()
{
    QMenu* menu = m_ribbon->ribbon()->applicationMenu();
    // Makes an action owned by the window, appends it to the given menu or else to the application
    // menu, binds its handler and files it by name. The order of the calls is therefore the order
    // of the menu.
    const auto add = [&](const QString& name, int tag, QKeySequence shortcut, std::function<void()> handler,
                         QMenu* into = nullptr) {
        // A command has its caption from the start, so translating finds one to replace;
        // the recent files (tag 0) take theirs from the list.
        auto* action = new QAction(tag ? getLNG(tag) : QString(), this);
        action->setObjectName(name);
        SetTag(action, tag);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            // Lets the shortcut work while another window of the program is the active one.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        (into ? into : menu)->addAction(action);
        m_commands.bind(action, std::move(handler));
        m_menuActions.insert(name, action);
        return action;
    };
    const auto submenu = [&](const QString& name, int tag) {
        auto* sub = new QMenu(getLNG(tag), menu);
        sub->setObjectName(name);
        SetTag(sub, tag);
        menu->addMenu(sub);
        return sub;
    };
    const auto heading = [&](QMenu* into, int tag) { SetTag(into->addSection(getLNG(tag)), tag); };
    // Gives back a handler and not a wizard: each run makes a new wizard for the mode and stays in
    // exec() until it is closed.
    const auto exportWizard = [this](TExportWizardMode mode) {
        return [this, mode] {
            TExportWizardForm wizard(this, mode);
            wizard.exec();
        };
    };
    add(QStringLiteral("FileNew"), 1001, QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { m_files.FileNewExecute(); });
    add(QStringLiteral("FileOpen"), 1002, QKeySequence(Qt::CTRL | Qt::Key_O),
        [this] { m_files.FileOpenExecute(); });
    add(QStringLiteral("FileSave"), 1003, QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { m_saving.FileSaveExecute(); });
    QMenu* saveAs = submenu(QStringLiteral("FileSaveAsMenu"), 1004);
    heading(saveAs, 1023);
    add(QStringLiteral("FileSaveAs"), 1004, QKeySequence(Qt::Key_F12), [this] { m_saving.FileSaveAsExecute(); },
        saveAs);
    add(QStringLiteral("FileExportGedcom"), 1021, {}, exportWizard(exportToFile), saveAs);
    add(QStringLiteral("FileExportToGo"), 1022, {}, exportWizard(exportToGo), saveAs);
    heading(saveAs, 1024);
    heading(saveAs, 1025);
    // This is the ribbon's own action and not a second one, so its caption and state are the same
    // in both places.
    saveAs->addAction(m_ribbon->action(QStringLiteral("MapExportToFile")));
    add(QStringLiteral("FileMerge"), 1011, {}, [this] { m_files.FileMergeExecute(); });
    add(QStringLiteral("FileStatus"), 1006, {}, [this] { FileStatusExecute(); });
    QMenu* send = submenu(QStringLiteral("FileSendMenu"), 1030);
    add(QStringLiteral("FileExportToMail"), 20111, {}, exportWizard(exportToMail), send);
    add(QStringLiteral("FileSettings"), 1199, {}, [] { PreferencesSetup(); });
    add(QStringLiteral("HelpUpdate"), 5797, {}, [this] { m_help.HelpUpdateExecute(); });
    add(QStringLiteral("HelpHelp"), 1820, QKeySequence(Qt::Key_F1), [this] { m_help.HelpHelpExecute(); })
        ->setIcon(IconSet::builtIn().actionIcon(QStringLiteral("Help")));
    // The first ten recent files, under their heading; their captions follow the list.
    QAction* recentHeading = m_ribbon->ribbon()->recentDocumentsHeading();
    // Taking the heading out and adding it again moves it to the end of the menu, right above the
    // recent files that follow.
    menu->removeAction(recentHeading);
    menu->addAction(recentHeading);
    // Names count from 01 with two digits, while the handler gets the position from 0: position 0
    // is FileOpenMRU01, position 9 is FileOpenMRU10.
    for (int position = 0; position < 10; ++position)
        m_recentActions.append(add(QStringLiteral("FileOpenMRU%1").arg(position + 1, 2, 10, QChar(u'0')), 0,
                                   {}, [this, position] { m_files.FileOpenMRUExecute(position); }));
    menu->addSeparator();
    // Goes through close(), so leaving by the menu passes the same questions in closeEvent() as
    // the window's close button.
    add(QStringLiteral("FileExit"), 1099, {}, [this] { close(); });
    bindRibbonCommands();
}

// The counterpart to the removals in the destructor; the two have to be kept in step.
void TMainForm::installServices()
{
    m_help.installUpdateServices();
    m_plugins.installReloadHooks();
}

void TMainForm::settingsLoaded()
{
    m_records.SetDefaultMapType(DefaultMapType);
}

void TMainForm::loadIcons()
{
    // The images are loaded before the lists are handed out. What is handed out is the address of
    // a member, which is why the destructor withdraws it.
    LoadIconImages(m_images);
    installProgramImageLists(&m_images);
    m_ribbon->setImageLists(&m_images);
}

void TMainForm::showPortableMark(bool portable)
{
    MobileMode->setText(getLNG(30991));
    MobileMode->setToolTip(wordbreak(getLNG(3714)));
    MobileMode->setVisible(portable);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, and a show that comes after the shutdown must not
    // reach the launch steps.
    if (!m_closing.isDown())
        m_launch.windowShown();
}

void TMainForm::windowFirstShown()
{
    // The ribbon's groups are measured again now that they are shown: measured hidden they
    // have no real widths, and the window could not fit its ribbon when it is narrow.
    m_ribbon->PostLanguageChange();
}

void TMainForm::startWelcome()
{
    AnimationPanel->start();
    // The panel is centred after its start, by the size it has then.
    FormResize();
}

bool TMainForm::event(QEvent* event)
{
    // After the texts were translated the ribbon captions what carries no text number of
    // its own (headings, galleries, groups) and is fitted again; the captions a state pass
    // sets (the update button's count) come back in the new language with one pass.
    if (event->type() == kAfterTranslationEvent) {
        // The chart windows get the event first, then the ribbon is captioned, and the state pass
        // comes last so that its captions are not overwritten.
        m_charts.passOn(event);
        m_ribbon->PostLanguageChange();
        EnableMenus(false);
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // ActivationChange comes on losing the focus as well as on gaining it; the title is set just
    // on gaining it, and not during the launch or while hidden.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_launch.launching() && isVisible())
        SetTitle();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is noted but not consumed, so the viewport still handles it itself.
    if (watched == m_charts.area()->viewport() && event->type() == QEvent::Resize)
        FormResize();
    if (watched == MobileMode && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The handler goes through the command runner instead of being called straight from the
        // filter; the release then counts as handled.
        m_commands.runHandler([] { AboutSetup(); }, true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormResize()
{
    // The viewport's filter is installed before the panel is made, so a resize can arrive without
    // one.
    if (!AnimationPanel)
        return;
    const QSize room = m_charts.area()->viewport()->size();
    const QSize panel = AnimationPanel->size();
    // In a room of 1000 by 600 a panel of 400 by 300 goes to 300, 150. If the room is smaller than
    // the panel the result would be negative, and 0 keeps the panel's upper left corner in view.
    AnimationPanel->move(std::max(0, (room.width() - panel.width()) / 2),
                         std::max(0, (room.height() - panel.height()) / 2));
}

void TMainForm::AnimationOff()
{
    AnimationPanel->stop();
}

void TMainForm::FileStatusExecute()
{
    if (!FAMtree)
        return;
    AnimationOff();
    // A status window that already exists is brought up to date before it is shown again.
    if (RecordWindow* shown = m_windows.recordWindow(TWindowKind::StatusForm))
        shown->dataUpdate();
    if (QWidget* status = m_windows.open(TWindowKind::StatusForm)) {
        // Has to be tested before show(). For a window already on screen the focus is not noted
        // again.
        if (!status->isVisible())
            m_focus.rememberWhile(status);
        status->show();
        status->activateWindow();
        PostMessageBringToFront(status);
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers no drop for a drag that was not accepted here, so other contents are turned away
    // from the start.
    if (!TFamilyFileCommands::DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const QStringList files = TFamilyFileCommands::DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    m_files.DropFiles(files);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // After the shutdown the window closes without asking a second time.
    if (m_closing.isDown()) {
        event->accept();
        return;
    }
    // A false answer keeps the window open with nothing shut down yet.
    if (!m_closing.prepareToClose()) {
        event->ignore();
        return;
    }
    m_closing.shutDown();
    event->accept();
}

void TMainForm::storeWindowPlace()
{
    // The size of a maximized or hidden window is not the one to come back to, so the place stored
    // earlier is left as it is.
    if (!isMaximized() && isVisible())
        SetWindowDimensions(QStringLiteral("Main"), this);
}

} // namespace tuvo
