/*
 * Drops files on the main window, partly through its file commands and partly as real drag events,
 * and checks where they end up. One medium goes to the viewer, several go to the media window, and
 * a family file replaces the open tree after the save question. The media window and the viewer
 * are replaced by recorders, and the answers to the save question are queued before the drop that
 * asks it.
 */
#include "tests/shell/MainFormFixture.h"

#include "model/Individual.h"
#include "model/Multimedia.h"
#include "settings/ui/Confirm.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tuvo {
namespace {

using test::FakeRecordWindow;
using test::MainFormTest;

// The recorders write into members of the fixture, so they are installed for each test anew.
class FileDroppingTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        writeSettings("[Tuvo]\nTasksCheckOnOpen=0\n");
    }
    // The program with the sample file open; the media window and the viewer record what
    // reaches them.
    void startWithFamily()
    {
        // The window factory and the openers belong to the main window, so they can be replaced
        // only once it has started.
        start(withFile(family));
        ASSERT_NE(FAMtree, nullptr);
        form->windows().setFactory(TWindowKind::MediaForm,
                                   [this] { return new FakeRecordWindow(QStringLiteral("media"), log); });
        form->hub().openers().viewNewMedium = [this](TMultimedia* medium) { viewed.append(medium); };
    }
    // Every file gets the same four bytes whatever its extension. It is closed when the function
    // returns, so its content is on disk before the drop.
    QString picture(const QString& name)
    {
        const QString file = folder + u'/' + name;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\xff\xd8\xff\xe0");
        return file;
    }
    // Media dropped as a group carry the mark "@ADDED@", which separates them from those the
    // family file brought along.
    QList<TMultimedia*> addedMedia() const
    {
        QList<TMultimedia*> media;
        for (TMultimedia* medium : *FAMtree->Multimedias)
            if (medium->xref_id == "@ADDED@")
                media.append(medium);
        return media;
    }

    QStringList log;
    QList<TMultimedia*> viewed;
};

TEST_F(FileDroppingTest, SeveralFilesBecomeAddedMediaShownInTheMediaWindow)
{
    startWithFamily();
    const int before = FAMtree->Multimedias->count();
    form->files().DropFiles({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.png")),
                             picture(QStringLiteral("c.tif"))});
    const QList<TMultimedia*> media = addedMedia();
    // Asserted, because media[1] is read below.
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(FAMtree->Multimedias->count(), before + 3);
    QStringList titles;
    for (const TMultimedia* medium : media)
        titles << medium->title;
    // The titles are the file names without extension, in the order of the drop.
    EXPECT_EQ(titles, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(media[1]->filename, folder + QStringLiteral("/b.png"));
    EXPECT_NE(form->windows().window(TWindowKind::MediaForm), nullptr);
    EXPECT_TRUE(viewed.isEmpty());
    EXPECT_TRUE(FAMtree->Touched());
}

TEST_F(FileDroppingTest, OneFileOpensInTheViewer)
{
    startWithFamily();
    const int before = FAMtree->Multimedias->count();
    form->files().DropFiles({picture(QStringLiteral("portrait.jpg"))});
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_EQ(viewed[0]->filename, folder + QStringLiteral("/portrait.jpg"));
    // A single file gets another mark than a group, so addedMedia() would not find it, yet it
    // counts among the tree's media.
    EXPECT_EQ(viewed[0]->xref_id, QByteArray("@TEMPORARY@"));
    EXPECT_EQ(FAMtree->Multimedias->count(), before + 1);
    EXPECT_EQ(form->windows().window(TWindowKind::MediaForm), nullptr);
}

// The pictures before the family file are added to the open tree, those after it are not
// looked at; Cancel at the save question keeps the tree, No opens the family file.
TEST_F(FileDroppingTest, AFamilyFileAfterPicturesEndsTheScan)
{
    // A copy under another name lets GEDfilename tell which of the two equal trees is open.
    const QString other = folder + QStringLiteral("/other.ged");
    QFile::copy(family, other);
    startWithFamily();
    const QStringList drop = {picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg")), other,
                              picture(QStringLiteral("c.jpg"))};

    // The two pictures have already changed the tree when the family file is reached, and that
    // raises the save question.
    ui->answers.push_back(IDCANCEL);
    form->files().DropFiles(drop);
    EXPECT_EQ(FAMtree->GEDfilename, family);
    QStringList files;
    for (const TMultimedia* medium : addedMedia())
        files << medium->filename;
    EXPECT_EQ(files, (QStringList{drop[0], drop[1]}));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, getLNG(8520));

    // The second drop adds both pictures to the old tree once more before asking. No discards that
    // tree with all of them, so the new one has no added media and is unmodified.
    ui->answers.push_back(IDNO);
    form->files().DropFiles(drop);
    EXPECT_EQ(FAMtree->GEDfilename, other);
    EXPECT_TRUE(addedMedia().isEmpty());
    EXPECT_FALSE(FAMtree->Touched());
    EXPECT_EQ(MRUfiles.value(0), other);
}

