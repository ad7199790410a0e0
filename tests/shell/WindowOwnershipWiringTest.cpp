// Every window of the program belongs to the main window or to the window it was opened
// from, and the windows whose commands are on a ribbon page bring that page forward.

#include "controls/ribbon/Ribbon.h"
#include "model/FamTree.h"
#include "model/Source.h"
#include "records/tasks/EditTaskForm.h"
#include "settings/ui/SetupForm.h"
#include "settings/ui/WindowOwnership.h"
#include "shell/MainRibbon.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace tuvo::test {
namespace {

class WindowOwnershipWiringTest : public MainFormTest {
protected:
    bool activate(QWidget* window)
    {
        window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    static QWindow* transientOf(const QWidget* window)
    {
        return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    }
    QString activePage() const
    {
        TRibbonPage* page = form->ribbon()->ribbon()->activePage();
        return page ? page->objectName() : QString();
    }
    // A picture dropped on the main window: it opens in a viewer.
    void dropPicture(const QString& name = QStringLiteral("harbour.png"))
    {
        QImage image(160, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = folder + u'/' + name;
        EXPECT_TRUE(image.save(file));
        form->files().DropFiles({file});
    }
};

TEST_F(WindowOwnershipWiringTest, EveryKindOfWindowBelongsToTheMainWindow)
{
    start(withFile(family));
    int kinds = 0;
    for (int k = 0; k < int(TWindowKind::Count); ++k) {
        const auto kind = TWindowKind(k);
        // The book composer is a dialog of its chart window.
        if (kind == TWindowKind::BookForm || !form->windows().hasFactory(kind))
            continue;
        SCOPED_TRACE(k);
        QWidget* window = form->windows().open(kind);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->parentWidget(), form.get());
        EXPECT_TRUE(window->isWindow());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(WindowOwner(window), form.get());
        form->windows().close(kind);
        ++kinds;
    }
    EXPECT_GE(kinds, 25);
}

// No window shows the desktop's generic picture in its title bar: the program's icon, or one
// of the window's own.
TEST_F(WindowOwnershipWiringTest, EveryKindOfWindowShowsAnIcon)
{
    start(withFile(family));
    EXPECT_FALSE(form->windowIcon().pixmap(16).isNull());
    for (int k = 0; k < int(TWindowKind::Count); ++k) {
        const auto kind = TWindowKind(k);
        if (kind == TWindowKind::BookForm || !form->windows().hasFactory(kind))
            continue;
        SCOPED_TRACE(k);
        QWidget* window = form->windows().open(kind);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->windowIcon().pixmap(16).isNull());
        form->windows().close(kind);
    }
    // The settings dialog, and a message of its own, too.
    TSetupForm setup(form.get());
    EXPECT_FALSE(setup.windowIcon().pixmap(16).isNull());
    QMessageBox message(QMessageBox::Information, QStringLiteral("Tuvo!"), QStringLiteral("Done."),
                        QMessageBox::Ok, form.get());
    EXPECT_FALSE(message.windowIcon().pixmap(16).isNull());
}

TEST_F(WindowOwnershipWiringTest, AnEditorOpenedFromAListWindowStaysAboveIt)
{
    start(withFile(family));
    form->OpenRecordWindow(TWindowKind::SourcesForm);
    QWidget* sources = form->windows().window(TWindowKind::SourcesForm);
    ASSERT_TRUE(sources);
    QApplication::processEvents();
    EXPECT_EQ(transientOf(sources), form->windowHandle());
    ASSERT_TRUE(activate(sources));

    ASSERT_GT(FAMtree->SOURces->count(), 0);
    form->ShowObject(FAMtree->SOURces->Items(0));
    QApplication::processEvents();
    QWidget* editor = form->windows().window(TWindowKind::EditSourceForm);
    ASSERT_TRUE(editor);
    EXPECT_EQ(WindowOwner(editor), sources);
    EXPECT_EQ(transientOf(editor), sources->windowHandle());
    // It opens over the main window's work area, never over the ribbon.
    EXPECT_GE(editor->frameGeometry().top(), form->AreaBelowRibbon().top());
}

// The list windows, the duplicate search and the task editor open centred across the main window's work area and
// below its ribbon, on the screen (the status window, which sits at that centre, is closed
// first: beside it they open a step further on); a second viewer, opened over the first,
// opens centred over it a step further on.
TEST_F(WindowOwnershipWiringTest, WindowsOpenCentredBelowTheRibbonAndNotOverEachOther)
{
    start(withFile(family));
    form->windows().close(TWindowKind::StatusForm);
    const QRect free = form->AreaBelowRibbon();
    const QRect screen = form->screen()->availableGeometry();
    const auto check = [&](QWidget* window, const char* what) {
        ASSERT_TRUE(window) << what;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << what;
        const QRect frame = window->frameGeometry();
        EXPECT_GE(frame.top(), free.top()) << what;
        EXPECT_TRUE(screen.contains(frame)) << what;
        EXPECT_LE(std::abs(frame.center().x() - free.center().x()), 8) << what;
    };
    const struct {
        TWindowKind kind;
        const char* what;
    } kLists[] = {{TWindowKind::SourcesForm, "sources"}, {TWindowKind::LocationsForm, "places"},
                  {TWindowKind::MediaForm, "media"},     {TWindowKind::NotesForm, "notes"},
                  {TWindowKind::TaskForm, "tasks"},      {TWindowKind::MergeAutoForm, "duplicates"}};
    for (const auto& list : kLists) {
        form->OpenRecordWindow(list.kind);
        check(form->windows().window(list.kind), list.what);
        form->windows().close(list.kind);
    }
    check(DoAddTask(), "task editor");
    form->windows().close(TWindowKind::EditTaskForm);

    dropPicture(QStringLiteral("first.png"));
    dropPicture(QStringLiteral("second.png"));
    const QList<QWidget*> viewers = form->windows().multi(TMultiWindowKind::MediaViewer);
    ASSERT_EQ(viewers.size(), 2);
    for (QWidget* viewer : viewers)
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    // The list holds the newest first.
    const QRect first = viewers[1]->frameGeometry();
    const QRect second = viewers[0]->frameGeometry();
    EXPECT_LE(std::abs(first.center().x() - free.center().x()), 8);
    // (Centres of windows of different sizes may round a pixel apart.)
    const QPoint step = second.center() - first.center();
    EXPECT_LE(std::abs(step.x() - 24) + std::abs(step.y() - 24), 1) << step.x() << "," << step.y();
}

TEST_F(WindowOwnershipWiringTest, TheViewerAndTheMapBringTheirRibbonPagesForward)
{
    start(withFile(family));
    dropPicture();
    const QList<QWidget*> viewers = form->windows().multi(TMultiWindowKind::MediaViewer);
    ASSERT_EQ(viewers.size(), 1);
    QWidget* viewer = viewers[0];
    EXPECT_EQ(viewer->parentWidget(), form.get());
    EXPECT_EQ(transientOf(viewer), form->windowHandle());
    EXPECT_GE(viewer->frameGeometry().top(), form->AreaBelowRibbon().top());

    form->OpenRecordWindow(TWindowKind::MapForm);
    QWidget* map = form->windows().window(TWindowKind::MapForm);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->parentWidget(), form.get());
    ASSERT_TRUE(activate(map));
    EXPECT_EQ(activePage(), QStringLiteral("RibbonPageMap"));

    // The main window's Start page in front, then the viewer activated: the Medium page.
    ASSERT_TRUE(activate(form.get()));
    form->ribbon()->ribbon()->setActivePage(
        form->ribbon()->ribbon()->page(QStringLiteral("RibbonPageStart")));
    ASSERT_TRUE(activate(viewer));
    EXPECT_EQ(activePage(), QStringLiteral("RibbonPageMedium"));
    ASSERT_TRUE(activate(map));
    EXPECT_EQ(activePage(), QStringLiteral("RibbonPageMap"));
}

TEST_F(WindowOwnershipWiringTest, AClickOnThePortableModeLabelOpensTheAboutPage)
{
    start();
    auto* label = form->findChild<QLabel*>(QStringLiteral("MobileMode"));
    ASSERT_TRUE(label);
    label->show();
    int page = -1;
    QTimer::singleShot(0, [&] {
        (void)QTest::qWaitFor([] { return SetupForm && SetupForm->isVisible(); });
        if (SetupForm) {
            page = SetupForm->PageControl->currentIndex();
            SetupForm->reject();
        }
    });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(page, int(TSetupForm::pgAbout));
    FreeSetupForm();
}

} // namespace
} // namespace tuvo::test
