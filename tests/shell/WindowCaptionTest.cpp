/*
 * Checks the main window's caption and file label against the state of the family tree, and the
 * return of the focus after a window shown over another one hides. The caption is either updated
 * by a direct call or notified by the tree, in which case the title follows once events have run.
 * The focus test works on plain widgets and needs no tree.
 */
#include "shell/FocusReturn.h"
#include "shell/WindowCaption.h"

#include "model/FamTree.h"
#include "settings/Language.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

class WindowCaptionTest : public TuvoTest {
protected:
    void TearDown() override
    {
        // The tree may still point to the caption through FormNotification, so it is freed while
        // the fixture's members exist.
        FreeFamTree();
        TuvoTest::TearDown();
    }

    QWidget window;
    bool checking = false;
    // Declared after window and checking, because it refers to the first and its callback reads
    // the second each time it is asked.
    TWindowCaption caption{window, [this] { return checking; }};
};

TEST_F(WindowCaptionTest, TheCaptionNamesTheTreeMarksItsChangesAndTheLabelTheChecks)
{
    setLanguage(lngENGLISH);
    window.setWindowTitle(QStringLiteral("before"));
    caption.update();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("before")); // no tree: nothing changes

    const struct {
        const char* file;
        bool touched;
        bool checking;
        const char* title;
        const char* label;
    } cases[] = {
        {"/home/a/smith.ged", false, false, "smith \u2014 Tuvo!", "smith"},
        {"/home/a/smith.ged", true, false, "smith* \u2014 Tuvo!", "smith"},
        {"/home/a/smith.ged", false, true, "smith \u2014 Tuvo!", "Checking..."},
        {"\\unnamed", false, false, "new family tree \u2014 Tuvo!", "new family tree"},
        {"/home/a/notes.txt", false, false, "Tuvo!", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh tree for each case, so that the star of a touched one does not carry over to the
        // next.
        FreeFamTree();
        NewFamTree()->GEDfilename = QString::fromUtf8(c.file);
        if (c.touched)
            TreeTouch();
        checking = c.checking;
        caption.update();
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(caption.fileLabel()->text(), QString::fromUtf8(c.label));
    }
    // The last case left the label empty and checking false, so this text comes from the call
    // itself.
    caption.showChecking();
    EXPECT_EQ(caption.fileLabel()->text(), getLNG(30986));
}

TEST_F(WindowCaptionTest, TheTreesFirstChangeShowsOnceTheChangeIsDone)
{
    NewFamTree()->GEDfilename = QStringLiteral("/home/a/smith.ged");
    FAMtree->FormNotification = &caption;
    caption.update();
    TreeTouch();
    // The title is still the old one right after the change; only the event loop brings the star.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("smith \u2014 Tuvo!"));
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("smith* \u2014 Tuvo!"));
}

// The focus comes back to the field that had it when the window shown over the main window
// hides; to the window itself when that field went meanwhile; nowhere while it closes.
TEST(FocusReturnTest, TheFocusGoesBackWhereItWasWhenTheWindowOverItHides)
{
    enum class Then { Nothing, FieldHidden, Closing };
    for (Then then : {Then::Nothing, Then::FieldHidden, Then::Closing}) {
        SCOPED_TRACE(int(then));
        QWidget window;
        window.setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        bool closing = false;
        TFocusReturn focus(window, [&] { return closing; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        second->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), second);

        QWidget over;
        // Called while the second field has the focus and before the other window takes it, since
        // this is the field to come back to.
        focus.rememberWhile(&over);
        over.show();
        over.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
        // This moves the window's own focus widget to the first field, so a return to the second
        // can be told from no return at all.
        first->setFocus(); // set while the other window is active: no focus of the window's
        if (then == Then::FieldHidden)
            second->hide();
        closing = then == Then::Closing;
        over.hide();
        window.activateWindow();
        QApplication::processEvents();
        // While closing, nothing is restored, so the first field, set above, remains.
        QWidget* expected = then == Then::Nothing       ? static_cast<QWidget*>(second)
                            : then == Then::FieldHidden ? &window
                                                        : first;
        EXPECT_EQ(window.focusWidget(), expected);
    }
}

} // namespace
} // namespace tuvo::test
