/*
 * Opens the sources and notes windows by ribbon command, through the registry and by the links of
 * the status window. A second request while a window is open must lead to the same window. After
 * each close the deferred deletion has to run before the registry is asked again, since the window
 * object lives until then.
 */
#include "records/notes/NotesForm.h"
#include "records/sources/SourcesForm.h"
#include "shell/MainRibbon.h"
#include "shell/StatusForm.h"
#include "tests/shell/MainFormFixture.h"

#include <QAction>
#include <QLabel>

namespace tuvo::test {
namespace {

class SourcesAndNotesCommandsTest : public MainFormTest {
protected:
    static void settle()
    {
        // processEvents() leaves DeferredDelete events alone, so they are sent separately.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(SourcesAndNotesCommandsTest, CommandsAndStatusLinksOpenOneWindowEach)
{
    writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    start(withFile(family));
    const std::pair<const char*, TWindowKind> commands[] = {
        {"EditSources", TWindowKind::SourcesForm},
        {"EditNotes", TWindowKind::NotesForm},
    };
    for (const auto& [name, kind] : commands) {
        SCOPED_TRACE(name);
        QAction* action = form->ribbon()->action(QLatin1String(name));
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        action->trigger();
        QWidget* window = form->windows().window(kind);
        ASSERT_TRUE(window);
        action->trigger();
        // Comparing the pointers tells a reused window from a second one made in its place.
        EXPECT_EQ(form->windows().window(kind), window);
        EXPECT_TRUE(window->isVisible());
        window->close();
        settle();
        EXPECT_FALSE(form->windows().window(kind));
    }
    // The casts show that the real windows are registered under these kinds, not placeholders.
    EXPECT_TRUE(qobject_cast<TSourcesForm*>(form->windows().open(TWindowKind::SourcesForm)));
    EXPECT_TRUE(qobject_cast<TNotesForm*>(form->windows().open(TWindowKind::NotesForm)));
    form->windows().close(TWindowKind::SourcesForm);
    form->windows().close(TWindowKind::NotesForm);
    settle();

    form->OpenRecordWindow(TWindowKind::StatusForm);
    auto* status = dynamic_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    ASSERT_TRUE(status);
    status->DataUpdate();
    const std::pair<const char*, TWindowKind> links[] = {
        {"LinkSources", TWindowKind::SourcesForm},
        {"LinkNotes", TWindowKind::NotesForm},
    };
    for (const auto& [name, kind] : links) {
        SCOPED_TRACE(name);
        auto* link = status->findChild<QLabel*>(QLatin1String(name));
        ASSERT_TRUE(link);
        EXPECT_TRUE(link->text().contains(QStringLiteral("<a"))) << qPrintable(link->text());
        emit link->linkActivated(QStringLiteral("#"));
        // Activated twice, as with the commands: the second time finds the window already open.
        emit link->linkActivated(QStringLiteral("#"));
        settle();
        EXPECT_TRUE(form->windows().shown(kind));
    }
}

} // namespace
} // namespace tuvo::test
