/*
 * Tests the editor for a person's names, along with the helpers that build its previews and its
 * suggestions. SetUp creates two names with one variant apiece, clears the tree's touched flag and
 * the person's modification stamp, and opens the form. The tests select a row, work the fields,
 * and compare the model with the list. Typed text reaches the name at once, but the person is
 * stamped only when the changed name is left, so many checks depend on when the selection moves.
 * Tests with several steps clear both marks again before the step they examine.
 */
#include "editors/person/EditNameForm.h"

#include "controls/RichEditLine.h"
#include "controls/WexoListBox.h"
#include "controls/WexoSmartEdit.h"
#include "editors/AttachmentPages.h"
#include "editors/EditNoteForm.h"
#include "editors/EditorRegistration.h"
#include "editors/person/NameEditorTexts.h"
#include "settings/Language.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/ui/FormLanguage.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/DragTags.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidgetItem>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace tuvo {
namespace {

// The constant exists for its initialiser, which hands FreeFamTree to the test support while
// globals are set up. That is why TearDown does not free the tree itself.
const bool nameEditorTreeReset = test::addGlobalReset(&FreeFamTree);

// The fields are filled before NameAdd hands the name to the person. The tests do not delete it;
// the returned pointer is for looking at it and editing it.
TName* addName(TIndividual* person, TNameCode code, const char* given, const char* surname)
{
    auto* name = new TName();
    name->FCode = code;
    name->FFirstName = given;
    name->FLastName = surname;
    person->NameAdd(name);
    return name;
}

// The code alone decides where the variant goes: codes from phonHangul upwards are phonetic, lower
// ones romanized. So phonKana lands in the phonetic list and romanPinyin in the romanized one,
// which relies on the order of the enum values. The list's smart pointer takes over the name.
TName* addVariant(TName* base, TNameCode code, const char* given, const char* surname)
{
    auto* name = new TName();
    name->FCode = code;
    name->FFirstName = given;
    name->FLastName = surname;
    (code >= phonHangul ? base->GetPhonetic() : base->GetRomanized()).emplace_back(name);
    return name;
}

// Holds one person whose four names make the rows 0 primary, 1 pinyin, 2 alias and 3 kana; several
// tests count on these positions.
class EditNameFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        person = test::addPerson("Li", "Wang", male);
        primary = person->NameGet(0);
        pinyin = addVariant(primary, romanPinyin, "Li", "Wang");
        alias = addName(person, namAlias, "Lee", "Wong");
        kana = addVariant(alias, phonKana, "Ri", "Wan");
        // Building the names may leave marks, so they are cleared before the form opens. A mark
        // found later then comes from the form, its opening included.
        TreeUntouch();
        person->SetModification(0);
        installMainWindowPort(&mainWindow);
        // The registry must know the editors before DoEditNames can open one through it. The form
        // is then fetched by its kind, because DoEditNames is called here without handing it back.
        RegisterEditors(windows);
        DoEditNames(windows, person);
        form = dynamic_cast<TEditNameForm*>(windows.window(TWindowKind::EditNameForm));
        ASSERT_NE(form, nullptr);
    }
    void TearDown() override
    {
        // Some tests have closed the window already, so this call must also cope with none being
        // open. It comes before the main window port is withdrawn, since the form may still use
        // the port while closing.
        windows.close(TWindowKind::EditNameForm);
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }
    // Puts two blanks before a row whose UserRole + 2 marks it as a variant, so one string shows
    // both text and level: "Lee Wong" is a base name, "  Ri Wan" a variant under it.
    QStringList rows() const
    {
        QStringList list;
        for (int i = 0; i < form->NameList->count(); ++i)
            list << QString(form->NameList->item(i)->data(Qt::UserRole + 2).toBool() ? "  " : "")
                        + form->NameList->item(i)->text();
        return list;
    }
    // Moving the current row also leaves the name selected before, which is the moment its typed
    // changes are stamped.
    void select(const TName* name) { form->NameList->setCurrentRow(form->rowOf(name)); }
    static QStringList items(const QComboBox& box)
    {
        QStringList list;
        for (int i = 0; i < box.count(); ++i)
            list << box.itemText(i);
        return list;
    }
    // Both marks must be absent; a touched tree or a stamped person alone makes this false.
    bool untouched() const { return !FAMtree->Touched() && person->Modification() == 0; }

    test::RecordingMainWindow mainWindow;
    WindowRegistry windows;
    // QPointer becomes null when the form is deleted, so tests can ask whether the window is gone
    // without touching freed memory.
    QPointer<TEditNameForm> form;
    TIndividual* person = nullptr;
    TName *primary = nullptr, *pinyin = nullptr, *alias = nullptr, *kana = nullptr;
};

