/*
 * Opens the person editor through the ribbon, a new file, the links of the status window and
 * ShowObject, and checks which person it shows. A scripted picker stands in for the selection
 * dialog and is installed before the program starts, so the commands run through without waiting
 * for a user. After each command the pending events are processed, and only then is the editor
 * looked up among the open windows.
 */
#include "editors/person/IndiForm.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "shell/MainRibbon.h"
#include "shell/StatusForm.h"
#include "tests/model/TreeFixtures.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/PersonPicker.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace tuvo::test {
namespace {

// A picker that makes a new person when asked for one and picks a given one otherwise.
class MakingPicker final : public PersonPicker {
public:
    TIndividual* chosen = nullptr;
    std::vector<TSelectMode> modes;

    TIndividual* SelectIndi(TSelectMode mode, const QString&, TNewGender, TIndividual*, const QString&,
                            const QString&) override
    {
        // Records each request, so a test can tell that a person was asked for as new and not
        // chosen from the tree.
        modes.push_back(mode);
        // The new person really joins the current tree, which is why the tree of a new file holds
        // exactly one person afterwards.
        if (mode == modeNew)
            return addPerson(QStringLiteral("Neu"), QStringLiteral("Person"), sexunknown);
        return chosen;
    }
    TPickedPersons SelectIndis(TSelectMode, const QString&, TNewGender, const TPickedPersons*,
                               const QString&) override
    {
        return {};
    }
};

// Every road to the person editor: New Person, Edit Person, File New, the status window's
// links and what the charts' hand tool calls.
class PersonEditorOpeningTest : public MainFormTest {
protected:
    // The settings are written before a test calls start, so the program already runs with the
    // task check on opening turned off.
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
        installPersonPicker(&picker);
    }
    void TearDown() override
    {
        // The main window is taken down first, while the picker is still installed. The global
        // pointer is then cleared, because the picker is a member of this fixture and goes with
        // it.
        MainFormTest::TearDown();
        installPersonPicker(nullptr);
    }
    // Null as long as no person editor is open, so tests assert on it before they use it.
    TIndiForm* editor() const
    {
        return dynamic_cast<TIndiForm*>(form->windows().window(TWindowKind::IndiForm));
    }
    void run(const char* command)
    {
        QAction* action = form->ribbon()->action(QString::fromLatin1(command));
        ASSERT_TRUE(action) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
        // Lets anything the command has put off happen before the test looks at the windows.
        QApplication::processEvents();
    }
    TStatusForm* status() const
    {
        return dynamic_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    }

    MakingPicker picker;
};

TEST_F(PersonEditorOpeningTest, NewAndEditPersonOpenTheEditor)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree);
    run("EditNewIndi");
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->isVisible());
    ASSERT_TRUE(editor()->currentindi());
    EXPECT_EQ(editor()->currentindi()->GetLastName(), QStringLiteral("Person"));

    picker.chosen = FAMtree->INDIviduals->Items(0);
    // The editor is still open from the first command, so this checks that it changes over to the
    // chosen person.
    run("EditEditIndi");
    EXPECT_EQ(editor()->currentindi(), picker.chosen);
}

TEST_F(PersonEditorOpeningTest, FileNewEndsInTheNewPersonCommand)
{
    start(withFile(family));
    form->files().FileNewExecute();
    QApplication::processEvents();
    ASSERT_TRUE(FAMtree);
    ASSERT_FALSE(picker.modes.empty());
    EXPECT_EQ(picker.modes.back(), modeNew);
    ASSERT_TRUE(editor());
    ASSERT_TRUE(editor()->currentindi());
    EXPECT_EQ(FAMtree->INDIviduals->count(), 1);
}

TEST_F(PersonEditorOpeningTest, StatusLinksAndTheHandToolShowPersons)
{
    start(withFile(family));
    ASSERT_TRUE(FAMtree && status());
    // The three persons differ on purpose: the picker gives person 0, the home link person 1 and
    // ShowObject person 2. A road that did nothing would leave the previous person in the editor
    // and fail.
    TIndividual* home = FAMtree->INDIviduals->Items(1);
    FAMtree->SetHomeIndividual(home);
    form->EnableMenus(false);
    QApplication::processEvents();

    auto* persons = status()->findChild<QLabel*>(QStringLiteral("LinkIndividuals"));
    ASSERT_TRUE(persons);
    EXPECT_TRUE(persons->isEnabled());
    picker.chosen = FAMtree->INDIviduals->Items(0);
    // Emitting the signal stands for a click on the link and needs no position inside the label.
    emit persons->linkActivated(QStringLiteral("#"));
    QApplication::processEvents();
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->currentindi(), picker.chosen);

    auto* homeLink = status()->findChild<QLabel*>(QStringLiteral("HomeIndividual"));
    ASSERT_TRUE(homeLink);
    // With a home person set, the label carries a link and not just plain text.
    EXPECT_TRUE(homeLink->text().contains(QStringLiteral("<a"))) << homeLink->text().toStdString();
    emit homeLink->linkActivated(QStringLiteral("#"));
    QApplication::processEvents();
    EXPECT_EQ(editor()->currentindi(), home);

    // The hand tool and the charts' go-to items show a person through ShowObject.
    TIndividual* other = FAMtree->INDIviduals->Items(2);
    form->ShowObject(other);
    QApplication::processEvents();
    EXPECT_EQ(editor()->currentindi(), other);
}

} // namespace
} // namespace tuvo::test
