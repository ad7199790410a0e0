#include "records/media/EditMultimediaForm.h"

#include "controls/ProgramImages.h"
#include "controls/WexoOfficeZoom.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Multimedia.h"
#include "model/RecordChanges.h"
#include "records/RecordWindowRegistration.h"
#include "records/media/MediaCheckForm.h"
#include "records/media/MediaPlayback.h"
#include "records/media/MediumViewerOpening.h"
#include "records/media/ViewerRules.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

namespace tuvo {
namespace {

// The fixture's TearDown does not free the tree itself; registering FreeFamTree as a global reset
// leaves that to the test support. The constant exists only so that the call runs at program
// start.
const bool famTreeResetRegistered = test::addGlobalReset(&FreeFamTree);

// Answers the person search of a face tag and keeps the condition it was given.
class FilterPicker final : public PersonPicker {
public:
    // filters and titles grow together by one entry for each search, so their sizes also tell how
    // often the viewer asked.
    QStringList filters;
    QStringList titles;
    // Handed back by the next search; null plays a user who cancels.
    TIndividual* answer = nullptr;
    TIndividual* SelectIndi(TSelectMode, const QString& title, TNewGender, TIndividual*, const QString&,
                            const QString& filter) override
    {
        titles.append(title);
        filters.append(filter);
        return answer;
    }
    // Face tags ask for a single person through SelectIndi, so picking several just yields an
    // empty choice.
    TPickedPersons SelectIndis(TSelectMode, const QString&, TNewGender, const TPickedPersons*,
                               const QString&) override
    {
        return {};
    }
};

class MediumViewerTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        folder = test::freshFolder(QStringLiteral("viewer"));
        NewFamTree();
        // A medium with a bare file name is looked for in the folder of this file, so it has to
        // lie where the helpers write theirs.
        FAMtree->GEDfilename = QDir(folder).filePath(QStringLiteral("family.ged"));
        // Starts with an unmarked tree, so that Touched() later tells of a test's own changes.
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<test::ScriptedUiServices>();
        // The pointer is taken before ownership moves on in the next line. Tests use it to queue
        // answers and to read boxes and opened addresses.
        ui = fake.get();
        installUiServices(std::move(fake));
        installPersonPicker(&picker);
        // Services left from elsewhere are dropped first; those registered next work with this
        // fixture's own window registry.
        resetRecordServices();
        RegisterRecordWindows(windows);
    }
    void TearDown() override
    {
        // Viewers go first, while the main window, the message boxes and the person search that
        // they may call on closing are still installed. In the opposite order a closing viewer
        // would meet services that are already gone.
        for (QWidget* viewer : windows.multi(TMultiWindowKind::MediaViewer))
            closeAndFree(viewer);
        SetMediumViewerWindows(nullptr);
        resetRecordServices();
        installPersonPicker(nullptr);
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        TuvoTest::TearDown();
    }

    // A picture file of the size in the test's folder, with a frame and a diagonal so that a
    // screenshot shows how it is scaled.
    QString writePicture(const QString& name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(70, 110, 150));
        QPainter painter(&picture);
        // The line is one hundredth of the picture's width but at least 2 pixels, so it stays
        // visible when a large picture is scaled down: 40 pixels at a width of 4000, 3 at 300.
        painter.setPen(QPen(QColor(240, 220, 160), std::max(2, size.width() / 100)));
        painter.drawRect(picture.rect().adjusted(4, 4, -5, -5));
        painter.drawLine(QPoint(0, 0), QPoint(size.width(), size.height()));
        // Painting has to end before the image is saved, since an active painter still works on
        // it.
        painter.end();
        const QString file = QDir(folder).filePath(name);
        // QImage picks the format from the name's ending, so a name in .jpg gives a real JPEG and
        // one in .png a real PNG.
        picture.save(file);
        return file;
    }
    // A PNG of the size, one colour, written row by row: far larger pictures than a test can
    // hold in memory take a few kilobytes on disk.
    QString writeLargePng(const QString& name, QSize size)
    {
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // Appends one PNG chunk: length, type, data and checksum. The length counts the data
        // alone, while the checksum covers type and data together, which is why those two are
        // joined first. PNG numbers are big-endian.
        const auto chunk = [&png](const char* type, const QByteArray& data) {
            QByteArray body = QByteArray(type, 4) + data;
            QByteArray length(4, '\0');
            qToBigEndian(quint32(data.size()), length.data());
            QByteArray crc(4, '\0');
            qToBigEndian(
                quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                crc.data());
            png += length + body + crc;
        };
        // Width and height take the first eight bytes, then follow depth and colour type. The last
        // three bytes stay zero, which means the standard compression and filtering and no
        // interlacing.
        QByteArray header(13, '\0');
        qToBigEndian(quint32(size.width()), header.data());
        qToBigEndian(quint32(size.height()), header.data() + 4);
        header[8] = 8; // bits per sample
        header[9] = 2; // RGB
        chunk("IHDR", header);
        // A row starts with its filter byte, 0 for no filter, so pixel x begins at 1 + 3 * x. The
        // same row is fed for each line of the picture, so a width of 12000 needs only 36001 bytes
        // at a time.
        QByteArray row(1 + 3 * size.width(), '\0');
        for (int x = 0; x < size.width(); ++x) {
            row[1 + 3 * x] = char(70);
            row[2 + 3 * x] = char(110);
            row[3 + 3 * x] = char(150);
        }
        // Zeroed because deflateInit reads the allocator fields, and null there selects zlib's own
        // allocation.
        z_stream stream{};
        deflateInit(&stream, Z_BEST_SPEED);
        QByteArray compressed;
        QByteArray buffer(1 << 16, '\0');
        // Runs one round more than there are rows. That last round feeds no input and passes
        // Z_FINISH, which makes zlib write out what it still holds and end the stream.
        for (int y = 0; y <= size.height(); ++y) {
            const bool last = y == size.height();
            stream.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
            stream.avail_in = last ? 0 : uInt(row.size());
            // A completely filled buffer means that more output may be waiting, so deflate is
            // called again until it leaves space. Only the part really written, the buffer's size
            // less avail_out, is appended.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
                stream.avail_out = uInt(buffer.size());
                deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
                compressed.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
            } while (stream.avail_out == 0);
        }
        deflateEnd(&stream);
        chunk("IDAT", compressed);
        chunk("IEND", {});
        return writeFile(name, png);
    }
    // The file is closed when the local QFile goes out of scope on return, so the bytes are on
    // disk before a viewer opens the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString file = QDir(folder).filePath(name);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }
    // A silent WAV file (8 kHz, mono, 8 bits) of the length.
    QString writeWav(const QString& name, int seconds)
    {
        // At 8000 samples a second and one byte for each, the number of samples is also the number
        // of data bytes: 65 seconds make 520000.
        const quint32 samples = quint32(8000 * seconds);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // WAV numbers are little-endian, while QDataStream writes big-endian unless told
        // otherwise.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // The RIFF size leaves out the first eight bytes of the file: 36 bytes of header follow
        // it, then the samples.
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        // The format block in order: its length of 16, plain PCM, one channel, 8000 samples and
        // 8000 bytes a second, one byte for each sample frame, 8 bits.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1)
            << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        // Samples of 8 bits are unsigned in a WAV file, so silence is the middle value 0x80; zeros
        // would be full deflection.
        bytes.append(QByteArray(int(samples), char(0x80)));
        return writeFile(name, bytes);
    }
    // The file may be a full path, a bare name or a web address; nothing checks here that it
    // exists, which the tests of missing files rely on.
    static TMultimedia* medium(const QString& file, const QString& format, const QString& title = {})
    {
        auto* m = new TMultimedia();
        m->filename = file;
        m->format = format;
        m->title = title;
        return m;
    }
    // Waits until the window is really on screen, so that tests can check visibility and sizes
    // right away. A viewer that the test does not close itself is closed by TearDown through the
    // registry.
    TEditMultimediaForm* open(TMultimedia* m, QAbstractItemView* list = nullptr)
    {
        auto* viewer = static_cast<TEditMultimediaForm*>(CreateMediumViewer(m, list));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer));
        return viewer;
    }
    static QString zoomText(TEditMultimediaForm* viewer) { return viewer->ZoomLabel->text(); }
    // Looks among the viewer's direct children only and gives null when there is no action of that
    // name.
    static QAction* action(QWidget* viewer, const char* name)
    {
        return viewer->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // Replaces whatever was read from the file by one EXIF line and the given face regions. The
    // fields are written directly, so applyMetadata has to follow before the viewer shows them.
    static void withRegions(TEditMultimediaForm* viewer, std::initializer_list<TRegion> regions)
    {
        viewer->Metadata.clear();
        viewer->Metadata.AddString(QStringLiteral("Exif.Image.Make"), QStringLiteral("Camera"));
        viewer->Metadata.regions = regions;
        viewer->applyMetadata();
    }

    QString folder;
    test::RecordingMainWindow mainWindow;
    test::ScriptedUiServices* ui = nullptr;
    FilterPicker picker;
    WindowRegistry windows;
};

