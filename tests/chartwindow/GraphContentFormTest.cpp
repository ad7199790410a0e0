/*
 * These tests drive the content dialog of a chart window with simulated clicks and then check what
 * reached the layout's areas and its sort list. A test normally opens a chart, lets a command
 * bring up the modal dialog, and works on that dialog from a timer callback queued beforehand. The
 * dialog is then rejected, yet the edits are expected in the area, because they are written to it
 * while the dialog is open. Some tests do without a window: they call the path and catalogue
 * helpers directly or give the dialog a recording host. Tests that switch to German put English
 * back at their end.
 */
#include "chartwindow/GraphContentForm.h"
#include "chartwindow/ContentFields.h"
#include "chartwindow/ContentListEdits.h"
#include "chartwindow/ContentPresets.h"
#include "chartwindow/condition/CodeEditorDlg.h"
#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "controls/WexoListBox.h"
#include "layout/fonts/SymbolFontMap.h"
#include "layout/template/RenderSettings.h"
#include "settings/ui/FormLanguage.h"
#include "tests/chartwindow/GeneratedFamily.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace tuvo {
namespace {

// The helpers that use window or layout() need a chart, so a test has to call open() before them.
// The static ones get by with the dialog or area they are given.
class GraphContentFormTest : public test::ScriptedFamilyTest {
protected:
    // A line break has the newline flag set and no infostr, so it is written as "<break>". An
    // expected list can then tell a break from an item whose text merely happens to be empty.
    static QStringList infos(const TRenderContents& area)
    {
        QStringList list;
        for (const auto& item : area.items)
            list << (item->newline && item->infostr.isEmpty() ? QStringLiteral("<break>") : item->infostr);
        return list;
    }
    // Runs a command that may open the content dialog; act works on the dialog while it is
    // open. Returns how many dialogs were opened.
    int whileOpen(const std::function<void()>& command, const std::function<void(TGraphContentForm&)>& act)
    {
        // The timer has to be queued before the command runs. A modal dialog keeps command() from
        // returning until it is closed, so anything written after that call would come too late to
        // work on the dialog.
        int opened = 0;
        QTimer::singleShot(0, [&] {
            // The cast gives null when no modal widget is open or when it is of another class. The
            // count then stays 0, which is how a test proves that a command opened nothing.
            if (auto* dialog = qobject_cast<TGraphContentForm*>(QApplication::activeModalWidget())) {
                ++opened;
                act(*dialog);
                // Rejecting ends the modal loop and lets command() return. Changes made by act
                // stay in the area, and the tests read them there afterwards.
                dialog->reject();
            }
        });
        command();
        // If the command opened no dialog, the timer has not fired yet. It captures opened and act
        // by reference, so it must run here, before this function returns and those references
        // die.
        QCoreApplication::processEvents();
        return opened;
    }
    // Clicks the tree's node of a path and then the Add button.
    static void add(TGraphContentForm& dialog, const QString& path)
    {
        QTreeWidgetItem* node = dialog.findField(path);
        // A failed ASSERT in this helper leaves only the helper. The calling test goes on and
        // fails again at its own checks.
        ASSERT_TRUE(node) << path.toStdString();
        // visualItemRect answers in viewport coordinates, so a node scrolled out of sight would
        // get its click outside the viewport and miss.
        dialog.ContentTree->scrollToItem(node);
        QTest::mouseClick(dialog.ContentTree->viewport(), Qt::LeftButton, {},
                          dialog.ContentTree->visualItemRect(node).center());
        // Makes sure the click hit the wanted node before Add is pressed. Otherwise another field
        // could be added and the mistake would show up far from its cause.
        ASSERT_EQ(dialog.ContentTree->currentItem(), node);
        QTest::mouseClick(dialog.AddButton, Qt::LeftButton);
    }
    static void clickRow(TGraphContentForm& dialog, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // Nothing is scrolled here, so the row must exist and be in sight. The click goes to the
        // viewport, because that is the widget in which an item view receives its mouse events.
        QListWidgetItem* line = dialog.ContentList->item(row);
        QTest::mouseClick(dialog.ContentList->viewport(), Qt::LeftButton, modifiers,
                          dialog.ContentList->visualItemRect(line).center());
    }
    // Collects rowText(), the wording the dialog makes for a row, and not the text of the list
    // items. The line break test compares the two once.
    static QStringList rows(const TGraphContentForm& dialog)
    {
        QStringList list;
        for (int i = 0; i < dialog.ContentList->count(); ++i)
            list << dialog.rowText(i);
        return list;
    }
    TRenderContents& emptied(const char* name)
    {
        // The name must be one the lookup knows, since its result is dereferenced at once.
        TRenderContents& area = *GetRendercontentsbyName(QLatin1String(name), layout());
        // The order matters: the window drops its references while the lines still exist, then
        // clear() destroys them, and the new build leaves the chart without anything made from the
        // old lines.
        for (const auto& item : area.items)
            window->ForgetContentLine(item.get());
        area.items.clear();
        window->RunBuilder();
        return area;
    }
};

// ---- the fields offered ------------------------------------------------------------------

TEST_F(GraphContentFormTest, UnusedEventKindsAreOfferedOnlyWhenAsked)
{
    // The generated family has births, deaths and marriages but no social security numbers.
    const TEventKinds used = EventKindsInTree(*FAMtree);
    EXPECT_TRUE(used.IndiSingleEvents.contains(evBIRT));
    EXPECT_FALSE(used.IndiSingleEvents.contains(evSSN));
    EXPECT_FALSE(used.IndiSingleEvents.contains(evWITN));
    EXPECT_TRUE(used.FamSingleEvents.contains(evMARR));
    const TEventKinds all = AllEventKinds();
    // Walks through the whole code table and not just the wanted range, so a code outside evEVEN
    // to evTITL that slipped into the set fails too. Both ends of the range belong to it.
    for (int code = 0; code < kEventCodeCount; ++code)
        EXPECT_EQ(all.IndiSingleEvents.contains(code), code >= evEVEN && code <= evTITL) << code;

    open(gtAncestors);
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  ASSERT_TRUE(dialog.showunused->isVisible());
                  EXPECT_TRUE(dialog.findField(QStringLiteral("BIRT")));
                  EXPECT_FALSE(dialog.findField(QStringLiteral("SSN")));
                  // The dialog stays open while the tree changes. The same lookup of SSN found
                  // nothing a moment ago, so the click alone must have brought the missing kinds.
                  QTest::mouseClick(dialog.showunused, Qt::LeftButton);
                  for (int code = evEVEN; code <= evTITL; ++code) {
                      const QString tag = QString::fromLatin1(EventCodeStr[code]);
                      EXPECT_TRUE(dialog.findField(tag)) << code;
                      EXPECT_TRUE(dialog.findField(tag + QStringLiteral("[ALL]"))) << code;
                  }
                  // Asking for unused kinds widens the person events only. A marriage is in use in
                  // this family but belongs to the family events, so the person area still does
                  // not list it at the top.
                  EXPECT_FALSE(dialog.findField(QStringLiteral("MARR")));
              });
}

