/*
 * Opens a real medium viewer on a small picture saved in the test's folder and checks what the
 * ribbon and the medium's record make of it. The first test gets the viewer through the record
 * services and changes its state step by step; after each change it calls EnableMenusNow, and only
 * then reads the ribbon's actions. The second drops the picture on the main window and follows the
 * record's temporary id until the OK button ends the viewer.
 */
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "records/media/EditMultimediaForm.h"
#include "shell/MainRibbon.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/RecordServices.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTest>

// The ribbon's Medium page with a real medium viewer: its commands follow the viewer last
// active and run on it.
namespace tuvo::test {
namespace {

class MediumPageTest : public MainFormTest {};

TEST_F(MediumPageTest, MediumPageFollowsTheViewer)
{
    start(withFile(family));
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = folder + QStringLiteral("/portrait.png");
    ASSERT_TRUE(picture.save(file));
    auto* medium = new TMultimedia();
    medium->filename = file;
    medium->format = QStringLiteral("PNG");

    ASSERT_TRUE(recordServices().EditMedium);
    recordServices().EditMedium(medium, nullptr);
    const QList<QWidget*> viewers = form->windows().multi(TMultiWindowKind::MediaViewer);
    ASSERT_EQ(viewers.size(), 1);
    auto* viewer = dynamic_cast<TEditMultimediaForm*>(viewers[0]);
    ASSERT_NE(viewer, nullptr);
    viewer->activateWindow();
    // Activation arrives through the event loop, so the test waits for it before it refreshes the
    // ribbon.
    ASSERT_TRUE(QTest::qWaitFor([viewer] { return QApplication::activeWindow() == viewer; }));
    form->EnableMenusNow(false);

    QAction* persons = form->ribbon()->action(QStringLiteral("MediaShowPersons"));
    QAction* edit = form->ribbon()->action(QStringLiteral("MediaEditMedium"));
    QAction* map = form->ribbon()->action(QStringLiteral("MediatoMap"));
    // A picture without tagged regions turns on editing alone of these three; the tag added below
    // brings the persons command in as well.
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(persons->isEnabled());
    EXPECT_FALSE(map->isEnabled());

    // A tagged picture: the page shows the tags checked.
    viewer->Metadata.regions.push_back({0.1f, 0.1f, 0.3f, 0.4f, QStringLiteral("Anna")});
    viewer->applyMetadata();
    form->EnableMenusNow(false);
    EXPECT_TRUE(persons->isEnabled());
    EXPECT_TRUE(persons->isChecked());

    // The page's command runs on the viewer, and the page follows.
    persons->trigger();
    EXPECT_FALSE(viewer->ShowPersons->isChecked());
    form->EnableMenusNow(false);
    EXPECT_FALSE(persons->isChecked());

    // A missing file: the viewer's commands go off, and so do the page's.
    QFile::remove(file);
    // Removing the file tells the viewer nothing; setting the same medium again makes it take in
    // that the picture is gone.
    viewer->setmmfile(medium);
    form->EnableMenusNow(false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(persons->isEnabled());
    viewer->close();
}

TEST_F(MediumPageTest, DroppedPictureOpensTheViewerAndIsAcceptedWhenItCloses)
{
    start(withFile(family));
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    const QString file = folder + QStringLiteral("/harbour.png");
    ASSERT_TRUE(picture.save(file));
    form->files().DropFiles({file});
    const QList<QWidget*> viewers = form->windows().multi(TMultiWindowKind::MediaViewer);
    ASSERT_EQ(viewers.size(), 1);
    auto* viewer = dynamic_cast<TEditMultimediaForm*>(viewers[0]);
    ASSERT_NE(viewer, nullptr);
    TMultimedia* medium = viewer->curmm;
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->filename, file);
    // The id marks the record as provisional while the viewer is open. OK empties it, and the
    // record is read after the click, so it has to outlive the accepting.
    EXPECT_EQ(medium->xref_id, QByteArrayLiteral("@TEMPORARY@"));
    QTest::mouseClick(viewer->OKButton, Qt::LeftButton);
    EXPECT_TRUE(medium->xref_id.isEmpty());
    // The window may go only after further events have run, hence a check that retries instead of
    // a single look.
    QTRY_VERIFY(form->windows().multi(TMultiWindowKind::MediaViewer).isEmpty());
}

} // namespace
} // namespace tuvo::test