TEST_F(MediumViewerTest, ZoomsByKeysBetweenItsLimits)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("zoom.png", {300, 200}), "PNG"));
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    ASSERT_EQ(zoomText(viewer), QStringLiteral("100%"));

    // Each press doubles the zoom up to 800%. The fourth press changes nothing, and the command is
    // then disabled; at that size 300 x 200 has become 2400 x 1600.
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        QTest::keySequence(viewer, QKeySequence::ZoomIn);
        seen << zoomText(viewer);
    }
    EXPECT_EQ(seen, (QStringList{"200%", "400%", "800%", "800%"}));
    EXPECT_FALSE(viewer->ZoomIn->isEnabled());
    EXPECT_EQ(viewer->Image1->size(), QSize(2400, 1600));

    // Fit does not enlarge a picture that is smaller than the room, so it brings this one back to
    // 100%.
    QTest::mouseClick(viewer->FitButton, Qt::LeftButton);
    EXPECT_EQ(zoomText(viewer), QStringLiteral("100%"));
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        QTest::keySequence(viewer, QKeySequence::ZoomOut);
        seen << zoomText(viewer);
    }
    // Halving 25% shows as 12%, the lower limit, where the fourth press has no effect.
    EXPECT_EQ(seen, (QStringList{"50%", "25%", "12%", "12%"}));
    EXPECT_FALSE(viewer->ZoomOut->isEnabled());
    QTest::keySequence(viewer, QKeySequence::ZoomIn);
    // Twice 12 is 24, not 25: the viewer goes on from the whole percentage it shows and not from
    // 12.5.
    EXPECT_EQ(zoomText(viewer), QStringLiteral("24%"));
    EXPECT_EQ(viewer->ZoomSlider->Position(), 24);
}

TEST_F(MediumViewerTest, FitsALargePictureIntoTheRoom)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("large.png", {4000, 3000}), "PNG"));
    // A fixed room makes the result independent of the screen. The width decides: 1000 / 4000 is
    // 0.25, less than 800 / 3000, so the picture becomes 1000 x 750.
    viewer->FitRoom = QSize(1000, 800);
    QTest::mouseClick(viewer->FitButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(), 0.25);
    EXPECT_EQ(zoomText(viewer), QStringLiteral("25%"));
    EXPECT_EQ(viewer->naturalSize(), QSize(4000, 3000));
    EXPECT_EQ(viewer->Image1->size(), QSize(1000, 750));
}

