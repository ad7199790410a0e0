/*
 * Checks the source editor: when it writes a source back, what counts as a change, and how its
 * pages for recorded events, call numbers, notes, media and citations act on the tree. The shared
 * fixture's open() shows a source and leaves the window in `editor`; tests then edit widgets and
 * call commit(), close the window or open another source. Many tests call TreeUntouch() first and
 * read Touched() afterwards, so the order of these calls decides which edit is being measured.
 */
#include "tests/records/sources/SourceEditorFixture.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

using EditSourceFormTest = SourceEditorTest;

TEST_F(EditSourceFormTest, WritesOnlyWhatChanged)
{
    // With no short title stored, the editor falls back on the first line of the full title. The
    // title's second line, "1850-1900", does not appear in the field.
    book->Abbr.clear();
    open(book);
    // The short title shown from the full title is stored at the first write-back.
    EXPECT_EQ(editor->EditAbbr->text(), QStringLiteral("Church book of St. Mary"));
    EXPECT_EQ(book->Abbr, QString());
    editor->commit();
    EXPECT_EQ(book->Abbr, QStringLiteral("Church book of St. Mary"));
    // Nothing else changed: nothing is written, stamped or marked.
    TreeUntouch();
    // Read after the first commit, which stored the short title. The second commit finds the
    // fields equal to the source and has to leave this stamp alone.
    const TDateTime stamp = book->Modification();
    editor->commit();
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(book->Modification(), stamp);

    // A line break in the field separates list entries, so this text is stored as two authors.
    editor->Author->setPlainText(QStringLiteral("Parish of St. Mary\nRev. Miller"));
    editor->commit();
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(book->Author, (QStringList{"Parish of St. Mary", "Rev. Miller"}));
    EXPECT_EQ(book->Abbr, QStringLiteral("Church book of St. Mary"));
    EXPECT_EQ(book->title, (QStringList{"Church book of St. Mary", "1850-1900"}));
}

TEST_F(EditSourceFormTest, OpeningAnotherSourceReplacesTheEditorAndKeepsTheTyping)
{
    auto* other = new TSource;
    other->Abbr = QStringLiteral("Register");
    // open() changes `editor` on the next call, so the first window needs a pointer of its own. No
    // commit() is called in this test: opening the other source has to write the typed author
    // back.
    QPointer<TEditSourceForm> first = open(book);
    first->Author->setPlainText(QStringLiteral("Rev. Miller"));
    open(other);
    // The replaced window goes by deferred deletion, which is carried out here. Without this the
    // QPointer could still be set when it is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(book->Author, QStringList{QStringLiteral("Rev. Miller")});
    EXPECT_EQ(editor->src, other);
    EXPECT_EQ(editor->EditAbbr->text(), QStringLiteral("Register"));
}

// A write-back with nothing entered makes no source (and marks nothing); the first one after
// an entry makes it.
TEST_F(EditSourceFormTest, ANewSourceIsMadeAtTheFirstWriteBackAfterAnEntry)
{
    // Serves as the expected count and also as the index of the new source. If the tree has one
    // source now, the new one is appended at index 1, which is Items(before).
    const int before = FAMtree->SOURces->count();
    TreeUntouch();
    editor = TEditSourceForm::DoAddSource();
    EXPECT_EQ(FAMtree->SOURces->count(), before);
    EXPECT_EQ(editor->Citations->ListSourceCits->count(), 0);
    // Citations refer to a source, and src is still null here, so the citation pages stay
    // disabled.
    EXPECT_FALSE(editor->Citations->CitPages->isEnabled());
    editor->commit(); // what losing activation does
    EXPECT_EQ(FAMtree->SOURces->count(), before);
    EXPECT_EQ(editor->src, nullptr);
    EXPECT_FALSE(FAMtree->Touched());
    QTest::keyClicks(editor->EditAbbr, QStringLiteral("KB"));
    editor->commit();
    EXPECT_EQ(FAMtree->SOURces->count(), before + 1);
    EXPECT_EQ(editor->src, FAMtree->SOURces->Items(before));
    EXPECT_TRUE(FAMtree->Touched());
}