TEST_F(EditNameFormTest, RowsShowVariantsUnderTheirNamesAndRemovePicturesBelowTheFirst)
{
    EXPECT_EQ(rows(), (QStringList{"Li Wang", "  Li Wang", "Lee Wong", "  Ri Wan"}));
    // UserRole + 1 carries the text of the smaller line under the name, here its kind.
    EXPECT_EQ(form->NameList->item(1)->data(Qt::UserRole + 1).toString(), "Pinyin");
    EXPECT_EQ(form->NameList->item(2)->data(Qt::UserRole + 1).toString(), "Alias");
    EXPECT_EQ(form->selectedName(), primary);
    form->show();
    // An empty rectangle means no remove picture; the first name cannot be removed.
    EXPECT_TRUE(form->removePictureRect(0).isEmpty());
    for (int row = 1; row < 4; ++row)
        EXPECT_FALSE(form->removePictureRect(row).isEmpty()) << row;
    EXPECT_TRUE(untouched());
}

TEST_F(EditNameFormTest, SelectingAndLeavingFieldsWritesNothingAndEditsWriteOnlyTheirChange)
{
    // The walk starts at primary and ends there, so each of the four names is selected once and
    // left once without an edit.
    for (const TName* name : {pinyin, alias, kana, primary})
        select(name);
    form->Lastname->setFocus();
    form->NPFX->setFocus();
    EXPECT_TRUE(untouched());

    // Typing the surname's own value again: each letter is written as typed, and the name
    // left as it was stamps nothing.
    select(alias);
    form->Lastname->selectAll();
    // The field passes through "W", "Wo" and "Won" before it reads "Wong" again. Whether the
    // person is stamped must therefore depend on the name as it is when left, not on a key having
    // been pressed.
    QTest::keyClicks(form->Lastname, "Wong");
    select(primary);
    EXPECT_EQ(alias->FLastName, "Wong");
    EXPECT_TRUE(untouched());

    // An edit is in the name at once; the person is stamped when the name is left changed.
    select(alias);
    form->Lastname->selectAll();
    // The outer blanks are dropped on the way into the name and the hyphen stays. The given name,
    // which was not edited, has to remain "Lee".
    QTest::keyClicks(form->Lastname, " Wong-Li ");
    EXPECT_EQ(alias->FLastName, "Wong-Li");
    EXPECT_EQ(alias->FFirstName, "Lee");
    EXPECT_EQ(form->NameList->currentItem()->text(), "Lee Wong-Li");
    EXPECT_TRUE(untouched());
    select(primary);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_NE(person->Modification(), 0);

    select(alias);
    QTest::mouseClick(form->SurnameFirstOrder, Qt::LeftButton);
    EXPECT_EQ(alias->FCulturalOrder, namLastFirst);
    // The text is set by code rather than typed, so the field must write on any change of its text
    // and not only on key strokes.
    form->NSFX->setText("Jr.");
    EXPECT_EQ(alias->GetNameSuffix(), "Jr.");
}

