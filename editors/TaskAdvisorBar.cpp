/*
 * Keeps the advisor bar hidden from construction on: its calls accept their arguments and change
 * nothing, and the two that return a task give null.
 */
#include "editors/TaskAdvisorBar.h"

namespace tuvo {

TTaskAdvisorBar::TTaskAdvisorBar(QWidget* parent) : QFrame(parent) { hide(); }

TTaskAdvisorBar::~TTaskAdvisorBar() = default;

void TTaskAdvisorBar::CheckTasks(TIndividual*, bool) {}

TTask* TTaskAdvisorBar::RecentlyShownTask() const { return nullptr; }

void TTaskAdvisorBar::reset() {}

void TTaskAdvisorBar::forgetTask(TTask*) {}

void TTaskAdvisorBar::retranslate() {}

TTask* AddTaskFor(TIndividual*, TFamily*, int) { return nullptr; }

} // namespace tuvo
