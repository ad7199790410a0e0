#pragma once

#include "model/TaskCheckHooks.h"

// Makes the task list and the task editor the ones the program opens, and the task editor
// the record services' own. The shell installs ProgramTaskWindows, through which the task
// checks reach these windows and the person editor.
namespace tuvo {

class WindowRegistry;

void RegisterTaskWindows(WindowRegistry& windows);

class ProgramTaskWindows final : public TaskWindows {
public:
    explicit ProgramTaskWindows(WindowRegistry& windows) : m_windows(windows) {}
    bool taskListExists() const override;
    bool taskListVisible() const override;
    void rebuildTaskList() override;
    void forgetShownTask(TTask* task) override;
    void closeTaskEditor(TTask* task) override;

private:
    WindowRegistry& m_windows;
};

} // namespace tuvo
