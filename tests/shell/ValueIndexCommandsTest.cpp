/*
 * Opens every value index through its ribbon command, or directly where the command is hidden, and
 * checks that each kind gets a window of its own mode and that asking again adds no second one.
 */
#include "editors/valueindex/NamesForm.h"
#include "tests/shell/CommandFakes.h"

#include "shell/MainRibbon.h"
#include "shell/MainRibbonTables.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

using ValueIndexCommandsTest = PickingMainFormTest;

TEST_F(ValueIndexCommandsTest, EachCommandOpensTheIndexOfItsKindOnce)
{
    start(withFile(family));
    form->EnableMenusNow(false);
    // The second round asks for windows that are already open, which is what gives the final count
    // its meaning.
    for (int run = 0; run < 2; ++run)
        for (const TValueIndexCommandDef& command : valueIndexCommands()) {
            SCOPED_TRACE(command.action);
            // Causes of death, attendee roles and marriage types are hidden entries of the ribbon.
            QAction* action = form->ribbon()->action(QLatin1String(command.action));
            const bool hidden = command.mode == 9 || command.mode == 11 || command.mode == 12;
            ASSERT_EQ(action->isEnabled(), !hidden);
            // Triggering a disabled action does nothing in Qt, so these three kinds are opened by
            // their window kind.
            if (hidden)
                form->OpenRecordWindow(valueIndexWindowKind(command.mode));
            else
                action->trigger();
            auto* index =
                qobject_cast<TNamesForm*>(form->windows().window(valueIndexWindowKind(command.mode)));
            ASSERT_NE(index, nullptr);
            EXPECT_EQ(int(index->mode), command.mode);
            EXPECT_TRUE(index->isVisible());
        }
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        open += qobject_cast<TNamesForm*>(window) && window->isVisible() ? 1 : 0;
    // Two rounds of twelve commands make 24 openings; a window not reused would raise this number.
    EXPECT_EQ(open, 12);
    // The surname index lists the family file's surnames.
    auto* surnames = qobject_cast<TNamesForm*>(form->windows().window(TWindowKind::LastNamesForm));
    EXPECT_GT(surnames->Listbox->count(), 0);
}

} // namespace
} // namespace tuvo::test
