// Showing a record and closing its window without an edit changes nothing: for every editor
// and record window of the program, on family files as other programs write them, the tree
// (its canonical dump) and the saved file stay as they were, the tree is not marked changed
// and no question comes up. An edit changes what was edited and nothing else.
#include "tests/unasked/UnaskedFixture.h"

#include "editors/event/EditEventForm.h"
#include "editors/person/EditNameForm.h"
#include "editors/person/IndiForm.h"
#include "editors/NoteCommands.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "records/media/MediaForm.h"
#include "records/media/MediumViewerOpening.h"
#include "records/notes/NotesForm.h"
#include "records/sources/EditSourceForm.h"
#include "records/sources/SourcesForm.h"
#include "records/tasks/EditTaskForm.h"
#include "records/tasks/TaskForm.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tuvo::test {
namespace {

class NothingUnaskedTest : public UnaskedTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        UnaskedTest::SetUp();
        openFamily(QString::fromLatin1(GetParam()));
    }

    // Each record in turn: its window opened and closed on both roads, the tree unchanged
    // after each.
    template <typename T>
    void showEach(const char* window, const std::vector<T*>& records, const std::function<void(T*)>& open)
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            for (Road road : {Road::Ok, Road::Cancel})
                closeUnedited(QStringLiteral("%1, record %2, %3")
                                  .arg(QLatin1String(window))
                                  .arg(i + 1)
                                  .arg(road == Road::Ok ? QStringLiteral("OK") : QStringLiteral("Cancel")),
                              road, [&] { open(records[i]); });
    }
};

// Persons with a surname holding "/" are shown in a test of their own below.
TEST_P(NothingUnaskedTest, PersonEditor)
{
    showEach<TIndividual>("person editor", first(without(persons(), hasSlashSurname)),
                          [](TIndividual* person) { mainWindowPort()->ShowObject(person); });
}

TEST_P(NothingUnaskedTest, PersonEditorOnSurnamesHoldingSlash)
{
    std::vector<TIndividual*> slashed = persons();
    slashed.erase(
        std::remove_if(slashed.begin(), slashed.end(), [](TIndividual* p) { return !hasSlashSurname(p); }),
        slashed.end());
    showEach<TIndividual>("person editor", first(slashed),
                          [](TIndividual* person) { mainWindowPort()->ShowObject(person); });
    for (TFamily* family : first(families()))
        closeUnedited(QStringLiteral("person editor on a partnership"), Road::Cancel,
                      [&] { mainWindowPort()->ShowObject(family); });
}

TEST_P(NothingUnaskedTest, PersonEditorWithTheTaskRules)
{
    TaskChecks.LoadDefaults();
    showEach<TIndividual>("person editor with task rules", first(without(persons(), hasSlashSurname)),
                          [](TIndividual* person) { mainWindowPort()->ShowObject(person); });
}

// The pencil beside a slot for an event the person does not have (a christening, a burial):
// the event editor opens on nothing yet, and closing it without typing makes nothing.
TEST_P(NothingUnaskedTest, PencilBesideAnEmptyEventSlot)
{
    for (TIndividual* person : first(without(persons(), hasSlashSurname), 2)) {
        mainWindowPort()->ShowObject(person);
        settle();
        auto* editor = dynamic_cast<TIndiForm*>(form->windows().window(TWindowKind::IndiForm));
        ASSERT_NE(editor, nullptr);
        for (int n = 1; n <= editor->IndiSlots->count(); ++n) {
            TEventSlot& slot = editor->IndiEventEditor(n);
            if (!slot.Detail->isVisible() || !slot.Date->text().isEmpty() || !slot.Field2->text().isEmpty())
                continue;
            for (Road road : {Road::Ok, Road::Cancel})
                closeUnedited(QStringLiteral("pencil of the empty slot %1").arg(n), road,
                              [&] { QTest::mouseClick(slot.Detail, Qt::LeftButton); });
        }
        closeOpenWindows();
    }
}

// The user walks through twenty persons in one person editor, then closes it.
TEST_P(NothingUnaskedTest, PersonEditorWalkingThroughPersons)
{
    closeUnedited(QStringLiteral("person editor walked through"), Road::Cancel, [&] {
        for (TIndividual* person : first(without(persons(), hasSlashSurname), 20)) {
            mainWindowPort()->ShowObject(person);
            settle();
        }
    });
}

TEST_P(NothingUnaskedTest, PartnershipInThePersonEditor)
{
    const auto shownPartner = [](const TFamily* family) {
        const TIndividual* partner = family->Husband ? family->Husband : family->Wife;
        return partner && hasSlashSurname(partner);
    };
    showEach<TFamily>("person editor", first(without(families(), +shownPartner)),
                      [](TFamily* family) { mainWindowPort()->ShowObject(family); });
}

TEST_P(NothingUnaskedTest, NameEditor)
{
    showEach<TIndividual>("name editor", first(persons()),
                          [&](TIndividual* person) { DoEditNames(form->windows(), person); });
}