TEST_F(GraphContentFormTest, ItemsOfEventsTheFileDoesNotHoldReadInWords)
{
    open(gtAncestors);
    TRenderContents& area = emptied("indi");
    // The item is put into the area directly, because the dialog's tree does not offer SSN as long
    // as unused kinds are hidden.
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("SSN.DATE"), raLeft));
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  // This is the condition that makes the test worth something: with the box
                  // unchecked, the tree has no node from which the caption could be taken.
                  ASSERT_FALSE(dialog.showunused->isChecked());
                  ASSERT_EQ(dialog.ContentList->count(), 1);
                  const QString caption = dialog.ContentList->item(0)->text();
                  // The stored path is SSN.DATE. Its caption must not show the raw tag, and its
                  // two levels must be joined by "->" in place of the dot.
                  EXPECT_FALSE(caption.contains(QStringLiteral("SSN"))) << caption.toStdString();
                  EXPECT_TRUE(caption.contains(QStringLiteral("->"))) << caption.toStdString();
              });
}

TEST_F(GraphContentFormTest, FieldLevelsGiveGroupsLeavesAndTheSpecialEntries)
{
    setLanguage(lngENGLISH);
    const auto catalogue = ContentCatalogue(cmIndi, {}, AllEventKinds(), {evOCCU});
    const std::vector<TFieldEntry> top = FieldLevel(*catalogue, QString(), true, true);
    // An ASSERT, because the next lines read the entries 0 to 2 and would run past the end of a
    // shorter list.
    ASSERT_GE(top.size(), 3u);
    EXPECT_EQ(top[0].path, QStringLiteral("<NEWLINE>"));
    EXPECT_EQ(top[1].caption, QStringLiteral("User Defined String"));
    EXPECT_EQ(top[2].path, QStringLiteral("<EXPRESSION>"));
    // Returns a copy of the entry, or a default one with an empty path if the level has no such
    // path. An empty path therefore means "not offered".
    auto find = [](const std::vector<TFieldEntry>& level, const QString& path) {
        for (const TFieldEntry& entry : level)
            if (entry.path == path)
                return entry;
        return TFieldEntry{};
    };
    // Functions are no fields; a list gets [ALL]; a group passes its flag on.
    EXPECT_TRUE(find(top, QStringLiteral("NAMEMATCH")).path.isEmpty());
    EXPECT_EQ(find(top, QStringLiteral("SEX")).picture, fpField);
    // The entry is looked up with its [ALL] ending, as a list is offered in that form. The ASSERT
    // on its group guards the dereference that follows.
    const TFieldEntry partnerships = find(top, QStringLiteral("PARTNERSHIPS[ALL]"));
    ASSERT_TRUE(partnerships.group);
    EXPECT_TRUE(partnerships.specials);
    // The group's own path is passed in as the prefix for its entries. Index 1 is the user text
    // again, as at the top level, but its path now reads PARTNERSHIPS[ALL].<USER>.
    const std::vector<TFieldEntry> inside = FieldLevel(*partnerships.group, partnerships.path, true, true);
    EXPECT_EQ(inside[1].path, QStringLiteral("PARTNERSHIPS[ALL].<USER>"));
    // Without special entries (sort keys) none is offered.
    EXPECT_EQ(FieldLevel(*catalogue, QString(), false, false).front().path.startsWith(u'<'), false);
}

