#include "controls/WexoSmartEdit.h"
#include "editors/event/EditEventForm.h"
#include "editors/EditorRegistration.h"
#include "editors/NoteCommands.h"
#include "model/RecordChanges.h"
#include "tests/model/TreeFixtures.h"
#include "uicore/WindowRegistry.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Deleting a person is announced before the person is freed: the event editor on that
// person, or on one of its partnerships, closes first and keeps no pointer into it.
class EventEditorClosingTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        NewFamTree();
        RegisterEditors(windows);
        anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
        karl = test::addPerson(QStringLiteral("Karl"), QStringLiteral("Berger"), male);
        family = test::addFamily(karl, anna);
    }
    void TearDown() override
    {
        windows.close(TWindowKind::EditEventForm);
        SetNoteEditorWindows(nullptr);
        FreeFamTree();
        TuvoTest::TearDown();
    }
    // Deletes the person as the delete command does: announced first.
    void deletePerson(TIndividual* p)
    {
        AnnounceRemoving(p);
        delete p;
        AnnounceRemoved(p, TRecordKind::Person);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    WindowRegistry windows;
    TIndividual* anna = nullptr;
    TIndividual* karl = nullptr;
    TFamily* family = nullptr;
};

TEST_F(EventEditorClosingTest, DeletingTheOwnerClosesTheEditor)
{
    auto* occupation = new TEvent(evOCCU);
    anna->AddEvent(occupation);
    QPointer<TEditEventForm> form =
        DoEditEvent(windows, occupation, true, true, QStringLiteral("Anna"), anna, false);
    ASSERT_TRUE(form);
    form->Agency->setText(QStringLiteral("Guild"));
    deletePerson(karl);
    EXPECT_TRUE(form); // someone else's deletion leaves it open
    deletePerson(anna);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(windows.window(TWindowKind::EditEventForm), nullptr);
}

TEST_F(EventEditorClosingTest, DeletingAPartnerClosesAFamilyEventAndANewOne)
{
    QPointer<TEditEventForm> form =
        DoEditEvent(windows, new TEvent(evMARR), false, true, QStringLiteral("Karl & Anna"), family, true);
    ASSERT_TRUE(form);
    form->Location->setText(QStringLiteral("Bern"));
    deletePerson(karl);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(family->EventCount(), 1); // saved while closing, before the person went
}

} // namespace
} // namespace tuvo
