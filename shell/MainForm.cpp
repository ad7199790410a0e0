#include "shell/MainForm.h"

#include "controls/IconSet.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/ChartWindowRegistration.h"
#include "controls/ribbon/Ribbon.h"
#include "editors/EditorRegistration.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ProgressSink.h"
#include "gedcom/UserPrompt.h"
#include "layout/template/BuiltInFrames.h"
#include "layout/template/FramePicture.h"
#include "model/FamTree.h"
#include "model/FamilyDocument.h"
#include "model/RecordChanges.h"
#include "model/TaskCheck.h"
#include "model/TempleFile.h"
#include "records/RecordWindowRegistration.h"
#include "records/tasks/TaskRegistration.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/SetupHooks.h"
#include "settings/ui/TranslationTexts.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"
#include "shell/BarProgress.h"
#include "shell/DialogPrompt.h"
#include "shell/ExportWizardForm.h"
#include "shell/FamilyFileLoader.h"
#include "shell/MainRibbon.h"
#include "shell/OutputCommands.h"
#include "shell/ShellEngineHost.h"
#include "shell/SplashScreen.h"
#include "shell/StatusForm.h"
#include "shell/WelcomePanel.h"
#include "shell/install/Installation.h"
#include "shell/updates/Updater.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/ProgramImages.h"
#include "uicore/RecordWindow.h"
#include "uicore/UiServices.h"
#include "uicore/WindowActions.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSessionManager>
#include <QStatusBar>
#include <QTabBar>

namespace tuvo {

namespace {

TMainForm* g_mainForm = nullptr;


} // namespace

TMainForm* MainForm()
{
    return g_mainForm;
}

TMainForm::TMainForm(TMainFormOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_options(std::move(options))
    , m_savedOutputs(SavedOutputsOf(m_bookmarks))
    , m_hub(m_windows, m_savedOutputs)
    , m_idle([this] { return m_windows.graphs(); })
    , m_commands([this] { EnableMenus(false); })
    , m_records(*this, m_windows, *this)
{
    g_mainForm = this;
    m_commands.setBeforeEachCommand([this] { m_taskChecks.finish(); });
    installMainWindowPort(this);
    SetOwningMainWindow(this, [this] { return AreaBelowRibbon(); });
    setIdleScheduler(&m_idle);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kProgramCaption);

    m_ribbon = new TMainRibbon(this);
    setMenuWidget(m_ribbon);

    m_mdi = new QMdiArea(this);
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    QLinearGradient background(0, 0, 0, 900);
    background.setColorAt(0, QColor(0xee, 0xf3, 0xf9));
    background.setColorAt(1, QColor(0xd9, 0xe3, 0xef));
    m_mdi->setBackground(background);
    setCentralWidget(m_mdi);
    m_mdi->viewport()->installEventFilter(this);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget())
            m_lastActiveGraph = sub->widget();
    });

    AnimationPanel = new TWelcomePanel(m_mdi->viewport());

    LabelCurrentFile = new QLabel(this);
    LabelCurrentFile->setObjectName(QStringLiteral("LabelCurrentFile"));
    LabelCurrentFile->setContentsMargins(8, 0, 10, 0);
    MobileMode = new QLabel(this);
    MobileMode->setObjectName(QStringLiteral("MobileMode"));
    MobileMode->setContentsMargins(8, 0, 4, 0);
    // A click on it opens the About page, which tells about portable mode.
    MobileMode->setCursor(Qt::PointingHandCursor);
    MobileMode->installEventFilter(this);
    MobileMode->hide();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setMaximumWidth(220);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    statusBar()->addWidget(ProgressBar);
    statusBar()->addPermanentWidget(MobileMode);
    statusBar()->addPermanentWidget(LabelCurrentFile);

    setAcceptDrops(true);
    AskToSaveGEDCOM = [this] { return m_saving.askToSaveTree(); };
    m_windows.setFactory(TWindowKind::StatusForm, [this] { return new TStatusForm(this); });
    m_engineHost = std::make_unique<TShellEngineHost>(this);
    RegisterChartWindow(m_windows, m_engineHost.get());
    RegisterEditors(m_windows, m_engineHost.get());
    RegisterRecordWindows(m_windows);
    m_taskWindows = std::make_unique<ProgramTaskWindows>(m_windows);
    setTaskWindows(m_taskWindows.get());
    FillEditorOpeners(m_hub.openers());
    // File New ends in the New Person command.
    m_hub.openers().newPerson = [this] { m_records.EditNewIndiExecute(); };
    bindCommands();
    EnableMenusNow(false);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &TMainForm::commitData);
}

