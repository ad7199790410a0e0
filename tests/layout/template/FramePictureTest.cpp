#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"
#include "tests/layout/LayoutTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>

using namespace tuvo;
using namespace tuvo::test;

namespace {

class FramePictures : public QuietLayoutTest {
protected:
    void SetUp() override
    {
        QuietLayoutTest::SetUp();
        setLayoutDiagnosticSink([this](const QString& text) { messages << text; });
        folder = freshFolder(QStringLiteral("pictures"));
    }
    QString picture(const QString& name, const char* format = nullptr)
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = folder + u'/' + name;
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    QStringList messages;
    QString folder;
};

TEST_F(FramePictures, FilesAreReadByTheirKindAndBitmapsCached)
{
    const QString bmp = picture(QStringLiteral("a.bmp"));
    TRenderFrame frame;
    frame.SetPicFile(bmp);
    ASSERT_TRUE(frame.Apicmeta);
    EXPECT_EQ(frame.Apicmeta->image.size(), QSize(4, 3));
    EXPECT_EQ(CacheCount(), 1);
    // Setting the same reference again loads nothing; another and back takes the cache.
    frame.SetPicFile(bmp);
    EXPECT_EQ(CacheCount(), 1);
    frame.SetPicFile(QString());
    EXPECT_FALSE(frame.Apicmeta);
    QFile::remove(bmp);
    frame.SetPicFile(bmp);
    ASSERT_TRUE(frame.Apicmeta) << "read from the cache, not the disk";
    EXPECT_TRUE(InCache(bmp.toUpper().replace(QStringLiteral("/A.BMP"), QStringLiteral("/a.BMP")))
                || InCache(bmp));

    for (const char* name : {"b.jpeg", "c.JPG"}) {
        TRenderFrame jpeg;
        jpeg.SetPicFile(picture(QLatin1String(name), "JPG"));
        ASSERT_TRUE(jpeg.Apicmeta) << name;
        EXPECT_TRUE(jpeg.Apicmeta->bitmap);
    }
    EXPECT_EQ(CacheCount(), 3);
    TRenderFrame png;
    png.SetPicFile(picture(QStringLiteral("d.png")));
    ASSERT_TRUE(png.Apicmeta);
    EXPECT_EQ(CacheCount(), 3); // PNG pictures are read every time
}

TEST_F(FramePictures, AChangedFileIsReadAnew)
{
    const QString bmp = picture(QStringLiteral("portrait.bmp"));
    TRenderFrame frame;
    frame.SetPicFile(bmp);
    ASSERT_TRUE(frame.Apicmeta);
    const quint64 firstId = frame.Apicmeta->id;
    // The same file again comes from the cache: the same picture, drawn from the same copies.
    TRenderFrame again;
    again.SetPicFile(bmp);
    ASSERT_TRUE(again.Apicmeta);
    EXPECT_EQ(again.Apicmeta->id, firstId);

    // A new portrait under the same name, written a minute later.
    QImage changed(6, 2, QImage::Format_RGB32);
    changed.fill(Qt::blue);
    ASSERT_TRUE(changed.save(bmp));
    QFile file(bmp);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_FALSE(InCache(bmp));
    TRenderFrame fresh;
    fresh.SetPicFile(bmp);
    ASSERT_TRUE(fresh.Apicmeta);
    EXPECT_EQ(fresh.Apicmeta->image.size(), QSize(6, 2));
    EXPECT_NE(fresh.Apicmeta->id, firstId);
    EXPECT_TRUE(InCache(bmp));
    EXPECT_EQ(CacheCount(), 1) << "the old state of the file is dropped";
}

TEST_F(FramePictures, TheCacheDropsTheOldestFirst)
{
    QStringList files;
    for (int i = 0; i < kPictureCacheSize + 1; ++i)
        files << picture(QStringLiteral("p%1.bmp").arg(i));
    TRenderFrame frame;
    for (int i = 0; i < kPictureCacheSize; ++i)
        frame.SetPicFile(files[i]);
    EXPECT_EQ(CacheCount(), kPictureCacheSize);
    frame.SetPicFile(files[0]); // reading does not change the order
    frame.SetPicFile(files[kPictureCacheSize]);
    EXPECT_EQ(CacheCount(), kPictureCacheSize);
    EXPECT_FALSE(InCache(files[0]));
    EXPECT_TRUE(InCache(files[1]));
    // A PNG is not stored, but storing it still drops the oldest entry.
    frame.SetPicFile(picture(QStringLiteral("last.png")));
    EXPECT_EQ(CacheCount(), kPictureCacheSize - 1);
    Clearcache();
    EXPECT_EQ(CacheCount(), 0);
}

TEST_F(FramePictures, BuiltInFramesAndDataAddresses)
{
    QImage frameImage(8, 8, QImage::Format_ARGB32);
    frameImage.fill(Qt::blue);
    RegisterBuiltInFrame(QStringLiteral("CFRAME05"), *MakeRasterPicture(frameImage));
    EXPECT_TRUE(InCache(QStringLiteral("*CFRAME05")));
    EXPECT_TRUE(InCache(QStringLiteral("*unknown")));
    EXPECT_FALSE(InCache(QStringLiteral("data:image/png;base64,")));
    TRenderFrame frame;
    frame.SetPicFile(QStringLiteral("*CFRAME05"));
    ASSERT_TRUE(frame.Apicmeta);
    EXPECT_EQ(frame.Apicmeta->image.size(), QSize(8, 8));

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frameImage.save(&buffer, "PNG");
    frame.SetPicFile(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
    ASSERT_TRUE(frame.Apicmeta);
    EXPECT_EQ(frame.Apicmeta->image.size(), QSize(8, 8));
    EXPECT_TRUE(messages.isEmpty());

    // What cannot be shown gives no picture and a diagnostic; the frame keeps its reference.
    const QString bad[] = {
        QStringLiteral("*CFRAME09"),
        QStringLiteral("data:image/gif;base64,R0lGODlhAQABAAAAACw="),
        QStringLiteral("data:image/x-emf;base64,AQAAAA=="),
        QStringLiteral("data:image/png;base64,@@@@"),
        QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.left(20).toBase64()),
        folder + QStringLiteral("/missing.png"),
        picture(QStringLiteral("x.wmf"), "BMP"),
        dataPath(QStringLiteral("layout/huge.png")),
    };
    for (const QString& reference : bad) {
        messages.clear();
        TRenderFrame f;
        f.picture = true;
        f.SetPicFile(reference);
        EXPECT_FALSE(f.Apicmeta) << reference.left(60).toStdString();
        EXPECT_EQ(f.apicfile, reference);
        EXPECT_TRUE(f.picture);
        EXPECT_EQ(messages.size(), 1) << reference.left(60).toStdString();
    }
}

TEST_F(FramePictures, CopiesAreOwnedByEachFrame)
{
    RegisterBuiltInFrame(QStringLiteral("CFRAME01"), *MakeRasterPicture(QImage(2, 2, QImage::Format_RGB32)));
    TRenderFrame a;
    a.SetPicFile(QStringLiteral("*CFRAME01"));
    TRenderFrame b;
    b.Assign(a);
    ASSERT_TRUE(b.Apicmeta);
    EXPECT_NE(a.Apicmeta.get(), b.Apicmeta.get());
    a.Clear();
    EXPECT_FALSE(a.Apicmeta);
    EXPECT_TRUE(a.apicfile.isEmpty());
    EXPECT_TRUE(b.Apicmeta);
}

// A layout from someone else names pictures all over this computer: only those of the
// layout's own folder and the user's layout folder are drawn (and so exported), and only
// pictures; what the file wrote stays as it was.
TEST_F(FramePictures, ALayoutFileDrawsPicturesOnlyFromTheLayoutFolders)
{
    const QString layoutFolder = folder + QStringLiteral("/downloads/a/b");
    LayoutDir = folder + QStringLiteral("/my layouts");
    QDir().mkpath(folder + QStringLiteral("/private"));
    QDir().mkpath(layoutFolder);
    QDir().mkpath(LayoutDir);
    const QString privatePicture = picture(QStringLiteral("private/private.png"), "PNG");
    picture(QStringLiteral("downloads/a/b/frame.png"), "PNG");
    picture(QStringLiteral("my layouts/paper.png"), "PNG");
    QFile notes(layoutFolder + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    QFile source(dataPath(QStringLiteral("hostile/Stranger_TuvoChartLayout.txt")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray text = source.readAll();
    text.replace("PRIVATE_PICTURE", privatePicture.toUtf8())
        .replace("USERS_LAYOUT_FOLDER", LayoutDir.toUtf8());
    const QString file = layoutFolder + QStringLiteral("/Stranger_TuvoChartLayout.txt");
    QFile layout(file);
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write(text);
    layout.close();

    TRenderSettings settings;
    ASSERT_TRUE(settings.LoadFromXMLFile(file));
    const struct {
        int area;
        const char* reference;
        bool drawn;
    } cases[] = {
        {0, nullptr, true},                                  // the user's layout folder
        {1, nullptr, false},                                 // a private file, named absolutely
        {2, "../../../private/private.png", false},          // out of the layout's folder
        {3, "frame.png", true},                              // beside the layout
        {4, "notes.txt", false},                             // beside it, but no picture
        {5, "pictures/../../../private/private.png", false}, // out again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        const TRenderFrame& frame = settings.Area(c.area).basicframe;
        if (c.reference) {
            EXPECT_EQ(frame.apicfile, QString::fromUtf8(c.reference));
        }
        EXPECT_EQ(bool(frame.Apicmeta), c.drawn);
    }
    EXPECT_EQ(settings.Area(1).basicframe.apicfile, privatePicture);
    EXPECT_EQ(messages.filter(QStringLiteral("outside the layout folders")).size(), 4);

    // The same text read from memory (a saved favourite) finds nothing but the user's folder.
    TRenderSettings fromMemory;
    ASSERT_TRUE(fromMemory.LoadFromXML(text));
    EXPECT_TRUE(fromMemory.Area(0).basicframe.Apicmeta);
    for (int area = 1; area <= 5; ++area)
        EXPECT_FALSE(fromMemory.Area(area).basicframe.Apicmeta) << area;

    // The user's own choice in the chart window is the user's: it is drawn.
    TRenderFrame chosen;
    chosen.SetPicFile(privatePicture);
    EXPECT_TRUE(chosen.Apicmeta);
    LayoutDir.clear();
}

} // namespace