TEST_F(GraphContentFormTest, ItemPathsAndCaptions)
{
    setLanguage(lngENGLISH);
    const auto catalogue = ContentCatalogue(cmIndi, {}, AllEventKinds(), {evOCCU});
    // A dot separates levels only outside quotes. BIRT."=A.B" thus has two parts, Birth and
    // "=A.B", and not three, and "Text. With dots" remains a single part that keeps its quotes in
    // the caption.
    struct Case {
        QString path;
        QString caption;
    } cases[] = {
        {QStringLiteral("LASTNAME"), QStringLiteral("Surname")},
        {QStringLiteral("BIRT.\"born\""), QStringLiteral("Birth->\"born\"")},
        {QStringLiteral("\"Text. With dots\""), QStringLiteral("\"Text. With dots\"")},
        {QStringLiteral("BIRT.\"=A.B\""), QStringLiteral("Birth->\"=A.B\"")},
        {QStringLiteral("OCCU[ALL].TYPE"), QStringLiteral("Occupation (all)->Occupation")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentCaption(*catalogue, c.path), c.caption) << c.path.toStdString();

    // The placeholder at the end of the path is replaced by the quoted text, while the group in
    // front of it stays: BIRT.<USER> with x becomes BIRT."x".
    EXPECT_EQ(WithUserText(QStringLiteral("BIRT.<USER>"), QStringLiteral("x")), QStringLiteral("BIRT.\"x\""));
    // A formula is stored like a text, but with an equals sign just inside the opening quote. 1+2
    // becomes "=1+2", and FormulaOfPath takes the quotes, the sign and any group in front off
    // again.
    EXPECT_EQ(WithExpression(QStringLiteral("<EXPRESSION>"), QStringLiteral("1+2")),
              QStringLiteral("\"=1+2\""));
    EXPECT_EQ(FormulaOfPath(QStringLiteral("BIRT.\"=1+2\"")), QStringLiteral("1+2"));
    // Replacing works on the quoted part alone. The group BIRT and the equals sign are kept, so
    // the item remains a formula at the same place.
    EXPECT_EQ(ReplaceFormula(QStringLiteral("BIRT.\"=1+2\""), QStringLiteral("3")),
              QStringLiteral("BIRT.\"=3\""));
    EXPECT_EQ(TextOfPath(QStringLiteral("BIRT.\"born\"")), QStringLiteral("born"));
    EXPECT_EQ(ReplaceText(QStringLiteral("BIRT.\"born\""), QStringLiteral("b.")),
              QStringLiteral("BIRT.\"b.\""));
    // Quotes alone do not make a text. "x" is one, while "=x" is a formula because of its first
    // character.
    EXPECT_TRUE(IsTextPath(QStringLiteral("\"x\"")));
    EXPECT_FALSE(IsTextPath(QStringLiteral("\"=x\"")));
}

TEST_F(GraphContentFormTest, MovingASelectionKeepsABlockAtTheEdgeTogether)
{
    // In the first case 2 and 4 each pass the unselected item above them, giving 2, 1, 4, 3. In
    // the second, 1 and 2 already stand at the top and stay, so only 4 moves. The third is the
    // same at the bottom: 3 and 4 stay and 1 passes 2. In the fourth the block of 2 and 3 moves
    // down as one, which brings 4 in front of it.
    struct Case {
        std::vector<int> items;
        std::vector<bool> selected;
        bool up;
        std::vector<int> after;
    } cases[] = {
        {{1, 2, 3, 4}, {false, true, false, true}, true, {2, 1, 4, 3}},
        {{1, 2, 3, 4}, {true, true, false, true}, true, {1, 2, 4, 3}},
        {{1, 2, 3, 4}, {true, false, true, true}, false, {2, 1, 3, 4}},
        {{1, 2, 3, 4}, {false, true, true, false}, false, {1, 4, 2, 3}},
    };
    // The cases are taken by plain reference because MoveSelected reorders the items in place. The
    // result is read from the same vector.
    for (Case& c : cases) {
        MoveSelected(c.items, c.selected, c.up);
        EXPECT_EQ(c.items, c.after);
    }
}

TEST_F(GraphContentFormTest, SortListModesByKindOfList)
{
    // Several kinds of list share a mode: the three family kinds sort by family fields, and the
    // event and address lists both sort by event fields. A new list kind needs its own row here.
    const std::pair<TGraphType, TDataMode> table[] = {
        {gtIndiList, cmIndi},       {gtFamilyList, cmFam},     {gtFamilyGroupSheets, cmFam},
        {gtFamilyGrouplist, cmFam}, {gtEvents, cmEvent},       {gtAddressList, cmEvent},
        {gtSources, cmSource},      {gtLocations, cmLocation}, {gtTasks, cmTask},
        {gtBirthdaylist, cmIndi},
    };
    for (const auto& [type, mode] : table)
        EXPECT_EQ(SortListMode(type), mode) << int(type);
}

// ---- the dialog on a chart ---------------------------------------------------------------

TEST_F(GraphContentFormTest, UserDefinedStringInsideAGroupGoesBehindItsPath)
{
    open(gtAncestors);
    TRenderContents& area = layout().IndiContents();
    const int before = area.Count();
    // The answer must be queued before the dialog opens, since the question for the text is asked
    // during the click on Add and the test has no chance to step in there.
    ui->inputs.push_back(QStringLiteral("born"));
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) { add(dialog, QStringLiteral("BIRT.<USER>")); });
    // The count is compared with the one taken before, so the test does not depend on how many
    // items the layout brings along.
    ASSERT_EQ(area.Count(), before + 1);
    // The new item stands at the front, and the placeholder of the path has given way to the
    // quoted answer.
    EXPECT_EQ(area.items.front()->infostr, QStringLiteral("BIRT.\"born\""));
    EXPECT_EQ(ui->inputsAsked, std::vector<int>{8573});
    EXPECT_TRUE(window->TargetOutput()->LayoutModified);
    // Cancelling the text adds nothing.
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) { add(dialog, QStringLiteral("<USER>")); });
    // The single queued answer was used up by the first addition. The second question finds none,
    // counts as cancelled, and leaves the area as it was.
    EXPECT_EQ(area.Count(), before + 1);
}

