/*
 * Drives a THelpPanel with mouse and key events and checks what comes out of it: links opened or
 * asked about, topics loaded, help text written back, and the edit modes that follow the focus.
 * makePanel connects the panel's callbacks to an Opened record that belongs to the test and then
 * loads topic 5, so a test declares the window and the record first. clickAt turns a text position
 * into a click on the character there. The saving, title and search tests activate the window
 * before they move the focus, since focus events depend on an active window.
 */
#include "controls/HelpPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// Records what the link opener was called with. agree is the answer to the question about a
// doubtful target; it is read when the question comes, so a test may set it at any time before the
// click.
struct Opened {
    std::vector<QString> urls;
    std::vector<QString> asked;
    bool agree = false;
};

// The panel's lambdas hold a reference to opened, which therefore has to live as long as links can
// be clicked. The text is copied, and each topic gets the same body; only the caption depends on
// the topic number.
THelpPanel* makePanel(QWidget& window, Opened& opened, const QString& text)
{
    auto* panel = new THelpPanel(&window);
    panel->resize(300, 200);
    panel->SetLinkOpener({[&opened](const QUrl& url) { opened.urls.push_back(url.toString()); },
                          [&opened](const QString& target) {
                              opened.asked.push_back(target);
                              return opened.agree;
                          }});
    panel->OnTopicRequest = [text](int id, QString& caption, QString& body) {
        caption = QStringLiteral("Task %1").arg(id);
        body = text;
    };
    // The request handler has to be in place by now: setting the topic is what fetches caption and
    // body, here "Task 5" and the given text.
    panel->SetTopicID(5);
    return panel;
}

// cursorRect gives the caret in front of the character at position, in viewport coordinates. Three
// pixels to its right lies that character, so position 1 clicks the second letter of a link.
void clickAt(THelpRichEdit* body, int position)
{
    QTextCursor cursor(body->document());
    cursor.setPosition(position);
    const QRect r = body->cursorRect(cursor);
    const QPoint p(r.right() + 3, r.center().y());
    QTest::mousePress(body->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(body->viewport(), Qt::LeftButton, {}, p);
}

TEST(HelpPanel, OpensWebAndMailLinksAndAsksForOthers)
{
    struct Case {
        const char* target;
        bool agree;
        bool asked;
        // Null when nothing may be opened; otherwise the URL as the opener receives it, which for
        // a plain path the user agreed to is a file URL.
        const char* opened;
    };
    const Case cases[] = {
        {"https://example.org/x", false, false, "https://example.org/x"},
        {"http://example.org", false, false, "http://example.org"},
        {"mailto:a@example.org", false, false, "mailto:a@example.org"},
        {"file:///etc/passwd", false, true, nullptr},
        {"/usr/bin/xterm", false, true, nullptr},
        {"/home/anna/notes.txt", true, true, "file:///home/anna/notes.txt"},
        {"javascript:alert(1)", false, true, nullptr},
        {"www.example.org", false, true, nullptr},
    };
    for (const Case& c : cases) {
        QWidget window;
        Opened opened;
        opened.agree = c.agree;
        auto* panel = makePanel(window, opened,
                                QStringLiteral("<A HREF=\"%1\">link</A>").arg(QString::fromUtf8(c.target)));
        window.show();
        clickAt(panel->Body(), 1);
        EXPECT_EQ(opened.asked.size(), c.asked ? 1u : 0u) << c.target;
        if (c.opened) {
            ASSERT_EQ(opened.urls.size(), 1u) << c.target;
            EXPECT_EQ(opened.urls[0], QString::fromUtf8(c.opened));
        } else {
            EXPECT_TRUE(opened.urls.empty()) << c.target;
        }
    }
}

// A target made of digits is a topic number: the click goes through OnTopicRequest again, hence
// the caption "Task 12", and the link opener is not called.
TEST(HelpPanel, ATopicLinkLoadsThatTopic)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QStringLiteral("<A HREF=\"12\">next</A>"));
    window.show();
    clickAt(panel->Body(), 1);
    EXPECT_EQ(panel->TopicID(), 12);
    EXPECT_EQ(panel->Caption(), QStringLiteral("Task 12"));
    EXPECT_TRUE(opened.urls.empty());
}

TEST(HelpPanel, TextTypedRightAfterALinkStaysPlain)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QStringLiteral("<A HREF=\"https://x.org\">site</A>"));
    panel->SetBrowserMode(TBrowserMode::bmEditText);
    window.show();
    THelpRichEdit* body = panel->Body();
    body->setFocus();
    QTextCursor cursor(body->document());
    // "site" holds positions 0 to 3, so 4 is just behind the link. The three edits go from back to
    // front, which leaves the earlier positions valid: typing at 4 stays outside, at 2 it becomes
    // part of the link, at 0 it stays outside again.
    cursor.setPosition(4);
    body->setTextCursor(cursor);
    QTest::keyClicks(body, QStringLiteral(" & more"));
    cursor.setPosition(2);
    body->setTextCursor(cursor);
    QTest::keyClicks(body, QStringLiteral("X"));
    cursor.setPosition(0);
    body->setTextCursor(cursor);
    QTest::keyClicks(body, QStringLiteral("A "));
    EXPECT_TRUE(panel->Touched());
    EXPECT_EQ(panel->Text().toStdString(), "A <A HREF=\"https://x.org\">siXte</A> &amp; more<br>");
}