TMainForm::~TMainForm()
{
    if (!m_shutDown)
        ShutDown();
    // The services that call this window go with it.
    m_plugins.removeReloadHooks();
    m_help.removeUpdateServices();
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
    if (taskWindows() == m_taskWindows.get())
        setTaskWindows(nullptr);
}

void TMainForm::bindCommands()
{
    QMenu* menu = m_ribbon->ribbon()->applicationMenu();
    const auto add = [&](const QString& name, int tag, QKeySequence shortcut, std::function<void()> handler,
                         QMenu* into = nullptr) {
        // A command has its caption from the start, so translating finds one to replace;
        // the recent files (tag 0) take theirs from the list.
        auto* action = new QAction(tag ? getLNG(tag) : QString(), this);
        action->setObjectName(name);
        SetTag(action, tag);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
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
    menu->removeAction(recentHeading);
    menu->addAction(recentHeading);
    for (int position = 0; position < 10; ++position)
        m_recentActions.append(add(QStringLiteral("FileOpenMRU%1").arg(position + 1, 2, 10, QChar(u'0')), 0,
                                   {}, [this, position] { m_files.FileOpenMRUExecute(position); }));
    menu->addSeparator();
    add(QStringLiteral("FileExit"), 1099, {}, [this] { close(); });
    bindRibbonCommands();
}

void TMainForm::installSetupHooks()
{
    // The preferences window picks its folders through the same dialogs as every window.
    setupFormHooks().pickFolder = [](QWidget* parent, const QString& title, const QString& startFolder) {
        return uiServices().getExistingDirectory(parent, title, startFolder);
    };
}

void TMainForm::splashLine(int textId)
{
    if (m_splash)
        m_splash->addLine(getLNG(textId));
}

bool TMainForm::FormCreate()
{
    TuvoVersion = m_options.version;
    IsMobile = IsPortableStore();
    RemoveOldMailFolders();
    const TCommandLine& cmd = m_options.commandLine;
    // Only an install record naming another version asks for the installer: a package
    // leaves none, and its program must not offer to install itself at every start.
    const QString recorded = InstallRecordVersion();
    const bool versionChanged = !recorded.isEmpty() && recorded != TuvoVersion && !cmd.HandsOffMySystem && !IsMobile;
    if ((versionChanged || cmd.AskUninstall || cmd.AskInstall) && m_options.runInstaller
        && !m_options.runInstaller())
        return false;
    // The installer's Run has switched to the portable settings.
    IsMobile = IsPortableStore();

    if (m_options.splash) {
        m_splash = std::make_unique<TSplashScreen>(TuvoVersion);
        m_splash->show();
    }
    splashLine(30980);
    installSetupHooks();
    m_help.installUpdateServices();
    m_plugins.installReloadHooks();
    LoadProgramSettings();
    LoadUpdaterSettings();
    m_records.SetDefaultMapType(DefaultMapType);
    LoadWindowDimensions();
    CreateLDSTempleTable();
    splashLine(30981);
    m_plugins.LoadPlugins();
    splashLine(30982);
    LoadIconImages(m_images);
    installProgramImageLists(&m_images);
    m_ribbon->setImageLists(&m_images);
    splashLine(30983);
    RegisterBuiltInFrames();
    splashLine(30984);
    SetFormLanguage(this);
    MobileMode->setText(getLNG(30991));
    MobileMode->setToolTip(wordbreak(getLNG(3714)));

    const QString startFile = !cmd.ParamGedCom.isEmpty() ? cmd.ParamGedCom : LastGedcomFile;
    if (!startFile.isEmpty()) {
        splashLine(30985);
        m_files.LoadFile(startFile);
    }
    MobileMode->setVisible(IsMobile);
    // The remembered place is applied first, so that leaving the maximized state later
    // returns there; the window always starts maximized.
    GetWindowDimensions(QStringLiteral("Main"), this);
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing posts the after-launch call.
    if (m_launchPosted || m_shutDown)
        return;
    m_launchPosted = true;
    m_firstrun = true;
    // The ribbon's groups are measured again now that they are shown: measured hidden they
    // have no real widths, and the window could not fit its ribbon when it is narrow.
    m_ribbon->PostLanguageChange();
    QMetaObject::invokeMethod(this, &TMainForm::AfterLaunch, Qt::QueuedConnection);
}

void TMainForm::AfterLaunch()
{
    if (!m_firstrun)
        return;
    if (m_splash) {
        m_splash->finish(this);
        m_splash.reset();
    }
    m_files.warnWithoutLock();
    raise();
    activateWindow();
    if (FAMtree) {
        FileStatusExecute();
    } else {
        AnimationPanel->start();
        FormResize();
    }
    if (CheckForUpdatesF && !m_options.commandLine.DoInstall) {
        QPointer<TMainForm> self(this);
        UpdaterFetchInfoAsync(getLNG(6), QStringLiteral("tuvo"), TuvoVersion, [self] {
            if (self)
                self->help().UpdaterNotify();
        });
    }
    m_firstrun = false;
    emit launched();
}

bool TMainForm::event(QEvent* event)
{
    // After the texts were translated the ribbon captions what carries no text number of
    // its own (headings, galleries, groups) and is fitted again; the captions a state pass
    // sets (the update button's count) come back in the new language with one pass.
    if (event->type() == kAfterTranslationEvent) {
        // The chart windows live inside this window: they hear of the new language from it.
        for (ChartWindowPort* graph : m_windows.graphs())
            QCoreApplication::sendEvent(graph->widget(), event);
        m_ribbon->PostLanguageChange();
        EnableMenus(false);
    }
    return QMainWindow::event(event);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_firstrun && isVisible())
        SetTitle();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::followTitleOnTab(QMdiSubWindow* sub)
{
    connect(sub, &QWidget::windowTitleChanged, this, [this, sub] { showTitleOnTab(sub); });
    showTitleOnTab(sub);
}

void TMainForm::showTitleOnTab(QMdiSubWindow* sub)
{
    // A tab bar takes "&" as the mark of a shortcut key ("A & B" would show "A _B").
    auto* tabs = m_mdi->findChild<QTabBar*>();
    const int index = m_mdi->subWindowList().indexOf(sub);
    if (!tabs || index < 0 || index >= tabs->count())
        return;
    QString text = tabs->tabText(index);
    if (text != sub->windowTitle())
        return; // not the title (an untitled window's placeholder) or shown already
    text.replace(u'&', QStringLiteral("&&"));
    tabs->setTabText(index, text);
}

void TMainForm::rememberFocusWhile(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    m_focusBefore = focus && focus->window() == this ? focus : nullptr;
    if (m_focusReturnsFrom)
        m_focusReturnsFrom->removeEventFilter(this);
    m_focusReturnsFrom = window;
    window->installEventFilter(this);
}

void TMainForm::restoreFocus()
{
    m_focusReturnsFrom->removeEventFilter(this);
    m_focusReturnsFrom = nullptr;
    // Set while the window is still inactive: its activation gives the focus to this one.
    if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    else
        setFocus(Qt::ActiveWindowFocusReason);
    m_focusBefore = nullptr;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_focusReturnsFrom && event->type() == QEvent::Hide && !m_shutDown)
        restoreFocus();
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize)
        FormResize();
    if (watched == MobileMode && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_commands.runHandler([] { AboutSetup(); }, true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FormResize()
{
    if (!AnimationPanel)
        return;
    const QSize room = m_mdi->viewport()->size();
    const QSize panel = AnimationPanel->size();
    AnimationPanel->move(std::max(0, (room.width() - panel.width()) / 2),
                         std::max(0, (room.height() - panel.height()) / 2));
}

void TMainForm::AnimationOff()
{
    AnimationPanel->stop();
}

void TMainForm::SetTitle()
{
    if (!FAMtree)
        return;
    const QString name = TitleOfFamilyFile(FAMtree->GEDfilename);
    LabelCurrentFile->setText(m_taskChecks.pending() ? getLNG(30986) : name);
    const QString title = FAMtree->Touched() ? name + u'*' : name;
    // The form every window's title takes on the desktop: "title — program".
    const QString caption =
        title.isEmpty() ? kProgramCaption : title + QStringLiteral(" \u2014 ") + kProgramCaption;
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void TMainForm::treeFirstModified()
{
    // The change is being made right now: the title follows once it is done.
    QMetaObject::invokeMethod(this, &TMainForm::SetTitle, Qt::QueuedConnection);
}

void TMainForm::showCheckingTasks()
{
    LabelCurrentFile->setText(getLNG(30986));
    LabelCurrentFile->repaint();
}

ProgressSink* TMainForm::splashProgress()
{
    return m_splash && m_splash->isVisible() ? m_splash->progress() : nullptr;
}

void TMainForm::FileStatusExecute()
{
    if (!FAMtree)
        return;
    AnimationOff();
    if (RecordWindow* shown = m_windows.recordWindow(TWindowKind::StatusForm))
        shown->dataUpdate();
    if (QWidget* status = m_windows.open(TWindowKind::StatusForm)) {
        if (!status->isVisible())
            rememberFocusWhile(status);
        status->show();
        status->activateWindow();
        PostMessageBringToFront(status);
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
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

void TMainForm::showGraphWindow(ChartWindowPort* window)
{
    m_windows.addGraph(window);
    // Ctrl+P is the main window's print command, which prints the current chart: two live
    // shortcuts would make Qt ignore the keys.
    if (QAction* print = windowAction(window->widget(), QStringLiteral("Print")))
        print->setShortcut({});
    QMdiSubWindow* sub = m_mdi->addSubWindow(window->widget());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A chart window that closes itself leaves no empty frame behind, and the ribbon its
    // chart pages only while a chart window is left.
    connect(window->widget(), &QObject::destroyed, sub, &QObject::deleteLater);
    connect(window->widget(), &QObject::destroyed, this, [this] {
        if (!m_shutDown)
            EnableMenus(false);
    });
    sub->show();
    followTitleOnTab(sub);
    m_lastActiveGraph = window->widget();
}

void TMainForm::AddGraphForm(ChartWindowPort* window)
{
    if (!window || !window->widget())
        return;
    QElapsedTimer total;
    total.start();
    window->AppendLog(QStringLiteral("AddGraphForm"));
    showGraphWindow(window);
    window->AppendLog(QStringLiteral("AddGraphForm - Show done. ") + LogSeconds(total));
    window->EndSetup();
    if (QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->widget()->parentWidget()))
        m_mdi->setActiveSubWindow(sub);
    window->widget()->raise();
    window->AppendLog(QStringLiteral("AddGraphForm - BringToFront done.") + LogSeconds(total));
    // At once: the Layout page it shows is made the active one right below.
    EnableMenusNow(false);
    window->AppendLog(QStringLiteral("AddGraphForm - EnableMenus done.") + LogSeconds(total));
    showLayoutPage();
    window->PageCheck();
    window->widget()->setFocus();
    window->AppendLog(QStringLiteral("AddGraphForm - SetFocus") + LogSeconds(total));
    window->AppendLog(QStringLiteral("AddGraphForm done. Total=") + LogSeconds(total));
    m_idle.wake();
}

void TMainForm::showLayoutPage()
{
    TRibbon* ribbon = m_ribbon->ribbon();
    if (TRibbonPage* layout = ribbon->page(QStringLiteral("RibbonPageLayout"));
        layout && ribbon->isPageShown(layout))
        ribbon->setActivePage(layout);
    m_ribbon->ForceRefit();
}

void TMainForm::showBuiltChartWindow(ChartWindowPort* window)
{
    showGraphWindow(window);
    window->EndSetup();
    EnableMenusNow(false);
    showLayoutPage();
    m_idle.wake();
}

ChartWindowPort* TMainForm::CurrentGraph()
{
    const QList<ChartWindowPort*> graphs = m_windows.graphs();
    const QMdiSubWindow* active = m_mdi->activeSubWindow();
    for (QWidget* wanted : {active ? active->widget() : nullptr, m_lastActiveGraph.data()}) {
        if (!wanted)
            continue;
        for (ChartWindowPort* graph : graphs)
            if (graph->widget() == wanted)
                return graph;
    }
    return nullptr;
}

void TMainForm::FreeForms()
{
    freeDataWindows();
    m_windows.closeGraphs();
    for (TMultiWindowKind kind :
         {TMultiWindowKind::MediaViewer, TMultiWindowKind::RepositoryEditor, TMultiWindowKind::NoteEditor})
        for (QWidget* window : m_windows.multi(kind))
            delete window;
    update();
}

void TMainForm::freeDataWindows()
{
    using K = TWindowKind;
    for (K kind : {K::MapForm, K::StatusForm, K::EditEventForm, K::IndiForm, K::EditNameForm, K::TaskForm,
                   K::LocationsForm, K::EditLocationForm, K::NotesForm, K::MediaForm, K::SourcesForm,
                   K::EditSourceForm, K::FirstNamesForm, K::LastNamesForm, K::OccupationsForm, K::ReligionsForm,
                   K::NationalitiesForm, K::EducationForm, K::TitleForm, K::IslandsForm, K::DeathCausesForm,
                   K::EventTypesForm, K::WitnessRolesForm, K::MarriageTypesForm, K::MergeForm, K::MergeAutoForm,
                   K::BookForm, K::EditTaskForm})
        m_windows.close(kind);
}

bool TMainForm::PrepareToClose()
{
    m_taskChecks.finish();
    // The editors close before the question, so that what they still hold is in the tree
    // when it is asked about and saved. The chart windows hold nothing of the tree's: they
    // close only once the user goes on, and a Cancel leaves them as they were.
    freeDataWindows();
    if (!AskToSaveGEDCOM())
        return false;
    FreeForms();
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (m_shutDown) {
        event->accept();
        return;
    }
    if (!PrepareToClose()) {
        event->ignore();
        return;
    }
    ShutDown();
    event->accept();
}

void TMainForm::commitData(QSessionManager& manager)
{
    // A desktop logout asks the same question as closing; Cancel keeps the session.
    if (!manager.allowsInteraction())
        return;
    const bool goOn = AskToSaveGEDCOM();
    manager.release();
    if (!goOn)
        manager.cancel();
}

void TMainForm::ShutDown()
{
    m_shutDown = true;
    AnimationPanel->stop();
    if (!isMaximized() && isVisible())
        SetWindowDimensions(QStringLiteral("Main"), this);
    StoreSettingsOptions store;
    if (FAMtree && FAMtree->hasFileName())
        store.openFamilyFile = FAMtree->GEDfilename;
    StoreProgramSettings(store);
    QString error;
    if (!RegFlush(&error))
        qWarning("tuvo: the settings could not be written: %s", qPrintable(error));
    FreeLDStempleTable();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Editors write back into the tree while they close: they go before the tree does.
    FreeForms();
    ClearLock();
    AnnounceTreeClosing();
    FreeFamTree();
    FreeTaskChecks();
    if (m_savedOutputs.clear)
        m_savedOutputs.clear();
    if (m_options.unloadPlugins)
        m_options.unloadPlugins();
    ClearBuiltInFrames();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace tuvo