// Opened over a main window, a picture fits the room below the main window's commands whole,
// at its least size the viewer fits a small screen's room, and a document, which shows as a
// card to open, offers no zoom.
TEST_F(MediumViewerTest, OpensFittedBelowTheCommandsAndZoomsOnlyWhatCanZoom)
{
    QMainWindow main;
    main.setGeometry(0, 0, 800, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // The room below the ribbon, on the test's 800 x 600 screen.
    const QRect free(0, 150, 800, 420);
    // The viewer asks this function for the room to use. The setting outlasts the test's window,
    // so it is taken back at the end of the test.
    SetOwningMainWindow(&main, [free] { return free; });
    const struct {
        const char* what;
        QSize picture;
    } kCases[] = {{"portrait", {600, 800}}, {"landscape", {1600, 900}}, {"small", {200, 150}}};
    for (const auto& c : kCases) {
        const QString file = writePicture(QStringLiteral("%1.png").arg(c.what), c.picture);
        TEditMultimediaForm* viewer = open(medium(file, "PNG"));
        // Lets the layout settle, since the picture and the scroll area are measured next.
        QApplication::processEvents();
        const QSize shown = viewer->Image1->size();
        const QSize viewport = viewer->ScrollBox->viewport()->size();
        // No more than the viewport in both directions and no scroll bars together mean that the
        // whole picture is in view.
        EXPECT_LE(shown.width(), viewport.width()) << c.what;
        EXPECT_LE(shown.height(), viewport.height()) << c.what;
        EXPECT_FALSE(viewer->ScrollBox->verticalScrollBar()->isVisible()) << c.what;
        EXPECT_FALSE(viewer->ScrollBox->horizontalScrollBar()->isVisible()) << c.what;
        EXPECT_GE(viewer->frameGeometry().top(), free.top()) << c.what;
        EXPECT_LE(viewer->frameGeometry().bottom(), free.bottom()) << c.what;
        EXPECT_TRUE(viewer->ZoomSlider->isVisible()) << c.what;
        test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("viewer-fitted-%1-en").arg(c.what));
        closeAndFree(viewer);
    }

    // At its least size, frame included, the viewer fits the room of a 1024 x 700 screen.
    TEditMultimediaForm* viewer = open(medium(writePicture("least.png", {600, 800}), "PNG"));
    // Takes the larger of the two minimum sizes in each direction and adds the window frame,
    // because the frame needs room on the screen as well.
    const QSize least =
        viewer->minimumSizeHint().expandedTo(viewer->minimumSize()).grownBy(expectedFrame(viewer));
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 700 - 170);

    // The medium is exchanged in the open viewer, so the zoom controls it showed for the picture
    // have to go without a new window being built.
    viewer->setmmfile(medium(writeFile("letter.pdf", "%PDF-1.4\n"), "PDF", QStringLiteral("Letter")));
    EXPECT_EQ(viewer->mediumStyle(), mfsOLE);
    EXPECT_FALSE(viewer->ZoomSlider->isVisible());
    EXPECT_FALSE(viewer->FitButton->isVisible());
    EXPECT_FALSE(action(viewer, "ZoomIn")->isVisible());
    EXPECT_FALSE(action(viewer, "ZoomOut")->isVisible());
    EXPECT_TRUE(viewer->DocumentCard->isVisible());
    closeAndFree(viewer);
    SetOwningMainWindow(nullptr);
}

TEST_F(MediumViewerTest, HugePictureIsDecodedAtTheSizeShownAndFinerOnZoom)
{
    const QSize huge(12000, 12000); // 576 MB decoded whole
    TEditMultimediaForm* viewer = open(medium(writeLargePng("huge.png", huge), "PNG"));
    viewer->FitRoom = QSize(1000, 800);
    QTest::mouseClick(viewer->FitButton, Qt::LeftButton);
    EXPECT_TRUE(viewer->Image1->isVisible());
    EXPECT_FALSE(viewer->Notice->isVisible());
    EXPECT_EQ(viewer->naturalSize(), huge);
    // The height decides: 800 / 12000 is 0.066, cut to 6%, so the picture is shown at 720 x 720.
    EXPECT_EQ(zoomText(viewer), QStringLiteral("6%"));
    const QSize screen = viewer->screen()->size();
    // What is decoded must be no wider than the screen's longer side, yet no narrower than the
    // picture shown, or it would look blurred.
    EXPECT_LE(viewer->decodedSize().width(), std::max(screen.width(), screen.height()));
    EXPECT_GE(viewer->decodedSize().width(), viewer->Image1->width());

    // Zooming in decodes the picture finer, at most with as many pixels as memory allows.
    viewer->setscale(0.25);
    // A quarter of 12000 is 3000, and nine million pixels stay below the limit, so the picture is
    // decoded exactly at the size shown.
    EXPECT_EQ(viewer->Image1->size(), QSize(3000, 3000));
    EXPECT_EQ(viewer->decodedSize(), QSize(3000, 3000));
    viewer->setscale(1);
    // The whole picture would have 144 million pixels, more than the limit of 67108864. A square
    // may then be up to 8192 wide, and the next check makes sure that the viewer comes close to
    // this instead of staying coarse.
    EXPECT_LE(qint64(viewer->decodedSize().width()) * viewer->decodedSize().height(), 64LL * 1024 * 1024);
    EXPECT_GT(viewer->decodedSize().width(), 8000);
}

TEST_F(MediumViewerTest, AFileThatIsNoPictureSaysSo)
{
    const QString file = writeFile("broken.jpg", QByteArray("not a picture at all"));
    // The format says picture, so the viewer tries to decode the file; when that fails, a notice
    // with the path takes the picture's place.
    TEditMultimediaForm* viewer = open(medium(file, "JPG"));
    EXPECT_FALSE(viewer->Image1->isVisible());
    EXPECT_TRUE(viewer->Notice->isVisible());
    EXPECT_EQ(viewer->Notice->text(), QStringLiteral("This file is no picture that can be shown.\n") + file);
    EXPECT_FALSE(viewer->ZoomSlider->isVisible());
    test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("viewer-no-picture-en"));
}

TEST_F(MediumViewerTest, GpsPositionFromTheMetadata)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("gps.png", {60, 40}), "PNG"));
    // Without GPS tags the position is unknown and the map command is off.
    EXPECT_DOUBLE_EQ(viewer->MapLatitude(), -1000);
    // -1000 lies outside any possible longitude or latitude, so it cannot be taken for a place. 0
    // could not serve, as it is a valid position.
    EXPECT_DOUBLE_EQ(viewer->MapLongitude(), -1000);
    EXPECT_FALSE(viewer->ShowMap->isEnabled());
    EXPECT_FALSE(viewer->ShowMetadata->isEnabled());

    // The reference gives the sign: S turns 48.5 into -48.5, while E leaves 11.25 positive. Adding
    // the lines changes nothing in the viewer until applyMetadata runs.
    viewer->Metadata.AddString(QStringLiteral("Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("S"));
    viewer->Metadata.AddString(QStringLiteral("Exif.GPSInfo.GPSLatitude"), QStringLiteral("48.5"));
    viewer->Metadata.AddString(QStringLiteral("Exif.GPSInfo.GPSLongitudeRef"), QStringLiteral("E"));
    viewer->Metadata.AddString(QStringLiteral("Exif.GPSInfo.GPSLongitude"), QStringLiteral("11.25"));
    viewer->applyMetadata();
    EXPECT_DOUBLE_EQ(viewer->MapLatitude(), -48.5);
    EXPECT_DOUBLE_EQ(viewer->MapLongitude(), 11.25);
    EXPECT_TRUE(viewer->ShowMap->isEnabled());
    EXPECT_TRUE(viewer->ShowMetadata->isEnabled());
}

TEST_F(MediumViewerTest, MissingFileSaysSoAndDisablesItsCommands)
{
    // The viewer opens in spite of the missing file. One message tells of it, and the viewer stays
    // usable with no picture shown.
    QPointer<TEditMultimediaForm> viewer = open(medium(QDir(folder).filePath("gone.jpg"), "JPG"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].text, QStringLiteral("File not found"));
    EXPECT_EQ(ui->boxes[0].caption, QStringLiteral("Error"));
    // These commands work on the file itself, so they have to be off while there is none.
    for (QAction* command : {viewer->ShowMetadata, viewer->ShowMap, viewer->FullScreen, viewer->EditMedium})
        EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->Image1->isVisible());
}

