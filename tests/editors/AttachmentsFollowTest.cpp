#include "controls/WexoListBox.h"
#include "editors/AttachmentPages.h"
#include "editors/EditNoteForm.h"
#include "editors/event/EditEventForm.h"
#include "editors/person/EditNameForm.h"
#include "editors/person/PersonRecordPages.h"
#include "model/Event.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/ui/Confirm.h"
#include "tests/editors/PersonEditorFixture.h"
#include "uicore/DragTags.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

// A note, a citation or a medium attached or taken off in one window shows at once in every
// other open window that lists the holder's attachments: the lists and the name list's marks
// follow the model's announcements (no main window is installed here).
namespace tuvo::test {
namespace {

class AttachmentsFollowTest : public PersonEditorFixture {
protected:
    void SetUp() override
    {
        PersonEditorFixture::SetUp();
        installMainWindowPort(nullptr);
    }
    TEditNameForm* nameEditor(TIndividual* person)
    {
        DoEditNames(windows, person);
        return dynamic_cast<TEditNameForm*>(windows.window(TWindowKind::EditNameForm));
    }
    // The marks of a name's row: 1 for citations, 2 for notes.
    static int marksOf(const TEditNameForm& form, const TName* name)
    {
        return form.NameList->item(form.rowOf(name))->data(Qt::UserRole + 3).toInt();
    }
    // Drops a record on a field of the event editor, as a drag from another window does.
    static bool dropOnEvent(TEditEventForm& form, const TDragItem& item)
    {
        std::unique_ptr<QMimeData> data(MakeDragData(item));
        const QPoint at = form.Date->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.Date, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.Date, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(AttachmentsFollowTest, TheNameListMarksFollowTheNoteEditorAndThePersonEditor)
{
    auto* source = new TSource();
    source->title = QStringList{QStringLiteral("Census 1850")};
    recordServices().chooseSource = [source](QWidget*) { return source; };
    recordServices().editSource = [](TSource*, TSourceCit*) {};
    TIndiForm* person = editor(karl);
    TEditNameForm* names = nameEditor(karl);
    ASSERT_NE(names, nullptr);
    TName* name = karl->NameGet(0);
    EXPECT_EQ(marksOf(*names, name), 0);

    // A note typed into the note editor the notes page opened marks the name when it is
    // confirmed, not at the list's next refill.
    names->PageControl1->setCurrentWidget(names->NotesPage);
    QTest::mouseClick(names->AddNote, Qt::LeftButton);
    auto* noteEditor = qobject_cast<TEditNoteForm*>(windows.multi(TMultiWindowKind::NoteEditor).value(0));
    ASSERT_NE(noteEditor, nullptr);
    EXPECT_EQ(marksOf(*names, name), 0); // nothing is attached before OK
    QTest::keyClicks(noteEditor->Memo, QStringLiteral("Called Charles in the census"));
    QTest::mouseClick(noteEditor->OK, Qt::LeftButton);
    ASSERT_EQ(name->NoteCount(), 1);
    EXPECT_EQ(marksOf(*names, name), 2);
    EXPECT_EQ(names->NameNotes->count(), 1);

    // A citation added in the name editor is at once among the person editor's citations,
    // which list those of the names too.
    ASSERT_EQ(person->IndiPages->Sources->count(), 0);
    names->PageControl1->setCurrentWidget(names->SourcesPage);
    QTest::mouseClick(names->AddSource, Qt::LeftButton);
    ASSERT_EQ(name->SourceCitsCount(), 1);
    EXPECT_EQ(marksOf(*names, name), 3);
    EXPECT_EQ(person->IndiPages->Sources->count(), 1);

    // Taken off in the person editor, the citation leaves the name editor's list and mark,
    // and the row stays selected.
    const int row = names->NameList->currentRow();
    person->IndiPages->Sources->setCurrentRow(0);
    QTest::mouseClick(person->IndiPages->DeleteSource, Qt::LeftButton);
    EXPECT_EQ(name->SourceCitsCount(), 0);
    EXPECT_EQ(marksOf(*names, name), 2);
    EXPECT_EQ(names->NameSources->count(), 0);
    EXPECT_EQ(names->NameList->currentRow(), row);

    // A note deleted through the name editor's own page clears the mark as well.
    ui->answers = {IDYES};
    names->PageControl1->setCurrentWidget(names->NotesPage);
    names->NameNotes->setCurrentRow(0);
    QTest::mouseClick(names->DeleteNote, Qt::LeftButton);
    EXPECT_EQ(name->NoteCount(), 0);
    EXPECT_EQ(marksOf(*names, name), 0);
}

TEST_F(AttachmentsFollowTest, WhatIsDroppedOnAnEventShowsAtOnceInThePersonEditor)
{
    TIndiForm* person = editor(karl);
    TEvent* birth = karl->FindPrimary(evBIRT);
    ASSERT_NE(birth, nullptr);
    TEditEventForm* event = DoEditEvent(windows, birth, true, true, QString(), karl, false);
    ASSERT_NE(event, nullptr);
    TPersonRecordPages& pages = *person->IndiPages;
    ASSERT_EQ(pages.Notes->count(), 0);
    ASSERT_EQ(pages.Sources->count(), 0);
    ASSERT_EQ(pages.Media->count(), 0);

    auto* note = new TNote();
    note->Text = {QStringLiteral("Baptised the same day")};
    auto* source = new TSource();
    source->title = QStringList{QStringLiteral("Parish register")};
    auto* medium = new TMultimedia();
    medium->filename = QStringLiteral("register.jpg");
    medium->title = QStringLiteral("register.jpg");
    struct Case {
        TDragItem item;
        QListWidget* list;
    };
    const Case cases[] = {
        {{TDragTag::Note, note, QString(), 0}, pages.Notes},
        {{TDragTag::Source, source, QString(), 0}, pages.Sources},
        {{TDragTag::Medium, medium, QString(), 0}, pages.Media},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.item.tag));
        EXPECT_TRUE(dropOnEvent(*event, c.item));
        ASSERT_EQ(c.list->count(), 1);
        EXPECT_TRUE(c.list->item(0)->text().startsWith(QStringLiteral("of ")))
            << c.list->item(0)->text().toStdString();
    }
    EXPECT_TRUE(birth->HasNote(note));
    EXPECT_EQ(birth->SourceCitsCount(), 1);
    EXPECT_TRUE(birth->HasMedium(medium));
}

// Media reordered in the event editor, by a drag within its list, move at once in the
// person editor's list, which shows the person's events' media too.
TEST_F(AttachmentsFollowTest, MediaReorderedInTheEventEditorMoveInThePersonEditor)
{
    TEvent* birth = karl->FindPrimary(evBIRT);
    ASSERT_NE(birth, nullptr);
    for (const char* file : {"baptism.jpg", "register.jpg"}) {
        auto* medium = new TMultimedia();
        medium->filename = medium->title = QLatin1String(file);
        birth->AddMedium(medium);
    }
    TIndiForm* person = editor(karl);
    QListWidget* personMedia = person->IndiPages->Media;
    const auto order = [](const QListWidget* list) {
        QStringList files;
        for (int i = 0; i < list->count(); ++i)
            for (const char* file : {"baptism.jpg", "register.jpg"})
                if (list->item(i)->text().contains(QLatin1String(file)))
                    files << QLatin1String(file);
        return files;
    };
    ASSERT_EQ(order(personMedia), (QStringList{"baptism.jpg", "register.jpg"}));

    TEditEventForm* event = DoEditEvent(windows, birth, true, true, QString(), karl, false);
    ASSERT_NE(event, nullptr);
    event->PageControl->setCurrentWidget(event->SheetMedia);
    QListWidget* eventMedia = event->Documents;
    ASSERT_EQ(order(eventMedia), (QStringList{"baptism.jpg", "register.jpg"}));
    const QPoint top = eventMedia->visualItemRect(eventMedia->item(0)).center();
    eventMedia->setCurrentRow(1);
    std::unique_ptr<QMimeData> data(eventMedia->model()->mimeData({eventMedia->model()->index(1, 0)}));
    QDragEnterEvent enter(top, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(eventMedia->viewport(), &enter);
    QDragMoveEvent move(top, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(eventMedia->viewport(), &move);
    QDropEvent dropped(QPointF(top), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(eventMedia->viewport(), &dropped);
    ASSERT_TRUE(dropped.isAccepted());

    EXPECT_EQ(birth->Medium(0)->filename, QStringLiteral("register.jpg"));
    EXPECT_EQ(order(eventMedia), (QStringList{"register.jpg", "baptism.jpg"}));
    EXPECT_EQ(order(personMedia), (QStringList{"register.jpg", "baptism.jpg"}));
}

} // namespace
} // namespace tuvo::test