TEST_F(GraphContentFormTest, AFormulaIsWrittenInTheCodeEditor)
{
    open(gtAncestors);
    TRenderContents& area = layout().IndiContents();
    const int before = area.Count();
    // An ASSERT inside the callback leaves only the callback, and a callback that never ran would
    // report nothing. The flag lets the test itself confirm that the editor was reached.
    bool editorOpened = false;
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  // The code editor opens over the content dialog; the formula is typed there.
                  QTimer::singleShot(0, [&] {
                      // By now the editor runs its own modal loop inside that of the content
                      // dialog, so the active modal widget is the editor and no longer the dialog
                      // below it.
                      auto* editor = qobject_cast<TCodeEditorForm*>(QApplication::activeModalWidget());
                      ASSERT_NE(editor, nullptr);
                      editorOpened = true;
                      TConditionCodeEdit* code = editor->ConditionEditor->Code;
                      // The page with the code has to be in front first: a widget on a hidden page
                      // cannot take the focus that is set next.
                      editor->ConditionEditor->AdvOfficePager2->setCurrentWidget(
                          editor->ConditionEditor->SearchCode);
                      code->setFocus();
                      QTest::keyClicks(code, QStringLiteral("AGE+1"));
                      // This click has to end the editor. The call of add() below is still waiting
                      // inside its own click on Add and goes on only when the editor has closed.
                      QTest::mouseClick(editor->Button1, Qt::LeftButton);
                  });
                  // Blocks while the editor is open, which is why the timer is started before it
                  // and not after.
                  add(dialog, QStringLiteral("<EXPRESSION>"));
              });
    EXPECT_TRUE(editorOpened);
    ASSERT_EQ(area.Count(), before + 1);
    // AGE+1 was typed without quotes or equals sign; both were added when the formula was turned
    // into a path.
    EXPECT_EQ(area.items.front()->infostr, QStringLiteral("\"=AGE+1\""));
}

TEST_F(GraphContentFormTest, AddingIntoAnEmptyAreaAddsWhatWasChosen)
{
    open(gtAncestors);
    // The two cases are an ordinary field and a line break. An empty area must receive exactly the
    // chosen item, without another break or field beside it.
    struct Case {
        QString field;
        QStringList after;
    } cases[] = {
        {QStringLiteral("LASTNAME"), {QStringLiteral("LASTNAME")}},
        {QStringLiteral("<NEWLINE>"), {QStringLiteral("<break>")}},
    };
    for (const Case& c : cases) {
        // The area is emptied in each round, so the item of the first case does not count in the
        // second.
        TRenderContents& area = emptied("indi");
        whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
                  [&](TGraphContentForm& dialog) {
                      add(dialog, c.field);
                      EXPECT_EQ(dialog.ContentList->count(), 1);
                  });
        EXPECT_EQ(infos(area), c.after);
    }
    // Later additions go before the selected line, else to the top, and the second line is
    // selected after an addition to the top, so that the next one follows it.
    TRenderContents& area = emptied("indi");
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  // Traced step by step: LASTNAME enters the empty list. SEX goes in front of it
                  // and LASTNAME, now row 1, becomes selected. FULLNAME then goes before that
                  // selected row, which gives SEX, FULLNAME, LASTNAME.
                  add(dialog, QStringLiteral("LASTNAME"));
                  add(dialog, QStringLiteral("SEX"));
                  EXPECT_TRUE(dialog.ContentList->item(1)->isSelected());
                  add(dialog, QStringLiteral("FULLNAME"));
              });
    EXPECT_EQ(infos(area),
              (QStringList{QStringLiteral("SEX"), QStringLiteral("FULLNAME"), QStringLiteral("LASTNAME")}));
    // A new item takes the alignment the dialog was opened with, which is centred for an ancestor
    // chart. It names no font of its own.
    EXPECT_EQ(area.items.front()->alignment, raCenter);
    EXPECT_TRUE(area.items.front()->basicfont.name.isEmpty());
}

// Line breaks are listed by the name the field tree gives them, in the program's language,
// never by the stored "<NEWLINE>" token; also the break of a group.
TEST_F(GraphContentFormTest, LineBreaksReadInWordsInBothLanguages)
{
    // Three forms of a break are listed next to an ordinary field: the plain token, the token
    // inside a group, and the item made by CreateNewline. They must read alike, apart from the
    // group's name in front.
    open(gtIndiList);
    TRenderContents& area = emptied("indi");
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("LASTNAME"), raLeft));
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("<NEWLINE>"), raLeft));
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("EVENTS[ALL].<NEWLINE>"), raLeft));
    area.Add(TRenderContent::CreateNewline());
    const struct {
        TLanguages language;
        QString linefeed;
    } cases[] = {{lngENGLISH, QStringLiteral("Linefeed")}, {lngGERMAN, QStringLiteral("Zeilenumbruch")}};
    // The stored items stay the same in both rounds and the dialog is opened anew each time, so
    // the wording has to come from the current language and not from the area.
    for (const auto& c : cases) {
        setLanguage(c.language);
        whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
                  [&](TGraphContentForm& dialog) {
                      const QStringList shown = rows(dialog);
                      // An ASSERT, because the rows 1 to 3 are read by index below.
                      ASSERT_EQ(shown.size(), 4);
                      for (const QString& row : shown)
                          EXPECT_FALSE(row.contains(QStringLiteral("NEWLINE"))) << row.toStdString();
                      EXPECT_EQ(shown[1], c.linefeed);
                      EXPECT_TRUE(shown[2].endsWith(QStringLiteral("->") + c.linefeed)) << shown[2].toStdString();
                      // The 2 stands for the arrow. With "Linefeed" the row needs more than 8 + 2
                      // characters, so a row that shows the arrow with no group name before it
                      // fails.
                      EXPECT_GT(shown[2].size(), c.linefeed.size() + 2);
                      EXPECT_EQ(shown[3], c.linefeed);
                      // What is painted is what the row says.
                      EXPECT_EQ(dialog.ContentList->item(1)->text(), c.linefeed);
                  });
    }
    // The language is not part of the fixture, and other tests compare English captions, so it is
    // put back here.
    setLanguage(lngENGLISH);
}

