/*
 * Feeds hand-built JPEG bytes and two stored pictures to the metadata reader and checks the text
 * it gives back. Builders put EXIF, IPTC and XMP blocks into a byte array, the reader turns them
 * into "key=value" entries in lines and named face rectangles in regions, and the tests compare
 * both with exact values. Because whole lists are compared, the order of the entries matters as
 * much as their text. The last two tests go through files on disk, which also shows the read limit
 * and that results of an earlier read are dropped.
 */
#include "model/media/Metadata.h"

#include "tests/model/media/JpegBuilder.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using namespace test::jpeg;

// Starts from an empty TMetadata on every call, so a test sees only what its own bytes gave.
TMetadata readJpeg(const QByteArray& file)
{
    TMetadata metadata;
    ParseJPEGMetadata(metadata, file);
    return metadata;
}

// Lines of the EXIF block that both byte orders must give alike.
class ExifByteOrderTest : public ::testing::TestWithParam<bool> {};

// The parameter is handed to TiffBuilder as its big-endian flag. One expected list serves both
// values, so a number read in the wrong byte order fails in one of the two runs.
TEST_P(ExifByteOrderTest, DirectoriesGiveTheirLinesInOrderWithTheirFormats)
{
    TiffBuilder t(GetParam());
    // Byte counts are given by hand because the data contains NULs: "Canon" with 6 keeps its
    // terminator. The title of tag 40091 is UTF-16 with the low byte first, as raw bytes that stay
    // the same in both byte orders. The resolution 1/0 has no quotient; the expected line shows
    // the numerator, 1.
    t.image = {
        t.text(271, QByteArray("Canon", 6)),
        t.shorts(258, {8, 8, 8}),
        t.rationals(282, {{72, 1}}),
        t.rationals(283, {{1, 0}}),
        {40091, 1, 8, QByteArray("H\0i\0!\0\0\0", 8)},
    };
    // Type 10 is the signed rational, so the stored 0xFFFFFFFF must be read as -1 and -1/3 gives
    // -0.333333333333333; read as unsigned it would be a huge positive number. The entries are not
    // sorted by tag, and the expected lines keep the stored order.
    t.photo = {
        t.rationals(37380, {{std::uint32_t(-1), 3}}, 10),
        t.rationals(33434, {{1, 100000}}),
        // A width stored as a SHORT, as many cameras write it.
        t.shorts(40962, {4000}),
        t.shorts(40000, {7}),
        {40000, 12, 1, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
        {37121, 7, 4, QByteArray("\x01\x02\x03\x00", 4)},
    };
    // The three latitude rationals are degrees, minutes and seconds: 48 + 30/60 + 0/3600 = 48.5.
    // The time stamp has the same layout but is written as a clock time with two digits for each
    // part, 9, 5, 30 becoming 09:05:30.
    t.gps = {
        t.text(1, QByteArray("S", 2)),
        t.rationals(2, {{48, 1}, {30, 1}, {0, 1}}),
        t.rationals(7, {{9, 1}, {5, 1}, {30, 1}}),
        {5, 1, 1, QByteArray("\x01", 1)},
    };
    const TMetadata metadata = readJpeg(jpeg({exifSegment(t.build())}));
    // Several numbers in one entry give one line each, indexed from 1, while a single number has
    // no index. ASCII values keep their stored NUL, hence the added QChar(0); the UTF-16 title
    // loses it. A tag without a name appears as Code(number), and data of a type that is not
    // decoded appears as hex bytes, each followed by a space.
    const QStringList expected = {
        QStringLiteral("Exif.Image.Make=Canon") + QChar(0),
        "Exif.Image.BitsPerSample[1]=8",
        "Exif.Image.BitsPerSample[2]=8",
        "Exif.Image.BitsPerSample[3]=8",
        "Exif.Image.XResolution=72",
        "Exif.Image.YResolution=1",
        "Exif.Image.XPTitle=Hi!",
        "Exif.Photo.ExposureBiasValue=-0.333333333333333",
        "Exif.Photo.ExporsureTime=1E-5",
        "Exif.Photo.PixelXDimension=4000",
        "Exif.Photo.Code(40000)=7",
        "Exif.Photo.Code(40000,TYPE12)=01 02 03 04 05 06 07 08 ",
        "Exif.Photo.ComponentsConfiguration=01 02 03 00 ",
        QStringLiteral("Exif.GPSInfo.GPSLatitudeRef=S") + QChar(0),
        "Exif.GPSInfo.GPSLatitude=48.5",
        "Exif.GPSInfo.GPSTimeStamp=09:05:30",
        "Exif.GPSInfo.GPSAltitudeRef=1",
    };
    EXPECT_EQ(metadata.lines, expected);
    EXPECT_TRUE(metadata.regions.empty());
}

// The last argument gives the two runs readable names in the test output in place of the indexes 0
// and 1.
INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifByteOrderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

// A key may occur many times in lines, and value() answers with the first of them, "one" here. The
// separator is the first equals sign, so a value may contain others. An absent key gives an empty
// string.
TEST(MetadataLookupTest, FirstLineOfAKeyAnswersWithoutRegardToCase)
{
    TMetadata metadata;
    metadata.AddString("IPTC.Keywords", "one");
    metadata.AddString("IPTC.Keywords", "two=three");
    metadata.AddInt32("Exif.Photo.Code(1)", -5);
    metadata.AddWord("Exif.Photo.Code(2)", 65535);
    EXPECT_EQ(metadata.value(u"iptc.keywords"), "one");
    EXPECT_EQ(metadata.lines[1], "IPTC.Keywords=two=three");
    EXPECT_EQ(metadata.value(u"Exif.Photo.Code(1)"), "-5");
    EXPECT_EQ(metadata.value(u"Exif.Photo.Code(2)"), "65535");
    EXPECT_EQ(metadata.value(u"IPTC.Title"), "");
    // Adds a region first, so that clear() has something to remove from both containers.
    metadata.regions.push_back({});
    metadata.clear();
    EXPECT_TRUE(metadata.lines.isEmpty());
    EXPECT_TRUE(metadata.regions.empty());
}

TEST(MetadataIptcTest, DatasetsOfRecordTwoGiveTrimmedLines)
{
    // Two datasets must give no line: number 0, which holds binary data, and number 120, which is
    // empty once its spaces are trimmed. "M\xC3\xBChle" is valid UTF-8, whereas the lone byte FC
    // in "M\xFCller" is not, yet it must still come out as ü.
    const QByteArray iptc = iptcDataset(0, QByteArray("\0\4", 2)) + iptcDataset(25, "tree")
                            + iptcDataset(25, " house ") + iptcDataset(25, "M\xC3\xBChle")
                            + iptcDataset(130, "x") + iptcDataset(120, "   ") + iptcDataset(90, "Berlin\r\n")
                            + iptcDataset(80, "M\xFCller");
    // A resource before the record with an odd size and a name: both are padded.
    const QByteArray before = QByteArray("8BIM\x03\xED\x03"
                                         "abc\0\0\0\x03xyz\0",
                                         18);
    // The leading resource takes 18 bytes: signature 4, id 2, name with its length byte 4, size
    // field 4, data 3 and one pad byte. A reader that skips only the 3 data bytes would look for
    // the next signature one byte too early and lose every IPTC line.
    const TMetadata metadata = readJpeg(jpeg({photoshopSegment(iptc, before)}));
    const QStringList expected = {
        "IPTC.Keywords=tree", "IPTC.Keywords=house", QString::fromUtf8("IPTC.Keywords=Mühle"),
        "IPTC.Code(130)=x",   "IPTC.City=Berlin",    QString::fromUtf8("IPTC.Creator=Müller")};
    EXPECT_EQ(metadata.lines, expected);
}

// Takes the numbers as text so that a test can also pass one that does not parse. x and y are the
// centre of the area, not its corner. Nothing is escaped, so arguments must not contain quotes or
// markup.
QByteArray mwgRegion(const char* name, const char* type, const char* x, const char* y, const char* w,
                     const char* h)
{
    return QByteArray("<rdf:li><rdf:Description mwg-rs:Name=\"") + name + "\" mwg-rs:Type=\"" + type
           + "\"><mwg-rs:Area stArea:x=\"" + x + "\" stArea:y=\"" + y + "\" stArea:w=\"" + w
           + "\" stArea:h=\"" + h + "\"/></rdf:Description></rdf:li>";
}

QByteArray mwgRegions(const QByteArray& items)
{
    return "<rdf:Description xmlns:mwg-rs=\"http://www.metadataworkinggroup.com/schemas/regions/\" "
           "xmlns:stDim=\"http://ns.adobe.com/xap/1.0/sType/Dimensions#\" "
           "xmlns:stArea=\"http://ns.adobe.com/xmp/sType/Area#\"><mwg-rs:Regions>"
           "<mwg-rs:AppliedToDimensions stDim:w=\"4000\" stDim:h=\"3000\"/>"
           "<mwg-rs:RegionList><rdf:Bag>"
           + items + "</rdf:Bag></mwg-rs:RegionList></mwg-rs:Regions></rdf:Description>";
}

TEST(MetadataXmpTest, PropertiesAreFlattenedByTheirPath)
{
    // Covers the ways a list is flattened. Items of the title and the creator are joined with ", "
    // under the short key, while the single subject keeps its full path with rdf:Bag.rdf:li. The
    // creator item that holds an element instead of plain text is left out, and &amp; is decoded.
    // Namespace declarations count as attributes and give lines too.
    const QByteArray description = "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                   "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                   "xmp:CreateDate=\"2001-02-03T04:05:06\">"
                                   "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Picnic</rdf:li><rdf:li "
                                   "xml:lang=\"de\">Picknick</rdf:li>"
                                   "</rdf:Alt></dc:title>"
                                   "<dc:subject><rdf:Bag><rdf:li>tree</rdf:li></rdf:Bag></dc:subject>"
                                   "<dc:creator><rdf:Seq><rdf:li>Ann</rdf:li><rdf:li><b>x</b></"
                                   "rdf:li><rdf:li>Bob &amp; Co</rdf:li></rdf:Seq>"
                                   "</dc:creator>"
                                   "</rdf:Description>";
    const TMetadata metadata = readJpeg(jpeg({xmpSegment(xmpPacket(description))}));
    const QStringList expected = {
        "XMP.xmlns:dc=http://purl.org/dc/elements/1.1/",
        "XMP.xmlns:xmp=http://ns.adobe.com/xap/1.0/",
        "XMP.xmp:CreateDate=2001-02-03T04:05:06",
        "XMP.dc:title=Picnic, Picknick",
        "XMP.dc:subject.rdf:Bag.rdf:li=tree",
        "XMP.dc:creator=Ann, Bob & Co",
    };
    EXPECT_EQ(metadata.lines, expected);
}

TEST(MetadataXmpTest, FaceRegionsSkipOtherRegionsAndEndWhereNothingIsStored)
{
    // Rex is skipped for his type, Carl because "oops" is no number, and "face" in lower case
    // still counts as a face. Dora uses the second notation, where one string holds left, top,
    // width and height.
    const QByteArray items = mwgRegion("Anna", "Face", "0.5", "0.5", "0.2", "0.4")
                             + mwgRegion("Rex", "Pet", "0.1", "0.1", "0.1", "0.1")
                             + mwgRegion("Bert", "face", "0.25", "0.75", "0.1", "0.2")
                             + mwgRegion("Carl", "Face", "0.5", "oops", "0.1", "0.1");
    const QByteArray microsoft =
        "<rdf:Description xmlns:MP=\"http://ns.microsoft.com/photo/1.2/\" "
        "xmlns:MPRI=\"http://ns.microsoft.com/photo/1.2/t/RegionInfo#\" "
        "xmlns:MPReg=\"http://ns.microsoft.com/photo/1.2/t/Region#\"><MP:RegionInfo><MPRI:Regions><rdf:Bag>"
        "<rdf:li MPReg:PersonDisplayName=\"Dora\" MPReg:Rectangle=\"0.1, 0.2, 0.3, 0.4\"/>"
        "</rdf:Bag></MPRI:Regions></MP:RegionInfo></rdf:Description>";
    const TMetadata metadata = readJpeg(jpeg({xmpSegment(xmpPacket(mwgRegions(items) + microsoft))}));
    ASSERT_EQ(metadata.regions.size(), 3u);
    // The centre is turned into the upper left corner: x = 0.5 - 0.2/2 = 0.4 and y = 0.5 - 0.4/2 =
    // 0.3.
    const TRegion& anna = metadata.regions[0];
    EXPECT_EQ(anna.name, "Anna");
    EXPECT_FLOAT_EQ(anna.x, 0.4f);
    EXPECT_FLOAT_EQ(anna.y, 0.3f);
    EXPECT_FLOAT_EQ(anna.dx, 0.2f);
    EXPECT_FLOAT_EQ(anna.dy, 0.4f);
    EXPECT_EQ(metadata.regions[1].name, "Bert");
    EXPECT_FLOAT_EQ(metadata.regions[1].x, 0.2f);
    EXPECT_EQ(metadata.regions[2].name, "Dora");
    EXPECT_FLOAT_EQ(metadata.regions[2].dy, 0.4f);
    // Items of a bag with several entries are indexed from 0, so [1] is Rex: a skipped region
    // still has its lines.
    EXPECT_EQ(metadata.value(u"XMP.mwg-rs:Regions.mwg-rs:RegionList.rdf:Bag[1].rdf:li.mwg-rs:Name"), "Rex");
}

// A bag with one item is flattened without [0] in its path, so the search for regions has to
// accept that form as well.
TEST(MetadataXmpTest, ASingleRegionHasNoIndex)
{
    const TMetadata metadata = readJpeg(
        jpeg({xmpSegment(xmpPacket(mwgRegions(mwgRegion("Anna", "Face", "0.5", "0.5", "0.2", "0.4"))))}));
    ASSERT_EQ(metadata.regions.size(), 1u);
    EXPECT_EQ(metadata.regions[0].name, "Anna");
}

TEST(MetadataBlocksTest, ADamagedBlockLosesOnlyItself)
{
    TiffBuilder t(false);
    t.image = {t.text(271, "Nikon")};
    QByteArray badTiff = t.build();
    // Byte 2 is the low byte of the number 42 that a little-endian TIFF header must contain. With
    // 41 there the block is refused, although its directory is intact.
    badTiff[2] = 41;
    const QByteArray file = jpeg({
        exifSegment(badTiff),
        xmpSegment(xmpPacket(mwgRegions(mwgRegion("Anna", "Face", "0.5", "0.5", "0.2", "0.4")), false)),
        xmpSegment(xmpPacket("<rdf:Description><broken></rdf:Description>")),
        photoshopSegment(iptcDataset(5, "Title")),
        exifSegment(t.build()),
    });
    const TMetadata metadata = readJpeg(file);
    // The two good blocks come after three bad ones and give their lines in file order. Anna's
    // region sits in a packet that is dropped whole, so regions stays empty.
    EXPECT_EQ(metadata.lines, QStringList({"IPTC.Title=Title", "Exif.Image.Make=Nikon"}));
    EXPECT_TRUE(metadata.regions.empty());
}

TEST(MetadataBlocksTest, SegmentsAreWalkedUntilTheBytesEnd)
{
    TiffBuilder t(true);
    t.image = {t.text(270, "late")};
    // A start-of-scan segment does not stop the walk; bytes that are no JPEG give nothing.
    const QByteArray file = jpeg({segment(0xDA, "scan"), exifSegment(t.build())});
    EXPECT_EQ(readJpeg(file).lines, QStringList({"Exif.Image.ImageDescription=late"}));
    EXPECT_TRUE(readJpeg(QByteArray("GIF89a")).lines.isEmpty());
    // The bytes end in the middle of a marker, so the walk has to stop without reading a fourth
    // byte.
    EXPECT_TRUE(readJpeg(QByteArray("\xFF\xD8\xFF", 3)).lines.isEmpty());
}

TEST(MetadataFileTest, ReadsTheLeadingBytesOfAFile)
{
    const QString folder = test::freshFolder("metadata-file");
    TiffBuilder t(false);
    t.image = {t.text(315, "Ann")};
    const QByteArray head = jpeg({exifSegment(t.build())});
    QFile file(folder + "/a.jpg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The last two bytes, where a JPEG has its end marker, are left off so that more segments can
    // follow.
    file.write(head.left(head.size() - 2));
    // Metadata stored beyond the first 128 KiB is not looked for.
    file.write(segment(0xFE, QByteArray(kMetadataReadLimit, 'x')));
    // Repeats the block from the start of the file. If it were read, the Artist line would appear
    // twice.
    file.write(exifSegment(t.build()));
    file.close();
    TMetadata metadata;
    // This line must be gone after the read, and the next call shows the same for a file that does
    // not exist: it leaves nothing of the picture read before.
    metadata.AddString("old", "line");
    ReadPictureMetadata(metadata, file.fileName());
    EXPECT_EQ(metadata.lines, QStringList({QStringLiteral("Exif.Image.Artist=Ann")}));
    ReadPictureMetadata(metadata, folder + "/missing.jpg");
    EXPECT_TRUE(metadata.isEmpty());
}

// Pictures written by another program (see tests/data/media/README.md).
TEST(MetadataFileTest, PicturesWrittenByAPhotoProgram)
{
    TMetadata metadata;
    ReadPictureMetadata(metadata, test::dataPath("media/faces.jpg"));
    EXPECT_EQ(metadata.value(u"Exif.Image.XPTitle"), "Picnic at the lake");
    EXPECT_EQ(metadata.value(u"Exif.Image.Artist"), QStringLiteral("Ann Painter") + QChar(0));
    EXPECT_EQ(metadata.value(u"Exif.Photo.DateTimeOriginal"),
              QStringLiteral("2003:04:05 06:07:08") + QChar(0));
    EXPECT_EQ(metadata.value(u"Exif.GPSInfo.GPSLatitudeRef"), QStringLiteral("S") + QChar(0));
    EXPECT_EQ(metadata.value(u"Exif.GPSInfo.GPSLatitude"), "33.5");
    EXPECT_EQ(metadata.value(u"Exif.GPSInfo.GPSLongitude"), "70.25");
    EXPECT_EQ(metadata.value(u"Exif.GPSInfo.GPSTimeStamp"), "09:05:30");
    // value() would show only the first keyword, so the lines themselves are filtered.
    EXPECT_EQ(metadata.lines.filter(QStringLiteral("IPTC.Keywords=")),
              QStringList({"IPTC.Keywords=picnic", "IPTC.Keywords=lake"}));
    EXPECT_EQ(metadata.value(u"IPTC.City"), QString::fromUtf8("Valpara\xC3\xADso"));
    EXPECT_EQ(metadata.value(u"IPTC.Country"), "Chile");
    EXPECT_EQ(metadata.value(u"XMP.dc:title"), "Picnic");
    // The pet between the two faces is skipped, the face after it still found.
    ASSERT_EQ(metadata.regions.size(), 2u);
    EXPECT_EQ(metadata.regions[0].name, "Anna Smith");
    EXPECT_FLOAT_EQ(metadata.regions[0].x, 0.2f);
    EXPECT_FLOAT_EQ(metadata.regions[0].y, 0.2f);
    EXPECT_EQ(metadata.regions[1].name, "Bert Jones");
    EXPECT_FLOAT_EQ(metadata.regions[1].x, 0.6f);
    EXPECT_FLOAT_EQ(metadata.regions[1].dy, 0.3f);

    // Without its closing wrapper the XMP packet counts as cut off: it alone is lost.
    TMetadata cut;
    // The expected lines are those of the intact picture without the XMP ones, which shows that
    // the EXIF and IPTC lines are unchanged in number, text and order.
    ReadPictureMetadata(cut, test::dataPath("media/no-closing-wrapper.jpg"));
    QStringList withoutXmp = metadata.lines;
    withoutXmp.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("XMP.")); });
    EXPECT_EQ(cut.lines, withoutXmp);
    EXPECT_TRUE(cut.regions.empty());
}

} // namespace
} // namespace tuvo
