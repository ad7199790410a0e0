// The question and input dialogs, driven the way a user would: a click, a tick, Escape.

#include "settings/ui/Confirm.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/ConfirmQuestions.h"

#include "tests/settings/ui/UiTestSupport.h"
#include "tests/support/Screenshots.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace tuvo {
namespace {

// Each line holds a number, the English and the German text, separated by tabs. Besides the
// numbers the tests pass in, such as 8513, the table needs those the dialogs fetch on their own:
// button captions, the check box text and the default titles.
const char kTexts[] = "# number\tenglish\tgerman\n"
                      "3000\t&OK\t&OK\n"
                      "3001\t&Cancel\t&Abbrechen\n"
                      "3003\t&Yes\t&Ja\n"
                      "3004\t&No\t&Nein\n"
                      "5775\tDon't ask again\tNicht mehr fragen\n"
                      "8500\tConfirm Operation\tVorgang bestätigen\n"
                      "8506\tDelete this note?\tDiese Notiz löschen?\n"
                      "8513\tDelete this source?\tDiese Quelle löschen?\n"
                      "8521\tOperation done.\tVorgang abgeschlossen.\n"
                      "8522\tDone.\tFertig.\n"
                      "8570\tInput\tEingabe\n"
                      "8580\tName of the layout\tName des Layouts\n"
                      "8590\tLine 1<br>Line 2<br>Line 3<br>Line 4<br>Line 5<br>Line 6\tZeilen\n";

// What the dialog looked like when the driver acted on it.
struct Seen {
    // The values are copies, since the checks on them run after the dialog has closed.
    QString title;
    QString question;
    QString yes;
    QString no;
    bool yesShown = false;
    bool checkBoxShown = false;
    QString checkBoxText;
    bool editShown = false;
    QString editText;
};

// Must be called while the dialog is open: isVisible is true only if the window around the control
// is shown as well. A window of another class leaves the defaults, empty texts and false.
Seen look(QWidget* modal)
{
    Seen seen;
    auto* form = qobject_cast<TConfirmForm*>(modal);
    if (!form)
        return seen;
    seen.title = form->windowTitle();
    seen.question = form->Label1->text();
    seen.yes = form->Button1->text();
    seen.no = form->Button2->text();
    seen.yesShown = form->Button1->isVisible();
    seen.checkBoxShown = form->CheckBox1->isVisible();
    seen.checkBoxText = form->CheckBox1->text();
    seen.editShown = form->Edit1->isVisible();
    seen.editText = form->Edit1->text();
    return seen;
}

TConfirmForm* form(QWidget* modal)
{
    auto* result = qobject_cast<TConfirmForm*>(modal);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this function
    // has to return one. The failure is recorded and the null pointer handed on.
    EXPECT_NE(result, nullptr);
    return result;
}

class ConfirmTest : public test::TuvoTest {
protected:
    // Every test here starts in English with the texts above. The tests about German, or about
    // other texts, switch inside their own body.
    void SetUp() override
    {
        TuvoTest::SetUp();
        test::installTestTexts(kTexts);
        setLanguage(lngENGLISH);
    }
};

TEST_F(ConfirmTest, YesAndNoAndEscape)
{
    Seen seen;
    {
        // The driver has to exist before the dialog is opened, because ConfirmDlg doesn't return
        // until the dialog is closed. The callback gets the open window, looks at it and then must
        // close it by some means, or the call would go on waiting.
        test::ModalDriver driver([&](QWidget* modal) {
            seen = look(modal);
            form(modal)->Button1->click();
        });
        EXPECT_TRUE(ConfirmDlg(8513));
        // Shows that the answer came from a dialog that really opened, and not from a shortcut
        // that returned true.
        EXPECT_TRUE(driver.ran());
    }
    EXPECT_EQ(seen.title, QStringLiteral("Confirm Operation"));
    EXPECT_EQ(seen.question, QStringLiteral("Delete this source?"));
    EXPECT_EQ(seen.yes, QStringLiteral("&Yes"));
    EXPECT_EQ(seen.no, QStringLiteral("&No"));
    // No flag was passed to ConfirmDlg, so there is nothing a check box could set.
    EXPECT_FALSE(seen.checkBoxShown);
    EXPECT_FALSE(seen.editShown);

    {
        test::ModalDriver driver([](QWidget* modal) { form(modal)->Button2->click(); });
        EXPECT_FALSE(ConfirmDlg(8513));
    }
    {
        test::ModalDriver driver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        EXPECT_FALSE(ConfirmDlg(8513));
        EXPECT_TRUE(driver.ran());
    }
    {
        // Closing the window any other way counts as No as well.
        test::ModalDriver driver([](QWidget* modal) { modal->close(); });
        EXPECT_FALSE(ConfirmDlg(8513));
    }
    {
        // Enter presses the default button, Yes.
        test::ModalDriver driver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
        EXPECT_TRUE(ConfirmDlg(8513));
    }
}

TEST_F(ConfirmTest, TheDialogSpeaksTheUsersLanguage)
{
    setLanguage(lngGERMAN);
    Seen seen;
    test::ModalDriver driver([&](QWidget* modal) {
        seen = look(modal);
        form(modal)->Button2->click();
    });
    // Passing a flag brings up the check box. It has to be false, since a true flag would answer
    // the question without a dialog.
    bool flag = false;
    EXPECT_FALSE(ConfirmDlg(8513, &flag));
    EXPECT_EQ(seen.title, QStringLiteral("Vorgang bestätigen"));
    EXPECT_EQ(seen.question, QStringLiteral("Diese Quelle löschen?"));
    EXPECT_EQ(seen.yes, QStringLiteral("&Ja"));
    EXPECT_EQ(seen.no, QStringLiteral("&Nein"));
    EXPECT_TRUE(seen.checkBoxShown);
    EXPECT_EQ(seen.checkBoxText, QStringLiteral("Nicht mehr fragen"));
}

TEST_F(ConfirmTest, ATickedFlagAnswersYesWithoutADialog)
{
    bool flag = true;
    // This driver is expected to stay idle. If a dialog did open, it would close it, so that the
    // test fails on ran() instead of waiting.
    test::ModalDriver driver([](QWidget* modal) { modal->close(); });
    EXPECT_TRUE(ConfirmDlg(8513, &flag));
    EXPECT_FALSE(driver.ran());
}

TEST_F(ConfirmTest, TheCheckBoxSetsTheFlagOnlyWithYes)
{
    // The same flag runs through all the steps below, so their order matters: it must still be
    // false for the second and third question to open a dialog.
    bool flag = false;
    {
        // Ticked and refused: this deletion is refused and the next one still asks.
        test::ModalDriver driver([](QWidget* modal) {
            form(modal)->CheckBox1->setChecked(true);
            form(modal)->Button2->click();
        });
        EXPECT_FALSE(ConfirmDlg(8513, &flag));
        EXPECT_TRUE(driver.ran());
        EXPECT_FALSE(flag);
    }
    {
        // Not ticked, answered Yes: the flag stays.
        test::ModalDriver driver([](QWidget* modal) { form(modal)->Button1->click(); });
        EXPECT_TRUE(ConfirmDlg(8513, &flag));
        EXPECT_FALSE(flag);
    }
    {
        test::ModalDriver driver([](QWidget* modal) {
            // Here the box is ticked with the space bar, as a keyboard user would, instead of
            // through setChecked.
            QTest::keyClick(form(modal)->CheckBox1, Qt::Key_Space);
            form(modal)->Button1->click();
        });
        EXPECT_TRUE(ConfirmDlg(8513, &flag));
        EXPECT_TRUE(flag);
    }
    // From now on nothing is asked.
    test::ModalDriver never([](QWidget* modal) { modal->close(); });
    // The flag set in the step before now answers by itself, so the tick has a lasting effect for
    // as long as the variable keeps its value.
    EXPECT_TRUE(ConfirmDlg(8513, &flag));
    EXPECT_FALSE(never.ran());
}

TEST_F(ConfirmTest, NamedQuestionsAreTiedToTheirFlags)
{
    // The named questions take no argument: each has its own global flag or none. A true flag
    // means "already answered with Yes", not "please ask".
    ConfirmDeleteSourceF = true;
    {
        test::ModalDriver driver([](QWidget* modal) { modal->close(); });
        EXPECT_TRUE(ConfirmDeleteSource());
        EXPECT_FALSE(driver.ran());
    }
    ConfirmDeleteSourceF = false;
    {
        Seen seen;
        test::ModalDriver driver([&](QWidget* modal) {
            seen = look(modal);
            form(modal)->CheckBox1->setChecked(true);
            form(modal)->Button1->click();
        });
        EXPECT_TRUE(ConfirmDeleteSource());
        EXPECT_TRUE(seen.checkBoxShown);
        EXPECT_EQ(seen.question, QStringLiteral("Delete this source?"));
        EXPECT_TRUE(ConfirmDeleteSourceF);
        // Ticking the box for one question must leave the flags of the others alone, or the user
        // would lose questions never dismissed.
        EXPECT_FALSE(ConfirmDeleteTaskF);
    }
    {
        // A question without a flag offers no check box.
        Seen seen;
        test::ModalDriver driver([&](QWidget* modal) {
            seen = look(modal);
            form(modal)->Button1->click();
        });
        EXPECT_TRUE(ConfirmDeleteNote());
        EXPECT_FALSE(seen.checkBoxShown);
    }
    // No driver is waiting here, so this question must answer true without opening a dialog.
    EXPECT_TRUE(ConfirmDeleteName());
    {
        QString text;
        QString title;
        test::ModalDriver driver([&](QWidget* modal) {
            // ConfirmDone opens a plain message box and not the confirm form, so form() and look()
            // are of no use here.
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            title = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_TRUE(ConfirmDone());
        EXPECT_EQ(text, QStringLiteral("Operation done."));
        EXPECT_EQ(title, QStringLiteral("Done."));
    }
}

TEST_F(ConfirmTest, InputDialogReplacesTheValueOnlyOnOK)
{
    // The variable is both the preset text and the place for the result, and it is carried from
    // one step to the next.
    QString value = QStringLiteral("Standard");
    Seen seen;
    {
        test::ModalDriver driver([&](QWidget* modal) {
            seen = look(modal);
            // The preset text is selected, as in any field entered so; End keeps it.
            QTest::keyClick(form(modal)->Edit1, Qt::Key_End);
            // Typing at the end turns "Standard" into "Standard 2". If the preset were still
            // selected, the typed characters would replace it and only " 2" would remain.
            QTest::keyClicks(form(modal)->Edit1, QStringLiteral(" 2"));
            form(modal)->Button1->click();
        });
        EXPECT_TRUE(InputDlg(8580, value));
    }
    EXPECT_EQ(value, QStringLiteral("Standard 2"));
    EXPECT_EQ(seen.title, QStringLiteral("Input"));
    EXPECT_EQ(seen.question, QStringLiteral("Name of the layout"));
    EXPECT_EQ(seen.editText, QStringLiteral("Standard"));
    EXPECT_TRUE(seen.editShown);
    EXPECT_FALSE(seen.checkBoxShown);
    // The input dialog is the same form with other captions: Button1 is now OK and Button2 is
    // Cancel.
    EXPECT_EQ(seen.yes, QStringLiteral("&OK"));
    EXPECT_EQ(seen.no, QStringLiteral("&Cancel"));

    {
        // The field is changed before Escape, so the value staying at "Standard 2" shows that the
        // edit was thrown away and not merely absent.
        test::ModalDriver driver([](QWidget* modal) {
            form(modal)->Edit1->setText(QStringLiteral("changed"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        EXPECT_FALSE(InputDlg(8580, value));
    }
    EXPECT_EQ(value, QStringLiteral("Standard 2"));
    {
        // Enter in the field presses OK.
        test::ModalDriver driver([](QWidget* modal) {
            form(modal)->Edit1->setText(QStringLiteral("typed"));
            QTest::keyClick(form(modal)->Edit1, Qt::Key_Return);
        });
        EXPECT_TRUE(InputDlg(8580, value));
    }
    EXPECT_EQ(value, QStringLiteral("typed"));
}

// With only one button there is no way to cancel, so even Escape must deliver the text in the
// field.
TEST_F(ConfirmTest, OkOnlyInputKeepsTheTextHoweverItCloses)
{
    QString value = QStringLiteral("old");
    Seen seen;
    test::ModalDriver driver([&](QWidget* modal) {
        seen = look(modal);
        form(modal)->Edit1->setText(QStringLiteral("new"));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    InputDlgOK(8580, value);
    EXPECT_EQ(value, QStringLiteral("new"));
    // The button that remains is Button2, now captioned OK, while Button1 is hidden. Code that
    // presses Button1 for OK fits InputDlg but not this dialog.
    EXPECT_FALSE(seen.yesShown);
    EXPECT_EQ(seen.no, QStringLiteral("&OK"));
}

TEST_F(ConfirmTest, ALongQuestionPushesTheCheckBoxAndButtonsDown)
{
    int shortHeight = 0;
    int shortCheckTop = 0;
    int longHeight = 0;
    int longCheckTop = 0;
    int longQuestionBottom = 0;
    int longPanelTop = 0;
    // A flag is passed so that the check box is shown and takes part in the layout. Closing the
    // window counts as No and leaves the flag false, so the second question opens a dialog as
    // well.
    bool flag = false;
    {
        test::ModalDriver driver([&](QWidget* modal) {
            shortHeight = modal->height();
            shortCheckTop = form(modal)->CheckBox1->y();
            modal->close();
        });
        ConfirmDlg(8513, &flag);
    }
    {
        test::ModalDriver driver([&](QWidget* modal) {
            TConfirmForm* f = form(modal);
            longHeight = modal->height();
            // Positions are read from the open dialog, once the form has been laid out for its
            // question. Text 8590 has six lines parted by line breaks, against the single line of
            // 8513.
            longCheckTop = f->CheckBox1->y();
            longQuestionBottom = f->Label1->geometry().bottom();
            longPanelTop = f->PanelBottom->y();
            modal->close();
        });
        ConfirmDlg(8590, &flag);
    }
    // A one-line question leaves the check box at its usual height, so 84 is the fixed starting
    // point that only longer questions move.
    EXPECT_EQ(shortCheckTop, 84);
    // bottom() is the last pixel row inside the label, so a larger top means that the two don't
    // overlap.
    EXPECT_GT(longCheckTop, longQuestionBottom);
    EXPECT_GT(longCheckTop, shortCheckTop);
    EXPECT_GT(longHeight, shortHeight);
    EXPECT_GT(longPanelTop, longCheckTop);
    // The bottom panel ends exactly at the lower edge of the window: its top plus its 41 pixels
    // must give the full height. A form that grew without moving the panel, or the reverse, would
    // fail here.
    EXPECT_EQ(longPanelTop + 41, longHeight);
}

TEST_F(ConfirmTest, MessageBoxAnswersWithTheButtonPressed)
{
    // Sixteen characters repeated 60 times make 960, which must reach the box uncut.
    const QString longText = QString(QStringLiteral("A long message. ")).repeated(60);
    QString shown;
    {
        test::ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            box->button(QMessageBox::No)->click();
        });
        // The style bits choose the buttons and the icon together, and the result is the ID of the
        // button pressed.
        EXPECT_EQ(MessageBox2(longText, QStringLiteral("Caption"), MB_YESNO | MB_ICONQUESTION), IDNO);
    }
    EXPECT_EQ(shown, longText);
    {
        test::ModalDriver driver([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        // Escape stands for Cancel where the box has such a button.
        EXPECT_EQ(MessageBox2(QStringLiteral("Go on?"), QStringLiteral("Caption"), MB_OKCANCEL), IDCANCEL);
    }
    {
        QString retryText;
        test::ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // MB_DEFBUTTON2 counts in the order of the buttons, Retry then Cancel, so Cancel is
            // the default. The click goes to Retry to show that the result follows the button
            // pressed and not the default.
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Cancel));
            box->button(QMessageBox::Retry)->click();
        });
        EXPECT_EQ(
            MessageBox2(QStringLiteral("Failed"), QStringLiteral("Caption"), MB_RETRYCANCEL | MB_DEFBUTTON2),
            IDRETRY);
    }
    // The language is changed between two boxes, so the next one must fetch its button captions
    // anew.
    setLanguage(lngGERMAN);
    {
        QString yes;
        test::ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            yes = box->button(QMessageBox::Yes)->text();
            box->button(QMessageBox::Yes)->click();
        });
        // This form takes text numbers, first the message and then the title, and looks both up in
        // the current language.
        EXPECT_EQ(MessageBox2(8506, 8500, MB_YESNOCANCEL), IDYES);
        EXPECT_EQ(yes, QStringLiteral("&Ja"));
    }
}

// "Done." under the title "Fertig": the box is wide enough for its whole title line.
TEST_F(ConfirmTest, AShortMessageKeepsItsTitleWhole)
{
    // The message is the short "Done." both times, so the width has to come from the title. The
    // second caption is long enough that a width fitting the first would not do.
    for (const char* caption : {"Fertig", "Vorgang abgeschlossen und gespeichert"}) {
        SCOPED_TRACE(caption);
        int width = 0;
        test::ModalDriver driver([&](QWidget* modal) {
            width = modal->width();
            static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        MessageBox2(QStringLiteral("Done."), QString::fromUtf8(caption), MB_OK);
        // Without this check a box that never opened would leave the width at 0, and the failure
        // would look like one of layout.
        ASSERT_TRUE(driver.ran());
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The title is measured in bold, which is usually wider than the normal font, and 100 more
        // pixels must remain beside it.
        EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(caption)) + 100);
    }
}

// A file's path or an address on a line of its own is read whole, on one line; a long
// sentence still wraps as before.
TEST_F(ConfirmTest, AMessageKeepsAPathOnOneLine)
{
    const QString sentence =
        QStringLiteral("No program for PDF files is set up on this computer. The manual is here:");
    // "whole" says whether the last line must fit the label in one row. The path with spaces is
    // there because word wrap may break at a space, which the other path doesn't offer. The last
    // row, 347 characters of prose, is the counterpart: it must still wrap, so simply widening the
    // box for any long line would fail.
    const struct {
        const char* what;
        QString line;
        bool whole;
    } kCases[] = {
        {"path", QStringLiteral("/home/anna/.local/share/tuvo/manuals/Tuvo-Handbuch-Deutsch-2.0.pdf"), true},
        {"path with spaces", QStringLiteral("/home/anna/Meine Dateien/Stammbaum/Handbuch-2.0.pdf"), true},
        {"address", QStringLiteral("https://example.org/downloads/manuals/tuvo-manual-english.pdf"), true},
        {"sentence", QString(QStringLiteral("A long message that goes on. ")).repeated(12).trimmed(), false},
    };
    for (const auto& c : kCases) {
        int labelWidth = 0;
        int boxWidth = 0;
        test::ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            // Qt gives the text label of a message box this object name, and QMessageBox has no
            // accessor for the label, so it is looked up by name.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // contentsRect leaves out the label's margins, so this is the room the text really
            // has.
            labelWidth = label->contentsRect().width();
            boxWidth = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        MessageBox2(sentence + QStringLiteral("\n\n") + c.line, QStringLiteral("Tuvo"),
                    MB_OK | MB_ICONASTERISK);
        ASSERT_TRUE(driver.ran()) << c.what;
        // The width the line would take in a single row of the application font, the same measure
        // for all cases.
        const int lineWidth = QFontMetrics(QApplication::font()).horizontalAdvance(c.line);
        EXPECT_EQ(labelWidth >= lineWidth, c.whole) << c.what << " " << labelWidth << " " << lineWidth;
        // Widening for a path has its limit at the usable width of the screen.
        EXPECT_LE(boxWidth, QApplication::primaryScreen()->availableGeometry().width()) << c.what;
    }
}

// A path shorter than the sentence above it leaves the sentence whole too, in both languages:
// the box wraps it or gives it its width, but never cuts it at the right.
TEST_F(ConfirmTest, ASentenceWiderThanThePathBelowItIsNotCut)
{
    const QString shortPath = QStringLiteral("/srv/tuvo/tuvo-English-0-1.pdf");
    const QString longPath = QStringLiteral("/home/anna/.local/share/tuvo/manuals/Tuvo-Handbuch-Deutsch-2.0.pdf");
    // Three rows have a sentence wider than the path below it, and one has the reverse. A box that
    // took its width from the path alone would cut the sentence in the first kind.
    const struct {
        const char* what;
        QString sentence;
        QString path;
    } kCases[] = {
        {"English", QStringLiteral("No program for PDF files is set up on this computer. The manual is here:"),
         shortPath},
        {"German",
         QStringLiteral("Auf diesem Computer ist kein Programm f\u00fcr PDF-Dateien eingerichtet. Das Handbuch "
                        "liegt hier:"),
         shortPath},
        {"short sentence", QStringLiteral("The manual is here:"), longPath},
        {"long sentence", QString(QStringLiteral("A long message that goes on. ")).repeated(12).trimmed(), shortPath},
    };
    for (const auto& c : kCases) {
        // Starts as false, so a driver callback that gives up early can't pass for a complete
        // label.
        bool whole = false;
        int labelWidth = 0;
        test::ModalDriver driver([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // What counts as complete depends on the label. With word wrap its height must reach
            // heightForWidth for its actual width, or the last rows would be missing. Without wrap
            // its width must reach that of the size hint, or the right end would be.
            labelWidth = label->contentsRect().width();
            // Inside the box, and tall or wide enough for all its lines.
            whole = box->rect().contains(label->geometry())
                    && (label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                          : labelWidth >= label->sizeHint().width());
            box->button(QMessageBox::Ok)->click();
        });
        MessageBox2(c.sentence + QStringLiteral("\n\n") + c.path, QStringLiteral("Tuvo"), MB_OK | MB_ICONASTERISK);
        ASSERT_TRUE(driver.ran()) << c.what;
        EXPECT_TRUE(whole) << c.what;
        // Making room for the sentence must not cost the path its single row.
        EXPECT_GE(labelWidth, QFontMetrics(QApplication::font()).horizontalAdvance(c.path)) << c.what;
    }
}

// The shipped wording of the delete questions, whose German check box text is the longest.
const char kDeleteTexts[] = "# number\tenglish\tgerman\n"
                            "3003\t&Yes\t&Ja\n"
                            "3004\t&No\t&Nein\n"
                            "5775\tDon't ask this question again. My answer will always be 'yes'.\t"
                            "Diese Frage nicht mehr stellen. Meine Antwort ist immer 'Ja'.\n"
                            "8500\tConfirm Operation\tVorgang bestätigen\n"
                            "8507\tDelete this person?\tDiese Person löschen?\n"
                            "8511\tDelete all marked persons?\tAlle markierten Personen löschen?\n";

TEST_F(ConfirmTest, TheDeleteQuestionsNameThePersonsAndTheirTextsFit)
{
    // Replaces the short wording from SetUp with the longer texts, because this test is about
    // whether they fit.
    test::installTestTexts(kDeleteTexts);
    QStringList twelve;
    // Twelve names are two more than the question lists, which is what brings up the "(+2)" at its
    // end.
    for (int i = 1; i <= 12; ++i)
        twelve.append(QStringLiteral("Person %1").arg(i));
    // The names go into a question that is shown as markup, so the characters <, > and & in a name
    // must arrive escaped, or "<Smith>" would be taken for a tag and disappear. The "<" after
    // "Person 1" is the start of the markup that follows the name. It keeps the search from being
    // satisfied by "Person 10", whose beginning is the same.
    const struct {
        TLanguages lng;
        QStringList names;
        QStringList shown;   // in the question
        QStringList unshown; // not in it
    } cases[] = {
        {lngENGLISH,
         {QStringLiteral("Ann <Smith> & Co (1900 - 1980)")},
         {QStringLiteral("Ann &lt;Smith&gt; &amp; Co (1900 - 1980)")},
         {QStringLiteral("<Smith>")}},
        {lngGERMAN, {QStringLiteral("Ann Smith")}, {QStringLiteral("Ann Smith")}, {}},
        {lngGERMAN,
         twelve,
         {QStringLiteral("Person 1<"), QStringLiteral("Person 10<"), QStringLiteral("(+2)")},
         {QStringLiteral("Person 11")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.front().toStdString());
        setLanguage(c.lng);
        // Both are cleared for each case, since a set flag would answer without a dialog and leave
        // nothing to measure.
        ConfirmIndiDelete = ConfirmMultiIndiDelete = false;
        QString question;
        int checkBoxNeeds = 0;
        QRect checkBox;
        QSize window;
        test::ModalDriver driver([&](QWidget* modal) {
            TConfirmForm* f = form(modal);
            question = f->Label1->text();
            // The size hint is the width the box and its text ask for, taken in the language of
            // the case.
            checkBoxNeeds = f->CheckBox1->sizeHint().width();
            checkBox = f->CheckBox1->geometry();
            window = f->size();
            // The picture is taken before the click closes the form. Language and number of names
            // make the file name, so the cases don't overwrite each other: confirm-delete-en-1,
            // confirm-delete-de-1 and confirm-delete-de-12.
            test::saveScreenshot(f->grab().toImage(),
                                 QStringLiteral("confirm-delete-%1-%2")
                                     .arg(c.lng == lngGERMAN ? QLatin1String("de") : QLatin1String("en"))
                                     .arg(c.names.size()));
            f->Button2->click();
        });
        // One name goes to the question for a single person, several go to the one for marked
        // persons. The driver presses No, so both must return false.
        EXPECT_FALSE(c.names.size() == 1 ? ConfirmDeleteIndividual(c.names.front())
                                         : ConfirmDeleteIndiMulti(c.names));
        ASSERT_TRUE(driver.ran());
        for (const QString& text : c.shown)
            EXPECT_TRUE(question.contains(text)) << question.toStdString();
        for (const QString& text : c.unshown)
            EXPECT_FALSE(question.contains(text)) << question.toStdString();
        // The check box must get the full width it asks for, and its right edge must not pass that
        // of the window. Either check alone would miss a case: a box squeezed to fit, or one of
        // full width running out of the form.
        EXPECT_GE(checkBox.width(), checkBoxNeeds);
        EXPECT_LE(checkBox.right(), window.width());
    }
}

} // namespace
} // namespace tuvo