TEST_F(GraphContentFormTest, APictureFieldIsListedWithItsSize)
{
    open(gtIndiList);
    TRenderContents& area = emptied("indi");
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  // The picture starts with a size of 40 by 40 mm, which the row states after its
                  // caption.
                  add(dialog, QStringLiteral("PICTURE.PICTURE"));
                  ASSERT_EQ(dialog.ContentList->count(), 1);
                  EXPECT_TRUE(dialog.rowText(0).endsWith(QStringLiteral(" (40 x 40 mm)")));
                  // A framed line shows its size fields instead of prefix and suffix.
                  clickRow(dialog, 0);
                  EXPECT_TRUE(dialog.WidthSetup->isVisible());
                  EXPECT_FALSE(dialog.PrefixButton->isVisible());
                  // Changing the spin box must reach the item and its row at once, without any
                  // confirmation: the row reads 25 x 40 mm right away, with the height untouched.
                  dialog.WidthSetup->setValue(25);
                  EXPECT_TRUE(dialog.rowText(0).endsWith(QStringLiteral(" (25 x 40 mm)")));
              });
    ASSERT_EQ(area.Count(), 1);
    // The width is kept in the item's own frame as a constant size. It is still there although the
    // dialog was closed by rejecting it.
    EXPECT_EQ(area.items[0]->frame->WidthMode, smConstant);
    EXPECT_EQ(area.items[0]->frame->WidthSetup, 25);
    // In a list chart a new item is aligned to the left, in contrast to the centred ones of the
    // ancestor chart.
    EXPECT_EQ(area.items[0]->alignment, raLeft);
}

TEST_F(GraphContentFormTest, RemovingTheLastSelectedItemSelectsTheAreasFrames)
{
    open(gtAncestors);
    TRenderContents& area = emptied("footer");
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("PAGENO"), raCenter));
    window->RunBuilder();
    whileOpen([&] { window->EditContentsByName(QStringLiteral("footer")); },
              [&](TGraphContentForm& dialog) {
                  // Opening selected the whole area; only the line is picked now.
                  window->ClearSelection();
                  // The list's own selection is cleared as well as the chart's, so what the
                  // following checks see comes from the single click.
                  dialog.ContentList->clearSelection();
                  clickRow(dialog, 0);
                  // Choosing a line selects its font in the chart but no frame. The check after
                  // the removal relies on this: a frame found there must have been selected by the
                  // removal.
                  EXPECT_TRUE(window->selection().hasFont(&area.items[0]->basicfont));
                  EXPECT_TRUE(window->selection().sel_frames().empty());
                  QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
                  EXPECT_EQ(dialog.ContentList->count(), 0);
              });
    EXPECT_EQ(area.Count(), 0);
    // The removed line owned the font that was selected. If the selection kept it, it would point
    // into a destroyed item.
    EXPECT_TRUE(window->selection().sel_fonts().empty());
    EXPECT_TRUE(window->selection().hasFrame(&area.basicframe));
}

// The dialog asks only its host: any chart window, or this recording one.
class RecordingContentHost final : public ContentDialogHost {
public:
    // A real selection and not a recorded list of calls, so the dialog reads back through
    // chartSelection() what it has selected before.
    TChartSelection selection;
    // These pointers serve for comparing addresses only. The lines are destroyed soon after they
    // are reported and must not be dereferenced later.
    std::vector<const TRenderContent*> forgotten;
    // Counts the calls of ApplyChanges, so a test can tell an action that changes the layout from
    // one that merely selects.
    int builds = 0;
    const TChartSelection& chartSelection() const override { return selection; }
    void SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode) override
    {
        selection.SelectFont(f, c, mode);
    }
    void SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode) override
    {
        selection.SelectFrame(f, c, mode);
    }
    void ForgetContentLine(const TRenderContent* line) override
    {
        // The line is still in the area when the host hears of it.
        forgotten.push_back(line);
        // Drops the line's font from the selection before the dialog destroys the line. Without
        // this the selection would keep a dangling pointer.
        selection.forget(line);
    }
    // There is no chart output behind this host, so the dialog has to manage with null here.
    TGraphOutput* TargetOutput() const override { return nullptr; }
    void ApplyChanges() override { ++builds; }
};

