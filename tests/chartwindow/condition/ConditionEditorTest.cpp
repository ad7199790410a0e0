/*
 * Drives the condition editor frame and the code editor dialog with simulated keys, clicks and
 * menu actions, then compares the formula on the code page, the parsed condition, the rows and the
 * notices to the host. The frame tests get their window from showFrame, act on it, and flush
 * deferred deletions with settle where rows may have been replaced. Expected formulas go through
 * the same parser and formatter as the editor, so the tests do not depend on its layout of the
 * text. Answers to prompts and questions are queued on the scripted services before the action
 * that asks for them.
 */
#include "chartwindow/condition/CodeEditorDlg.h"
#include "chartwindow/condition/ConditionCodeEdit.h"
#include "chartwindow/condition/ConditionEditorFrame.h"
#include "controls/HtmlRows.h"
#include "formula/ParserObjects.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "settings/StringObjects.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Holds what the frames and the dialog borrow. Frames are locals of the test bodies, so they are
// gone before TearDown frees the integrated functions and before the catalogue member is
// destroyed.
class ConditionEditorTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        InitIntegratedFunctions();
        auto services = std::make_unique<test::ScriptedUiServices>();
        // The plain pointer has to be taken before the move, since services is empty afterwards.
        ui = services.get();
        installUiServices(std::move(services));
        catalogue = TIndividual::getProperties({}, {evBIRT, evDEAT}, {}, {}, {}, false, false);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, with the base class last. A test must not use ui after this
        // point.
        installUiServices(nullptr);
        FreeIntegratedFunctions();
        TuvoTest::TearDown();
    }

    // A frame in a window of its own, shown and active.
    std::unique_ptr<TConditionEditorFrame> showFrame(const QString& value,
                                                     TStringObjectList* stored = nullptr)
    {
        // Setup runs before the window is shown, so the first exposed state already has the
        // condition. A null stored means the frame has no list of saved searches. The frame keeps
        // working with the fixture's catalogue, which has to outlive it.
        auto frame = std::make_unique<TConditionEditorFrame>();
        frame->resize(560, 320);
        frame->Setup(value, catalogue.get(), stored);
        frame->show();
        frame->activateWindow();
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value. A window that is not exposed in time fails the test, yet the body still runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        return frame;
    }
    // Carries out pending deleteLater calls at once, without running the event loop. Without it,
    // replaced widgets would still exist, so findChild could return a stale one and a QPointer
    // would not yet be null.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QStringList rowsOf(const TConditionEditorFrame& frame)
    {
        QStringList rows;
        for (const THtmlRowLabel* label : frame.rowLabels())
            rows << label->html();
        return rows;
    }
    // Parses the formula and writes it back, which gives the form that GetCode returns for an
    // equal condition.
    static QString canon(const QString& formula) { return TParserTree(formula).GetCode(); }
    // The same as the code page shows it.
    static QString memo(const QString& formula) { return condition::codePageText(TParserTree(formula)); }
    // Puts the caret of the code page at a character position.
    static void caretTo(TConditionCodeEdit* code, int position)
    {
        // textCursor returns a copy, so moving it has no effect on the editor until setTextCursor
        // hands it back.
        QTextCursor cursor = code->textCursor();
        cursor.setPosition(position);
        code->setTextCursor(cursor);
    }
    // The frame's picture with the completion list drawn over it where it shows on screen.
    static QImage pictureWithPopup(TConditionEditorFrame& frame, QWidget* popup)
    {
        // Grabbing the frame renders the frame and its children, but the completion list is a
        // top-level window and has to be painted in separately. Its corner is mapped through
        // screen coordinates into the frame, and whatever lies outside the frame is cut off. A
        // null or hidden popup leaves the plain picture.
        QImage image = frame.grab().toImage();
        if (popup && popup->isVisible()) {
            QPainter painter(&image);
            painter.drawPixmap(frame.mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        }
        return image;
    }

    // Borrowed from the installed services; tests queue inputs and answers here and read back what
    // was asked.
    test::ScriptedUiServices* ui = nullptr;
    std::unique_ptr<TParserObjects> catalogue;
};