// A small picture or a missing file leaves the window wide enough for its caption in the
// title bar, where the program's name follows it.
TEST_F(MediumViewerTest, TheCaptionShowsWholeAfterASmallPicture)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Measures the caption as a title bar shows it, with a dash and the program's name behind the
    // window's own title, and in bold, which usually runs wider than the plain font.
    const auto captionFits = [&bold](const QWidget* viewer) {
        const QString caption =
            viewer->windowTitle() + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
        // A title bar's icon and its three buttons take at least 100 pixels.
        return viewer->width() >= QFontMetrics(bold).horizontalAdvance(caption) + 100;
    };
    // The picture is only 90 pixels wide, so a window sized by the picture alone would cut this
    // title.
    TEditMultimediaForm* viewer =
        open(medium(writePicture("narrow.png", {90, 160}), "PNG", QStringLiteral("Portrait of the family")));
    EXPECT_TRUE(captionFits(viewer)) << viewer->width();
    // The same window now gets a longer title and no picture at all, so the width has to follow
    // the new medium too.
    viewer->setmmfile(medium(QDir(folder).filePath("gone.jpg"), "JPG", QStringLiteral("A photo that is gone")));
    EXPECT_TRUE(captionFits(viewer)) << viewer->width();
    closeAndFree(viewer);
}

TEST_F(MediumViewerTest, TheFileNameInTheStatusBarIsShortenedNeverCut)
{
    const QString file = writePicture("a-garden-photo-with-a-long-name.png", {1200, 900});
    TEditMultimediaForm* viewer = open(medium(file, "PNG", QStringLiteral("Garden")));
    QLabel* label = viewer->FileLabel;
    // Wide: the whole name. Narrower: the folders go first, then the name loses its middle;
    // the text never runs past the label, and the tooltip keeps the whole name.
    struct Case {
        int width;
        bool whole;
    };
    // The picture is large, so the window has no need to be small; the widths are set by hand from
    // roomy to narrow, and only the first holds the full path.
    for (const Case& c : {Case{1000, true}, Case{520, false}, Case{320, false}, Case{240, false}}) {
        viewer->resize(c.width, viewer->height());
        // The label gets its new width, and with it its new text, only once the resize has been
        // processed.
        QApplication::processEvents();
        const QString shown = label->text();
        SCOPED_TRACE(c.width);
        EXPECT_FALSE(shown.isEmpty());
        // Measured in the label's own font against its inner width, so a text that runs even one
        // pixel over is noticed.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width())
            << shown.toStdString();
        EXPECT_EQ(shown == file, c.whole) << shown.toStdString();
        // The ending has to survive the shortening, as it tells the kind of file.
        EXPECT_TRUE(shown.endsWith(QStringLiteral("png"))) << shown.toStdString();
        EXPECT_EQ(label->toolTip(), file);
    }
    closeAndFree(viewer);
}

TEST_F(MediumViewerTest, BareNameOpensFromTheFamilyFolderAndUnknownFormatByExtension)
{
    writePicture("bare.jpg", {120, 90});
    // The format says nothing known; the extension makes it a picture.
    TEditMultimediaForm* viewer = open(medium(QStringLiteral("bare.jpg"), QStringLiteral("XYZ")));
    EXPECT_TRUE(ui->boxes.empty());
    EXPECT_EQ(viewer->mediumStyle(), mfsPicture);
    EXPECT_TRUE(viewer->Image1->isVisible());
    EXPECT_EQ(viewer->naturalSize(), QSize(120, 90));
    // The viewer returns the full path it found, not the bare name that the medium stores.
    EXPECT_EQ(viewer->GetFilename(), QDir(folder).filePath("bare.jpg"));
}

TEST_F(MediumViewerTest, TypedTitleIsStoredAndMarksTheTree)
{
    TMultimedia* m = medium(writePicture("title.png", {60, 40}), "PNG", QStringLiteral("Wedding"));
    // Clears the mark after the medium was set up, so that only the typing below can set it.
    TreeUntouch();
    TEditMultimediaForm* viewer = open(m);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Medium Wedding"));
    EXPECT_FALSE(FAMtree->Touched());

    // With everything selected, the first key replaces the old title instead of adding to it.
    viewer->TitleEdit->selectAll();
    QTest::keyClicks(viewer->TitleEdit, QStringLiteral("Wedding 1921"));
    // Checked before OK is clicked: the title reaches the medium while the user types, and closing
    // is not needed for that.
    EXPECT_EQ(m->title, QStringLiteral("Wedding 1921"));
    EXPECT_NE(m->Modification, 0);
    EXPECT_TRUE(FAMtree->Touched());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Medium Wedding 1921"));
    EXPECT_EQ(viewer->titleText(), QStringLiteral("Wedding 1921"));

    viewer->TitleEdit->clear();
    EXPECT_EQ(viewer->TitleEdit->placeholderText(), QStringLiteral("no title"));
    // Closed after the edit, the viewer tells the media lists.
    QTest::mouseClick(viewer->OKButton, Qt::LeftButton);
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{m});
}

// A medium only looked at (zoomed, closed with OK or Escape) leaves the tree unmarked and the
// media lists as they are.
TEST_F(MediumViewerTest, AMediumOnlyLookedAtChangesNothing)
{
    TMultimedia* m = medium(writePicture("look.png", {60, 40}), "PNG", QStringLiteral("Look"));
    TreeUntouch();
    for (const bool escape : {false, true}) {
        QPointer<TEditMultimediaForm> viewer = open(m);
        QTest::keySequence(viewer, QKeySequence::ZoomIn);
        // Counted after the zoom, so that only the closing can raise the number checked below.
        const int menusBefore = mainWindow.enableMenus;
        if (escape)
            QTest::keyClick(viewer, Qt::Key_Escape);
        else
            QTest::mouseClick(viewer->OKButton, Qt::LeftButton);
        // Closing frees the window later, not at once. The wait also keeps the next round, which
        // opens the same medium, from meeting the old viewer.
        QTRY_VERIFY(!viewer);
        // The commands still follow the viewer's going (its ribbon tab goes).
        EXPECT_GT(mainWindow.enableMenus, menusBefore);
    }
    EXPECT_TRUE(mainWindow.mediaChanged.empty());
    EXPECT_FALSE(FAMtree->Touched());
}

