#pragma once

// Small trees for the research-task checks, a recording stand-in for the task windows, and
// a fixture with the built-in rules in force.

#include "model/Task.h"
#include "model/TaskCheck.h"
#include "model/TaskCheckHooks.h"
#include "settings/Language.h"
#include "tests/model/TreeFixtures.h"

#include <QStringList>

namespace tuvo::test {

// A person with a birth (and a death) when the GEDCOM dates are not empty.
inline TIndividual* personWith(const QString& given, TGender sex, const QString& birth,
                               const QString& death = {})
{
    TIndividual* p = addPerson(given, QStringLiteral("Meyer"), sex);
    if (!birth.isEmpty())
        addEvent(p, evBIRT, birth);
    if (!death.isEmpty())
        addEvent(p, evDEAT, death);
    return p;
}

// The parents' family of the child (made when the child has none yet).
inline TFamily* parentsOf(TIndividual* child, TIndividual* father, TIndividual* mother,
                          TChildRelation frel = csGenetic, TChildRelation mrel = csGenetic)
{
    TFamily* family = addFamily(father, mother);
    addChild(family, child, frel, mrel);
    return family;
}

// Records what the checks tell the windows, in order.
struct RecordingTaskWindows final : TaskWindows {
    bool listExists = false;
    bool listVisible = false;
    QStringList calls;
    bool taskListExists() const override { return listExists; }
    bool taskListVisible() const override { return listVisible; }
    void rebuildTaskList() override { calls << QStringLiteral("rebuild"); }
    void forgetShownTask(TTask* task) override { calls << QStringLiteral("forget ") + task->title; }
    void closeTaskEditor(TTask* task) override { calls << QStringLiteral("close ") + task->title; }
};

class TaskTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        InitTaskChecks();
    }
    void TearDown() override
    {
        setTaskWindows(nullptr);
        FreeTaskChecks();
        resetLanguage(); // a test may switch the language or its texts
        TreeTest::TearDown();
    }
    static const TTaskCheck& rule(int id)
    {
        const TTaskCheck* check = TaskChecks.FindByID(id);
        EXPECT_NE(check, nullptr) << id;
        return *check;
    }
    static bool fails(int id, const TIndividual* person)
    {
        TTaskCheckFailure failure;
        return rule(id).Evaluate(person, failure);
    }
    static int taskCount() { return FAMtree->TASKs->count(); }
};

} // namespace tuvo::test
