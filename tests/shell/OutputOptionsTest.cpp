/*
 * Runs the real options dialog for a new event list and checks what it offers and what it hands
 * back. The three rounds accept it for all persons, accept it with two picked persons and cancel
 * it after picking, so the last shows that a choice made inside is dropped with the dialog.
 */
#include "chartwindow/options/GraphGenerationLimitsForm.h"
#include "controls/HtmlRows.h"
#include "model/EventCodes.h"
#include "shell/MainForm.h"
#include "tests/shell/CommandFakes.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// A new list of events asks in the options dialog which event and which persons it lists.
TEST_F(PickingMainFormTest, ANewEventListAsksForTheEventAndThePersonsInTheOptionsDialog)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    const struct {
        bool pickPersons;
        Qt::Key key;
        bool answer;
    } cases[] = {{false, Qt::Key_Return, true}, {true, Qt::Key_Return, true}, {true, Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        picker.multiples = {{person(3), person(4)}};
        // The starting values cannot pass the checks below, so a dialog that never appeared is
        // noticed.
        int offered = 0, preset = -1;
        QString startShown;
        // SelectOutputParameters does not return while the modal dialog is open, so the dialog
        // must be operated from inside its event loop. The timer is therefore set before the call,
        // and the locals it captures by reference are still alive when it fires.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TGraphGenerationLimitsForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            offered = dialog->SelectEvent->count();
            preset = dialog->SelectEvent->currentData().toInt();
            if (c.pickPersons)
                dialog->StartIndividualClick();
            startShown = dialog->StartIndividual->html();
            QTest::keyClick(dialog, c.key);
        });
        TPersonList persons;
        TEventCodeSet events;
        EXPECT_EQ(form->SelectOutputParameters(gtEvents, persons, events, nullptr), c.answer);
        EXPECT_EQ(offered, 40);
        EXPECT_EQ(preset, int(evOCCU));
        EXPECT_EQ(startShown, c.pickPersons ? QStringLiteral("<a href=\"#\">2 Persons</a>")
                                            : QStringLiteral("<a href=\"#\">all persons</a>"));
        // Accepting without changes returns the preset occupation event. An empty person list then
        // means all persons, as the link's text says.
        EXPECT_EQ(events, c.answer ? TEventCodeSet{evOCCU} : TEventCodeSet{});
        EXPECT_EQ(persons.size(), c.answer && c.pickPersons ? 2u : 0u);
    }
}

} // namespace
} // namespace tuvo::test