TEST_F(ConditionEditorTest, TypingIntoAValueBoxKeepsItsFocusWhileTheCodeFollows)
{
    auto frame = showFrame(QStringLiteral("AND(SEX = \"M\", BIRT.DATE > 1850)"));
    QSignalSpy updates(frame.get(), &TConditionEditorFrame::Update);
    auto* text = frame->findChild<QLineEdit*>(QStringLiteral("ValueBox0"));
    auto* number = frame->findChild<QLineEdit*>(QStringLiteral("ValueBox1"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("M"));
    EXPECT_EQ(number->text(), QStringLiteral("1850"));
    // Becomes null if the box is destroyed, so a rebuild of the page shows up even if a new box
    // with the same name takes its place.
    const QPointer<QLineEdit> watched(text);
    const QList<THtmlRowLabel*> labelsBefore = frame->rowLabels();

    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Fx"));
    settle();
    ASSERT_FALSE(watched.isNull()) << "the page was not rebuilt";
    EXPECT_TRUE(text->hasFocus());
    // Compares pointers, so the same label objects must still be there, not merely labels with
    // equal text.
    EXPECT_EQ(frame->rowLabels(), labelsBefore);
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("AND(SEX = \"Fx\", BIRT.DATE > 1850)")));
    // Two keys were typed over the selection, F and x, and both left a condition that parses.
    EXPECT_EQ(updates.count(), 2) << "one notice per key";

    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("19a"));
    EXPECT_TRUE(number->hasFocus());
    // The box passes through 1 and 19 before it holds 19a. The result is 0, not the leading 19 and
    // not the last valid number.
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("AND(SEX = \"Fx\", BIRT.DATE > 0)")))
        << "a letter in a number box gives 0";
    // The parsed condition and the page text must agree after edits that came from the boxes.
    EXPECT_EQ(condition::codePageText(*frame->parser()), frame->codeText());
}

TEST_F(ConditionEditorTest, AnUnclosedStringMarksTheErrorUntilItIsMended)
{
    auto frame = showFrame(QStringLiteral("NAME = \"Ann\""));
    frame->AdvOfficePager2->setCurrentWidget(frame->SearchCode);
    QSignalSpy updates(frame.get(), &TConditionEditorFrame::Update);
    const QStringList rowsBefore = rowsOf(*frame);
    const QString codeBefore = frame->parser()->GetCode();
    TConditionCodeEdit* code = frame->Code;
    code->setFocus();
    // Places the caret right behind the closing quote. In NAME = "Ann" that quote has index 11, so
    // the caret goes to 12 and Backspace removes the quote.
    caretTo(code, int(code->toPlainText().lastIndexOf(QLatin1Char('"'))) + 1);

    QTest::keyClick(code, Qt::Key_Backspace);
    settle();
    // Error lines count from 0, so this is the first line; -1 stands for no error.
    EXPECT_EQ(frame->errorline, 0);
    EXPECT_FALSE(frame->errortext.isEmpty());
    EXPECT_EQ(code->errorLine(), 0);
    EXPECT_EQ(updates.count(), 0) << "no notice for a text that does not parse";
    EXPECT_EQ(frame->parser()->GetCode(), codeBefore) << "the last condition that parsed stays";
    EXPECT_EQ(rowsOf(*frame), rowsBefore);
    EXPECT_EQ(frame->AdvOfficePager2->currentWidget(), frame->SearchCode);
    EXPECT_TRUE(code->hasFocus());
    // The message shows over the marked span, and nowhere else.
    QTextCursor at = code->textCursor();
    // Moves a copy of the cursor, so the caret stays where it was. cursorRect then gives the place
    // of the error's start on the page.
    at.setPosition(frame->errorstart);
    EXPECT_EQ(code->errorTextAt(code->cursorRect(at).center()), frame->errortext);
    EXPECT_TRUE(code->errorTextAt(QPoint(2, code->viewport()->height() - 2)).isEmpty());

    // After the letter a the string is still open and no notice may go out. The quote closes it,
    // which is why two keys give a single update.
    QTest::keyClicks(code, QStringLiteral("a\""));
    settle();
    EXPECT_EQ(frame->errorline, -1);
    EXPECT_EQ(code->errorLine(), -1);
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(frame->parser()->GetCode(), canon(QStringLiteral("NAME = \"Anna\"")));
    EXPECT_TRUE(rowsOf(*frame).first().contains(QStringLiteral(">Anna</a>")));
}