TEST_F(MediumViewerTest, OpensDocumentsOnlyAsTheAddressOpenerAllows)
{
    const QString script = writeFile("run.sh", "#!/bin/sh\necho hello\n");
    // The executable bit is part of the test: the file has to be one that the system could run.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    TEditMultimediaForm* viewer = open(medium(script, "SH"));
    EXPECT_EQ(viewer->mediumStyle(), mfsOLE);
    auto* openButton = viewer->DocumentCard->findChild<QPushButton*>(QStringLiteral("CardOpen"));
    ASSERT_TRUE(openButton && openButton->isVisible());
    QTest::mouseClick(openButton, Qt::LeftButton);
    // The script is neither opened nor asked about; the click has no effect that the user services
    // would record.
    EXPECT_TRUE(ui->opened.empty());
    EXPECT_TRUE(ui->boxes.empty());

    // An ordinary document opens once the user agrees.
    const QString letter = writeFile("letter.pdf", "%PDF-1.4\n");
    viewer->setmmfile(medium(letter, "PDF"));
    // Queued before the click, because the question comes up during the click and takes its answer
    // from this list.
    ui->answers.push_back(6);
    // The button found for the script is used again: the card keeps its widgets when the viewer
    // changes to another document.
    QTest::mouseClick(openButton, Qt::LeftButton);
    ASSERT_EQ(ui->opened.size(), 1u);
    EXPECT_EQ(ui->opened[0], QUrl::fromLocalFile(letter));
}

// A document's card names its kind in the program's language, as the file dialogs do.
TEST_F(MediumViewerTest, ADocumentsKindIsNamedInTheProgramsLanguage)
{
    const QString letter = writeFile("letter.pdf", "%PDF-1.4\n");
    const struct {
        TLanguages language;
        const char* kind;
    } kCases[] = {{lngENGLISH, "PDF document"}, {lngGERMAN, "PDF-Dokument"}};
    for (const auto& c : kCases) {
        // The language is set before the viewer is created, and each round builds a new one, so
        // the card's text comes from that language.
        setLanguage(c.language);
        TEditMultimediaForm* viewer = open(medium(letter, "PDF"));
        auto* text = viewer->DocumentCard->findChild<QLabel*>(QStringLiteral("CardText"));
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().contains(QLatin1String(c.kind))) << qPrintable(text->text());
        closeAndFree(viewer);
    }
    setLanguage(lngENGLISH);
}

TEST_F(MediumViewerTest, CommandsTheMediumPageMirrors)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("page.png", {60, 40}), "PNG"));
    // The actions are found by object name, so changing a name in the viewer breaks whoever looks
    // them up this way.
    for (const char* name : {"SlideshowPrev", "SlideshowNext", "SlideshowAuto", "FullScreen", "WavPlay",
                             "WavPause", "WavStop", "EditMedium", "ShowMetadata", "ShowPersons", "ShowMap"})
        EXPECT_NE(action(viewer, name), nullptr) << name;
    EXPECT_FALSE(action(viewer, "WavPlay")->isVisible());
    EXPECT_FALSE(action(viewer, "SlideshowNext")->isVisible()); // not opened from a list
    EXPECT_TRUE(action(viewer, "EditMedium")->isEnabled());
    EXPECT_FALSE(action(viewer, "ShowPersons")->isChecked());

    // Loading a tagged picture checks the tags; the main window hears every change.
    const int heard = mainWindow.enableMenus;
    withRegions(viewer, {{0.1f, 0.1f, 0.2f, 0.2f, QStringLiteral("Anna")}});
    EXPECT_TRUE(action(viewer, "ShowPersons")->isChecked());
    viewer->setmmfile(medium(writeWav("tone.wav", 1), "WAV"));
    EXPECT_TRUE(action(viewer, "WavPlay")->isVisible());
    // A sound has no picture to carry tags. The check mark left by the tagged picture must go, and
    // the command must be disabled too.
    EXPECT_FALSE(action(viewer, "ShowPersons")->isChecked());
    EXPECT_FALSE(action(viewer, "ShowPersons")->isEnabled());
    EXPECT_GT(mainWindow.enableMenus, heard);
    EXPECT_EQ(viewer->mediumStyle(), mfsSound);
}

