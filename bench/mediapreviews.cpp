// The previews of the media lists: 200 photographs of 12 megapixels previewed for the first
// time (decoded at a reduced scale), and the same previews again from the media's caches.
#include "bench/BenchMain.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "records/media/MediaThumbnails.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

using namespace tuvo;

constexpr int kPictures = 200;

// One 4000 x 3000 JPEG with detail in it (noise over gradients), as a camera writes.
QString photograph(const QTemporaryDir& folder)
{
    const QString file = folder.filePath(QStringLiteral("photo.jpg"));
    if (QFile::exists(file))
        return file;
    QImage image(4000, 3000, QImage::Format_RGB888);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(32));
            row[3 * x] = uchar((x * 255 / 4000 + n) & 0xff);
            row[3 * x + 1] = uchar((y * 255 / 3000 + n) & 0xff);
            row[3 * x + 2] = uchar(((x + y) / 28 + n) & 0xff);
        }
    }
    image.save(file, "JPEG", 90);
    return file;
}

// A tree of 200 media, each of its own file (links to the photograph, so the files cost no
// room), with empty caches.
void freshMedia(const QString& photo, const QTemporaryDir& folder)
{
    FreeFamTree();
    NewFamTree();
    for (int i = 0; i < kPictures; ++i) {
        const QString file = folder.filePath(QStringLiteral("photo%1.jpg").arg(i));
        if (!QFile::exists(file) && !QFile::link(photo, file))
            QFile::copy(photo, file);
        FAMtree->Multimedias->AddFromFile(file)->xref_id = "M";
    }
}

void BM_PreviewsFirstTime(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString photo = photograph(folder);
    for (auto _ : state) {
        state.PauseTiming();
        freshMedia(photo, folder);
        state.ResumeTiming();
        // As a media list asks for them: all missing previews at once, then each.
        std::vector<TMultimedia*> media(FAMtree->Multimedias->begin(), FAMtree->Multimedias->end());
        PrepareThumbnails(media, kThumbnailSize, kThumbnailSize);
        for (TMultimedia* medium : media)
            benchmark::DoNotOptimize(Thumbnail(*medium, kThumbnailSize, kThumbnailSize));
    }
    state.counters["pictures"] = kPictures;
    FreeFamTree();
}
BENCHMARK(BM_PreviewsFirstTime)
    ->Name("previews/200 pictures of 12 MP, first time (<= 4 s)")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_PreviewsFromCache(benchmark::State& state)
{
    QTemporaryDir folder;
    freshMedia(photograph(folder), folder);
    for (TMultimedia* medium : *FAMtree->Multimedias)
        Thumbnail(*medium, kThumbnailSize, kThumbnailSize);
    for (auto _ : state)
        for (TMultimedia* medium : *FAMtree->Multimedias)
            benchmark::DoNotOptimize(Thumbnail(*medium, kThumbnailSize, kThumbnailSize));
    state.counters["pictures"] = kPictures;
    FreeFamTree();
}
BENCHMARK(BM_PreviewsFromCache)
    ->Name("previews/200 pictures again, from the cache (<= 20 ms)")
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
