/*
 * Checks that the source editor's place button works in two steps: the click itself records the
 * place in the tree, and opening its window waits for the event loop. The gap lets a test delete
 * the place before the window would open. A fake editor behind the registry's factory shows
 * whether and for which place it was opened.
 */
#include "model/Location.h"
#include "model/Source.h"
#include "records/sources/EditSourceForm.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QPointer>

namespace tuvo::test {
namespace {

class SourceEditorPlaceTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
};

// The place button of a recorded event opens the place once the click is over, and opens
// nothing when the place was deleted in between.
TEST_F(SourceEditorPlaceTest, PlaceButtonOpensThePlaceUnlessItWasDeletedMeanwhile)
{
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    QStringList log;
    FakeRecordWindow* placeEditor = nullptr;
    form->windows().setFactory(TWindowKind::EditLocationForm, [&] {
        // Also hands the new window to the test; the pointer stays null as long as the factory has
        // not run.
        return placeEditor = new FakeRecordWindow(QStringLiteral("Place"), log);
    });
    auto* source = new TSource;
    auto event = std::make_unique<TSourceEvent>(evBIRT);
    event->place.name = QStringLiteral("Nowhere Creek");
    source->DataEvents.Add(std::move(event));
    mainWindowPort()->ShowObject(source);
    QPointer<TEditSourceForm> editor =
        qobject_cast<TEditSourceForm*>(form->windows().window(TWindowKind::EditSourceForm));
    ASSERT_TRUE(editor);

    editor->PlaceButtonClick(0);
    TLocation* place = FAMtree->Locations->Find(QStringLiteral("Nowhere Creek"));
    ASSERT_NE(place, nullptr);
    // The place exists already, but no window has been touched before events are processed.
    EXPECT_TRUE(log.isEmpty());
    QApplication::processEvents();
    ASSERT_NE(placeEditor, nullptr);
    EXPECT_EQ(placeEditor->shown, place);

    log.clear();
    // Reset, so that a null pointer at the end speaks for the second click alone.
    placeEditor = nullptr;
    editor->PlaceButtonClick(0);
    FAMtree->Locations->Remove(place);
    delete place;
    QApplication::processEvents();
    EXPECT_EQ(placeEditor, nullptr);
    editor->close();
    form->windows().close(TWindowKind::EditLocationForm); // before the log it writes to goes
}

} // namespace
} // namespace tuvo::test
