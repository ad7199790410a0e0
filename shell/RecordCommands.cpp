// The main window's commands that open record windows, create, edit and delete persons,
// run the research-task checks, and drive the current medium viewer and the map window.
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "model/Record.h"
#include "model/Task.h"
#include "model/TaskCheck.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/ConfirmQuestions.h"
#include "settings/ui/SetupForm.h"
#include "shell/MainRibbonTables.h"
#include "shell/ProgramCaption.h"
#include "shell/RecordCommands.h"
#include "uicore/MapWindowPort.h"
#include "uicore/MediumViewerPort.h"
#include "uicore/WindowActions.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordWindow.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QAction>
#include <QApplication>

#include <iterator>
#include <unordered_set>

namespace tuvo {

namespace {

using Kind = TWindowKind;

constexpr int kTextPersonRecord = 5010;
constexpr int kTextNoNewTask = 8430;
constexpr int kTextOneNewTask = 8431;
constexpr int kTextNewTasks = 8432;

// Relies on the declaration order of TWindowKind: whatever is declared from LastNamesForm to
// MarriageTypesForm counts as a value index, so inserting or moving a kind there changes how
// OpenRecordWindow treats it.
bool isValueIndex(Kind kind)
{
    return kind >= Kind::LastNamesForm && kind <= Kind::MarriageTypesForm;
}

} // namespace

TRecordCommands::TRecordCommands(MainWindowPort& port, WindowRegistry& windows, QObject& actionRoot)
    : m_port(port), m_windows(windows), m_actionRoot(actionRoot)
{
}

void TRecordCommands::OpenRecordWindow(TWindowKind kind)
{
    // Has to be asked before open(), since afterwards the window is registered in either case and
    // a new one could not be told from an old one.
    const bool existed = m_windows.window(kind) != nullptr;
    QWidget* window = m_windows.open(kind);
    if (!window)
        return;
    if (isValueIndex(kind)) {
        // A new value index fills and shows itself; an open one only comes to the front.
        if (!existed) {
            window->show();
        } else if (kind == Kind::IslandsForm) {
            window->show();
            window->raise();
            window->activateWindow();
        } else {
            PostMessageBringToFront(window);
        }
        return;
    }
    // Other record windows are shown and brought forward whether they are new or were already
    // open.
    window->show();
    PostMessageBringToFront(window);
    if (kind == Kind::MapForm)
        ShowMapPage();
}

void TRecordCommands::EditMediaExecute()
{
    if (FAMtree)
        OpenRecordWindow(Kind::MediaForm);
}

void TRecordCommands::EditFindDuplicatesExecute()
{
    OpenRecordWindow(Kind::MergeAutoForm);
}

void TRecordCommands::EditNewIndiExecute()
{
    PersonPicker* picker = personPicker();
    if (!FAMtree || !picker)
        return;
    // A null result means that no person was made, and the menus and the editor are left alone.
    TIndividual* person = picker->SelectIndi(modeNew, getLNG(kTextPersonRecord), genderDontCare, nullptr, {}, {});
    if (!person)
        return;
    EnableMenus(false);
    // The new person in the person editor.
    ShowObject(person);
}

void TRecordCommands::EditEditIndiExecute()
{
    PersonPicker* picker = personPicker();
    if (!FAMtree || !picker)
        return;
    TIndividual* preset = nullptr;
    if (RecordWindow* editor = m_windows.recordWindow(Kind::IndiForm)) {
        // What is typed in the open person editor goes into its record before the picker opens, so
        // the picker works with the current data. If the editor shows no person, the cast gives
        // null and nothing is preselected.
        editor->writeBack();
        preset = dynamic_cast<TIndividual*>(editor->shownRecord());
    }
    if (TIndividual* person =
            picker->SelectIndi(modeSelect, getLNG(kTextPersonRecord), genderDontCare, preset, {}, {}))
        ShowObject(person);
}

void TRecordCommands::EditDeleteIndiExecute()
{
    PersonPicker* picker = personPicker();
    if (!FAMtree || !FAMtree->INDIviduals || !picker)
        return;
    TPickedPersons preset;
    if (RecordWindow* editor = m_windows.recordWindow(Kind::IndiForm)) {
        // Written back first, as for editing, so that the names in the question are the current
        // ones.
        editor->writeBack();
        if (auto* shown = dynamic_cast<TIndividual*>(editor->shownRecord()))
            preset.push_back(shown);
    }
    const TPickedPersons chosen =
        picker->SelectIndis(modeSelect, getLNG(kTextPersonRecord), genderDontCare, &preset, {});
    if (!chosen.empty()) {
        QStringList names;
        for (const TIndividual* person : chosen)
            names.append(getnameanddates(person));
        const bool yes =
            chosen.size() == 1 ? ConfirmDeleteIndividual(names.front()) : ConfirmDeleteIndiMulti(names);
        if (yes) {
            // Each person once, and only persons the tree still holds. The windows rebuild
            // once, after the last.
            std::unordered_set<const TIndividual*> inTree(FAMtree->INDIviduals->begin(),
                                                          FAMtree->INDIviduals->end());
            // Lives until the end of this block and so spans the whole loop; declared inside the
            // loop, it would end after each person.
            const TChangeBatch batch;
            for (TIndividual* person : chosen) {
                // Erasing returns 0 for a person already handled or not in the tree. With A, B, A
                // chosen, the second A is skipped by its address alone, without touching the
                // deleted object.
                if (inTree.erase(person) == 0)
                    continue;
                // Comes before the delete, while listeners can still read the person. The
                // announcement after it passes the pointer only to identify the person, and nobody
                // may follow it.
                AnnounceRemoving(person);
                delete person;
                // Leaving the tree marks no record: the tree itself is changed.
                TreeTouch();
                AnnounceRemoved(person, TRecordKind::Person);
            }
        }
    }
    // Also reached when nobody was chosen or the question was answered with no.
    EnableMenus(false);
}

// Returns the number of tasks added, or -1 without a tree, in which case no message appears.
int TRecordCommands::EditTaskCheckNowExecute()
{
    if (!FAMtree)
        return -1;
    int added = 0;
    {
        // The inner block ends the wait cursor before the message box opens.
        TWaitCursor wait;
        // The task list may be missing before the run and exist after it, so it is looked up anew
        // at each count.
        const auto taskCount = [] { return FAMtree->TASKs ? FAMtree->TASKs->count() : 0; };
        const int before = taskCount();
        // The result is the growth of the list: 10 tasks before and 13 after give 3. A list that
        // shrank counts as 0, and so does a run that returns false.
        if (TaskChecks.RunForTree())
            added = std::max(0, taskCount() - before);
    }
    // None, one and several have a text each: 0 takes 8430, 1 takes 8431 and 3 takes 8432, where
    // the first %N% becomes "3".
    QString text = getLNG(added == 0 ? kTextNoNewTask : added == 1 ? kTextOneNewTask : kTextNewTasks);
    if (const qsizetype at = text.indexOf(QStringLiteral("%N%")); at >= 0)
        text.replace(at, 3, QString::number(added));
    uiServices().messageBox(text, kProgramCaption, MB_OK);
    return added;
}

void TRecordCommands::EditTaskSettingsExecute()
{
    TasksSetup(0);
}

void TRecordCommands::MediaSlideSetupExecute()
{
    SlideShowSetup();
}

void TRecordCommands::MediaCommandExecute(const QString& viewerAction)
{
    // May be null; the cast then gives null too, and the command does nothing.
    QWidget* viewer = CurrentMedium();
    if (!dynamic_cast<MediumViewerPort*>(viewer))
        return;
    if (QAction* action = windowAction(viewer, viewerAction))
        action->trigger();
    if (viewerAction == QLatin1String("ShowPersons"))
        EnableMenus(false);
}

void TRecordCommands::MediatoMapExecute()
{
    // Determined before the map opens, because the map comes to the front and would change which
    // window is active.
    QWidget* current = CurrentMedium();
    auto* viewer = dynamic_cast<MediumViewerPort*>(current);
    if (!viewer)
        return;
    // The viewer's own ShowMap action decides whether the medium can go to the map; if it is
    // missing or disabled, no map window is opened.
    const QAction* showMap = windowAction(current, QStringLiteral("ShowMap"));
    if (!showMap || !showMap->isEnabled())
        return;
    OpenRecordWindow(Kind::MapForm);
    auto* map = dynamic_cast<MapWindowPort*>(m_windows.window(Kind::MapForm));
    if (!map)
        return;
    const double latitude = viewer->MapLatitude();
    const double longitude = viewer->MapLongitude();
    auto* record = dynamic_cast<RecordWindow*>(current);
    TMultimedia* medium = record ? record->shownMedium() : nullptr;
    // The medium may be null here; the location is still passed on, and only storing the title is
    // skipped.
    map->ShowMediumLocation(latitude, longitude, medium);
    if (medium) {
        // The title typed in the viewer is stored now; a changed one is a change of the tree
        // that must not be lost at closing.
        const QString title = viewer->titleText();
        if (medium->title != title) {
            medium->title = title;
            medium->Modification = NowDateTime();
            TreeTouch();
        }
    }
    // Shows three units to each side of the place, longitude first, unlike the call above:
    // longitude 10 and latitude 50 give zoomto(7, 47, 13, 53).
    map->zoomto(longitude - 3, latitude - 3, longitude + 3, latitude + 3);
}

void TRecordCommands::MapTypeExecute(int maptype)
{
    if (auto* map = dynamic_cast<MapWindowPort*>(m_windows.window(Kind::MapForm)))
        map->SetMapType(maptype);
}

void TRecordCommands::MapZoomExecute(int direction)
{
    auto* map = dynamic_cast<MapWindowPort*>(m_windows.window(Kind::MapForm));
    if (!map)
        return;
    // Only the sign counts: positive zooms in, negative zooms out and 0 fits the view.
    if (direction > 0)
        map->ZoomIn();
    else if (direction < 0)
        map->ZoomOut();
    else
        map->ZoomFit();
}

void TRecordCommands::MapExportToFileExecute()
{
    auto* map = dynamic_cast<MapWindowPort*>(m_windows.window(Kind::MapForm));
    if (!map)
        return;
    map->ExportToFile();
    EnableMenus(false);
}

void TRecordCommands::MapSetStandardExecute(int galleryIndex)
{
    // A negative index leaves the default as it is.
    if (galleryIndex >= 0)
        SetDefaultMapType(galleryIndex);
}

void TRecordCommands::SetDefaultMapType(int maptype)
{
    DefaultMapType = maptype;
    const std::vector<const char*>& types = mapTypeCommands();
    // The position in the command table is the map type. With maptype 2 the third action is ticked
    // and the others are unticked; commands without an action under the root are passed over.
    for (int position = 0; position < int(types.size()); ++position)
        if (auto* action = m_actionRoot.findChild<QAction*>(QLatin1String(types[std::size_t(position)]))) {
            // Comes first, because only a checkable action can show a tick.
            action->setCheckable(true);
            action->setChecked(position == maptype);
        }
}

QWidget* TRecordCommands::CurrentMedium()
{
    const QList<QWidget*> viewers = m_windows.multi(TMultiWindowKind::MediaViewer);
    QWidget* focused = QApplication::focusWidget();
    // The active window is tried first, then the window with the focus, then the viewer last
    // active, so a command given from the main window still finds its medium. A candidate counts
    // only while the registry lists it as a viewer.
    for (QWidget* candidate :
         {QApplication::activeWindow(), focused ? focused->window() : nullptr, m_lastActiveMedium.data()})
        if (candidate && viewers.contains(candidate))
            return candidate;
    return nullptr;
}

} // namespace tuvo