TEST_F(EditNameFormTest, KindsFollowTheNameFamilyAndAMarriedNameDisablesGivenNames)
{
    const struct {
        TName* name;
        QStringList kinds;
        const char* chosen;
    } cases[] = {
        {primary, {"Nickname", "Alias", "Married Name", "Variation", "General Name"}, "General Name"},
        {pinyin, {"Pinyin", "Romaji", "Wade-Giles", "Other System"}, "Pinyin"},
        {kana, {"Hangul", "Kana", "Other Phonetic System"}, ""},
    };
    for (const auto& c : cases) {
        select(c.name);
        EXPECT_EQ(items(*form->ComboBox1), c.kinds);
        if (*c.chosen) {
            EXPECT_EQ(form->ComboBox1->currentText(), c.chosen);
        }
    }
    // The last case left kana selected, so its kind is checked by position: Hangul is 0, Kana 1
    // and the other system 2.
    EXPECT_EQ(form->ComboBox1->currentIndex(), 1); // Kana
    setLanguage(lngGERMAN);
    // Selecting a name fills the kinds anew, so a change of language shows without reopening the
    // window.
    select(primary);
    EXPECT_EQ(items(*form->ComboBox1),
              (QStringList{"Spitzname", "Alias", "Ehename", "Namensvariante", "Allgemeiner Name"}));
    setLanguage(lngENGLISH);
    select(kana);
    EXPECT_TRUE(untouched());

    select(alias);
    EXPECT_TRUE(form->Firstname->isEnabled());
    // Choosing the kind is enough to disable the given names. Unlike typed text, it also marks the
    // tree at once, while the name is still selected.
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText("Married Name"));
    EXPECT_FALSE(form->Firstname->isEnabled());
    EXPECT_EQ(alias->FCode, namMarried);
    EXPECT_TRUE(FAMtree->Touched());
    // Only the list's text is a display text: formulas still read the kind's word.
    EXPECT_EQ(alias->GetInfo(QStringLiteral("TYPE")), QStringLiteral("married"));
}

TEST_F(EditNameFormTest, AddingNamesAndVariants)
{
    QTest::mouseClick(form->ButtonAddName, Qt::LeftButton);
    // NameCount covers base names only: there were two besides the two variants, so the new one is
    // the third and has index 2.
    ASSERT_EQ(person->NameCount(), 3);
    TName* added = person->NameGet(2);
    EXPECT_EQ(added->FCode, namUnspecified);
    EXPECT_EQ(form->selectedName(), added);

    // A selected variant extends its base name.
    select(kana);
    // Kana belongs to the alias, so the new variant must appear there and not under kana or the
    // first name.
    emit form->AddRomanizedName->linkActivated("#");
    ASSERT_EQ(alias->GetRomanized().size(), 1u);
    TName* romanized = alias->GetRomanized()[0].get();
    EXPECT_EQ(romanized->FCode, romanOther);
    EXPECT_EQ(form->selectedName(), romanized);
    // The order is set on the base name just before the click, to show that a new variant takes it
    // over. The romanized variant is selected by now, and the phonetic one still goes to the
    // alias.
    alias->FCulturalOrder = namLastFirst;
    emit form->AddPhoneticName->linkActivated("#");
    // Kana was there before and keeps index 0, so the new variant is at index 1.
    ASSERT_EQ(alias->GetPhonetic().size(), 2u);
    EXPECT_EQ(alias->GetPhonetic()[1]->FCulturalOrder, namLastFirst);
    // Four rows at the start, one added name and two added variants make seven.
    EXPECT_EQ(rows().size(), 7);
}

TEST_F(EditNameFormTest, RemovingABaseNameTakesItsVariantsAndMarksTheTree)
{
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    select(kana);
    // The click removes the alias while its variant kana is selected. The selected row disappears
    // along with its base, so the selection has to move to a name that still exists.
    QTest::mouseClick(form->NameList->viewport(), Qt::LeftButton, {},
                      form->removePictureRect(form->rowOf(alias)).center());
    EXPECT_EQ(person->NameCount(), 1);
    EXPECT_EQ(rows(), (QStringList{"Li Wang", "  Li Wang"}));
    EXPECT_EQ(form->selectedName(), primary);
    EXPECT_TRUE(FAMtree->Touched());

    // A variant goes alone, with the Delete key as well.
    TreeUntouch();
    select(pinyin);
    form->NameList->setFocus();
    // The key acts on the selected row, so it removes pinyin here. Only the first name's row is
    // left for the second key press below.
    QTest::keyClick(form->NameList, Qt::Key_Delete);
    EXPECT_FALSE(primary->HasRomanized());
    EXPECT_EQ(rows(), QStringList{"Li Wang"});
    EXPECT_TRUE(FAMtree->Touched());
    // The first name has no remove picture and the key leaves it.
    QTest::keyClick(form->NameList, Qt::Key_Delete);
    EXPECT_EQ(person->NameCount(), 1);
}

