#include "model/media/Metadata.h"

#include "tests/model/media/JpegBuilder.h"
#include "tests/support/TestSupport.h"
#include "tools/fuzz/DamagedInputs.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace tuvo {
namespace {

using namespace test::jpeg;

// A picture with something of every block, in the byte order given.
QByteArray everyBlock(bool bigEndian)
{
    TiffBuilder t(bigEndian);
    t.image = {t.text(271, QByteArray("Make", 5)),
               t.shorts(258, {8, 8, 8}),
               t.rationals(282, {{72, 1}}),
               {40091, 1, 6, QByteArray("A\0B\0\0\0", 6)},
               {40000, 12, 2, QByteArray(16, '\x7F')}};
    t.photo = {t.rationals(37380, {{std::uint32_t(-1), 3}}, 10), t.shorts(40962, {4000})};
    t.gps = {t.text(1, QByteArray("N", 2)), t.rationals(2, {{48, 1}, {30, 1}, {0, 1}}),
             t.rationals(7, {{9, 1}, {5, 1}, {30, 1}})};
    const QByteArray region = "<rdf:li><rdf:Description mwg-rs:Name=\"A\" mwg-rs:Type=\"Face\"><mwg-rs:Area "
                              "stArea:x=\"0.5\" stArea:y=\"0.5\" stArea:w=\"0.2\" stArea:h=\"0.2\"/>"
                              "</rdf:Description></rdf:li>";
    const QByteArray xmp =
        xmpPacket("<rdf:Description xmlns:dc=\"d\"><dc:title><rdf:Alt><rdf:li>T</rdf:li></rdf:Alt></dc:title>"
                  "<mwg-rs:Regions><mwg-rs:AppliedToDimensions stDim:w=\"9\"/><mwg-rs:RegionList><rdf:Bag>"
                  + region + region + "</rdf:Bag></mwg-rs:RegionList></mwg-rs:Regions></rdf:Description>");
    return jpeg({exifSegment(t.build()), photoshopSegment(iptcDataset(25, "a") + iptcDataset(25, "b")),
                 xmpSegment(xmp)});
}

// Damaged copies of real and built pictures are read without a crash (the test build runs
// under the address and undefined-behaviour sanitizers), and what is read stays bounded.
TEST(MetadataFuzzTest, DamagedPicturesAreReadSafely)
{
    QFile faces(test::dataPath("media/faces.jpg"));
    ASSERT_TRUE(faces.open(QIODevice::ReadOnly));
    const QList<QByteArray> seeds = {faces.readAll(), everyBlock(false), everyBlock(true)};
    QRandomGenerator rng(4242);
    int withLines = 0;
    for (const QByteArray& seed : seeds) {
        for (const QByteArray& file : fuzz::damagedBinaryFiles(seed, 1500, rng)) {
            TMetadata metadata;
            ParseJPEGMetadata(metadata, file);
            EXPECT_LE(metadata.lines.size(), file.size());
            for (const TRegion& region : metadata.regions)
                EXPECT_FALSE(region.name.isEmpty());
            withLines += metadata.lines.isEmpty() ? 0 : 1;
        }
    }
    // The damages are small: most copies still give lines.
    EXPECT_GT(withLines, 3000);
}

TEST(MetadataFuzzTest, DeepAndHugeStructuresAreCutOff)
{
    // Nesting far deeper than any packet: cut off, no stack overflow.
    QByteArray deep = "<rdf:Description>";
    for (int i = 0; i < 20000; ++i)
        deep += "<a:b>";
    deep += "x";
    for (int i = 0; i < 20000; ++i)
        deep += "</a:b>";
    deep += "</rdf:Description>";
    TMetadata metadata;
    ParseJPEGMetadata(metadata, jpeg({xmpSegment(xmpPacket(deep))}));
    EXPECT_TRUE(metadata.lines.isEmpty());

    // A directory whose counts and offsets point far outside the block.
    TiffBuilder t(false);
    t.image = {{271, 2, 0xFFFFFFF0u, t.u32(0xFFFFFF00u)}, {258, 3, 0x7FFFFFFF, t.u32(8)}, t.text(272, "ok")};
    ParseJPEGMetadata(metadata, jpeg({exifSegment(t.build())}));
    EXPECT_LE(metadata.lines.size(), 2);

    // An entity that is not defined stays unexpanded; a document type is not read.
    const QByteArray doctype = "<!DOCTYPE x [<!ENTITY big \"aaaaaaaaaa\">]>";
    TMetadata entities;
    ParseXMP(entities, "<?xpacket begin?>" + doctype
                           + "<x><rdf:RDF><rdf:Description a:b=\"&big;\"/></rdf:RDF></x><?xpacket end?>");
    for (const QString& line : entities.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("aaaaaaaaaa"))) << line.toStdString();
}

} // namespace
} // namespace tuvo