TEST_F(ConditionEditorTest, CompletionAfterADotListsTheEntriesBelow)
{
    auto frame = showFrame(QString());
    frame->AdvOfficePager2->setCurrentWidget(frame->SearchCode);
    TConditionCodeEdit* code = frame->Code;
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("BIRT"));
    // The list must stay shut while a bare name is typed; the dot is what opens it.
    EXPECT_FALSE(code->completer()->popup()->isVisible()) << "nothing without a dot";

    QTest::keyClicks(code, QStringLiteral("."));
    ASSERT_TRUE(code->completer()->popup()->isVisible());
    QStringList offered;
    // completionModel holds the entries that match the current prefix, so this reads what the list
    // offers rather than the completer's whole source.
    QAbstractItemModel* model = code->completer()->completionModel();
    for (int i = 0; i < model->rowCount(); ++i)
        offered << model->index(i, 0).data().toString();
    EXPECT_EQ(offered, formulaCompletions(QStringLiteral("BIRT."), catalogue.get()).names);
    EXPECT_TRUE(offered.contains(QStringLiteral("DATE")));
    EXPECT_TRUE(offered.contains(QStringLiteral("LOCATION")));
    EXPECT_FALSE(offered.contains(QStringLiteral("BIRT")));

    // Typing on narrows the list; choosing an entry completes the name.
    QTest::keyClicks(code, QStringLiteral("da"));
    // The lower-case da has to find DATE, so matching ignores letter case.
    ASSERT_GE(code->completer()->completionCount(), 1);
    QAbstractItemView* popup = code->completer()->popup();
    popup->setCurrentIndex(code->completer()->completionModel()->index(0, 0));
    EXPECT_EQ(popup->currentIndex().data().toString(), QStringLiteral("DATE"));
    // The key goes to the popup, which has the keyboard while it is open. Accepting must replace
    // the typed part: BIRT.da becomes BIRT.DATE, not BIRT.daDATE.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(code->toPlainText(), QStringLiteral("BIRT.DATE"));

    // The call hint after "(".
    QTest::keyClicks(code, QStringLiteral(" > 0 + LEN("));
    EXPECT_EQ(code->lastCallHint(), formulaCallHint(QStringLiteral("LEN"), nullptr));
    // Keeps the comparison above from passing with two empty hints.
    EXPECT_FALSE(code->lastCallHint().isEmpty());
}