// The right-click menu of the picture shows each command's name beside its icon, in either
// language; the viewer's own buttons stay icons.
TEST_F(MediumViewerTest, TheRightClickMenuNamesEveryCommand)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("menu.png", {60, 40}), "PNG"));
    ASSERT_EQ(viewer->ScrollBox->contextMenuPolicy(), Qt::ActionsContextMenu);
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        // Renames the commands of a viewer that is already open, so no new window is needed for
        // the second language.
        SetFormLanguage(viewer);
        int named = 0;
        for (QAction* command : viewer->ScrollBox->actions()) {
            if (command->isSeparator())
                continue;
            // Each action carries the number of its text as a tag, so the expected name can be
            // looked up in whichever language is set.
            EXPECT_EQ(command->text(), getLNG(GetTag(command))) << command->objectName().toStdString();
            EXPECT_FALSE(command->text().isEmpty()) << command->objectName().toStdString();
            ++named;
        }
        // Fixes the number of named commands, separators left out. It has to be changed along with
        // the menu.
        EXPECT_EQ(named, 13);
    }
    setLanguage(lngENGLISH);
    SetFormLanguage(viewer);
    // Naming the actions must not spill over to the tool button, which goes on showing its icon
    // alone.
    EXPECT_EQ(viewer->FullScreenButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(MediumViewerTest, SoundShowsItsPlayingLength)
{
    if (!TMediaPlayback::available())
        GTEST_SKIP() << "built without sound and video";
    TEditMultimediaForm* viewer = open(medium(writeWav("long.wav", 65), "WAV"));
    // 65 seconds show as 1:5, without a leading zero for the seconds. The length is known only
    // after the player has read the file, so the test waits for it.
    QTRY_COMPARE_WITH_TIMEOUT(zoomText(viewer), QStringLiteral("1:5"), 10000);
    // Stop becomes available without a click on Play, so the sound starts by itself once the
    // viewer is open.
    QTRY_VERIFY_WITH_TIMEOUT(viewer->WavStop->isEnabled(), 10000);
    viewer->WavStop->trigger();
    EXPECT_TRUE(viewer->WavPlay->isEnabled());
    EXPECT_FALSE(viewer->WavPause->isEnabled());
}

TEST_F(MediumViewerTest, ASecondSoundStopsTheFirst)
{
    if (!TMediaPlayback::available())
        GTEST_SKIP() << "built without sound and video";
    // Both sounds last 30 seconds, so that neither is likely to end by itself before the checks
    // are done.
    TEditMultimediaForm* first = open(medium(writeWav("first.wav", 30), "WAV"));
    QTRY_VERIFY_WITH_TIMEOUT(first->WavStop->isEnabled(), 10000);
    EXPECT_FALSE(first->WavPlay->isEnabled());
    TEditMultimediaForm* second = open(medium(writeWav("second.wav", 30), "WAV"));
    QTRY_VERIFY_WITH_TIMEOUT(second->WavStop->isEnabled(), 10000);
    // The viewers share one player. When the second takes it over, the first has to return to its
    // stopped state, with Play on and Stop off, or its commands would describe a sound that is not
    // its own.
    EXPECT_TRUE(first->WavPlay->isEnabled());
    EXPECT_FALSE(first->WavStop->isEnabled());
    // The first viewer's commands no longer reach the player.
    first->WavStop->trigger();
    EXPECT_TRUE(TMediaPlayback::shared().running());
    second->WavPause->trigger();
    EXPECT_FALSE(TMediaPlayback::shared().running());
    EXPECT_TRUE(second->WavPlay->isEnabled());
}

TEST_F(MediumViewerTest, DraggingPansTheZoomedPicture)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("pan.png", {300, 200}), "PNG"));
    // Two steps bring the picture to 400%, 1200 x 800, and the small window set next leaves room
    // to scroll in both directions.
    viewer->ZoomIn->trigger();
    viewer->ZoomIn->trigger();
    viewer->resize(400, 300);
    QApplication::processEvents();
    QScrollBar* across = viewer->ScrollBox->horizontalScrollBar();
    QScrollBar* down = viewer->ScrollBox->verticalScrollBar();
    across->setValue(200);
    down->setValue(200);
    const QPoint start(300, 300);
    QTest::mousePress(viewer->Image1, Qt::LeftButton, {}, start);
    EXPECT_EQ(viewer->Image1->cursor().shape(), programCursor(2).shape());
    // A move of a few pixels is no drag yet.
    QMouseEvent small(QEvent::MouseMove, QPointF(start + QPoint(3, 2)),
                      viewer->Image1->mapToGlobal(QPointF(start + QPoint(3, 2))), Qt::NoButton,
                      Qt::LeftButton, {});
    // Sent by hand with the left button marked as held, as a real drag would be; three pixels
    // across and two down must leave the picture where it is.
    QApplication::sendEvent(viewer->Image1, &small);
    EXPECT_EQ(across->value(), 200);
    const QPoint end = start + QPoint(-50, -30);
    QMouseEvent drag(QEvent::MouseMove, QPointF(end), viewer->Image1->mapToGlobal(QPointF(end)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(viewer->Image1, &drag);
    // The picture follows the mouse, so the scroll bars move against it: 50 pixels to the left
    // take 200 to 250, and 30 upwards take 200 to 230. The distance counts from where the button
    // was pressed.
    EXPECT_EQ(across->value(), 250);
    EXPECT_EQ(down->value(), 230);
    QTest::mouseRelease(viewer->Image1, Qt::LeftButton, {}, end);
    EXPECT_EQ(viewer->Image1->cursor().shape(), programCursor(1).shape());
}

TEST_F(MediumViewerTest, FullScreenHidesTheFrameAndEscapeLeavesItThenClosesTheViewer)
{
    TEditMultimediaForm* viewer = open(medium(writePicture("screen.png", {200, 100}), "PNG"));
    // Escape may free the viewer, so the last check asks this guarded pointer first and not the
    // plain one.
    const QPointer<TEditMultimediaForm> alive(viewer);
    viewer->activateWindow();
    // The keys below belong to the active window, so nothing is pressed before the viewer is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer, Qt::Key_F11);
    ASSERT_TRUE(viewer->isFullScreenView());
    EXPECT_FALSE(viewer->StatusBar->isVisible());
    EXPECT_FALSE(viewer->TitleEdit->isVisible());
    EXPECT_TRUE(viewer->FullScreenButton->isVisible());
    // The picture fills the screen.
    const QSize screen = viewer->screen()->size();
    // Unlike Fit in the window, full screen enlarges a small picture. On the test's 800 x 600
    // screen the smaller of 4 and 6 counts, and ViewerScale brings it to a scale that the viewer
    // can use.
    EXPECT_DOUBLE_EQ(viewer->zoomFactor(),
                     ViewerScale(std::min(screen.width() / 200.0, screen.height() / 100.0)));
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer->isFullScreenView());
    EXPECT_TRUE(viewer->StatusBar->isVisible());
    EXPECT_FALSE(viewer->FullScreenButton->isVisible());
    // The enlargement ends with full screen, and the picture is back at the size it had on
    // opening.
    EXPECT_EQ(zoomText(viewer), QStringLiteral("100%"));
    // Out of full screen, Escape closes the viewer as it closes the other record windows.
    QTest::keyClick(viewer, Qt::Key_Escape);
    // Closed can mean hidden or already freed, and either is accepted.
    EXPECT_TRUE(!alive || !alive->isVisible());
}

TEST_F(MediumViewerTest, FreedWithoutClosingKeepsWhatWasTyped)
{
    TMultimedia* dropped = medium(writePicture("freed.png", {60, 40}), "PNG");
    dropped->xref_id = QByteArrayLiteral("@TEMPORARY@");
    TEditMultimediaForm* viewer = open(dropped);
    QTest::keyClicks(viewer->TitleEdit, QStringLiteral("Harbour"));
    // Deleting skips the close handling, so the viewer's destructor has to store the title and
    // clear the temporary id. The pointer is invalid from here on, and only the medium is looked
    // at.
    delete viewer;
    EXPECT_EQ(dropped->title, QStringLiteral("Harbour"));
    EXPECT_TRUE(dropped->xref_id.isEmpty());
}