TEST_F(GraphContentFormTest, TheHostHearsOfClicksRemovalsAndChanges)
{
    // The host and the area are declared before the dialog, which holds pointers to both. Locals
    // are destroyed in reverse order, so the dialog goes first.
    RecordingContentHost host;
    TRenderContents area(cmIndi);
    // Add hands back a plain pointer while the area keeps the ownership. The pointer is good for
    // as long as the line stays in the area.
    TRenderContent* name = area.Add(std::make_unique<TRenderContent>(QStringLiteral("NAME"), raLeft));
    TRenderContent* born = area.Add(std::make_unique<TRenderContent>(QStringLiteral("BIRT.DATE"), raLeft));
    TGraphContentForm dialog;
    // The area and the host are set before show(), and the two rows are expected as soon as the
    // dialog is visible.
    dialog.contents = &area;
    dialog.chart = &host;
    dialog.show();
    ASSERT_EQ(dialog.ContentList->count(), 2);

    clickRow(dialog, 1);
    EXPECT_TRUE(host.selection.hasFont(&born->basicfont));
    EXPECT_FALSE(host.selection.hasFont(&name->basicfont));
    EXPECT_EQ(host.builds, 0); // choosing a line changes no layout

    QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
    // The line is gone by now; only its address is compared. Exactly one report is expected, for
    // the removed line and not for its neighbour.
    EXPECT_EQ(host.forgotten, std::vector<const TRenderContent*>{born});
    EXPECT_EQ(area.Count(), 1);
    EXPECT_EQ(host.builds, 1);
    // With no line left selected, the chart shows the area's box as chosen.
    EXPECT_TRUE(host.selection.sel_fonts().empty());
    EXPECT_TRUE(host.selection.hasFrame(&area.basicframe));
}

TEST_F(GraphContentFormTest, RemovingASelectedPictureLeavesNothingPointingAtIt)
{
    open(gtAncestors);
    TRenderContents& area = layout().IndiContents();
    // The picture is put in front so that it is row 0 of the list, the row clicked below. The
    // build that follows makes the chart draw it.
    area.items.insert(area.items.begin(), NewContentItem(QStringLiteral("PICTURE.PICTURE"), raCenter));
    window->RunBuilder();
    TRenderContent* picture = area.items.front().get();
    // Kept as an address to look for later. After the removal the frame no longer exists, so the
    // loop below compares pointers and reads nothing through this one.
    const TRenderFrame* freed = picture->frame.get();
    whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
              [&](TGraphContentForm& dialog) {
                  // The picture's own box is selected with its line; the line is removed.
                  window->SelectFrame(picture->frame.get(), &area, tmOn);
                  dialog.ContentList->clearSelection();
                  clickRow(dialog, 0);
                  QTest::mouseClick(dialog.RemoveButton, Qt::LeftButton);
              });
    for (const TRenderFrame* frame : window->selection().sel_frames())
        EXPECT_NE(frame, freed);
    // value(0) gives an empty string for an empty list, so the check also holds if the picture was
    // the area's sole item.
    EXPECT_NE(infos(area).value(0), QStringLiteral("PICTURE.PICTURE"));
    // The chart draws again without touching the freed line.
    window->PrepareAllPages();
    EXPECT_FALSE(window->grab().isNull());
}

TEST_F(GraphContentFormTest, MovingTheFirstSortKeyDownKeepsTheSubheaderOnTheFirst)
{
    open(gtIndiList);
    TSortList& keys = layout().SortList;
    // The layout's own keys are removed first, so the indexes 0 and 1 below refer to the two keys
    // added here.
    keys.Clear();
    keys.AddSort(QStringLiteral("LASTNAME"), sortnullslast, true);
    keys.AddSort(QStringLiteral("FIRSTNAMES"), sortnullslast, false);
    whileOpen([&] { window->action(QStringLiteral("EditSortAndGroup"))->trigger(); },
              [&](TGraphContentForm& dialog) {
                  EXPECT_EQ(dialog.listtype, 2);
                  // The special entries belong to the contents of an area. A sort key must be a
                  // field, so a line break is not offered.
                  EXPECT_FALSE(dialog.findField(QStringLiteral("<NEWLINE>")));
                  clickRow(dialog, 0);
                  // The first row has nowhere to go upwards, so that button is off while the one
                  // for moving down still works.
                  EXPECT_FALSE(dialog.ContentMoveUp->isEnabled());
                  QTest::mouseClick(dialog.ContentMoveDown, Qt::LeftButton);
                  // The descending switch belongs to the selected key.
                  ASSERT_TRUE(dialog.CheckBoxDescending->isVisible());
                  // The check box may have become visible just now. Activating the layout gives it
                  // its final place and size before the click position is worked out from its
                  // height.
                  dialog.layout()->activate();
                  // The click goes 8 pixels from the left edge, onto the box itself. A check box
                  // stretched wider than its text does not react over its whole width, so its
                  // middle could be a miss.
                  QTest::mouseClick(dialog.CheckBoxDescending, Qt::LeftButton, {},
                                    QPoint(8, dialog.CheckBoxDescending->height() / 2));
                  EXPECT_TRUE(dialog.rowText(1).endsWith(QStringLiteral("(Sort in descending order)")));
              });
    ASSERT_EQ(keys.Count(), 2);
    // LASTNAME has moved to index 1 and FIRSTNAMES is now first. The subheader flag stays with the
    // first position and does not travel with the key that had it.
    EXPECT_EQ(keys.GetItem(0)->infostr, QStringLiteral("FIRSTNAMES"));
    EXPECT_TRUE(keys.GetItem(0)->createsubheader);
    EXPECT_FALSE(keys.GetItem(1)->createsubheader);
    // The descending order landed on LASTNAME at its new place, so the selection followed the key
    // when it moved.
    EXPECT_FALSE(keys.GetItem(1)->ascending);
}