TEST(HelpPanel, InsertedLinkIsWrittenAndTypingGoesOnUnlinked)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QString());
    panel->SetBrowserMode(TBrowserMode::bmEditBoth);
    window.show();
    panel->Body()->setFocus();
    panel->InsertText(QStringLiteral("see "));
    panel->InsertLink(QStringLiteral("here"), QStringLiteral("https://x.org/?a=1&b=2"));
    QTest::keyClicks(panel->Body(), QStringLiteral(" now"));
    // The "&" of the target is escaped inside HREF. There is no closing <br> here, because the
    // panel started empty and the text is a single paragraph; a loaded text gets an empty last
    // paragraph and so ends in <br>.
    EXPECT_EQ(panel->Text().toStdString(), "see <A HREF=\"https://x.org/?a=1&amp;b=2\">here</A> now");
}

TEST(HelpPanel, SavesTheEditedTopicWhenTheBodyLosesTheFocus)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QStringLiteral("<B>x</B>"));
    auto* other = new QLineEdit(&window);
    other->move(0, 220);
    panel->SetBrowserMode(TBrowserMode::bmEditBoth);
    std::vector<std::pair<int, QString>> saved;
    panel->OnTopicSave = [&](int id, const QString&, const QString& text) { saved.emplace_back(id, text); };
    window.show();
    QApplication::setActiveWindow(&window);
    panel->Body()->setFocus();
    EXPECT_EQ(panel->EditMode(), TEditMode::emEditText);
    QTextCursor cursor(panel->Body()->document());
    cursor.setPosition(1);
    panel->Body()->setTextCursor(cursor);
    QTest::keyClicks(panel->Body(), QStringLiteral("y"));
    // Moving the focus to the line edit is what triggers the save. It has to happen once, with the
    // topic number set by makePanel, and has to end the editing.
    other->setFocus();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].first, 5);
    EXPECT_EQ(saved[0].second, QStringLiteral("<B>xy</B><br>"));
    EXPECT_EQ(panel->EditMode(), TEditMode::emNotEditing);
}

TEST(HelpPanel, EditsTheTitle)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QStringLiteral("x"));
    panel->SetBrowserMode(TBrowserMode::bmEditBoth);
    std::vector<TEditMode> modes;
    int titleChanges = 0;
    panel->OnEditing = [&](TEditMode mode) { modes.push_back(mode); };
    panel->OnTitleChange = [&] { ++titleChanges; };
    window.show();
    QApplication::setActiveWindow(&window);
    modes.clear(); // the body may have taken the focus when the window appeared
    QTest::mouseClick(panel->TitleLabel(), Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(3, 3));
    EXPECT_EQ(panel->EditMode(), TEditMode::emEditTitle);
    EXPECT_TRUE(panel->TitleEditor()->isVisible());
    QTest::keyClick(panel->TitleEditor(), Qt::Key_End);
    QTest::keyClicks(panel->TitleEditor(), QStringLiteral("!"));
    EXPECT_EQ(panel->Caption(), QStringLiteral("Task 5!"));
    EXPECT_TRUE(panel->Touched());
    EXPECT_EQ(titleChanges, 1);
    QTest::keyClick(panel->TitleEditor(), Qt::Key_Return); // on to the body
    EXPECT_TRUE(panel->Body()->hasFocus());
    // Return leaves the title before the body takes over, so emNotEditing appears between the two
    // edit modes.
    EXPECT_EQ(modes, (std::vector<TEditMode>{TEditMode::emEditTitle, TEditMode::emNotEditing,
                                             TEditMode::emEditText}));

    panel->SetBrowserMode(TBrowserMode::bmBrowseOnly);
    // The body gives up the focus before the list is cleared, so that mode changes caused by this
    // step are not taken for a result of the click below.
    panel->Body()->clearFocus();
    modes.clear();
    QTest::mouseClick(panel->TitleLabel(), Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(3, 3));
    EXPECT_TRUE(modes.empty() || modes.back() != TEditMode::emEditTitle);
}

TEST(HelpPanel, SearchMarksGoWhenTheBodyTakesTheFocus)
{
    QWidget window;
    Opened opened;
    auto* panel = makePanel(window, opened, QStringLiteral("Anna and ANNA"));
    auto* other = new QLineEdit(&window);
    other->move(0, 220);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    bool changed = false;
    // Set before the marking, so that colouring the matches and removing the colour are both
    // covered: neither may count as an edit of the text.
    panel->OnTextChange = [&] { changed = true; };
    panel->MarkMatches(QStringLiteral("anna"));
    EXPECT_TRUE(panel->Marked());
    // The search ignores case and finds the word at 0 and at 9; the selection ends up on the last
    // match.
    EXPECT_EQ(panel->Body()->textCursor().selectionStart(), 9);
    QTextCursor probe(panel->Body()->document());
    // charFormat describes the character before the cursor, so position 10 reads the one at 9, the
    // first letter of the second match.
    probe.setPosition(10);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(255, 0, 0));
    panel->Body()->setFocus();
    EXPECT_FALSE(panel->Marked());
    EXPECT_FALSE(panel->Touched());
    EXPECT_FALSE(changed);
    probe = QTextCursor(panel->Body()->document());
    probe.setPosition(10);
    EXPECT_NE(probe.charFormat().foreground().color(), QColor(255, 0, 0));
}

} // namespace
} // namespace tuvo