TEST_F(ConditionEditorTest, AddingDeletingAndChoosingFromTheMenus)
{
    auto frame = showFrame(QString());
    // An empty condition still has one row, which carries the link for adding the first condition.
    EXPECT_EQ(rowsOf(*frame).size(), 1);
    QSignalSpy updates(frame.get(), &TConditionEditorFrame::Update);
    // Clicks the first link in the row whose target contains the fragment and returns false if
    // there is none. The label is looked up anew on each call because a click can replace the
    // rows; after the click it must not be touched again.
    const auto clickLink = [&](int row, const QString& fragment) {
        THtmlRowLabel* label = frame->rowLabels().at(row);
        // Find the link's place by walking across the row's middle.
        for (int x = 0; x < label->width(); x += 2) {
            const QPoint at(x, label->height() / 2);
            if (label->linkAt(at).contains(fragment)) {
                QTest::mouseClick(label, Qt::LeftButton, {}, at);
                settle();
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(clickLink(0, QStringLiteral("#addcond")));
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("FIELD = \"?\"")));
    // The link may sit in either row. The second row is tried only if the first has no such link,
    // so exactly one condition is added.
    ASSERT_TRUE(clickLink(0, QStringLiteral("#addcond")) || clickLink(1, QStringLiteral("#addcond")));
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("AND(FIELD = \"?\", FIELD = \"?\")")));
    EXPECT_EQ(updates.count(), 2);

    // The field menu names the catalogue's entries; choosing one sets the field.
    ASSERT_TRUE(clickLink(0, QStringLiteral("#ident")));
    ASSERT_TRUE(frame->FIELDmenu->isVisible());
    const TParserObjects* sexEntry = catalogue->Find(QStringLiteral("SEX"));
    ASSERT_NE(sexEntry, nullptr);
    // Menu captions are translated where the entry has a language id; with an id of 0 the entry's
    // own name is shown.
    const QString sexCaption = sexEntry->lngid ? getLNG(int(sexEntry->lngid)) : sexEntry->name;
    QAction* sex = nullptr;
    for (QAction* action : frame->FIELDmenu->actions()) {
        if (action->text() == sexCaption)
            sex = action;
    }
    ASSERT_NE(sex, nullptr);
    // Triggering the action directly does not close the menu as a mouse click would, so it is
    // hidden by hand before the next step.
    sex->trigger();
    frame->FIELDmenu->hide();
    settle();
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("AND(SEX = \"?\", FIELD = \"?\")")));

    // The operator menu of a simple row offers "contains".
    ASSERT_TRUE(clickLink(1, QStringLiteral("#simpleop")));
    ASSERT_TRUE(frame->OPmenu->isVisible());
    // The operator actions are indexed by the enum's value. Choosing this one rewrites FIELD = "?"
    // as FIND("?", FIELD) > 0 and keeps the value.
    QAction* contains = frame->OperatorItems[size_t(condition::TOperatorChoice::SimpleContains)];
    EXPECT_TRUE(contains->isVisible());
    contains->trigger();
    frame->OPmenu->hide();
    settle();
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("AND(SEX = \"?\", FIND(\"?\", FIELD) > 0)")));

    // OR from the options menu, then the second condition's delete button.
    frame->queryOR->trigger();
    settle();
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("OR(SEX = \"?\", FIND(\"?\", FIELD) > 0)")));
    // The first row has no delete button, so DeleteRow1 belongs to the second condition.
    EXPECT_EQ(frame->findChild<QToolButton*>(QStringLiteral("DeleteRow0")), nullptr);
    auto* remove = frame->findChild<QToolButton*>(QStringLiteral("DeleteRow1"));
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    settle();
    // The group stays when one condition is left; it is not reduced to the bare SEX = "?".
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("OR(SEX = \"?\")")));
}

