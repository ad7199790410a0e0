/*
 * Checks that the main form, the status window and the media window are connected, using a family
 * file that is really opened. The path runs from the status window's link to the window registry,
 * which supplies the TMediaForm, and then from a change in the model back to that window's list.
 */
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "records/media/MediaForm.h"
#include "shell/MainRibbon.h"
#include "shell/StatusForm.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace tuvo::test {
namespace {

class MediaWindowWiringTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        // Written after the base set-up and before any test calls start, so the setting is in
        // place when the file is opened.
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
};

TEST_F(MediaWindowWiringTest, TheMediaCommandAndTheStatusWindowsLinkOpenTheMediaWindow)
{
    start(withFile(family));
    ASSERT_NE(FAMtree, nullptr);
    EXPECT_TRUE(form->windows().hasFactory(TWindowKind::MediaForm));
    QAction* media = form->ribbon()->action(QStringLiteral("EditMedia"));
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->isEnabled());
    auto* status = qobject_cast<TStatusForm*>(form->windows().window(TWindowKind::StatusForm));
    ASSERT_NE(status, nullptr);
    auto* link = status->findChild<QLabel*>(QStringLiteral("LinkMedia"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isEnabled());

    // Emitting the label's signal stands in for a click, so the link's position in the text does
    // not matter.
    emit link->linkActivated(QStringLiteral("#"));
    QApplication::processEvents();
    auto* window = qobject_cast<TMediaForm*>(form->windows().window(TWindowKind::MediaForm));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->mediaList()->count(), FAMtree->Multimedias->count());

    // The model's media announcement reaches it.
    TMultimedia* added = FAMtree->Multimedias->AddFromFile(QStringLiteral("/p/new.jpg"));
    added->xref_id = "@ADDED@";
    // The announcement names no particular medium, yet the list must pick up the new one, shown as
    // "new" without folder or extension.
    AnnounceMediumChanged(nullptr);
    EXPECT_FALSE(window->mediaList()->findItems(QStringLiteral("new"), Qt::MatchExactly).isEmpty());
}

} // namespace
} // namespace tuvo::test
