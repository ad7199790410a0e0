/*
 * Checks how picture metadata is turned into readable text: positions in degrees, dates in the
 * user's order, a summary with fallbacks between EXIF, IPTC and XMP, and a tree of the single
 * entries. Most tests feed a form with raw "key=value" lines and read its labels, while the
 * details and screenshot tests read a real picture file first. The modal test goes through
 * ShowMediumMetadata instead and drives the window from a timer. Language and date format are
 * program-wide settings, so the fixture sets both before each test.
 */
#include "records/media/MediumMetadataForm.h"
#include "model/media/Metadata.h"
#include "records/media/ShowMediumMetadata.h"

#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

class MediumMetadataFormTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        // One test changes this format case by case. Setting it here gives the others a known
        // order, which they need for expected dates such as 05.04.2003.
        SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    }

    // Builds metadata straight from "key=value" lines, so a test can state exactly which tags are
    // present without needing a picture file.
    static TMetadata lines(const QStringList& all)
    {
        TMetadata metadata;
        metadata.lines = all;
        return metadata;
    }
};

TEST_F(MediumMetadataFormTest, GpsPositionInDegreesMinutesAndSeconds)
{
    struct Case {
        const char* degrees;
        const char* reference;
        const char* shown;
    };
    // The fraction of a degree times 60 gives minutes, and the fraction of those times 60 gives
    // seconds. 12.3456 leaves 20.736 minutes, hence 20' and 44.16 seconds, shown as 44. 48.99999
    // rounds up to 60 seconds, which must carry through the minutes to 49° instead of showing as
    // 60. Text that is no number counts as 0.
    const Case cases[] = {
        {"48.5", "N", "48° 30' 0\" N"},    {"70.25", "W\0", "70° 15' 0\" W"},
        {"48.99999", "N", "49° 0' 0\" N"}, {"12.3456", "E", "12° 20' 44\" E"},
        {"no number", "S", "0° 0' 0\" S"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GpsPositionText(QString::fromLatin1(c.degrees), QString::fromLatin1(c.reference)),
                  QString::fromUtf8(c.shown))
            << c.degrees;

    TMediumMetadataForm form;
    // EXIF texts are stored with a closing zero character. The first reference carries one, and it
    // must not turn up in the label.
    form.setMetadata(
        lines({QStringLiteral("Exif.GPSInfo.GPSLatitudeRef=N") + QChar(0), "Exif.GPSInfo.GPSLatitude=48.5",
               "Exif.GPSInfo.GPSLongitudeRef=E", "Exif.GPSInfo.GPSLongitude=11.25"}));
    EXPECT_EQ(form.Latitude->text(), QString::fromUtf8("48° 30' 0\" N"));
    EXPECT_EQ(form.Longitude->text(), QString::fromUtf8("11° 15' 0\" E"));
    // A latitude without a longitude reference shows neither.
    form.setMetadata(lines({"Exif.GPSInfo.GPSLatitudeRef=N", "Exif.GPSInfo.GPSLatitude=48.5"}));
    // The form still held the position set before, so the empty labels also show that setMetadata
    // clears what an earlier call left.
    EXPECT_EQ(form.Latitude->text(), "");
    EXPECT_EQ(form.Longitude->text(), "");
}

TEST_F(MediumMetadataFormTest, SummaryShowsTheFirstValueOfEachChain)
{
    struct Case {
        QStringList lines;
        const char* title;
        const char* author;
        const char* copyright;
        const char* location;
    };
    // A dash marks a field without a value. In the third case a description of just a zero
    // character counts as empty, so the IPTC one is taken; EXIF Artist goes before the XMP artist,
    // and the IPTC place before the XMP one. In the fourth, LocationShown goes before
    // LocationCreated and the country's name before its code, giving "Old Town, France". The last
    // falls back to LocationCreated and, lacking a name, to the code FR.
    const Case cases[] = {
        {{}, "-", "-", "-", "-"},
        {{"Exif.Image.XPTitle=Only the Windows title", "IPTC.Creator=Ann", "XMP.dc:rights=Free"},
         "Only the Windows title",
         "Ann",
         "Free",
         "-"},
        {{QStringLiteral("Exif.Image.ImageDescription=") + QChar(0), "IPTC.Description=From IPTC",
          "Exif.Image.Artist=Bob", "XMP.tiff:artist=Carl", "Exif.Image.Copyright=Mine", "IPTC.City=Berlin",
          "IPTC.CountryCode=DE", "XMP.Iptc4xmpExt:LocationShown.rdf:Bag.rdf:li.Iptc4xmpExt:City=Paris"},
         "From IPTC",
         "Bob",
         "Mine",
         "Berlin, DE"},
        {{"XMP.dc:description=Described", "XMP.dc:creator=Dora",
          "XMP.Iptc4xmpExt:LocationShown.rdf:Bag.rdf:li.Iptc4xmpExt:Sublocation=Old Town",
          "XMP.Iptc4xmpExt:LocationShown.rdf:Bag.rdf:li.Iptc4xmpExt:CountryName=France",
          "XMP.Iptc4xmpExt:LocationShown.rdf:Bag.rdf:li.Iptc4xmpExt:CountryCode=FR",
          "XMP.Iptc4xmpExt:LocationCreated.rdf:Bag.rdf:li.Iptc4xmpExt:City=Lyon"},
         "Described",
         "Dora",
         "-",
         "Old Town, France"},
        {{"XMP.Iptc4xmpExt:LocationCreated.rdf:Bag.rdf:li.Iptc4xmpExt:City=Lyon",
          "XMP.Iptc4xmpExt:LocationCreated.rdf:Bag.rdf:li.Iptc4xmpExt:ProvinceState=Rhône",
          "XMP.Iptc4xmpExt:LocationCreated.rdf:Bag.rdf:li.Iptc4xmpExt:CountryCode=FR"},
         "-",
         "-",
         "-",
         "Lyon, Rhône, FR"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps values of the case before from standing in for missing
        // ones.
        TMediumMetadataForm form;
        form.setMetadata(lines(c.lines));
        EXPECT_EQ(form.Title->text(), QString::fromUtf8(c.title)) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(form.Author->text(), QString::fromUtf8(c.author));
        EXPECT_EQ(form.Copyright->text(), QString::fromUtf8(c.copyright));
        EXPECT_EQ(form.Location->text(), QString::fromUtf8(c.location));
    }
}

TEST_F(MediumMetadataFormTest, DatesFollowTheUsersDateOrder)
{
    struct Case {
        const char* pattern;
        const char* date;
        const char* shown;
    };
    // A part of 00 is unknown. With day and month on the same side of the year, an unknown day is
    // dropped along with its separator, so 2003:04:00 gives 4.2003 or 2003-04, and with both
    // unknown only 2003 is left. An unknown month beside a known day shows as a question mark, as
    // in 7.?.2003. So does an unknown part where the year stands in the middle, as in 12-2003-?. A
    // date of zeros and an empty text give nothing.
    const Case cases[] = {
        {"dd.MM.yyyy", "2003:04:05 06:07:08", "05.04.2003"},
        {"d.M.yyyy", "2003:04:00 06:07:08", "4.2003"},
        {"d.M.yyyy", "2003:00:00", "2003"},
        {"d.M.yyyy", "2003:00:07", "7.?.2003"},
        {"d/yyyy/MMM", "2003-04-05T06:07:08", "5/2003/Apr"},
        {"d/yyyy/MMM", "2003-00-00", "?/2003/?"},
        {"MMMM d, yyyy", "2003:04:05", "April 5, 2003"},
        {"M/d/yyyy", "2003:00:00", "2003"},
        {"M-yyyy-dd", "2003:12:00", "12-2003-?"},
        {"yyyy-MM-dd", "2003:04:05", "2003-04-05"},
        {"yyyy-MM-dd", "2003:04:00", "2003-04"},
        {"yyyy/d/M", "2003:04:05", "2003/5/4"},
        {"yyyy/d/M", "2003:00:00", "2003"},
        {"dd.MM.yyyy", "0000:00:00 00:00:00", ""},
        {"dd.MM.yyyy", "", ""},
    };
    for (const Case& c : cases) {
        SetDateFormat(QString::fromLatin1(c.pattern));
        EXPECT_EQ(ExifDateToStr(QString::fromLatin1(c.date)), QString::fromUtf8(c.shown))
            << c.pattern << " " << c.date;
    }
    // Set again so that the form's check does not depend on which case came last in the table.
    SetDateFormat(QStringLiteral("dd.MM.yyyy"));
    TMediumMetadataForm form;
    // An original date of zeros counts as none, so the form goes on to XMP.CreateDate and shows
    // 2001-02-03 as 03.02.2001.
    form.setMetadata(
        lines({"Exif.Photo.DateTimeOriginal=0000:00:00 00:00:00", "XMP.CreateDate=2001-02-03T10:00:00"}));
    EXPECT_EQ(form.FileCreated->text(), "03.02.2001");
}

TEST_F(MediumMetadataFormTest, FileSizeIsLookedUpAndAQuestionMarkOnceTheFileIsGone)
{
    const QString file = test::freshFolder("metadata-window") + QStringLiteral("/picture.jpg");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray(2000, 'x'));
    // Closed before the form asks for the size, since bytes still in the buffer would not be
    // counted on disk.
    out.close();
    TMediumMetadataForm form;
    form.setFile(file);
    form.setImageSize(4000, 3000);
    EXPECT_EQ(form.Filename->text(), file);
    EXPECT_EQ(form.Filesize->text(), "2000 Bytes");
    EXPECT_EQ(form.ImageSize->text(), "4000 x 3000");
    ASSERT_TRUE(QFile::remove(file));
    // setFile looks the size up anew. For a file that is gone it shows a question mark and neither
    // the old size nor 0.
    form.setFile(file);
    EXPECT_EQ(form.Filesize->text(), "?");
}

TEST_F(MediumMetadataFormTest, DetailsListEveryLineGroupedByItsBlock)
{
    TMetadata metadata;
    ReadPictureMetadata(metadata, test::dataPath("media/faces.jpg"));
    // This key has none of the prefixes that the named blocks stand for, so it tests that an entry
    // without a known block is still kept.
    metadata.AddString("Custom", "kept whole");
    TMediumMetadataForm form;
    form.setFile(test::dataPath("media/faces.jpg"));
    form.setImageSize(64, 48);
    form.setMetadata(metadata);
    form.show();
    // A child widget counts as visible only while its window is shown, so the visibility checks
    // below need the window up first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.ExifView->isVisible());
    // The button works one way: it reveals the tree and then hides itself.
    QTest::mouseClick(form.DetailsButton, Qt::LeftButton);
    EXPECT_TRUE(form.ExifView->isVisible());
    EXPECT_FALSE(form.DetailsButton->isVisible());

    QStringList headers;
    int items = 0;
    for (int i = 0; i < form.ExifView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* header = form.ExifView->topLevelItem(i);
        headers.append(header->text(0));
        items += header->childCount();
    }
    EXPECT_EQ(headers, QStringList({"EXIF Photo", "EXIF Image", "EXIF GPS", "IPTC", "XMP",
                                    "XMP Metadata Working Group Regions", "other"}));
    // The children of the headers add up to the number of lines read, so a line that fits no named
    // block is not lost.
    EXPECT_EQ(items, metadata.lines.size());
    const QTreeWidgetItem* photo = form.ExifView->topLevelItem(0);
    // The entries are children of the block headers, and without the recursive flag findItems
    // would look at the headers only.
    const auto date =
        form.ExifView->findItems(QStringLiteral("DateTimeOriginal"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(date.size(), 1);
    EXPECT_EQ(date[0]->parent(), photo);
    // The closing zero of an EXIF text is not shown.
    EXPECT_EQ(date[0]->text(1), "2003:04:05 06:07:08");
    const auto region =
        form.ExifView->findItems(QStringLiteral("mwg-rs:RegionList.rdf:Bag[2].rdf:li.mwg-rs:Name"),
                                 Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(region.size(), 1);
    EXPECT_EQ(region[0]->text(1), "Bert Jones");
    EXPECT_EQ(
        form.ExifView->findItems(QStringLiteral("Custom"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    EXPECT_EQ(form.Latitude->text(), QString::fromUtf8("33° 30' 0\" S"));
    EXPECT_EQ(form.Title->text(), "Picnic at the lake");
    EXPECT_EQ(form.FileCreated->text(), "05.04.2003");
    EXPECT_EQ(form.Location->text(), QString::fromUtf8("Valparaíso, Chile"));
}

TEST_F(MediumMetadataFormTest, OpensModallyAndEscapeClosesIt)
{
    TMetadata metadata;
    metadata.AddString("IPTC.Title", "x");
    bool wasOpen = false;
    // ShowMediumMetadata does not return until its window is closed, so the checks are queued
    // beforehand and run inside the window's own event loop. Without the Escape sent here the test
    // would hang.
    QTimer::singleShot(0, [&] {
        wasOpen = MediumMetadataForm != nullptr && MediumMetadataForm->isVisible();
        // If the window did not open, nothing is touched here and the check of wasOpen below
        // reports it.
        if (MediumMetadataForm) {
            EXPECT_EQ(MediumMetadataForm->windowTitle(), "Extended Information");
            QTest::keyClick(MediumMetadataForm, Qt::Key_Escape);
        }
    });
    ShowMediumMetadata(nullptr, QStringLiteral("/nowhere/a.jpg"), QSize(10, 20), metadata);
    EXPECT_TRUE(wasOpen);
    // The global pointer must be null again after closing, as other code can tell by it whether
    // the window is open.
    EXPECT_EQ(MediumMetadataForm, nullptr);
}

TEST_F(MediumMetadataFormTest, ScreenshotsInEnglishAndGerman)
{
    TMetadata metadata;
    ReadPictureMetadata(metadata, test::dataPath("media/faces.jpg"));
    for (const TLanguages language : {lngENGLISH, lngGERMAN}) {
        // Set before the form is built, so that the form takes its texts from this language.
        setLanguage(language);
        const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
        TMediumMetadataForm form;
        form.setFile(test::dataPath("media/faces.jpg"));
        form.setImageSize(64, 48);
        form.setMetadata(metadata);
        form.show();
        // Compared with the language table instead of fixed words, so the same checks serve both
        // languages.
        EXPECT_EQ(form.windowTitle(), getLNG(3126));
        EXPECT_EQ(form.DetailsButton->text(), getLNG(5356));
        test::saveScreenshot(form.grab().toImage(), QStringLiteral("metadata-summary") + suffix);
        QTest::mouseClick(form.DetailsButton, Qt::LeftButton);
        // Takes the form's preferred size, but at least 640 x 720, to give the opened tree room in
        // the screenshot.
        form.resize(form.sizeHint().expandedTo(QSize(640, 720)));
        EXPECT_EQ(form.ExifView->topLevelItem(0)->text(0), getLNG(30601));
        test::saveScreenshot(form.grab().toImage(), QStringLiteral("metadata-details") + suffix);
    }
}

} // namespace
} // namespace tuvo
