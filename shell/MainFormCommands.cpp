// Binds the ribbon's commands to what they do. Each command ends by recomputing the
// command states. Commands whose action the ribbon does not (yet) have are skipped; the
// routines stay callable from generated menus and other windows.
#include "controls/ribbon/Ribbon.h"
#include "controls/ribbon/WexoRibbonGallery.h"
#include "settings/ui/SetupHooks.h"
#include "shell/MainForm.h"
#include "shell/MainRibbon.h"
#include "shell/MainRibbonTables.h"
#include "shell/OutputCommands.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

namespace tuvo {

// Works in two steps: it first collects pairs of action name and handler, then binds them in one
// loop, so the test for a missing action stands in one place. Call it once, and after the ribbon
// is made: m_ribbon is used without a check, and a second call would connect the help button, the
// saved outputs and the focus signal twice.
void TMainForm::bindRibbonCommands()
{
    using K = TWindowKind;
    std::vector<std::pair<QString, std::function<void()>>> commands;
    const auto add = [&](const char* name, std::function<void()> handler) {
        commands.emplace_back(QLatin1String(name), std::move(handler));
    };

    for (const TOutputKindCommandDef& command : outputKindCommands()) {
        // Copied out so that the handler holds the number itself and not a reference to the
        // table's entry.
        const int kind = command.kind;
        add(command.action, [this, kind] { m_outputs.AddGraph(kind); });
    }
    const char* const wizards[][3] = {{"OutputChart", "OutputChartWizard", "OutputChartBookmarks"},
                                      {"OutputList", "OutputListWizard", "OutputListBookmarks"},
                                      {"OutputBook", "OutputBookWizard", "OutputBookBookmarks"}};
    for (int category = 0; category < 3; ++category) {
        // The category is the row of the table above: OutputListWizard runs with 1,
        // OutputBookBookmarks with 2. The first two names of a row share one routine.
        add(wizards[category][0], [this, category] { m_outputs.OutputWizardExecute(category); });
        add(wizards[category][1], [this, category] { m_outputs.OutputWizardExecute(category); });
        add(wizards[category][2], [this, category] { m_outputs.OutputBookmarksExecute(category); });
    }

    const std::pair<const char*, K> recordWindows[] = {
        {"EditLocations", K::LocationsForm},
        {"EditSources", K::SourcesForm},
        {"EditNotes", K::NotesForm},
        {"EditTasks", K::TaskForm},
        {"EditMap", K::MapForm},
        {"EditMergeDuplicates", K::MergeForm},
    };
    for (const auto& [name, kind] : recordWindows) {
        // Before C++20 a lambda can't capture a structured binding, hence the copy.
        const K windowKind = kind;
        add(name, [this, windowKind] { OpenRecordWindow(windowKind); });
    }
    for (const TValueIndexCommandDef& command : valueIndexCommands()) {
        // The mode is turned into a window kind once, while binding.
        const K windowKind = valueIndexWindowKind(command.mode);
        add(command.action, [this, windowKind] { OpenRecordWindow(windowKind); });
    }
    add("EditMedia", [this] { m_records.EditMediaExecute(); });
    add("EditFindDuplicates", [this] { m_records.EditFindDuplicatesExecute(); });
    add("EditmoreData", [] {});
    add("EditNewIndi", [this] { m_records.EditNewIndiExecute(); });
    add("EditEditIndi", [this] { m_records.EditEditIndiExecute(); });
    add("EditDeleteIndi", [this] { m_records.EditDeleteIndiExecute(); });
    add("EditTaskCheckNow", [this] { m_records.EditTaskCheckNowExecute(); });
    add("EditTaskSettings", [this] { m_records.EditTaskSettingsExecute(); });
    add("HelpUpdate2", [this] { m_help.HelpUpdateExecute(); });

    const std::pair<const char*, const char*> media[] = {
        {"MediaSlidePrev", "SlideshowPrev"},
        {"MediaSlideNext", "SlideshowNext"},
        {"MediaSlidePlay", "SlideshowAuto"},
        {"MediaSlideFullscreen", "FullScreen"},
        {"MediaPlay", "WavPlay"},
        {"MediaPause", "WavPause"},
        {"MediaStop", "WavStop"},
        {"MediaEditMedium", "EditMedium"},
        {"MediaMetadata", "ShowMetadata"},
        {"MediaShowPersons", "ShowPersons"},
    };
    for (const auto& [name, viewerAction] : media) {
        // MediaPlay on the ribbon, for example, hands WavPlay to MediaCommandExecute. The string
        // is captured by value, so the handler keeps it after the loop has ended.
        const QString action = QLatin1String(viewerAction);
        add(name, [this, action] { m_records.MediaCommandExecute(action); });
    }
    add("MediaSlideSetup", [this] { m_records.MediaSlideSetupExecute(); });
    add("MediatoMap", [this] { m_records.MediatoMapExecute(); });

    // The position in this list is the map type passed on: the third entry runs MapTypeExecute(2).
    // A change of the list's order changes the numbers the commands pass.
    const std::vector<const char*>& mapTypes = mapTypeCommands();
    for (int maptype = 0; maptype < int(mapTypes.size()); ++maptype)
        add(mapTypes[std::size_t(maptype)], [this, maptype] { m_records.MapTypeExecute(maptype); });
    // The argument gives the direction: 1 for in, -1 for out, 0 to fit.
    add("MapZoomIn", [this] { m_records.MapZoomExecute(1); });
    add("MapZoomOut", [this] { m_records.MapZoomExecute(-1); });
    add("MapZoomFit", [this] { m_records.MapZoomExecute(0); });
    add("MapExportToFile", [this] { m_records.MapExportToFileExecute(); });
    add("MapSetStandard", [this] {
        // Looked up when the command runs and not while binding, so the gallery's item at that
        // moment counts. Without the gallery the index is -1.
        const TWexoRibbonGallery* gallery = m_ribbon->gallery(QStringLiteral("MapGallery"));
        m_records.MapSetStandardExecute(gallery ? gallery->PopupMenuItemIndex() : -1);
    });

    // The handlers are moved out, so the list must not be used after this loop. A handler whose
    // name has no action goes with the list when the method returns.
    for (auto& [name, handler] : commands)
        if (QAction* action = m_ribbon->action(name))
            m_commands.bind(action, std::move(handler), true);
    m_format.bind();
    m_layout.bind();
    m_layoutPanels.bind();

    // The ribbon's help button opens the manual, as F1 does.
    connect(m_ribbon->ribbon()->helpButton(), &QToolButton::clicked, this,
            [this] { m_commands.runHandler([this] { m_help.AppHelp(3); }, true); });
    // The saved outputs' entries are made with the menus, one per saved output.
    connect(m_ribbon, &TMainRibbon::bookmarkChosen, this, [this](int index) {
        // The index comes with the signal and not from a fixed action, so the handler is given to
        // the runner directly instead of being bound.
        m_commands.runHandler([this, index] { m_outputs.BookmarkExecute(index); }, true);
    });
    // The settings dialog runs the task checks from its Tasks page, with or without a tree.
    setupFormHooks().checkTasksNow = [this] {
        m_commands.runHandler([this] { m_records.EditTaskCheckNowExecute(); }, true);
    };
    // The medium viewer last used stays the Medium commands' target while the ribbon has
    // the focus. A viewer or the map window, when activated, brings forward the ribbon page
    // that holds its commands.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
        // Qt reports a null window when no window of the program has the focus; the ribbon page
        // then stays as it is. During closing a focus change must not reach ShowRibbonPage, which
        // computes the command states at once.
        if (!now || m_closing.isDown())
            return;
        // A widget without a native window has a null windowHandle(). Since now is not null here,
        // such a viewer can't match.
        for (QWidget* viewer : m_windows.multi(TMultiWindowKind::MediaViewer))
            if (viewer->windowHandle() == now) {
                // Must come before the page is shown: ShowRibbonPage recomputes the states at
                // once, and actionContext() asks m_records for the current medium.
                m_records.mediumActivated(viewer);
                ShowRibbonPage(QStringLiteral("RibbonPageMedium"));
            }
        if (QWidget* map = m_windows.window(TWindowKind::MapForm); map && map->windowHandle() == now)
            ShowMapPage();
    });
}

} // namespace tuvo