TEST_F(MediumViewerTest, ClosesWhenItsMediumOrTheTreeGoes)
{
    TMultimedia* dropped = medium(writePicture("deleted.png", {60, 40}), "PNG");
    QPointer<TEditMultimediaForm> first = open(dropped);
    QPointer<TEditMultimediaForm> second = open(medium(writePicture("kept.png", {60, 40}), "PNG"));
    FAMtree->DropMedium(dropped);
    // Only the viewer of the dropped medium goes, and it goes later from the event loop, so the
    // test waits for it.
    QTRY_VERIFY(!first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    // Viewers show records of the tree, so they have to be gone before it is freed; this
    // announcement tells them to close.
    AnnounceTreeClosing();
    QTRY_VERIFY(!second);
}

TEST_F(MediumViewerTest, SlideShowStepsThroughItsList)
{
    // Pictures alternate with a document and a web address, which the show has to skip, so each
    // step below also tests passing over an entry.
    TMultimedia* first = medium(writePicture("one.png", {40, 30}), "PNG", "One");
    TMultimedia* document = medium(writeFile("notes.pdf", "%PDF-1.4\n"), "PDF", "Notes");
    TMultimedia* second = medium(writePicture("two.png", {40, 30}), "PNG", "Two");
    TMultimedia* web = medium(QStringLiteral("https://example.org/"), "URL", "Web");
    QWidget listWindow;
    auto* list = new QListWidget(&listWindow);
    (new QVBoxLayout(&listWindow))->addWidget(list);
    for (TMultimedia* m : {first, document, second, web}) {
        // The viewer finds the medium of a row through this pointer under kMediumRole; the row's
        // text is only for show.
        auto* item = new QListWidgetItem(m->title, list);
        item->setData(kMediumRole, QVariant::fromValue<void*>(m));
    }
    listWindow.show();

    TEditMultimediaForm* viewer = open(first, list);
    EXPECT_TRUE(viewer->SlideshowNext->isVisible());
    EXPECT_TRUE(viewer->SlideshowNext->isEnabled());
    viewer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    QTest::keyClick(viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer->curmm, second); // the document is skipped
    viewer->SlideshowNext->trigger();
    EXPECT_EQ(viewer->curmm, first); // the web address too, round to the start
    // Going back from the first row wraps round to the end, passes the web address and stops at
    // "Two".
    QTest::keyClick(viewer, Qt::Key_PageUp);
    EXPECT_EQ(viewer->curmm, second);
    EXPECT_EQ(viewer->TitleEdit->text(), QStringLiteral("Two"));

    // A medium that left the list: Previous does nothing, Next stays.
    delete list->item(2);
    // The deleted row belonged to the medium on view, so the viewer no longer has a place in the
    // list to step from.
    viewer->SlideshowPrev->trigger();
    EXPECT_EQ(viewer->curmm, second);
    viewer->SlideshowNext->trigger();
    EXPECT_EQ(viewer->curmm, second);

    // The list's window closed: the show ends and the list is not touched again.
    listWindow.close();
    // The window is only closed here and the list still exists, so the viewer has to react to the
    // closing and cannot wait for the list to be destroyed.
    viewer->SlideshowNext->trigger();
    EXPECT_EQ(viewer->curmm, second);
    EXPECT_FALSE(viewer->SlideshowNext->isEnabled());
    EXPECT_FALSE(viewer->SlideshowPrev->isEnabled());
    EXPECT_FALSE(viewer->SlideshowAuto->isEnabled());
    // -1 stands for no place in any list, which is the state after the show has ended.
    EXPECT_EQ(viewer->slideShowPosition(), -1);
}

TEST_F(MediumViewerTest, SlideShowOfOneMediumAndTheAutomaticShow)
{
    // Both are program-wide settings, set before the show starts because it takes its kind and its
    // pace from them.
    slideshowstyleset = kSlideshowImages;
    SlideShowFrameDelay = 3;
    TMultimedia* only = medium(writePicture("only.png", {40, 30}), "PNG", "Only");
    QWidget listWindow;
    auto* list = new QListWidget(&listWindow);
    auto* item = new QListWidgetItem(only->title, list);
    item->setData(kMediumRole, QVariant::fromValue<void*>(only));
    listWindow.show();
    TEditMultimediaForm* viewer = open(only, list);
    // With a single medium the step wraps round onto itself: the viewer stays on it and must not
    // search without end.
    viewer->SlideshowNext->trigger();
    EXPECT_EQ(viewer->curmm, only);

    viewer->SlideshowAuto->trigger();
    EXPECT_TRUE(viewer->SlideshowAuto->isChecked());
    EXPECT_TRUE(viewer->Slideshow->isActive());
    // The setting counts seconds, the timer milliseconds.
    EXPECT_EQ(viewer->Slideshow->interval(), 3000);
    // The command is a switch, so the same trigger that started the show stops it and clears the
    // check mark.
    viewer->SlideshowAuto->trigger();
    EXPECT_FALSE(viewer->Slideshow->isActive());
    EXPECT_FALSE(viewer->SlideshowAuto->isChecked());
}

TEST_F(MediumViewerTest, FaceTagsFollowTheZoomAndSearchTheTree)
{
    TIndividual* anna = test::addPerson(QStringLiteral("Anna"), QStringLiteral("Berger"), female);
    TEditMultimediaForm* viewer = open(medium(writePicture("faces.png", {400, 300}), "PNG"));
    // The positions below are in picture pixels at full size, so they hold only when the viewer
    // opened at 100%.
    ASSERT_DOUBLE_EQ(viewer->zoomFactor(), 1);
    withRegions(viewer, {{0.25f, 0.5f, 0.1f, 0.2f, QStringLiteral("Anna \"Anni\" Berger")},
                         {0.6f, 0.2f, 0.2f, 0.25f, QStringLiteral("Karl")}});
    auto* frame = viewer->findChild<QWidget*>(QStringLiteral("TagFrame0"));
    auto* button = viewer->findChild<QPushButton*>(QStringLiteral("TagButton0"));
    ASSERT_TRUE(frame && button);
    // Regions are fractions of the picture: 0.25 of 400 is 100, 0.5 of 300 is 150, and the size of
    // 0.1 by 0.2 gives 40 x 60. The button sits below the frame with a gap of 2 pixels, at 150 +
    // 60 + 2 = 212.
    EXPECT_EQ(frame->geometry(), QRect(100, 150, 40, 60));
    EXPECT_EQ(button->geometry().topLeft(), QPoint(100, 212));
    EXPECT_EQ(button->width(), 40);
    EXPECT_EQ(button->text(), QStringLiteral("Anna \"Anni\" Berger"));
    EXPECT_EQ(frame->toolTip(), button->text());

    viewer->ZoomIn->trigger();
    // Looked up again because zooming may build the tags anew, which would leave the old pointers
    // dangling.
    frame = viewer->findChild<QWidget*>(QStringLiteral("TagFrame0"));
    button = viewer->findChild<QPushButton*>(QStringLiteral("TagButton0"));
    EXPECT_EQ(frame->geometry(), QRect(200, 300, 80, 120));
    // The frame doubles with the zoom but the gap does not: 300 + 120 + 2 is 422.
    EXPECT_EQ(button->geometry().topLeft(), QPoint(200, 422));

    picker.answer = anna;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(picker.filters.size(), 1);
    // The name goes into a quoted text of the search condition, so its own quotation marks are
    // doubled; single ones would end the text early.
    EXPECT_EQ(picker.filters[0], QStringLiteral("NAMEMATCH(\"Anna \"\"Anni\"\" Berger\")"));
    EXPECT_EQ(picker.titles[0], QStringLiteral("Person"));
    ASSERT_EQ(mainWindow.shown.size(), 1u);
    EXPECT_EQ(mainWindow.shown[0], anna);

    // Cancelling the search opens nothing; switching the tags off removes them.
    picker.answer = nullptr;
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("TagButton1")), Qt::LeftButton);
    EXPECT_EQ(mainWindow.shown.size(), 1u);
    viewer->ShowPersons->trigger();
    EXPECT_EQ(viewer->findChild<QWidget*>(QStringLiteral("TagFrame0")), nullptr);
}

