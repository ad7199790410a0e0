// Reading a picture's metadata as the viewer does when it opens one: the first 128 KiB of
// the file, its EXIF block (with a maker note of 20 KB), IPTC record and XMP packet with
// ten face regions; and the same for a small picture written by a photo program.
#include "bench/BenchMain.h"
#include "model/media/Metadata.h"
#include "tests/model/media/JpegBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace tuvo;
using namespace tuvo::test::jpeg;

// Times ReadPictureMetadata on a file in a temporary folder. cameraPicture builds one of the two
// inputs in memory, joining EXIF, IPTC and XMP segments and adding filler where the compressed
// image would be; the other input comes from the test data. BM_PictureMetadata writes the chosen
// bytes before the loop starts and reads into the same TMetadata in each pass. Its line and region
// counts after the last pass become the counters.
QByteArray cameraPicture()
{
    TiffBuilder t(false);
    // EXIF text counts its closing zero, so each length is one more than the letters: "Camera
    // Maker" has 12 and is given as 13, which takes in the zero of the literal.
    t.image = {t.text(271, QByteArray("Camera Maker", 13)),
               t.text(272, QByteArray("Model 5", 8)),
               t.rationals(282, {{72, 1}}),
               t.rationals(283, {{72, 1}}),
               t.shorts(296, {2}),
               t.text(306, QByteArray("2024:05:06 07:08:09", 20)),
               t.text(315, QByteArray("Ann", 4)),
               t.text(33432, QByteArray("Family", 7))};
    for (std::uint16_t tag = 33434; tag < 33434 + 30; ++tag)
        t.photo.append(t.rationals(tag, {{tag, 7}}));
    // A JPEG segment has a 16-bit length, so the whole EXIF block must stay below 64 KiB; these
    // 20,000 bytes take up a good part of that.
    t.photo.append({37500, 7, 20000, QByteArray(20000, '\x5A')});
    // Positions are given as degrees, minutes and seconds: 48, 30 and 15 north make about 48.504
    // degrees.
    t.gps = {t.text(1, QByteArray("N", 2)), t.rationals(2, {{48, 1}, {30, 1}, {15, 1}}),
             t.text(3, QByteArray("E", 2)), t.rationals(4, {{11, 1}, {20, 1}, {5, 1}}),
             t.rationals(6, {{519, 1}}),    t.rationals(7, {{9, 1}, {5, 1}, {30, 1}})};
    QByteArray iptc;
    for (int i = 0; i < 10; ++i)
        iptc += iptcDataset(25, "keyword " + QByteArray::number(i));
    iptc += iptcDataset(90, "Munich") + iptcDataset(101, "Germany");
    QByteArray regions;
    for (int i = 0; i < 10; ++i)
        regions +=
            "<rdf:li><rdf:Description mwg-rs:Name=\"Person " + QByteArray::number(i)
            + "\" mwg-rs:Type=\"Face\"><mwg-rs:Area stArea:x=\"0.5\" stArea:y=\"0.5\" stArea:w=\"0.1\" "
              "stArea:h=\"0.1\" stArea:unit=\"normalized\"/></rdf:Description></rdf:li>";
    const QByteArray xmp = xmpPacket(
        "<rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
        "xmp:CreateDate=\"2024-05-06T07:08:09\"><dc:title><rdf:Alt><rdf:li "
        "xml:lang=\"x-default\">Wedding</rdf:li>"
        "</rdf:Alt></dc:title><mwg-rs:Regions><mwg-rs:AppliedToDimensions stDim:w=\"6000\" stDim:h=\"4000\"/>"
        "<mwg-rs:RegionList><rdf:Bag>"
        + regions + "</rdf:Bag></mwg-rs:RegionList></mwg-rs:Regions></rdf:Description>");
    QByteArray file = jpeg({exifSegment(t.build()), photoshopSegment(iptc), xmpSegment(xmp)});
    // The compressed picture after the metadata.
    file.chop(2);
    // Start of scan, the marker after which a JPEG holds compressed data. It has to follow the
    // metadata segments directly, hence the two bytes cut off above.
    file += segment(0xDA, QByteArray(12, '\0'));
    // The filler contains no 0xFF, so nothing in it can look like a marker.
    file += QByteArray(4 * 1024 * 1024, '\x33');
    return file;
}

void BM_PictureMetadata(benchmark::State& state, bool camera)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("picture.jpg"));
    QFile out(name);
    QByteArray bytes = cameraPicture();
    if (!camera) {
        QFile faces(QStringLiteral(TUVO_TEST_DATA_DIR "/media/faces.jpg"));
        // A test picture that cannot be opened leaves the bytes empty, which the next check
        // reports.
        bytes = faces.open(QIODevice::ReadOnly) ? faces.readAll() : QByteArray();
    }
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        state.SkipWithError("the picture could not be written");
        return;
    }
    // Flushes what QFile still buffers, since the file is read again by name below.
    out.close();
    TMetadata metadata;
    for (auto _ : state) {
        ReadPictureMetadata(metadata, name);
        benchmark::DoNotOptimize(metadata.lines.size());
    }
    state.counters["lines"] = double(metadata.lines.size());
    state.counters["regions"] = double(metadata.regions.size());
}
BENCHMARK_CAPTURE(BM_PictureMetadata, camera, true)
    ->Name("metadata/camera picture")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PictureMetadata, faces, false)
    ->Name("metadata/faces.jpg")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