TEST_F(ConditionEditorTest, SavedSearches)
{
    // The names cover a plain entry, two that differ in letter case, and an exact duplicate, which
    // saving and deleting treat differently.
    TStringObjectList stored;
    stored.Add(QStringLiteral("Women"), QStringLiteral("SEX = \"F\"\n"));
    stored.Add(QStringLiteral("Bob"), QStringLiteral("NAME = \"Bob\"\n"));
    stored.Add(QStringLiteral("ann"), QStringLiteral("NAME = \"ann\"\n"));
    stored.Add(QStringLiteral("Ann"), QStringLiteral("NAME = \"Ann\"\n"));
    stored.Add(QStringLiteral("Ann"), QStringLiteral("NAME = \"Ann 2\"\n"));
    auto frame = showFrame(QStringLiteral("NAME = \"X\""), &stored);
    frame->AdvOfficePager2->setCurrentWidget(frame->StoredSearches);
    EXPECT_TRUE(frame->SaveSearch->isVisible());
    EXPECT_FALSE(frame->LoadQuery->isEnabled());
    EXPECT_FALSE(frame->DeleteQuery->isEnabled());

    // Saving under a name the list has in other letter case replaces that entry.
    ui->inputs.push_back(QStringLiteral("women"));
    QTest::mouseClick(frame->SaveQuery, Qt::LeftButton);
    // Women is removed and women is appended, so the count stays at 5 and the new entry is last:
    // Bob, ann, Ann, Ann, women.
    ASSERT_EQ(stored.Count(), 5);
    EXPECT_EQ(stored.IndexOf(QStringLiteral("women")), 4);
    EXPECT_EQ(stored.Strings(4), QStringLiteral("women"));
    // What gets stored is the parser's form of the condition, not the page text.
    EXPECT_EQ(stored.Objects(4)->Astring, canon(QStringLiteral("NAME = \"X\"")));
    EXPECT_TRUE(frame->ListStoredQueries
                    ->findItems(QStringLiteral("Women"), Qt::MatchExactly | Qt::MatchCaseSensitive)
                    .isEmpty());
    EXPECT_EQ(frame->ListStoredQueries->findItems(QStringLiteral("women"), Qt::MatchExactly).size(), 1);
    // An empty name saves nothing.
    ui->inputs.push_back(QString());
    frame->SaveSearchClick();
    EXPECT_EQ(stored.Count(), 5);

    // Loading notifies the host at once.
    QSignalSpy now(frame.get(), &TConditionEditorFrame::UpdateNow);
    frame->ListStoredQueries->setCurrentItem(
        frame->ListStoredQueries->findItems(QStringLiteral("Bob"), Qt::MatchExactly).first());
    EXPECT_TRUE(frame->LoadQuery->isEnabled());
    QTest::mouseClick(frame->LoadQuery, Qt::LeftButton);
    // Loading is reported through UpdateNow, a signal apart from the Update that typing sends.
    EXPECT_EQ(now.count(), 1);
    EXPECT_EQ(frame->codeText(), memo(QStringLiteral("NAME = \"Bob\"")));

    // Deleting removes every entry of exactly that name, after the question.
    frame->ListStoredQueries->setCurrentItem(
        frame->ListStoredQueries->findItems(QStringLiteral("Ann"), Qt::MatchExactly | Qt::MatchCaseSensitive)
            .first());
    // The answer must be queued before the click, since the question comes up while the click is
    // handled. Refusing leaves all five entries.
    ui->answers.push_back(7); // No
    QTest::mouseClick(frame->DeleteQuery, Qt::LeftButton);
    EXPECT_EQ(stored.Count(), 5);
    ui->answers.push_back(6); // Yes
    QTest::mouseClick(frame->DeleteQuery, Qt::LeftButton);
    QStringList left;
    for (int i = 0; i < stored.Count(); ++i)
        left << stored.Strings(i);
    // Both entries named Ann go and ann stays, as deleting respects letter case while saving does
    // not. From five entries three are left, in stored order.
    EXPECT_EQ(left, QStringList({"Bob", "ann", "women"}));
    QStringList lines;
    for (int i = 0; i < frame->ListStoredQueries->count(); ++i)
        lines << frame->ListStoredQueries->item(i)->text();
    // The visible list is sorted without regard to letter case, so ann comes before Bob, while the
    // stored list keeps its own order.
    EXPECT_EQ(lines, QStringList({"ann", "Bob", "women"}));
}

TEST_F(ConditionEditorTest, WithoutASavedListNothingIsSaved)
{
    auto frame = showFrame(QStringLiteral("NAME = \"X\""));
    EXPECT_FALSE(
        frame->AdvOfficePager2->isTabVisible(frame->AdvOfficePager2->indexOf(frame->StoredSearches)));
    EXPECT_FALSE(frame->SaveSearch->isVisible());
    ui->inputs.push_back(QStringLiteral("name"));
    // Called directly because the button is hidden. The queued name must not even be asked for,
    // which the empty inputsAsked shows.
    frame->SaveSearchClick();
    EXPECT_TRUE(ui->inputsAsked.empty());
}