TEST_F(MediumViewerTest, DroppedFileIsListedOnceItsViewerCloses)
{
    TMultimedia* dropped = medium(writePicture("dropped.png", {60, 40}), "PNG");
    // This id marks a medium that is not accepted yet; it has to last until the viewer is closed.
    dropped->xref_id = QByteArrayLiteral("@TEMPORARY@");
    ASSERT_TRUE(recordServices().viewNewMedium);
    recordServices().viewNewMedium(dropped);
    const QList<QWidget*> viewers = windows.multi(TMultiWindowKind::MediaViewer);
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_EQ(mainWindow.broughtToFront, std::vector<QWidget*>{viewers[0]});
    // Opening and showing the medium does not accept it.
    EXPECT_EQ(dropped->xref_id, QByteArrayLiteral("@TEMPORARY@"));

    QPointer<QWidget> viewer = viewers[0];
    QTest::mouseClick(static_cast<TEditMultimediaForm*>(viewer.data())->OKButton, Qt::LeftButton);
    EXPECT_TRUE(dropped->xref_id.isEmpty());
    // Reported although nothing was typed, unlike an old medium that was only looked at: accepting
    // the new one changes the lists by itself.
    EXPECT_EQ(mainWindow.mediaChanged, std::vector<TMultimedia*>{dropped});
    QTRY_VERIFY(!viewer);
}

TEST_F(MediumViewerTest, OpeningMediaFromAList)
{
    const auto& editMedium = recordServices().EditMedium;
    ASSERT_TRUE(editMedium);
    // Web addresses go to the browser, and only web addresses.
    editMedium(medium(QStringLiteral("https://example.org/family"), "URL"), nullptr);
    // Neither another scheme nor a bare host name is passed on, so of the three calls only the
    // first leaves an opened address.
    editMedium(medium(QStringLiteral("ftp://example.org/family"), "URL"), nullptr);
    editMedium(medium(QStringLiteral("example.org"), "URL"), nullptr);
    ASSERT_EQ(ui->opened.size(), 1u);
    EXPECT_EQ(ui->opened[0], QUrl(QStringLiteral("https://example.org/family")));
    EXPECT_TRUE(windows.multi(TMultiWindowKind::MediaViewer).isEmpty());

    // A second opening brings the open viewer forward.
    TMultimedia* picture = medium(writePicture("twice.png", {60, 40}), "PNG");
    editMedium(picture, nullptr);
    ASSERT_EQ(windows.multi(TMultiWindowKind::MediaViewer).size(), 1);
    // Forgets what the first opening recorded, so that the count below belongs to the second call.
    mainWindow.broughtToFront.clear();
    editMedium(picture, nullptr);
    EXPECT_EQ(windows.multi(TMultiWindowKind::MediaViewer).size(), 1);
    EXPECT_EQ(mainWindow.broughtToFront.size(), 1u);

    // A missing file opens no viewer but the search for it, here closed at once.
    bool searched = false;
    // The search is modal and holds up editMedium until it is closed, so its closing is queued
    // beforehand and runs within its event loop.
    QTimer::singleShot(0, [&searched] {
        if (auto* search = qobject_cast<TMediaCheckForm*>(QApplication::activeModalWidget())) {
            searched = true;
            search->reject();
        }
    });
    editMedium(medium(QStringLiteral("missing.png"), "PNG"), nullptr);
    EXPECT_TRUE(searched);
    // The one viewer left is that of the picture opened before; the missing file added none.
    EXPECT_EQ(windows.multi(TMultiWindowKind::MediaViewer).size(), 1);
}

TEST_F(MediumViewerTest, Screenshots)
{
    // This test produces pictures for people to look at and checks little itself, so it runs only
    // when a folder for them is set.
    TUVO_SKIP_WITHOUT_SCREENSHOT_FOLDER();
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        setLanguage(language);
        const QString suffix = language == lngENGLISH ? QStringLiteral("en") : QStringLiteral("de");
        TEditMultimediaForm* viewer = open(
            medium(writePicture("family.png", {560, 380}), "PNG", QStringLiteral("Berger family, 1921")));
        withRegions(viewer, {{0.2f, 0.25f, 0.16f, 0.26f, QStringLiteral("Anna Berger")},
                             {0.58f, 0.22f, 0.16f, 0.27f, QStringLiteral("Karl Berger")}});
        test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("medium-viewer-tags-") + suffix);
        // One viewer goes through the kinds in turn, so the screenshots also show whether parts of
        // the kind before are left over.
        viewer->setmmfile(medium(writeFile("letter.pdf", "%PDF-1.4\n"), "PDF", QStringLiteral("Letter")));
        test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("medium-viewer-document-") + suffix);
        viewer->setmmfile(medium(writeWav("greeting.wav", 65), "WAV", QStringLiteral("Greeting")));
        // The length appears only after the player has read the file; without the wait the
        // screenshot could miss it.
        if (TMediaPlayback::available())
            QTRY_COMPARE_WITH_TIMEOUT(zoomText(viewer), QStringLiteral("1:5"), 10000);
        test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("medium-viewer-sound-") + suffix);
        viewer->setmmfile(medium(QDir(folder).filePath("gone.jpg"), "JPG", QStringLiteral("Lost")));
        test::saveScreenshot(viewer->grab().toImage(), QStringLiteral("medium-viewer-missing-") + suffix);
        closeAndFree(viewer);
    }
}

} // namespace
} // namespace tuvo
