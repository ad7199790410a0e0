/*
 * Checks how the citations of a source are collected from the persons, names, events, families and
 * places that hold them, and how the editor's citation pane changes them. CollectSourceCits() is
 * tested directly for its row texts and their order; the remaining tests go through the pane and
 * compare the current citation, `scit`, with the records. Row numbers in the clicks rely on
 * alphabetical order, so "Miller, Lucy" comes before "Smith, Anne" and "Smith, Tom" in whatever
 * order they were cited.
 */
#include "records/sources/SourceCitations.h"
#include "tests/records/sources/SourceEditorFixture.h"

#include "model/Name.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class SourceCitationsTest : public SourceEditorTest {
protected:
    // A name variant of Anne's, of the given kind.
    TName* addVariant(TNameCode code)
    {
        auto variant = std::make_unique<TName>();
        variant->FCode = code;
        variant->SetGEDName(QStringLiteral("Anna /Schmidt/"));
        // Taken before the unique_ptr is moved into the name's list. The list owns the variant
        // from then on, and the caller gets a plain pointer.
        TName* made = variant.get();
        // The choice of list relies on the order of the name codes: phonHangul and the codes after
        // it are phonetic, those before it romanized. So phonKana goes to one list and romanPinyin
        // to the other.
        TName* name = s.anne->NameGet(0);
        (code >= phonHangul ? name->GetPhonetic() : name->GetRomanized()).push_back(std::move(variant));
        return made;
    }
    static QStringList texts(const std::vector<TSourceCitRef>& rows)
    {
        QStringList list;
        for (const TSourceCitRef& row : rows)
            list << row.text;
        return list;
    }
    // Answers the event pickers that open for the chosen persons, one after the other: each
    // takes the person itself.
    void answerEventPickers(int count)
    {
        // Has to be called before the click that opens the pickers, because a modal dialog holds
        // up that click until it is closed. The timer fires inside the dialog's event loop; if no
        // picker is active yet, it sets itself again with the same count.
        QTimer::singleShot(0, [this, count] {
            auto* picker = qobject_cast<TEventNewOrSelectForm*>(QApplication::activeModalWidget());
            if (!picker) {
                answerEventPickers(count); // not open yet
                return;
            }
            picker->CheckList->item(1)->setCheckState(Qt::Checked);
            QTest::mouseClick(picker->SelectButton, Qt::LeftButton);
            ++pickersAnswered;
            if (count > 1)
                answerEventPickers(count - 1);
        });
    }
    // Lets a test see that the expected number of pickers really opened and was answered.
    int pickersAnswered = 0;
};