TEST_F(ConditionEditorTest, CodeEditorDialogAnswers)
{
    // Opens the dialog on start, runs act inside it and returns the dialog's answer. value is
    // reset on each run, so a later check can tell whether the dialog changed it.
    const auto run = [&](const QString& start, const std::function<void(TCodeEditorForm&)>& act,
                         QString& value) {
        value = start;
        // Has to be queued before CodeEditorDlg, which blocks until the dialog closes; the timer
        // fires inside the dialog's own event loop. Capturing by reference works because run is
        // still on the stack then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TCodeEditorForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return CodeEditorDlg(0, value, catalogue.get(), nullptr);
    };
    QString value;
    // OK gives the code page's text even when it does not parse.
    EXPECT_TRUE(run(
        QStringLiteral("NAME = \"A\""),
        [](TCodeEditorForm& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Input"));
            EXPECT_GE(dialog.minimumWidth(), 500);
            TConditionCodeEdit* code = dialog.ConditionEditor->Code;
            dialog.ConditionEditor->AdvOfficePager2->setCurrentWidget(dialog.ConditionEditor->SearchCode);
            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("NAME = \"open"));
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        },
        value));
    // The unclosed string comes back as typed, so callers can't rely on getting a formula that
    // parses.
    EXPECT_EQ(value, QStringLiteral("NAME = \"open"));
    // Blanks at the ends of lines are dropped.
    EXPECT_TRUE(run(
        QStringLiteral("AGE > 3"),
        [](TCodeEditorForm& dialog) {
            TConditionCodeEdit* code = dialog.ConditionEditor->Code;
            dialog.ConditionEditor->AdvOfficePager2->setCurrentWidget(dialog.ConditionEditor->SearchCode);
            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("AGE > 3  "));
            QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClicks(code, QStringLiteral("\t"));
            QTest::mouseClick(dialog.Button1, Qt::LeftButton);
        },
        value));
    // The two blanks behind the 3 and the tab on the second line go, but the line break between
    // them stays.
    EXPECT_EQ(value, QStringLiteral("AGE > 3\n"));
    // Escape is the OK button too.
    EXPECT_TRUE(run(
        QStringLiteral("AGE > 3"), [](TCodeEditorForm& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        value));
    // Accepting without an edit returns the page's formatting of the start formula, hence memo.
    EXPECT_EQ(value, memo(QStringLiteral("AGE > 3")));
    // The close box returns nothing.
    EXPECT_FALSE(run(
        QStringLiteral("AGE > 3"),
        [](TCodeEditorForm& dialog) {
            QTest::keyClicks(dialog.ConditionEditor->Code, QStringLiteral("xyz"));
            dialog.close();
        },
        value));
    // The typed xyz is discarded and the caller's string keeps its start value.
    EXPECT_EQ(value, QStringLiteral("AGE > 3"));
}

TEST_F(ConditionEditorTest, Screenshots)
{
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (const auto& [language, suffix] : {std::pair{lngENGLISH, "en"}, std::pair{lngGERMAN, "de"}}) {
        // Set before the frame is built, so that its captions come out in this language. SetUp
        // returns to English for the next test.
        setLanguage(language);
        auto frame =
            showFrame(QStringLiteral("AND(BIRT.DATE > 1850, FIND(\"Hamburg\", BIRT.PLAC) > 0, SEX = \"F\")"));
        EXPECT_FALSE(test::saveScreenshot(frame->grab().toImage(),
                                          QStringLiteral("condition-and-%1").arg(QLatin1String(suffix)))
                         .isEmpty());

        frame->AdvOfficePager2->setCurrentWidget(frame->SearchCode);
        TConditionCodeEdit* code = frame->Code;
        code->setFocus();
        code->selectAll();
        // The doubled equals sign makes the text unparsable while DEAT. opens the completion list,
        // so one picture shows both the error mark and the list.
        QTest::keyClicks(code, QStringLiteral("AND(SEX = = \"F\","));
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, QStringLiteral("  DEAT."));
        settle();
        EXPECT_GE(frame->errorline, 0);
        EXPECT_TRUE(code->completer()->popup()->isVisible());
        // The list is a window of its own, so a plain grab of the frame would leave it out.
        test::saveScreenshot(pictureWithPopup(*frame, code->completer()->popup()),
                             QStringLiteral("condition-code-%1").arg(QLatin1String(suffix)));
        code->completer()->popup()->hide();
    }
}

} // namespace
} // namespace tuvo