TEST_F(EditNameFormTest, UnderlineButtonStoresTheCallNameBetweenUnderscores)
{
    select(alias);
    form->Firstname->SetMarkedName("Lee Ming");
    QTextCursor caret = form->Firstname->textCursor();
    // Position 6 lies after "Lee Mi", inside the second word. Nothing is selected, so the button
    // has to find the whole word around the caret and mark "Ming".
    caret.setPosition(6);
    form->Firstname->setTextCursor(caret);
    QTest::mouseClick(form->ButtonUnderlineName, Qt::LeftButton);
    EXPECT_EQ(alias->FFirstName, "Lee _Ming_");
    EXPECT_TRUE(form->SurnameLastDisplay->text().contains("<u>Ming</u>"));
}

TEST(NameEditorTexts, PreviewsPutTheSurnameLastOrFirst)
{
    // The pieces stand in the order given names, surname, name prefix, surname prefix, name
    // suffix. In both previews the name prefix leads and the suffix ends the line, and only the
    // surname moves; its own prefix stays with it in bold. Absent pieces leave no stray blanks,
    // and angle brackets or ampersands in a name are escaped, so they show as text instead of
    // becoming markup.
    const struct {
        TNamePieces name;
        const char* last;
        const char* first;
    } cases[] = {
        {{"Johann _Sebastian_", "Bach", "", "", ""},
         "Johann <u>Sebastian</u> <b>Bach</b>",
         "<b>Bach</b> Johann <u>Sebastian</u>"},
        {{"Ludwig", "Beethoven", "", "van", ""},
         "Ludwig <b>van Beethoven</b>",
         "<b>van Beethoven</b> Ludwig"},
        {{"Martin Luther", "King", "Dr.", "", "Jr."},
         "Dr. Martin Luther <b>King</b> Jr.",
         "Dr. <b>King</b> Martin Luther Jr."},
        {{"", "", "", "", ""}, "<b></b>", "<b></b>"},
        {{"A<b>", "S&S", "", "", ""}, "A&lt;b&gt; <b>S&amp;S</b>", "<b>S&amp;S</b> A&lt;b&gt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SurnameLastHtml(c.name), c.last);
        EXPECT_EQ(SurnameFirstHtml(c.name), c.first);
    }
}

TEST_F(EditNameFormTest, PieceFieldsSuggestThePiecesOfEveryName)
{
    // The first name and the alias hold the same prefix in different case. It is offered once, in
    // the first name's spelling.
    primary->SetNamePrefix("Dr. med.");
    alias->SetNamePrefix("DR. MED.");
    kana->SetNamePrefix("Dr. phil.");
    // Gives twenty persons the suffixes Suffix0 to Suffix19, so that "Suf" fits all of them while
    // "suffix5" fits one.
    for (int i = 0; i < 20; ++i)
        test::addPerson("Ann", "Berger", female)
            ->NameGet(0)
            ->SetNameSuffix(QByteArray("Suffix") + QByteArray::number(i));
    primary->SetSurnamePrefix("van der");
    // Two letters bring no suggestion, whereas three do for "dr." and "VAN", regardless of case.
    // "Suf" also has three letters but fits twenty suffixes, and nothing is offered for it.
    const struct {
        TNamePiece piece;
        const char* typed;
        QStringList suggested;
    } cases[] = {
        {TNamePiece::NamePrefix, "Dr", {}},
        {TNamePiece::NamePrefix, "dr.", {"Dr. med."}}, // a variant's pieces are not offered
        {TNamePiece::SurnamePrefix, "VAN", {"van der"}},
        {TNamePiece::NameSuffix, "Suf", {}},
        {TNamePiece::NameSuffix, "suffix5", {"Suffix5"}},
    };
    for (const auto& c : cases) {
        // The old entry shows that the list is replaced, also when there is nothing to suggest.
        QStringList items{"stale"};
        NamePieceBuildItems(items, c.piece, c.typed);
        EXPECT_EQ(items, c.suggested) << c.typed;
    }
    // Typed into another name's field, the suggestion completes it.
    select(alias);
    form->SPFX->setFocus();
    // The third letter is enough: the field of the alias completes itself with the surname prefix
    // stored in the first name.
    QTest::keyClicks(form->SPFX, "van");
    EXPECT_EQ(form->SPFX->text(), "van der");
}

TEST_F(EditNameFormTest, RetypingASurnameKeepsItsLettersWhereATwinDiffersInCase)
{
    // Another person's "WONG" differs from the alias's surname only in case and could serve as a
    // completion. The letters the user typed must win over it.
    test::addPerson("Ann", "WONG", female);
    select(alias);
    form->Lastname->setFocus();
    form->Lastname->selectAll();
    QTest::keyClicks(form->Lastname, "Wong");
    EXPECT_EQ(form->Lastname->text(), "Wong");
    // Leaving the field gives a completion its last chance to change the text, so the stored
    // surname is compared after that.
    form->NPFX->setFocus();
    EXPECT_EQ(alias->FLastName, "Wong");
}

TEST_F(EditNameFormTest, DroppedSourceAndNoteAttachToTheSelectedName)
{
    auto* source = new TSource();
    auto* note = new TNote();
    note->Text = QStringList{"Known as Lee in the port records"};
    select(alias);
    // Sends the enter event before the drop, as a real drag does, and reports whether the drop was
    // accepted. The events only point to the data, so the unique_ptr has to keep it alive until
    // both have been handled.
    const auto dropOn = [](QWidget* target, TDragItem item) {
        std::unique_ptr<QMimeData> data(MakeDragData(item));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        return drop.isAccepted();
    };
    // A note is not taken on the data page.
    EXPECT_FALSE(dropOn(form->PageData, {TDragTag::Note, note, {}, 0}));
    EXPECT_TRUE(dropOn(form->PageData, {TDragTag::Source, source, {}, 0}));
    ASSERT_EQ(alias->SourceCitsCount(), 1);
    EXPECT_EQ(alias->SourceCit(0)->source(), source);
    // A drop turns to the page that lists what was attached: index 1 for sources, index 2 for
    // notes.
    EXPECT_EQ(form->PageControl1->currentIndex(), 1);
    EXPECT_EQ(form->NameSources->count(), 1);
    TreeUntouch();
    person->SetModification(0);
    EXPECT_TRUE(dropOn(form->NameNotes, {TDragTag::Note, note, {}, 0}));
    EXPECT_TRUE(alias->HasNote(note));
    EXPECT_NE(person->Modification(), 0);
    EXPECT_EQ(form->PageControl1->currentIndex(), 2);
    EXPECT_EQ(form->NameNotes->count(), 1);
    // The same note dropped again is not attached twice and stamps nothing.
    TreeUntouch();
    person->SetModification(0);
    // The repeated drop is still accepted; what must not happen is a second attachment or a new
    // stamp.
    EXPECT_TRUE(dropOn(form->NameNotes, {TDragTag::Note, note, {}, 0}));
    EXPECT_EQ(alias->NoteCount(), 1);
    EXPECT_TRUE(untouched());
    // The sum is zero only if the first name got neither a citation nor a note, so the drops went
    // to the selected name alone.
    EXPECT_EQ(primary->SourceCitsCount() + primary->NoteCount(), 0);
}

// The citations and notes of a name are the shared pages: clicks add and remove them on the
// selected name, each change stamps the person and marks its row.
TEST_F(EditNameFormTest, ClicksAddAndRemoveACitationAndANoteOfTheSelectedName)
{
    auto* source = new TSource();
    source->title = QStringList{QStringLiteral("Port register")};
    std::vector<TSourceCit*> opened;
    // These hooks take the place of the source dialogs: one hands back the prepared source, the
    // other records which citation it was asked to edit.
    recordServices().chooseSource = [source](QWidget*) { return source; };
    recordServices().editSource = [&](TSource*, TSourceCit* cit) { opened.push_back(cit); };
    auto fake = std::make_unique<test::ScriptedUiServices>();
    // Ownership moves into installUiServices below, so this plain pointer is kept for reading the
    // boxes. It is valid until the services are replaced at the end of the test.
    test::ScriptedUiServices* ui = fake.get();
    installUiServices(std::move(fake));
    form->show();
    select(alias);
    TreeUntouch();
    person->SetModification(0);

    form->PageControl1->setCurrentWidget(form->SourcesPage);
    QTest::mouseClick(form->AddSource, Qt::LeftButton);
    ASSERT_EQ(alias->SourceCitsCount(), 1);
    EXPECT_EQ(alias->SourceCit(0)->source(), source);
    // Adding a source opens the citation editor once, on the citation just attached.
    EXPECT_EQ(opened, std::vector<TSourceCit*>{alias->SourceCit(0)});
    EXPECT_EQ(form->NameSources->count(), 1);
    EXPECT_NE(person->Modification(), 0);
    // UserRole + 3 holds marks for the row as bits. The lowest one is set once the name has a
    // citation.
    EXPECT_EQ(form->NameList->item(form->rowOf(alias))->data(Qt::UserRole + 3).toInt() & 1, 1);
    EXPECT_EQ(primary->SourceCitsCount(), 0);

    // A note made in the note editor stamps the person when it is confirmed, as a drop and
    // a delete do.
    TreeUntouch();
    person->SetModification(0);
    form->PageControl1->setCurrentWidget(form->NotesPage);
    QTest::mouseClick(form->AddNote, Qt::LeftButton);
    // Opening the note editor must not write anything; the note and the stamp arrive when OK is
    // clicked.
    EXPECT_TRUE(untouched());
    // The note editor is a window of its own that does not block the test, so it is found through
    // the registry.
    const QList<QWidget*> noteEditors = windows.multi(TMultiWindowKind::NoteEditor);
    ASSERT_EQ(noteEditors.size(), 1);
    auto* noteEditor = qobject_cast<TEditNoteForm*>(noteEditors.front());
    ASSERT_NE(noteEditor, nullptr);
    QTest::keyClicks(noteEditor->Memo, QStringLiteral("Known as Lee in the port records"));
    QTest::mouseClick(noteEditor->OK, Qt::LeftButton);
    ASSERT_EQ(alias->NoteCount(), 1);
    EXPECT_NE(person->Modification(), 0);
    ASSERT_EQ(form->NameNotes->count(), 1);
    EXPECT_EQ(form->NameNotes->item(0)->text(), QStringLiteral("Known as Lee in the port records"));
    EXPECT_EQ(form->PageControl1->tabText(form->PageControl1->indexOf(form->NotesPage)), getLNG(5200));
    test::saveScreenshot(form->grab().toImage(), QStringLiteral("names-notes-en"));

    TreeUntouch();
    person->SetModification(0);
    // The number is taken before the deletion, so the check below depends only on the difference.
    const int notes = FAMtree->Notes->count();
    form->NameNotes->setCurrentRow(0);
    // The answer is scripted before the click, because the box is asked while the click is
    // handled.
    ui->answers = {IDYES};
    QTest::mouseClick(form->DeleteNote, Qt::LeftButton);
    EXPECT_EQ(ui->boxes.size(), 1u); // the note had no other holder
    EXPECT_EQ(alias->NoteCount(), 0);
    EXPECT_EQ(form->NameNotes->count(), 0);
    EXPECT_NE(person->Modification(), 0);
    EXPECT_EQ(FAMtree->Notes->count(), notes - 1); // and it is gone

    form->PageControl1->setCurrentWidget(form->SourcesPage);
    form->NameSources->setCurrentRow(0);
    QTest::mouseClick(form->DeleteSource, Qt::LeftButton);
    EXPECT_EQ(alias->SourceCitsCount(), 0);
    EXPECT_EQ(form->NameSources->count(), 0);
    // With the note and the citation both gone, the whole value is zero and not just the lowest
    // bit.
    EXPECT_EQ(form->NameList->item(form->rowOf(alias))->data(Qt::UserRole + 3).toInt(), 0);
    // The hooks refer to local variables of this test, so they are withdrawn before those go out
    // of scope.
    resetRecordServices();
    installUiServices(nullptr);
}

// Looking at a name's citations and notes and closing the window writes nothing.
TEST_F(EditNameFormTest, LookingAtCitationsAndNotesAndClosingWritesNothing)
{
    auto* note = new TNote();
    // Two lines of text, which the row must join with a blank into one.
    note->Text = QStringList{QStringLiteral("Known as Lee"), QStringLiteral("in the port records")};
    alias->AddNote(note);
    auto* cit = new TSourceCit();
    cit->SetSource(new TSource());
    alias->AddSourceCit(cit);
    // The note and the citation were attached through the model, so the marks are cleared before
    // the form is used; what follows tests looking alone.
    TreeUntouch();
    person->SetModification(0);
    form->show();
    select(alias);
    form->PageControl1->setCurrentWidget(form->SourcesPage);
    form->NameSources->setCurrentRow(0);
    form->PageControl1->setCurrentWidget(form->NotesPage);
    form->NameNotes->setCurrentRow(0);
    // A name's note shows its whole text.
    EXPECT_EQ(form->NameNotes->item(0)->text(), QStringLiteral("Known as Lee in the port records"));
    EXPECT_TRUE(form->DeleteNote->isEnabled());
    form->close();
    EXPECT_TRUE(untouched());
    EXPECT_EQ(alias->NoteCount(), 1);
    EXPECT_EQ(alias->SourceCitsCount(), 1);
}

TEST_F(EditNameFormTest, EscapeClosesAndAnEmptyNameCannotBeConfirmed)
{
    select(alias);
    // Surname and given names are both emptied here, which disables OK. The button follows the
    // selected name, so moving to the first name enables it again.
    form->Lastname->clear();
    form->Firstname->SetMarkedName({});
    EXPECT_FALSE(form->OKbutton->isEnabled());
    select(primary);
    EXPECT_TRUE(form->OKbutton->isEnabled());
    form->show();
    QTest::keyClick(form, Qt::Key_Escape);
    // The closed form waits for its posted deletion, which has to be delivered by hand before the
    // pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// Enter confirms from every field, the rich given-names field as much as the plain ones,
// and what was typed there is kept.
TEST_F(EditNameFormTest, EnterInAnyFieldClosesAndKeepsWhatWasTyped)
{
    // Each case carries a function that picks the field from a form passed to it, because the
    // window is a new one in later rounds and a stored widget pointer would be stale.
    const struct {
        const char* field;
        QWidget* (*widget)(TEditNameForm&);
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"given names", [](TEditNameForm& f) -> QWidget* { return f.Firstname; }, Qt::Key_Return, {}},
        {"given names, keypad", [](TEditNameForm& f) -> QWidget* { return f.Firstname; }, Qt::Key_Enter,
         Qt::KeypadModifier},
        {"surname", [](TEditNameForm& f) -> QWidget* { return f.Lastname; }, Qt::Key_Return, {}},
        {"prefix, keypad", [](TEditNameForm& f) -> QWidget* { return f.NPFX; }, Qt::Key_Enter,
         Qt::KeypadModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Enter closed the window in the round before, so it is opened again; in the first round
        // the one from SetUp is still open.
        DoEditNames(windows, person);
        form = dynamic_cast<TEditNameForm*>(windows.window(TWindowKind::EditNameForm));
        ASSERT_NE(form, nullptr);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        select(alias);
        QWidget* field = c.widget(*form);
        field->setFocus();
        // End puts the caret behind the existing text, so the letter is appended and does not
        // replace anything.
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, "x");
        QTest::keyClick(field, c.key, c.modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
        EXPECT_EQ(person->NameGet(1), alias);
    }
    // The same person serves all four cases, so the edits add up: two cases type into the given
    // names and turn "Lee" into "Leexx", while the surname and the prefix get one letter each.
    EXPECT_EQ(alias->FFirstName, "Leexx");
    EXPECT_EQ(alias->FLastName, "Wongx");
    EXPECT_EQ(alias->GetNamePrefix(), "x");
}

TEST_F(EditNameFormTest, ClosesWhenItsPersonIsDeleted)
{
    form->show();
    // The form is still open on this person and must close itself. Neither person nor its names
    // may be used after this line.
    delete person;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(EditNameFormTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    primary->SetNamePrefix("Dr.");
    primary->FFirstName = "Li _Ming_";
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        SetFormLanguage(form);
        // Selecting the name after the change of language refills the kinds, so the picture shows
        // them translated.
        select(primary);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // Lets pending layout and paint work finish before the picture is taken.
        QCoreApplication::processEvents();
        test::saveScreenshot(form->grab().toImage(), language == lngENGLISH ? "names-en" : "names-de");
    }
}

// The line under a name that tells what kind of name it is reads smaller than the name, also
// in the dialog's font, whose size is given in pixels; drawing it complains about nothing.
TEST_F(EditNameFormTest, TheInfoLineIsDrawnSmallerThanTheName)
{
    QFont pixels = form->NameList->font();
    // A font sized in pixels reports -1 as its point size. A smaller size worked out from that
    // would be invalid and make Qt print a warning, which the handler below would catch.
    pixels.setPixelSize(16);
    form->NameList->setFont(pixels);
    // The same letters in both lines, so that only their sizes differ.
    QListWidgetItem* row = form->NameList->item(0);
    row->setText(QStringLiteral("HHHHHHHHHHHH"));
    row->setData(Qt::UserRole + 1, QStringLiteral("HHHHHHHHHHHH"));
    // Another row becomes current, so the measured one is drawn without the selection's colours.
    form->NameList->setCurrentRow(1);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));

    // The message handler is a plain function pointer and cannot capture a local list, hence the
    // static one. It is cleared because it would outlive a repeated run of the test.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg)
                warnings << message;
        });
    const QRect area = form->NameList->visualItemRect(row);
    // Grabbing paints the row at once, so warnings from the drawing arrive while the handler is in
    // place. The previous handler is put back right afterwards.
    const QImage image = form->NameList->viewport()->grab(area).toImage();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.join(u'\n').toStdString(), "");

    // The bands of pixel rows with ink in the left half (the pictures are on the right),
    // each with the width of its ink.
    const QRgb background = image.pixel(image.width() / 2, 0);
    // The edges start at opposite extremes, so the first inked row replaces both through min and
    // max.
    struct Band {
        int rows = 0;
        int left = INT_MAX;
        int right = -1;
    };
    std::vector<Band> bands;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        int left = INT_MAX;
        int right = -1;
        for (int x = 0; x < image.width() / 2; ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        // No ink in this pixel row ends the current band, and the next inked row starts a new one.
        // With ink in rows 3 to 14 and 18 to 26, the result is two bands of 12 and 9 rows.
        if (right < 0) {
            inBand = false;
            continue;
        }
        if (!inBand)
            bands.emplace_back();
        inBand = true;
        Band& band = bands.back();
        ++band.rows;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
    }
    // Must stop the test on any other count, since both bands are read below.
    ASSERT_EQ(bands.size(), 2u) << "the name and the line under it";
    const int nameWidth = bands[0].right - bands[0].left;
    const int infoWidth = bands[1].right - bands[1].left;
    // Both texts are the same letters, so the ratio of widths is the ratio of sizes. For a name
    // 100 pixels wide, the line under it must measure from 76 to 91: clearly smaller, yet still
    // readable.
    EXPECT_LT(infoWidth, nameWidth * 0.92) << infoWidth << " of " << nameWidth;
    EXPECT_GT(infoWidth, nameWidth * 0.75) << infoWidth << " of " << nameWidth;
    EXPECT_LT(bands[1].rows, bands[0].rows);
}

} // namespace
} // namespace tuvo