TEST_F(SourceCitationsTest, RowsNameHolderPartAndPage)
{
    // These pointers are set again in every pass below. The lambdas capture them by reference, so
    // they use the objects of the tree that is current when they run.
    auto* other = new TSource;
    auto* place = FAMtree->Locations->GetItemByName(QStringLiteral("Boston"));
    TEvent* birth = s.tom->GetEvent(0);
    TEvent* marriage = s.tomAndLucy->GetEvent(0);
    struct Case {
        const char* what;
        std::function<void()> cite;
        QStringList rows;
    } cases[] = {
        {"person", [&] { cite(s.tom, book); }, {"Smith, Tom"}},
        {"person with page", [&] { cite(s.tom, book, QStringLiteral("p. 4")); }, {"Smith, Tom (p. 4)"}},
        {"person's event", [&] { cite(birth, book); }, {"Smith, Tom - " + getLNG(9100 + evBIRT)}},
        {"name", [&] { s.tom->NameGet(0)->AddSourceCit(cit(book)); }, {"Smith, Tom - additional Name"}},
        {"romanized variant",
         [&] { addVariant(romanPinyin)->AddSourceCit(cit(book)); },
         {"Smith, Anne - additional Name"}},
        {"phonetic variant",
         [&] { addVariant(phonKana)->AddSourceCit(cit(book)); },
         {"Smith, Anne - additional Name"}},
        {"another source's variant", [&] { addVariant(romanOther)->AddSourceCit(cit(other)); }, {}},
        {"family", [&] { cite(s.tomAndLucy, book); }, {"Smith, Tom & Miller, Lucy"}},
        {"family event",
         [&] { cite(marriage, book, QStringLiteral("12")); },
         {"Smith, Tom & Miller, Lucy - " + getLNG(9100 + evMARR) + " (12)"}},
        {"place", [&] { cite(place, book); }, {"Boston"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a tree of its own, so no citation from an earlier case can add a row.
        // Everything that pointed into the old tree has to be fetched again before the case cites.
        NewFamTree();
        s = buildSmithFamily();
        book = new TSource;
        other = new TSource;
        place = FAMtree->Locations->GetItemByName(QStringLiteral("Boston"));
        birth = s.tom->GetEvent(0);
        marriage = s.tomAndLucy->GetEvent(0);
        c.cite();
        // A variant's row names the person who has it and not the variant: "Anna /Schmidt/"
        // appears as "Smith, Anne - additional Name". The variant that cites the other source
        // gives no row.
        const std::vector<TSourceCitRef> rows = CollectSourceCits(book);
        EXPECT_EQ(texts(rows), c.rows);
        for (const TSourceCitRef& row : rows) {
            // Deleting reaches the citation wherever its holder has it, variants included.
            EXPECT_TRUE(DropCitationFromHolder(row));
        }
        EXPECT_TRUE(CollectSourceCits(book).empty());
    }
}

TEST_F(SourceCitationsTest, ThreeRowsForOnePersonInAlphabeticalOrder)
{
    cite(s.tom, book);
    cite(s.tom->GetEvent(0), book);
    // Adds the death after the birth Tom already has, so it is his event 1.
    addEvent(s.tom, evDEAT, "1920");
    cite(s.tom->GetEvent(1), book);
    cite(s.anne, book);
    const std::vector<TSourceCitRef> rows = CollectSourceCits(book);
    EXPECT_EQ(texts(rows), (QStringList{"Smith, Anne", "Smith, Tom", "Smith, Tom - " + getLNG(9100 + evBIRT),
                                        "Smith, Tom - " + getLNG(9100 + evDEAT)}));
    // Starts at 1 because row 0 is Anne's. The rows of Tom's events have to name Tom himself as
    // the record, not the event.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].obj, s.tom);
}

TEST_F(SourceCitationsTest, APageTypedStaysWithItsCitation)
{
    TSourceCit* first = cite(s.anne, book);
    TSourceCit* second = cite(s.tom, book);
    open(book);
    // No citation was passed to open(), so the first row becomes current, which is Anne's.
    EXPECT_EQ(editor->Citations->scit, first);
    QTest::keyClicks(editor->Citations->EditPage, QStringLiteral("p. 7"));
    // Changing the row is what stores the typed page. It has to go to the citation that was
    // current while typing, so Anne's gets "p. 7" and Tom's stays empty.
    clickRow(editor->Citations->ListSourceCits, 1);
    EXPECT_EQ(editor->Citations->scit, second);
    EXPECT_EQ(first->page, QStringLiteral("p. 7"));
    EXPECT_EQ(second->page, QString());
    EXPECT_EQ(editor->Citations->EditPage->text(), QString());
    // A page reference longer than its field shows its beginning.
    second->page = QStringLiteral("Church book of St. Peter, volume 3, ").repeated(4);
    // The page was changed behind the pane's back. Leaving row 1 and coming back makes the pane
    // read it again.
    clickRow(editor->Citations->ListSourceCits, 0);
    clickRow(editor->Citations->ListSourceCits, 1);
    EXPECT_EQ(editor->Citations->EditPage->text(), second->page);
    EXPECT_EQ(editor->Citations->EditPage->cursorPosition(), 0);
}

TEST_F(SourceCitationsTest, AddingForTwoPersons)
{
    open(book);
    // Queues the answer of the person picker: one call that returns Anne and Lucy together. An
    // event picker then opens for each of them, hence the count of 2.
    picker.multiples.push_back({s.anne, s.lucy});
    answerEventPickers(2);
    QTest::mouseClick(editor->Citations->AddSourceCits, Qt::LeftButton);
    EXPECT_EQ(pickersAnswered, 2);
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_TRUE(picker.calls[0].multiple);
    ASSERT_TRUE(s.anne->HasSource(book));
    ASSERT_TRUE(s.lucy->HasSource(book));
    EXPECT_EQ(citationRows(), (QStringList{"Miller, Lucy", "Smith, Anne"}));
    // The last citation made is current, and the pane shows its empty page and text.
    EXPECT_EQ(editor->Citations->scit, s.lucy->SourceCit(0));
    EXPECT_EQ(editor->Citations->ListSourceCits->currentRow(), 0);
    EXPECT_TRUE(editor->Citations->EditPage->text().isEmpty());
    EXPECT_TRUE(editor->Citations->CitPages->isEnabled());
}

TEST_F(SourceCitationsTest, DeletingAsksOnceForAllSelectedRows)
{
    cite(s.anne, book);
    cite(s.tom, book);
    cite(s.lucy, book);
    open(book);
    QListWidget* list = editor->Citations->ListSourceCits;
    clickRow(list, 0);
    const QRect third = list->visualItemRect(list->item(2));
    // Control adds to the selection, so rows 0 and 2 are selected, Lucy's and Tom's, with Anne's
    // left out between them.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    ui->answers = {mrNo};
    QTest::mouseClick(editor->Citations->DeleteSourceCit, Qt::LeftButton);
    EXPECT_EQ(CollectSourceCits(book).size(), 3u);
    // Drops the question that was answered No, so that the count of 1 below shows a single
    // question for two selected rows.
    ui->boxes.clear();
    clickRow(list, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    ui->answers = {mrYes};
    QTest::mouseClick(editor->Citations->DeleteSourceCit, Qt::LeftButton);
    EXPECT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(citationRows(), QStringList{"Smith, Anne"});
    EXPECT_FALSE(s.lucy->HasSource(book));
    EXPECT_FALSE(s.tom->HasSource(book));
    // The deleted current citation is no longer current: the first remaining one is.
    EXPECT_EQ(editor->Citations->scit, s.anne->SourceCit(0));
}

TEST_F(SourceCitationsTest, MovingToAnotherSource)
{
    auto* register_ = new TSource;
    register_->Abbr = QStringLiteral("Register");
    TSourceCit* moved = cite(s.tom, book, QStringLiteral("p. 1"));
    cite(s.anne, book);
    // The lambda refers to a local variable of this test, so it must not be called after the test
    // has ended.
    recordServices().chooseSource = [&](QWidget*) { return register_; };
    open(book, moved);
    EXPECT_EQ(editor->Citations->scit, moved);
    TreeUntouch();
    QTest::mouseClick(editor->Citations->ChangeSourceButton, Qt::LeftButton);
    // The citation itself is moved and not copied: the same object now refers to the other source
    // and takes its page along, as the last check shows.
    EXPECT_EQ(moved->source(), register_);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(citationRows(), QStringList{"Smith, Anne"});
    EXPECT_NE(editor->Citations->scit, moved);
    EXPECT_EQ(texts(CollectSourceCits(register_)), QStringList{"Smith, Tom (p. 1)"});
}

TEST_F(SourceCitationsTest, RecordedEventAndRole)
{
    auto census = std::make_unique<TSourceEvent>(evCENS);
    book->DataEvents.Add(std::move(census));
    TSourceCit* withOwnEvent = cite(s.tom, book);
    withOwnEvent->eventcode = evBURI;
    TSourceCit* plain = cite(s.anne, book);
    open(book, plain);
    TSourceCitationPane* pane = editor->Citations;
    // The source's recorded events and the blank entry first.
    EXPECT_EQ(pane->CitEventCode->count(), 2);
    EXPECT_EQ(pane->CitEventCode->itemText(0), QStringLiteral(" "));
    // A citation without an event selects nothing, not even the blank entry. With no event there
    // is no role to choose either.
    EXPECT_EQ(pane->CitEventCode->currentIndex(), -1);
    EXPECT_FALSE(pane->CitEventRole->isEnabled());

    pane->CitPages->setCurrentIndex(1);
    TreeUntouch();
    pane->CitEventCode->setCurrentIndex(pane->CitEventCode->findData(int(evCENS)));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // test sends it itself.
    emit pane->CitEventCode->activated(pane->CitEventCode->currentIndex());
    EXPECT_EQ(plain->eventcode, evCENS);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_TRUE(pane->CitEventRole->isEnabled());
    EXPECT_EQ(pane->CitEventRole->itemText(0), QStringLiteral(" "));

    const auto chooseRole = [&](const QString& text) {
        pane->CitEventRole->setCurrentIndex(pane->CitEventRole->findText(text));
        emit pane->CitEventRole->activated(pane->CitEventRole->currentIndex());
    };
    // This entry opens the field for a role in the user's own words. Such a role is stored as
    // scrOther together with the typed text.
    chooseRole(getLNG(9200));
    EXPECT_TRUE(pane->CitEventRoleString->isVisible());
    QTest::keyClicks(pane->CitEventRoleString, QStringLiteral("informant"));
    EXPECT_EQ(plain->role, scrOther);
    EXPECT_EQ(plain->rolestring(), QStringLiteral("informant"));
    chooseRole(getLNG(5001));
    EXPECT_EQ(plain->role, scrMOTH);
    EXPECT_FALSE(pane->CitEventRoleString->isVisible());
    // The blank entry also stores scrOther, but with an empty text. The text therefore tells "no
    // role" from a role in free words.
    chooseRole(QStringLiteral(" "));
    EXPECT_EQ(plain->role, scrOther);
    EXPECT_TRUE(plain->rolestring().isEmpty());

    // A citation's own event that the source does not record is listed for it.
    clickRow(pane->ListSourceCits, 1);
    EXPECT_EQ(pane->scit, withOwnEvent);
    EXPECT_EQ(pane->CitEventCode->currentText(), getLNG(9100 + evBURI));
    // The blank entry, the census the source records, and the burial that this citation alone has.
    EXPECT_EQ(pane->CitEventCode->count(), 3);
}

TEST_F(SourceCitationsTest, QualityNoneAndUnreliable)
{
    TSourceCit* unreliable = cite(s.anne, book);
    unreliable->Quality = 0; // "QUAY 0" of a file: unreliable evidence or estimated data
    TSourceCit* odd = cite(s.lucy, book);
    odd->Quality = 7; // no assessment of ours
    TSourceCit* rated = cite(s.tom, book);
    rated->Quality = 2;
    open(book, unreliable);
    TSourceCitationPane* pane = editor->Citations;
    EXPECT_TRUE(pane->QUAY4->isChecked());
    // The first commit settles whatever opening left to write. The second is the one measured: 0
    // is an assessment like the others and must not be taken for "none".
    editor->commit();
    TreeUntouch();
    editor->commit();
    EXPECT_EQ(unreliable->Quality, 0);
    EXPECT_FALSE(FAMtree->Touched());

    // An assessment no button stands for checks none and is kept.
    clickRow(pane->ListSourceCits, 0);
    EXPECT_EQ(pane->scit, odd);
    // If a button were checked for the value 7, the next commit would store that button's value
    // over it.
    for (QRadioButton* button : {pane->QUAY1, pane->QUAY2, pane->QUAY3, pane->QUAY4, pane->QUAYnone})
        EXPECT_FALSE(button->isChecked());
    editor->commit();
    EXPECT_EQ(odd->Quality, 7);

    clickRow(pane->ListSourceCits, 2);
    EXPECT_EQ(pane->scit, rated);
    EXPECT_TRUE(pane->QUAY2->isChecked());
    // Buttons 1 to 3 store their own number, QUAY4 stores 0 and QUAYnone the separate value
    // QualityNone. No case repeats the value stored just before it, so a click without effect is
    // noticed.
    struct Case {
        QRadioButton* button;
        int stored;
    } cases[] = {
        {pane->QUAY3, 3}, {pane->QUAY1, 1}, {pane->QUAYnone, TSourceCit::QualityNone}, {pane->QUAY4, 0}};
    for (const Case& c : cases) {
        pane->CitPages->setCurrentIndex(2);
        // A radio button reacts to clicks on its circle and label, not across its full width, so a
        // click in the middle of a wide one could miss.
        QTest::mouseClick(c.button, Qt::LeftButton, {}, QPoint(8, c.button->height() / 2)); // on the circle
        editor->commit();
        EXPECT_EQ(rated->Quality, c.stored);
    }
}

TEST_F(SourceCitationsTest, GoingToTheHolder)
{
    cite(s.tomAndLucy->GetEvent(0), book);
    open(book);
    clickRow(editor->Citations->ListSourceCits, 0);
    QTest::mouseClick(editor->Citations->ButtonGotoPerson, Qt::LeftButton);
    // The citation belongs to the marriage, but the record shown is the family that has this
    // event.
    EXPECT_EQ(mainWindow.shown, std::vector<TRecord*>{s.tomAndLucy});
}

} // namespace
} // namespace tuvo::test
