/*
 * Connects the task windows to the rest of the program. RegisterTaskWindows supplies the factories
 * and the edit service, while ProgramTaskWindows looks the windows up in the registry at each call
 * and keeps no pointer to them, so a window may come and go between calls.
 */
#include "records/tasks/TaskRegistration.h"

#include "records/tasks/EditTaskForm.h"
#include "records/tasks/TaskForm.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

namespace tuvo {

void RegisterTaskWindows(WindowRegistry& windows)
{
    windows.setFactory(TWindowKind::TaskForm, [] { return new TTaskForm(); });
    windows.setFactory(TWindowKind::EditTaskForm, [] { return new TEditTaskForm(); });
    recordServices().editTask = [](TTask* task) { DoEditTask(task); };
}

bool ProgramTaskWindows::taskListExists() const
{
    return m_windows.window(TWindowKind::TaskForm) != nullptr;
}

bool ProgramTaskWindows::taskListVisible() const
{
    return m_windows.shown(TWindowKind::TaskForm);
}

void ProgramTaskWindows::rebuildTaskList()
{
    // The cast passes a null window on as null, so nothing happens while no task list exists.
    if (auto* list = qobject_cast<TTaskForm*>(m_windows.window(TWindowKind::TaskForm)))
        list->BuildList();
}

void ProgramTaskWindows::forgetShownTask(TTask* task)
{
    if (RecordWindow* editor = m_windows.recordWindow(TWindowKind::IndiForm))
        editor->forgetTask(task);
}

void ProgramTaskWindows::closeTaskEditor(TTask* task)
{
    auto* editor = qobject_cast<TEditTaskForm*>(m_windows.window(TWindowKind::EditTaskForm));
    // An editor that holds another task stays open.
    if (editor && editor->task() == task)
        m_windows.close(TWindowKind::EditTaskForm); // saves first
}

} // namespace tuvo
