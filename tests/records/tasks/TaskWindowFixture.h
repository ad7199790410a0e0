/*
 * Gives window tests a registry, a main window and question answers of their own, and puts them
 * where the program looks for them. SetUp() installs pointers to the fixture's members, so
 * TearDown() must close the windows and take the pointers out before those members are destroyed.
 * Tests reach both windows through the registry and fill the tree with the two task helpers.
 */
#pragma once

// The task windows on a small tree with the built-in task rules, a recording main window,
// scripted questions and the program's task windows installed, as the shell installs them.

#include "model/FamTree.h"
#include "model/Repository.h"
#include "records/RecordWindowRegistration.h"
#include "records/tasks/EditTaskForm.h"
#include "records/tasks/TaskForm.h"
#include "records/tasks/TaskRegistration.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/model/TaskFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/ScriptedQuestions.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QDate>
#include <QTest>

namespace tuvo::test {

class TaskWindowTest : public TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        setLanguage(lngENGLISH);
        installMainWindowPort(&mainWindow);
        RegisterRecordWindows(windows);
        setTaskWindows(&programWindows);
        // Both settings are global and tests change them, so every test starts from the same
        // values.
        TasksSortOrder = toPriority;
        TasksShowDone = false;
    }
    void TearDown() override
    {
        windows.close(TWindowKind::EditTaskForm);
        windows.close(TWindowKind::TaskForm);
        // The closed windows are freed here, while the ports they may still use are installed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setTaskWindows(nullptr);
        installMainWindowPort(nullptr);
        resetRecordServices();
        TaskTest::TearDown();
    }
    TTaskForm* openList()
    {
        // Gives null if no such window opens; the events processed after show() let it lay out and
        // paint itself.
        auto* form = qobject_cast<TTaskForm*>(windows.open(TWindowKind::TaskForm));
        if (form) {
            form->show();
            QApplication::processEvents();
        }
        return form;
    }
    TEditTaskForm* editor() const
    {
        return qobject_cast<TEditTaskForm*>(windows.window(TWindowKind::EditTaskForm));
    }
    static TTask* manualTask(const QString& title, int priority = 1, int progress = 0, const QString& text = {})
    {
        auto* task = new TTask();
        task->title = title;
        task->priority = priority;
        task->progress = progress;
        if (!text.isEmpty())
            task->Description = text.split(QLatin1Char('\n'));
        AddTreeTask(task);
        return task;
    }
    // An automatic task whose rule fails for its person (died before being born).
    static TTask* failingTask()
    {
        TIndividual* person = personWith(QStringLiteral("Otto"), male, QStringLiteral("1900"), QStringLiteral("1890"));
        // Returns the task the check run creates for this person.
        return TaskChecks.RunForIndividual(person);
    }

    RecordingMainWindow mainWindow;
    ScriptedQuestions questions;
    WindowRegistry windows;
    // Declared after the registry because it is built from it; members are constructed in the
    // order of declaration.
    ProgramTaskWindows programWindows{windows};
};

} // namespace tuvo::test
