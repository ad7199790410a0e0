// Speed of the missing-media check and search: 100,000 media over 10,000 files (ten media
// share each file, as pictures of a family share scans), one in ten of them missing; the
// search then looks for 1,000 missing files in a tree of 100 folders holding them.
#include "model/FamTree.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "model/media/MissingMediaWorkers.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace tuvo;

// Times two worker threads, TCheckThread and TScanThread, against a folder of small files that is
// made once. The check fills a family tree with media names, resolves them and hands the snapshot
// to its worker; the search passes on stored names and the folder to scan. Each pass makes, starts
// and waits for a new worker, whose signal adds to a local count. A count other than the expected
// one marks the benchmark as failed.
constexpr int kMedia = 100'000;
constexpr int kFiles = 10'000;
constexpr int kFolders = 100;

struct MediaFolder {
    QTemporaryDir dir;
    MediaFolder()
    {
        // The folders come first, because opening a QFile for writing does not create missing
        // ones.
        for (int f = 0; f < kFolders; ++f)
            QDir(dir.path()).mkpath(QStringLiteral("f%1").arg(f));
        for (int i = 0; i < kFiles; ++i) {
            QFile file(fileOf(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(100 + i % 1000, 'x'));
        }
    }
    // Spreads the files evenly over the folders: number 1234 becomes f34/picture1234.jpg.
    QString fileOf(int i) const { return dir.path() + QStringLiteral("/f%1/picture%2.jpg").arg(i % kFolders).arg(i); }
};

const MediaFolder& mediaFolder()
{
    static const MediaFolder folder;
    return folder;
}

void buildTree()
{
    NewFamTree();
    FAMtree->BeginLoading();
    for (int i = 0; i < kMedia; ++i) {
        auto* medium = new TMultimedia();
        medium->format = QStringLiteral("JPG");
        // Medium 20 gets a lost name, while media 1 and 10,001 both name picture1.jpg.
        medium->filename = i % 10 == 0 ? QStringLiteral("C:\\old\\lost%1.jpg").arg(i) : mediaFolder().fileOf(i % kFiles);
    }
    FAMtree->EndLoading();
}

// The snapshot the dialog takes and the worker's pass over it.
void BM_CheckMedia(benchmark::State& state)
{
    buildTree();
    for (auto _ : state) {
        std::vector<MediumFileSnapshot> files;
        files.reserve(kMedia);
        const TMultimedias& media = *FAMtree->Multimedias;
        for (int i = 0; i < media.count(); ++i)
            files.push_back({ResolveMediaFile(media.Items(i)->filename), false});
        TCheckThread worker(std::move(files));
        int missing = 0;
        // The worker object belongs to this thread, which blocks in wait() and runs no event loop,
        // so a queued call would not arrive before the count is checked. The direct connection
        // counts in the emitting thread, and the count is read only after wait().
        QObject::connect(&worker, &TCheckThread::progress, &worker,
                         [&](int, const QList<int>& found) { missing += int(found.size()); }, Qt::DirectConnection);
        worker.start();
        worker.wait();
        if (missing != kMedia / 10)
            state.SkipWithError("wrong number of missing media");
    }
    state.counters["media"] = kMedia;
    FreeFamTree();
}
BENCHMARK(BM_CheckMedia)->Unit(benchmark::kMillisecond);

void BM_SearchMissingMedia(benchmark::State& state)
{
    QStringList stored;
    // Takes files 0, 10, 20 up to 9990. The stored names differ from the real ones in folder and
    // in upper case, so the search has to match them regardless of both.
    for (int i = 0; i < kFiles; i += 10)
        stored.append(QStringLiteral("D:\\moved\\PICTURE%1.JPG").arg(i));
    for (auto _ : state) {
        TScanThread worker(stored, {mediaFolder().dir.path()});
        int repaired = 0;
        QObject::connect(&worker, &TScanThread::found, &worker,
                         [&](const QString&, quint64, const QList<int>& media) { repaired += int(media.size()); },
                         Qt::DirectConnection);
        worker.start();
        worker.wait();
        if (repaired != stored.size())
            state.SkipWithError("not every medium repaired");
    }
    state.counters["missing"] = double(stored.size());
}
BENCHMARK(BM_SearchMissingMedia)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