// With no tree open a new source has nowhere to go: the editor closes without one.
TEST_F(EditSourceFormTest, AnEditorWithoutASourceClosesQuietly)
{
    FreeFamTree();
    editor = TEditSourceForm::DoAddSource();
    ASSERT_NE(editor, nullptr);
    // The text matters: the test above shows that an entry makes the next write-back create a
    // source. Closing therefore has something to store, and has to cope with having no tree to
    // store it in.
    QTest::keyClicks(editor->EditAbbr, QStringLiteral("KB"));
    editor->close();
    EXPECT_EQ(editor->src, nullptr);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(EditSourceFormTest, CaptionFollowsTheShortTitle)
{
    open(book);
    // clear() changes the text from the program and keyClicks() by typing, and the caption has to
    // follow both. An empty short title leaves the bare word without a colon.
    editor->EditAbbr->clear();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Source"));
    QTest::keyClicks(editor->EditAbbr, QStringLiteral("KB"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Source: KB"));
}

TEST_F(EditSourceFormTest, RecordedEventRows)
{
    // The rows do not follow the order of adding: the kindless Albany event is added second but
    // expected in row 0, and the death in Boston in row 1.
    auto death = std::make_unique<TSourceEvent>(evDEAT);
    death->place.name = QStringLiteral("Boston");
    book->DataEvents.Add(std::move(death));
    auto kindless = std::make_unique<TSourceEvent>(evNONE);
    kindless->place.name = QStringLiteral("Albany");
    book->DataEvents.Add(std::move(kindless));
    open(book);
    editor->SourcePages->setCurrentIndex(1);
    // Column 0 holds the place, column 1 the kind and column 2 the time range.
    QTableWidget* grid = editor->SourceEvents;
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Albany"));
    EXPECT_EQ(grid->item(1, 1)->text(), getLNG(9100 + evDEAT));

    // An added row left alone adds nothing; a typed place makes an "other Event".
    TreeUntouch();
    // The new row exists in the grid alone at first: three rows stand against two recorded events,
    // and commit() does not turn the blank row into an event.
    QTest::mouseClick(editor->AddDataEvent, Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 3);
    editor->commit();
    EXPECT_EQ(book->DataEvents.count(), 2);
    EXPECT_FALSE(FAMtree->Touched());
    // Typing a place gives the row its event. No kind was chosen, so it becomes evEVEN, and the
    // kind cell has to show that text.
    editCell(2, 0, QStringLiteral("Salem"));
    ASSERT_EQ(book->DataEvents.count(), 3);
    EXPECT_EQ(book->DataEvents.Items(2)->eventcode, evEVEN);
    EXPECT_EQ(book->DataEvents.Items(2)->place.name, QStringLiteral("Salem"));
    EXPECT_EQ(grid->item(2, 1)->text(), getLNG(9101));
    EXPECT_TRUE(FAMtree->Touched());

    // The time range is shown again in its normal form.
    editCell(2, 2, QStringLiteral(" 1850 "));
    // The cell must show what the parsed period gives back and not the typed text with its blanks.
    // The check for Empty() rules out that both sides match because nothing was understood.
    EXPECT_EQ(grid->item(2, 2)->text(), book->DataEvents.Items(2)->dateperiod.GetStr());
    EXPECT_FALSE(book->DataEvents.Items(2)->dateperiod.Empty());

    // Deleting keeps the current row's index.
    grid->setCurrentCell(1, 0);
    // The rows are Albany, Boston and Salem, and row 1 is deleted. Salem moves up from row 2 to
    // row 1, so the current index stays 1 but now means Salem.
    QTest::mouseClick(editor->DeleteDataEvent, Qt::LeftButton);
    EXPECT_EQ(book->DataEvents.count(), 2);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentRow(), 1);

    // Choosing a kind in a new row makes a recorded event of that kind.
    QTest::mouseClick(editor->AddDataEvent, Qt::LeftButton);
    const int last = grid->rowCount() - 1;
    // The kind goes into the model as its numeric code under Qt::UserRole. The displayed text is
    // derived from it, as the check of the cell's text shows.
    grid->model()->setData(grid->model()->index(last, 1), int(evBURI), Qt::UserRole); // as the kind list does
    ASSERT_EQ(book->DataEvents.count(), 3);
    EXPECT_EQ(book->DataEvents.Items(2)->eventcode, evBURI);
    EXPECT_EQ(grid->item(last, 1)->text(), getLNG(9100 + evBURI));

    // A recorded event without a kind goes when the editor closes.
    editor->close();
    ASSERT_EQ(book->DataEvents.count(), 2);
    EXPECT_EQ(book->DataEvents.Items(0)->place.name, QStringLiteral("Salem"));
    EXPECT_EQ(book->DataEvents.Items(1)->eventcode, evBURI);
}

// The grid's cell editors as a user types into them: each stores what was typed; only a
// value that really differs stamps the source and marks the tree.
TEST_F(EditSourceFormTest, TypingIntoTheRecordedEventCellsStampsOnlyRealChanges)
{
    auto census = std::make_unique<TSourceEvent>(evCENS);
    census->place.name = QStringLiteral("Boston");
    census->dateperiod.SetStr(QStringLiteral("FROM 1850 TO 1860"));
    book->DataEvents.Add(std::move(census));
    open(book);
    editor->SourcePages->setCurrentIndex(1);
    QTableWidget* grid = editor->SourceEvents;
    ASSERT_EQ(grid->rowCount(), 1);
    TSourceEvent* event = book->DataEvents.Items(0);
    // Taken from the cell and not from the string set above, so that the "same period" case
    // retypes exactly the form the grid displays.
    const QString period = grid->item(0, 2)->text();
    const auto chooseKind = [grid](const QString& kind) {
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        QComboBox* box = nullptr;
        // An editor from an earlier call may still be a child of the viewport, hidden and waiting
        // for its deferred deletion. The visible combo box is the one that was just opened.
        for (QComboBox* open : grid->viewport()->findChildren<QComboBox*>())
            if (open->isVisible())
                box = open;
        // A failing ASSERT leaves this lambda only, not the test, which is also why the lambda
        // must return void. The caller's check of the stored value still runs afterwards.
        ASSERT_NE(box, nullptr);
        QTest::keyClicks(box, kind);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents(); // the list hands its choice over once the key is done
    };
    // The cases work on one event, one after the other, so their order matters. The three that
    // must not stamp come first, while the event still has Boston, the census and the original
    // period; the later ones replace these values.
    const struct {
        const char* what;
        std::function<void()> type;
        std::function<bool()> stored;
        bool stamps;
    } cases[] = {
        {"the same place", [&] { editCell(0, 0, QStringLiteral("Boston")); },
         [&] { return event->place.name == QStringLiteral("Boston"); }, false},
        {"the same period with blanks around", [&] { editCell(0, 2, u' ' + period + u' '); },
         [&] { return grid->item(0, 2)->text() == period; }, false},
        {"the same kind", [&] { chooseKind(getLNG(9100 + evCENS)); },
         [&] { return event->eventcode == evCENS; }, false},
        {"another place", [&] { editCell(0, 0, QStringLiteral("Salem")); },
         [&] { return event->place.name == QStringLiteral("Salem"); }, true},
        {"another period", [&] { editCell(0, 2, QStringLiteral("1870")); },
         [&] {
             return event->dateperiod.GetStr() == grid->item(0, 2)->text()
                    && grid->item(0, 2)->text() != period;
         },
         true},
        {"another kind", [&] { chooseKind(getLNG(9100 + evBURI)); },
         [&] { return event->eventcode == evBURI && grid->item(0, 1)->text() == getLNG(9100 + evBURI); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes back whatever is still pending, from opening the editor or from the case before.
        // Only then is the tree unmarked, so the flag and stamp below belong to this case's edit.
        editor->commit();
        TreeUntouch();
        // Zero marks "not stamped": a modification value other than 0 after the edit means that
        // the source was stamped.
        book->SetModification(0);
        c.type();
        EXPECT_TRUE(c.stored());
        // Editing a cell changes the existing event in place. A second event would mean that the
        // row had been stored as a new one.
        EXPECT_EQ(book->DataEvents.count(), 1);
        EXPECT_EQ(FAMtree->Touched(), c.stamps);
        EXPECT_EQ(book->Modification() != 0, c.stamps);
    }
}

TEST_F(EditSourceFormTest, CallNumberVisibility)
{
    auto* archive = new TRepository;
    archive->name = QStringLiteral("City archive");
    struct Case {
        const char* what;
        bool repository;
        int numbers;
        // The list and the button exclude each other: call numbers show the list, a repository
        // without numbers shows the button, and without a repository neither is shown.
        bool list, button;
    } cases[] = {
        {"no repository", false, 0, false, false},
        {"a repository without call numbers", true, 0, false, true},
        {"a repository with call numbers", true, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* source = new TSource;
        source->Repository = c.repository ? archive : nullptr;
        for (int i = 0; i < c.numbers; ++i)
            source->NeedCallNumbers().Add(
                std::make_unique<TSourceCallNumber>(QStringLiteral("F-%1").arg(i), smtFilm));
        open(source);
        EXPECT_EQ(editor->CallNumbers->isVisible(), c.list);
        EXPECT_EQ(editor->AddCallNumber->isVisible(), c.list);
        EXPECT_EQ(editor->CallNumberButton->isVisible(), c.button);
        EXPECT_EQ(editor->EditRepository->isEnabled(), c.repository);
        EXPECT_EQ(editor->LabelRepository->text(),
                  c.repository ? QStringLiteral("City archive") : getLNG(5132));
        if (c.numbers) {
            // A row shows the medium and then the number, so smtFilm with "F-0" reads "Film F-0".
            EXPECT_EQ(editor->CallNumbers->item(0)->text(), QStringLiteral("Film F-0"));
            // No row is current after opening, so there is nothing to edit. Clicking the second
            // row enables the row's buttons, and deleting it leaves one of the two numbers.
            EXPECT_FALSE(editor->EditCallNumber->isEnabled());
            clickRow(editor->CallNumbers, 1);
            EXPECT_TRUE(editor->DeleteCallNumber->isEnabled());
            QTest::mouseClick(editor->DeleteCallNumber, Qt::LeftButton);
            EXPECT_EQ(source->CallNumberCount(), 1);
        }
        if (c.button) {
            // The button brings up the still empty list and hides itself, so that a first call
            // number can be entered.
            QTest::mouseClick(editor->CallNumberButton, Qt::LeftButton);
            EXPECT_TRUE(editor->CallNumbers->isVisible());
            EXPECT_FALSE(editor->CallNumberButton->isVisible());
        }
    }
    // Removing the repository is a change of the source.
    TreeUntouch();
    // The loop ends with the third case, so the open source has the archive and one remaining call
    // number. With the repository gone, the button must stay hidden, as in the first case.
    QTest::mouseClick(editor->DeleteRepository, Qt::LeftButton);
    EXPECT_EQ(editor->src->Repository, nullptr);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_FALSE(editor->CallNumberButton->isVisible());
}

TEST_F(EditSourceFormTest, NotesAndMediaRemoval)
{
    auto* shared = new TNote;
    shared->Text = QStringList{QStringLiteral("shared")};
    auto* own = new TNote;
    own->Text = QStringList{QStringLiteral("own")};
    // The book and Tom both hold `shared`, while the book alone holds `own`. This difference
    // decides whether removing the note asks a question.
    book->AddNote(shared);
    s.tom->AddNote(shared);
    book->AddNote(own);
    auto* picture = new TMultimedia;
    picture->title = QStringLiteral("page 1");
    book->AddMedium(picture);
    open(book);
    TRecordNotesPage* notes = editor->SourceNotes;
    ASSERT_EQ(notes->List->count(), 2);

    // A note another record has too is only detached, without a question.
    clickRow(notes->List, 0);
    QTest::mouseClick(notes->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_FALSE(book->HasNote(shared));
    EXPECT_TRUE(s.tom->HasNote(shared));
    // The last holder's note asks: No keeps it, Yes deletes it.
    ASSERT_EQ(notes->List->count(), 1);
    clickRow(notes->List, 0);
    ui->answers = {mrNo};
    QTest::mouseClick(notes->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_TRUE(book->HasNote(own));
    clickRow(notes->List, 0);
    ui->answers = {mrYes};
    QTest::mouseClick(notes->ButtonDeleteNote, Qt::LeftButton);
    EXPECT_EQ(book->NotesCount(), 0);
    // The note has been deleted by now. The pointer serves as a value to look for and must not be
    // dereferenced.
    EXPECT_FALSE(FAMtree->Notes->contains(own));

    // Removing the last link to a medium deletes the medium, unasked.
    TRecordMediaPage* media = editor->SourceMedia;
    ASSERT_EQ(media->List->count(), 1);
    clickRow(media->List, 0);
    QTest::mouseClick(media->SourceMediaDelete, Qt::LeftButton);
    EXPECT_EQ(book->MediaCount(), 0);
    EXPECT_FALSE(FAMtree->Multimedias->contains(picture));
    // Both boxes come from the two clicks on the book's own note. Detaching the shared note and
    // removing the picture added none.
    EXPECT_EQ(ui->boxes.size(), 2u);
}

TEST_F(EditSourceFormTest, DraggingTheFirstMediumOntoTheThird)
{
    std::vector<TMultimedia*> media;
    for (const char* title : {"a", "b", "c"}) {
        auto* medium = new TMultimedia;
        medium->title = QLatin1String(title);
        book->AddMedium(medium);
        media.push_back(medium);
    }
    open(book);
    editor->SourcePages->setCurrentIndex(4);
    QListWidget* list = editor->SourceMedia->List;
    list->setCurrentRow(0);
    // The drag is played by hand, with the data the list's own model supplies for row 0.
    // mimeData() passes ownership to the caller, and the events do not take it, so the data is
    // deleted after the drop.
    QMimeData* data = list->model()->mimeData({list->model()->index(0, 0)});
    // visualItemRect() gives viewport coordinates, which is why the events are sent to the
    // viewport and not to the list.
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QDragEnterEvent enter(third, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(third, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    delete data;
    // The dragged medium takes the place of the one it is dropped on: a, b, c becomes b, c, a.
    // Inserting it before the third would give b, a, c.
    EXPECT_EQ(book->Medium(0), media[1]);
    EXPECT_EQ(book->Medium(1), media[2]);
    EXPECT_EQ(book->Medium(2), media[0]);
}

TEST_F(EditSourceFormTest, DroppedNoteJoinsTheSource)
{
    auto* note = new TNote;
    note->Text = QStringList{QStringLiteral("dragged")};
    open(book);
    // The drag events keep a plain pointer to this data, so it has to live until both have been
    // delivered.
    std::unique_ptr<QMimeData> data(MakeDragData({TDragTag::Note, note, {}, 0}));
    // The target is a text field on another page than the notes. The note has to be attached to
    // the source even there, and the editor then turns to page 3.
    QWidget* target = editor->SourceText->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(book->HasNote(note));
    EXPECT_EQ(editor->SourcePages->currentIndex(), 3);
}

TEST_F(EditSourceFormTest, PlaceButtonOpensThePlaceAfterTheClick)
{
    auto salem = std::make_unique<TSourceEvent>(evBIRT);
    salem->place.name = QStringLiteral("Salem");
    book->DataEvents.Add(std::move(salem));
    open(book);
    // Counted after opening, so that the difference below comes from the button alone. The first
    // click makes the missing place from the event's place name; the second finds it and adds no
    // duplicate.
    const int places = FAMtree->Locations->count();
    editor->PlaceButtonClick(0);
    ASSERT_EQ(FAMtree->Locations->count(), places + 1);
    TLocation* place = FAMtree->Locations->Find(QStringLiteral("Salem"));
    ASSERT_NE(place, nullptr);
    // Posted, not opened at once: the main window opens it only if it still exists then.
    EXPECT_EQ(mainWindow.posted, std::vector<TRecord*>{place});
    EXPECT_TRUE(mainWindow.shown.empty());
    editor->PlaceButtonClick(0);
    EXPECT_EQ(FAMtree->Locations->count(), places + 1);
}

// Each citation row is as wide as its own text: a short first row does not cut the longer
// rows below it, however narrow the list is.
TEST_F(EditSourceFormTest, CitationRowsShowTheirWholeText)
{
    cite(s.tom, book, QStringLiteral("p. 4"));
    cite(s.tomAndLucy->GetEvent(0), book, QStringLiteral("entry 1897/112, second column, lower half"));
    // Lucy is cited last, but the rows are in alphabetical order, so her short "Miller, Lucy (p.
    // 1)" comes first, above the long row.
    cite(s.lucy, book, QStringLiteral("p. 1"));
    for (const int width : {760, 1024}) {
        open(book);
        editor->resize(width, 560);
        editor->show();
        // Lets the resize and the layout that follows take effect before the rows are measured.
        QApplication::processEvents();
        QListWidget* list = editor->Citations->ListSourceCits;
        ASSERT_EQ(list->count(), 3);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // This is the width of the bare text without margins, so a row may be wider but not
            // narrower.
            const int needed = list->fontMetrics().horizontalAdvance(item->text());
            EXPECT_GE(list->visualItemRect(item).width(), needed) << item->text().toStdString() << " at " << width;
        }
    }
    saveScreenshot(editor->grab().toImage(), QStringLiteral("source-editor-long-citations-en"));
}

TEST_F(EditSourceFormTest, ScreenshotsInBothLanguages)
{
    auto* archive = new TRepository;
    archive->name = QStringLiteral("City archive");
    book->Repository = archive;
    book->NeedCallNumbers().Add(std::make_unique<TSourceCallNumber>(QStringLiteral("KB 12"), smtBook));
    cite(s.tom, book, QStringLiteral("p. 4"));
    cite(s.tomAndLucy->GetEvent(0), book);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // Opened again after each change of language, so that the new editor takes its texts in
        // that language.
        open(book);
        editor->resize(760, 560);
        saveScreenshot(editor->grab().toImage(), language == lngENGLISH ? QStringLiteral("source-editor-en")
                                                                        : QStringLiteral("source-editor-de"));
        EXPECT_EQ(editor->Citations->CitPages->tabText(0), getLNG(5155));
    }
}

} // namespace
} // namespace tuvo::test