TEST_P(NothingUnaskedTest, EventEditor)
{
    showEach<TEvent>("event editor", first(events()), [&](TEvent* event) {
        TRecordWithEvents* owner = ownerOf(event);
        DoEditEvent(form->windows(), event, dynamic_cast<TIndividual*>(owner) != nullptr, true,
                    QStringLiteral("Event"), owner, false);
    });
}

TEST_P(NothingUnaskedTest, SourceEditor)
{
    showEach<TSource>("source editor", first(listOf(*FAMtree->SOURces)),
                      [](TSource* source) { mainWindowPort()->ShowObject(source); });
}

TEST_P(NothingUnaskedTest, CitationInTheSourceEditor)
{
    showEach<TSourceCit>("source editor", first(citations()),
                         [](TSourceCit* citation) { mainWindowPort()->ShowObject(citation); });
}

TEST_P(NothingUnaskedTest, NoteEditor)
{
    showEach<TNote>("note editor", first(listOf(*FAMtree->Notes)), [](TNote* note) { DoEditNote(note); });
}

// A medium whose file is missing asks "File not found", as it should; the files that are there
// are shown.
TEST_P(NothingUnaskedTest, MediumViewer)
{
    const auto missing = [](const TMultimedia* medium) {
        return !QFileInfo(ResolveMediaFile(medium->filename)).isFile();
    };
    showEach<TMultimedia>("medium viewer", first(without(listOf(*FAMtree->Multimedias), +missing)),
                          [](TMultimedia* medium) { CreateMediumViewer(medium); });
}

TEST_P(NothingUnaskedTest, RepositoryEditor)
{
    showEach<TRepository>("repository editor", first(listOf(*FAMtree->REPOsitories)),
                          [](TRepository* repository) { mainWindowPort()->ShowObject(repository); });
}

TEST_P(NothingUnaskedTest, PlaceEditor)
{
    showEach<TLocation>("place editor", first(listOf(*FAMtree->Locations)),
                        [](TLocation* place) { mainWindowPort()->ShowObject(place); });
}

// A place that events name but that has no place record yet.
TEST_P(NothingUnaskedTest, PlaceEditorOnAPlaceWithoutRecord)
{
    const QStringList names = placeNamesWithoutRecord();
    for (const QString& name : names.mid(0, kFirst))
        for (Road road : {Road::Ok, Road::Cancel})
            closeUnedited(QStringLiteral("place editor on \"%1\"").arg(name), road,
                          [&] { recordServices().editLocation(name); });
}

TEST_P(NothingUnaskedTest, TaskEditor)
{
    showEach<TTask>("task editor", first(listOf(*FAMtree->TASKs)),
                    [](TTask* task) { mainWindowPort()->ShowObject(task); });
}

// The list windows, each row of their first ones selected in turn.
TEST_P(NothingUnaskedTest, RecordWindows)
{
    for (const TWindowKind kind :
         {TWindowKind::NotesForm, TWindowKind::MediaForm, TWindowKind::SourcesForm,
          TWindowKind::LocationsForm, TWindowKind::TaskForm, TWindowKind::MapForm, TWindowKind::LastNamesForm,
          TWindowKind::FirstNamesForm, TWindowKind::OccupationsForm, TWindowKind::ReligionsForm,
          TWindowKind::NationalitiesForm, TWindowKind::EducationForm, TWindowKind::TitleForm,
          TWindowKind::IslandsForm, TWindowKind::DeathCausesForm, TWindowKind::EventTypesForm,
          TWindowKind::WitnessRolesForm, TWindowKind::MarriageTypesForm})
        for (Road road : {Road::Ok, Road::Cancel})
            closeUnedited(
                QStringLiteral("record window %1, %2").arg(int(kind)).arg(road == Road::Ok ? "OK" : "Cancel"),
                road, [&] {
                    QWidget* window = form->windows().open(kind);
                    ASSERT_TRUE(window) << int(kind);
                    window->show();
                    settle();
                    selectFirstRows(window);
                });
}

// The "new record" button of a list window, whether it asks in a modal dialog first, a field
// of the editor it opens (none for a dialog) and the count of its records.
struct NewRecordCommand {
    const char* what;
    TWindowKind window;
    std::function<QAbstractButton*(QWidget* window)> button;
    bool asks;
    std::function<QLineEdit*(QWidget* editor)> field;
    std::function<int()> count;
};

template <typename Form> std::function<QAbstractButton*(QWidget*)> addButtonOf(QToolButton* Form::*member)
{
    return [member](QWidget* window) -> QAbstractButton* {
        auto* form = qobject_cast<Form*>(window);
        return form ? form->*member : nullptr;
    };
}