TEST_F(GraphContentFormTest, AWingdingsSymbolShowsItsSign)
{
    open(gtIndiList);
    TRenderContents& area = emptied("indi");
    area.Add(std::make_unique<TRenderContent>(QStringLiteral("LASTNAME"), raLeft));
    const QString code(QChar(0xAC));
    const QString sign = symbolTextToUnicode(SymbolFont::Wingdings, code);
    // If the conversion returned its input, the checks of the shown sign and the stored code could
    // not tell the two apart.
    ASSERT_NE(sign, code);
    whileOpen(
        [&] { window->EditContentsByName(QStringLiteral("indi")); },
        [&](TGraphContentForm& dialog) {
            // Separators and real entries are sorted into two lists, because the menu uses
            // separators with a text as headings for its groups of symbols.
            QStringList headings, entries;
            for (QAction* action : dialog.PrefixMenu->actions())
                (action->isSeparator() ? headings : entries) << action->text();
            EXPECT_EQ(headings, (QStringList{QString(), QStringLiteral("Wingdings"),
                                             QStringLiteral("Segoe UI Symbol (Win7+)")}));
            // The 2 are "none" and "User...", followed by 19 symbols. The sign is the symbol with
            // index 7, hence entry 9 once the separators are left out.
            EXPECT_EQ(entries.size(), 2 + 19);
            EXPECT_EQ(entries[2 + 7], sign);
            clickRow(dialog, 0);
            ASSERT_TRUE(dialog.PrefixButton->isEnabled());
            // The full action list includes the separators, so the same sign has a higher index
            // here: 3 + 1 + 7 = 11, against 9 among the entries alone.
            dialog.PrefixMenu->actions()[3 + 1 + 7]->trigger(); // after "none", "User...", two separators
            EXPECT_EQ(dialog.rowText(0), sign + QStringLiteral("Surname"));
            // "none" switches it off again.
            dialog.SuffixMenu->actions()[0]->trigger();
        });
    EXPECT_TRUE(area.items[0]->prefix.enabled);
    // The row shows the converted sign, but the item stores the original character together with
    // its font name. Storing the sign would draw something else in that font.
    EXPECT_EQ(area.items[0]->prefix.str, code);
    EXPECT_EQ(area.items[0]->prefix.fontname, QStringLiteral("Wingdings"));
    EXPECT_FALSE(area.items[0]->postfix.enabled);
}

// ---- the openers -------------------------------------------------------------------------

TEST_F(GraphContentFormTest, EveryAreaNameOpensTheDialogOnItsArea)
{
    open(gtAncestors);
    for (const char* name :
         {"indi", "indi2", "family", "partnership", "header", "footer", "background", "subheader",
          "subheader2", "subheader3", "subheader4", "event", "source", "location", "task", "toc", "user"}) {
        // The lookup gives the area a name stands for, and the dialog opened by the same name must
        // hold that very object and not a copy.
        TRenderContents* area = GetRendercontentsbyName(QLatin1String(name), layout());
        const int opened = whileOpen([&] { window->EditContentsByName(QLatin1String(name)); },
                                     [&](TGraphContentForm& dialog) {
                                         EXPECT_EQ(dialog.contents, area) << name;
                                         EXPECT_EQ(dialog.listtype, 1);
                                         EXPECT_EQ(dialog.mode, area->datamode) << name;
                                         EXPECT_EQ(dialog.alignment, raCenter);
                                         EXPECT_TRUE(dialog.ContentsLabel->text().endsWith(area->caption));
                                     });
        // The checks above run inside a callback, which would be skipped without a word if no
        // dialog appeared. The count catches that.
        EXPECT_EQ(opened, 1) << name;
    }
    EXPECT_EQ(whileOpen([&] { window->EditContentsByName(QStringLiteral("nonsense")); }, [](auto&) {}), 0);
}

TEST_F(GraphContentFormTest, TheHeadingFollowsASwitchOfLanguageAtOnce)
{
    open(gtAncestors);
    // The program switches its language and tells its windows (the main window passes it
    // on to the chart windows inside it).
    setLanguage(lngGERMAN);
    // sendEvent delivers the event before it returns, and the events it may have posted are
    // handled next, so the window is up to date when the dialog opens.
    QEvent switched(kAfterTranslationEvent);
    QApplication::sendEvent(window.get(), &switched);
    QCoreApplication::processEvents();
    QString heading;
    // The text is copied out while the dialog exists, because the dialog is not available after
    // the command has returned.
    EXPECT_EQ(whileOpen([&] { window->EditContentsByName(QStringLiteral("indi")); },
                        [&](TGraphContentForm& dialog) { heading = dialog.ContentsLabel->text(); }),
              1);
    EXPECT_EQ(heading, getLNG(5639) + QStringLiteral(": ") + getLNG(5684));
    // Without this check a table that still answered in English would satisfy the comparison above
    // as well.
    EXPECT_NE(getLNG(5684), QStringLiteral("Persons"));
    setLanguage(lngENGLISH);
}

TEST_F(GraphContentFormTest, ChangeContentsOpensOnTheFirstSelectedAreaOnly)
{
    open(gtIndiList);
    window->ClearSelection();
    // With nothing selected there is no area to open the dialog on, so the command must do
    // nothing.
    EXPECT_EQ(whileOpen([&] { window->ChangeContents(); }, [](auto&) {}), 0);
    window->SelectFrameByName(QStringLiteral("indi"), false);
    EXPECT_EQ(whileOpen([&] { window->ChangeContents(); },
                        [&](TGraphContentForm& dialog) {
                            EXPECT_EQ(dialog.contents, &layout().IndiContents());
                            EXPECT_EQ(dialog.alignment, raLeft);
                        }),
              1);
}