TEST_F(FileDroppingTest, WithoutATreeMediaArePassedOver)
{
    start();
    ASSERT_EQ(FAMtree, nullptr);
    form->files().DropFiles({picture(QStringLiteral("a.jpg")), picture(QStringLiteral("b.jpg"))});
    EXPECT_EQ(FAMtree, nullptr);
    // The pictures are dropped without a message, and no tree is created for them.
    EXPECT_TRUE(ui->boxes.empty());
}

// Drags the data onto the window and drops it there, as the desktop does; answers whether
// the window took the drag.
bool dragAndDrop(QWidget* window, const QMimeData& data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A window that refuses the drag gets no drop event, as on a real desktop.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return true;
}

// The window takes dropped addresses of local files only.
TEST_F(FileDroppingTest, OnlyLocalFilesAreTakenFromADrop)
{
    startWithFamily();
    QMimeData data;
    // The remote address must be sorted out before the files are counted: taken as two files, the
    // drop would go to the media window instead of the viewer.
    data.setUrls({QUrl(QStringLiteral("https://example.org/remote.jpg")),
                  QUrl::fromLocalFile(picture(QStringLiteral("local.jpg")))});
    EXPECT_TRUE(dragAndDrop(form.get(), data));
    ASSERT_EQ(viewed.size(), 1); // one local file: the viewer
    EXPECT_EQ(viewed[0]->filename, folder + QStringLiteral("/local.jpg"));

    QMimeData remoteOnly;
    remoteOnly.setUrls({QUrl(QStringLiteral("https://example.org/tree.ged"))});
    EXPECT_FALSE(dragAndDrop(form.get(), remoteOnly));
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(viewed.size(), 1);
}

TEST_F(FileDroppingTest, FileNewStartsAnUnnamedTreeAndTheNewPersonCommand)
{
    startWithFamily();
    int newPersonCalls = 0;
    form->hub().openers().newPerson = [&] { ++newPersonCalls; };
    // Marks the tree as changed, without which there would be no save question to answer.
    TreeTouch();

    ui->answers.push_back(IDCANCEL);
    form->files().FileNewExecute();
    EXPECT_EQ(FAMtree->GEDfilename, family);
    EXPECT_EQ(newPersonCalls, 0);

    ui->answers.push_back(IDNO);
    form->files().FileNewExecute();
    ASSERT_NE(FAMtree, nullptr);
    // The escaped text is a single backslash followed by "unnamed".
    EXPECT_EQ(FAMtree->GEDfilename, QStringLiteral("\\unnamed"));
    EXPECT_EQ(FAMtree->INDIviduals->count(), 0);
    EXPECT_FALSE(HaveLock());
    EXPECT_EQ(newPersonCalls, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("new family tree \u2014 Tuvo!"));
    // The first change shows the mark.
    new TIndividual();
    // The title follows the change through the event loop, so the events have to run before it is
    // read.
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("new family tree* \u2014 Tuvo!"));
}

} // namespace
} // namespace tuvo