const NewRecordCommand kNewRecordCommands[] = {
    {"new task", TWindowKind::TaskForm, addButtonOf(&TTaskForm::AddTask), false,
     [](QWidget* editor) -> QLineEdit* {
         auto* form = qobject_cast<TEditTaskForm*>(editor);
         return form ? form->Expenses : nullptr;
     },
     [] { return FAMtree->TASKs->count(); }},
    {"new source", TWindowKind::SourcesForm, addButtonOf(&TSourcesForm::ButtonAddSource), false,
     [](QWidget* editor) -> QLineEdit* {
         auto* form = qobject_cast<TEditSourceForm*>(editor);
         return form ? form->EditAbbr : nullptr;
     },
     [] { return FAMtree->SOURces->count(); }},
    {"new note", TWindowKind::NotesForm, addButtonOf(&TNotesForm::ButtonAddNote), false, nullptr,
     [] { return FAMtree->Notes->count(); }},
    {"new medium", TWindowKind::MediaForm,
     [](QWidget* window) -> QAbstractButton* {
         auto* form = qobject_cast<TMediaForm*>(window);
         return form ? form->addButton() : nullptr;
     },
     true, nullptr, [] { return FAMtree->Multimedias->count(); }},
};

// Each list window's "new record" button clicked and its editor (or dialog) closed without an
// entry: no record is made and nothing is marked. With an entry, the record is kept.
TEST_P(NothingUnaskedTest, NewRecordCommandsOfTheRecordWindows)
{
    for (const NewRecordCommand& command : kNewRecordCommands) {
        bool asked = false;
        const auto click = [&](Road road) {
            QWidget* window = form->windows().open(command.window);
            ASSERT_TRUE(window) << command.what;
            window->show();
            settle();
            QAbstractButton* button = command.button(window);
            ASSERT_TRUE(button) << command.what;
            // A command that asks in a modal dialog is answered from inside it.
            asked = false;
            QTimer::singleShot(0, form.get(), [road, &asked] {
                if (QWidget* dialog = QApplication::activeModalWidget()) {
                    asked = true;
                    closeBy(road, dialog);
                }
            });
            QTest::mouseClick(button, Qt::LeftButton);
        };
        for (Road road : {Road::Ok, Road::Cancel}) {
            closeUnedited(QStringLiteral("%1, %2").arg(QLatin1String(command.what),
                                                       road == Road::Ok ? QStringLiteral("OK")
                                                                        : QStringLiteral("Cancel")),
                          road, [&] { click(road); });
            EXPECT_EQ(asked, command.asks) << command.what;
        }
        if (!command.field)
            continue;
        SCOPED_TRACE(command.what);
        const int before = command.count();
        const QSet<QWidget*> earlier = shownWindows();
        click(Road::Ok);
        settle();
        QLineEdit* field = nullptr;
        QWidget* editor = nullptr;
        for (QWidget* window : shownWindows())
            if (QLineEdit* found = earlier.contains(window) ? nullptr : command.field(window)) {
                field = found;
                editor = window;
            }
        ASSERT_TRUE(field);
        editor->activateWindow();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("7"));
        closeBy(Road::Ok, editor);
        closeOpenWindows();
        EXPECT_EQ(command.count(), before + 1);
        EXPECT_TRUE(FAMtree->Touched());
        TreeUntouch();
    }
}

TEST_P(NothingUnaskedTest, StatusWindow)
{
    for (Road road : {Road::Ok, Road::Cancel})
        closeUnedited(QStringLiteral("status window"), road, [&] {
            form->FileStatusExecute();
            settle();
        });
}

// After all windows were shown and closed, Save writes the file it wrote before any of them.
TEST_P(NothingUnaskedTest, SavingAfterShowingEveryWindowWritesTheSameFile)
{
    const QByteArray before = savedFile();
    for (TIndividual* person : first(without(persons(), hasSlashSurname))) {
        closeUnedited(QStringLiteral("person editor"), Road::Cancel,
                      [&] { mainWindowPort()->ShowObject(person); });
        closeUnedited(QStringLiteral("name editor"), Road::Ok, [&] { DoEditNames(form->windows(), person); });
    }
    for (TSource* source : first(listOf(*FAMtree->SOURces)))
        closeUnedited(QStringLiteral("source editor"), Road::Cancel,
                      [&] { mainWindowPort()->ShowObject(source); });
    for (TLocation* place : first(listOf(*FAMtree->Locations)))
        closeUnedited(QStringLiteral("place editor"), Road::Ok, [&] { mainWindowPort()->ShowObject(place); });
    EXPECT_EQ(savedFile(), before);
}

INSTANTIATE_TEST_SUITE_P(FamilyFiles, NothingUnaskedTest,
                         ::testing::Values("tests/data/unasked/unasked.ged", "tests/data/gedcom/unasked.ged",
                                           "resources/samples/family.ged"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Folder and name: two fixtures share the name "unasked".
                             const QFileInfo file(QString::fromLatin1(info.param));
                             QString name = file.dir().dirName() + u'_' + file.completeBaseName();
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
} // namespace tuvo::test