TEST_F(GraphContentFormTest, ThePopupsContentsItemOpensTheDialog)
{
    open(gtIndiList);
    window->SelectFrameByName(QStringLiteral("indi"), false);
    // No box lies under the mouse, which stands for a popup opened over empty paper.
    window->pageMouse().mouse_rep = nullptr;
    QMenu* menu = window->PopupMenu1Popup();
    const QList<QAction*> actions = menu->actions();
    // Between the go-to items and the merge marks, each behind a separator.
    const auto at =
        std::find(actions.begin(), actions.end(), window->action(QStringLiteral("ChangeContents")));
    // The neighbours of the item are reached through this iterator, so it must not be the end of
    // the list.
    ASSERT_NE(at, actions.end());
    EXPECT_TRUE((*(at - 1))->isSeparator());
    EXPECT_TRUE((*(at + 1))->isSeparator());
    EXPECT_EQ((*(at + 2))->objectName(), QStringLiteral("mark1"));
    EXPECT_EQ((*at)->text(), QStringLiteral("Edit Field List"));
    // The popup over empty paper selects nothing: the item is there but does nothing.
    EXPECT_FALSE((*at)->isEnabled());
    // The popup cleared the selection, so it is made again. The action is switched on by hand too,
    // because a disabled action ignores trigger().
    window->SelectFrameByName(QStringLiteral("indi"), false);
    window->action(QStringLiteral("ChangeContents"))->setEnabled(true);
    EXPECT_EQ(whileOpen([&] { (*at)->trigger(); },
                        [&](TGraphContentForm& dialog) { EXPECT_EQ(dialog.mode, cmIndi); }),
              1);
}

TEST_F(GraphContentFormTest, SortAndGroupOpensInTheModeOfTheList)
{
    const std::pair<TGraphType, TDataMode> table[] = {
        {gtFamilyList, cmFam}, {gtAddressList, cmEvent}, {gtLocations, cmLocation}};
    for (const auto& [type, mode] : table) {
        // Each round opens another kind of chart, so layout() below has to be asked anew for its
        // sort list.
        open(type);
        EXPECT_EQ(whileOpen([&] { window->action(QStringLiteral("EditSortAndGroup"))->trigger(); },
                            [&](TGraphContentForm& dialog) {
                                EXPECT_EQ(dialog.listtype, 2);
                                EXPECT_EQ(dialog.mode, mode) << int(type);
                                EXPECT_EQ(dialog.sortlist, &layout().SortList);
                                if (type == gtAddressList) {
                                    // An address list narrows its events to evRESI. Fields that
                                    // belong to a residence, such as the phone numbers, must then
                                    // be offered directly.
                                    EXPECT_EQ(dialog.eventcodes, TEventCodeSet{evRESI});
                                    EXPECT_TRUE(dialog.findField(QStringLiteral("PHONE[ALL]")));
                                }
                            }),
                  1)
            << int(type);
    }
}

// ---- pictures ----------------------------------------------------------------------------

TEST_F(GraphContentFormTest, PicturesOfTheDialogWithItsSymbolMenu)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    open(gtAncestors);
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        whileOpen(
            [&] { window->EditContentsByName(QStringLiteral("indi")); },
            [&](TGraphContentForm& dialog) {
                dialog.resize(760, 500);
                dialog.findField(QStringLiteral("BIRT.DATE"));
                dialog.ContentTree->setCurrentItem(dialog.findField(QStringLiteral("BIRT.DATE")));
                dialog.move(0, 0);
                dialog.ContentList->clearSelection();
                clickRow(dialog, 0);
                QCoreApplication::processEvents();
                // popup() returns at once, unlike exec(), so the menu stays open while both
                // pictures are taken. The events were handled beforehand to have the button at its
                // final place.
                dialog.PrefixMenu->popup(
                    dialog.PrefixButton->mapToGlobal(QPoint(0, dialog.PrefixButton->height())));
                QCoreApplication::processEvents();
                QImage picture = dialog.grab().toImage();
                const QImage menu = dialog.PrefixMenu->grab().toImage();
                // The menu can reach beyond the dialog, so the canvas takes the larger extent each
                // way. With a dialog 760 wide, a button at x 600 and a menu 250 wide, the width
                // would be 850.
                QImage whole(std::max(picture.width(), dialog.PrefixButton->x() + menu.width()),
                             std::max(picture.height(),
                                      dialog.mapFromGlobal(dialog.PrefixMenu->pos()).y() + menu.height()),
                             QImage::Format_ARGB32);
                // A new image has undefined contents, and the parts covered by neither picture
                // would otherwise show them.
                whole.fill(Qt::white);
                QPainter painter(&whole);
                painter.drawImage(0, 0, picture);
                painter.drawImage(dialog.mapFromGlobal(dialog.PrefixMenu->pos()), menu);
                painter.end();
                dialog.PrefixMenu->hide();
                test::saveScreenshot(
                    whole, QStringLiteral("chartwindow-content-dialog-symbols-%1")
                               .arg(language == lngGERMAN ? QStringLiteral("de") : QStringLiteral("en")));
            });
    }
    setLanguage(lngENGLISH);
}

} // namespace
} // namespace tuvo
