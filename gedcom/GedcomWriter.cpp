#include "gedcom/GedcomWriter.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/ProgressSink.h"
#include "gedcom/WriteContext.h"
#include "gedcom/WriteRecords.h"
#include "gedcom/WriteSubstructures.h"
#include "model/Date.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/FamilyDocument.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/Submitter.h"
#include "model/Task.h"
#include "platform/Clock.h"
#include "platform/SafeReplace.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

namespace tuvo {

QString GEDCOMAPPID = QStringLiteral("TUVO");
QString GEDCOMAPPName = QStringLiteral("Tuvo!");
QString GEDCOMAPPVersion;

namespace {

using L1 = QLatin1StringView;

// The producer block of the header.
const L1 kCorpName("Tuvo developers");
const L1 kCorpStreet("Tuvo project");
const L1 kCorpTown("-");
const L1 kCorpCountry("-");
const L1 kCorpWeb("https://tuvo.invalid");

QByteArray makeId(char prefix, int number)
{
    return MakeRecordId(prefix, std::uint32_t(number));
}

// Persons and families per piece formatted on a thread; a list of one piece is written
// without threads.
constexpr int kRecordsPerChunk = 1000;
// Pieces a thread may have formatted ahead of the one written last: bounds the memory.
constexpr size_t kChunksAheadPerThread = 4;

// One piece of a record list: the records at [begin, end), formatted into bytes of its own.
struct TRecordChunk {
    int begin = 0;
    int end = 0;
    QByteArray bytes;
    TUnencodableTexts unencodable;
    std::vector<TLocation*> usedPlaces; // the places its events name, for the writer to mark
    int records = 0;                    // records written
    int first = -1;                     // the list position of its first record written
    std::exception_ptr error;           // why formatting stopped; nothing after it counts
    bool done = false;
};

// Formats the pieces of one record list on worker threads, at most a bounded number ahead of
// the piece written last, and writes them in order on a thread of its own, so that the file
// is written while further pieces are formatted. The formatting threads only read the
// records: what a write changes in the tree (missing UIDs, places marked as used) the caller
// does, before a piece is released (ready()) or after it is formatted (take()). The output
// is the writing thread's from the start to finish(): the caller leaves it alone meanwhile.
class ChunkFormatter {
public:
    using Format = std::function<void(TGedcomWriteContext&, TRecordChunk&)>;
    using WriteOut = std::function<void(TRecordChunk&)>;

    ChunkFormatter(const TGedcomWriteContext& ctx, std::vector<TRecordChunk>& chunks, int threads, Format format,
                   WriteOut writeOut)
        : ctx_(ctx), chunks_(chunks), ahead_(size_t(threads) * kChunksAheadPerThread), format_(std::move(format)),
          writeOut_(std::move(writeOut))
    {
        threads_.reserve(size_t(threads) + 1);
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([this] { work(); });
        threads_.emplace_back([this] { writeAll(); });
    }
    ~ChunkFormatter() { stopAndJoin(); }
    ChunkFormatter(const ChunkFormatter&) = delete;
    ChunkFormatter& operator=(const ChunkFormatter&) = delete;

    // Pieces before n may be formatted.
    void ready(size_t n)
    {
        {
            const std::lock_guard lock(mutex_);
            released_ = n;
        }
        room_.notify_all();
    }
    // Pieces that may be released now without running further ahead of the file than the
    // threads may.
    size_t releasable(size_t i) const { return std::min(chunks_.size(), i + ahead_); }
    // Waits for piece i, formatted; nullptr when the file failed (finish() tells why).
    TRecordChunk* take(size_t i)
    {
        std::unique_lock lock(mutex_);
        formatted_.wait(lock, [&] { return chunks_[i].done || stop_; });
        return chunks_[i].done ? &chunks_[i] : nullptr;
    }
    // Piece i may go to the file; the caller is done with it.
    void handOver(size_t i)
    {
        {
            const std::lock_guard lock(mutex_);
            handedOver_ = i + 1;
        }
        handed_.notify_all();
    }
    // No further piece is handed over: waits until every piece handed over is in the file,
    // and throws the failure of the file.
    void finish()
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
        }
        handed_.notify_all();
        threads_.back().join();
        if (writeError_)
            std::rethrow_exception(writeError_);
    }

private:
    void stopAndJoin()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        room_.notify_all();
        handed_.notify_all();
        formatted_.notify_all();
        for (std::thread& thread : threads_)
            if (thread.joinable())
                thread.join();
    }

    void work()
    {
        TRecordChunk* current = nullptr;
        TGedcomOutput out(ctx_.f.WriteCharacterCode(), [&current](QByteArrayView bytes) {
            current->bytes.append(bytes);
            return true;
        });
        TGedcomWriteContext ctx(out, ctx_);
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [&] {
                    return stop_ || next_ >= chunks_.size() || (next_ < written_ + ahead_ && next_ < released_);
                });
                if (stop_ || next_ >= chunks_.size())
                    return;
                i = next_++;
            }
            TRecordChunk& chunk = chunks_[i];
            current = &chunk;
            ctx.usedPlaces = &chunk.usedPlaces;
            try {
                format_(ctx, chunk);
                out.flush();
            } catch (...) {
                chunk.error = std::current_exception();
            }
            chunk.unencodable = out.takeUnencodable();
            {
                const std::lock_guard lock(mutex_);
                chunk.done = true;
            }
            formatted_.notify_all();
        }
    }

    // The pieces in order to the file, as they are handed over.
    void writeAll()
    {
        for (size_t i = 0; i < chunks_.size(); ++i) {
            {
                std::unique_lock lock(mutex_);
                handed_.wait(lock, [&] { return stop_ || closed_ || i < handedOver_; });
                if (i >= handedOver_)
                    return;
            }
            try {
                writeOut_(chunks_[i]);
            } catch (...) {
                writeError_ = std::current_exception();
                {
                    const std::lock_guard lock(mutex_);
                    stop_ = true;
                }
                room_.notify_all();
                formatted_.notify_all();
                return;
            }
            {
                const std::lock_guard lock(mutex_);
                written_ = i + 1;
            }
            room_.notify_all();
        }
    }

    const TGedcomWriteContext& ctx_;
    std::vector<TRecordChunk>& chunks_;
    const size_t ahead_;
    Format format_;
    WriteOut writeOut_;
    std::vector<std::thread> threads_; // the formatting threads, then the writing thread
    std::mutex mutex_;
    std::condition_variable room_;      // for the formatting threads
    std::condition_variable formatted_; // for the caller
    std::condition_variable handed_;    // for the writing thread
    size_t next_ = 0;                   // the next piece a formatting thread takes
    size_t released_ = 0;               // pieces the caller has prepared
    size_t handedOver_ = 0;             // pieces the caller is done with
    size_t written_ = 0;                // pieces in the file
    bool stop_ = false;
    bool closed_ = false; // no further piece is handed over
    std::exception_ptr writeError_;
};

// One write of the tree: the numbering, the header, the records and the trailer.
class TreeWrite {
public:
    // What the file holds that the tree does not; see TGedcomWriteResult.
    QStringList notices;
    // Where the count of written records goes (a file write), or nullptr.
    const TOperationProgress* progress = nullptr;

    TreeWrite(const TGedcomWriteOptions& options, TGedcomOutput& out) : o(options), ctx(out, ids)
    {
        ctx.full = o.full;
        ctx.reduceliving = o.reduceliving;
        ctx.keepfirstnameandsex = o.keepfirstnameandsex;
        ctx.exportfilename = o.exportfilename;
    }

    void run()
    {
        if (!FAMtree)
            throw EGedcomWriteError(QStringLiteral("There is no family tree to write."));
        number();
        TGedcomOutput& f = ctx.f;
        if (f.WriteCharacterCode() == UTF8) {
            f.WriteByte(0xEF);
            f.WriteByte(0xBB);
            f.WriteByte(0xBF);
        }
        writeHeader();
        const TSubmitter* submitter = FAMtree->FileSubmitter;
        if (!submitter)
            notices << QStringLiteral("The family tree has no submitter: the file names one called "
                                      "\"unknown\", as a GEDCOM file needs one.");
        else if (TrimBlanksAndControls(submitter->Name).isEmpty())
            notices << QStringLiteral("The submitter has no name: the file calls it \"unknown\".");
        WriteSubmitterRecord(ctx, submitter);
        writeRecords();
        f.WriteLine(0, L1("TRLR"));
        f.flush();
    }

    // Step 13 of a successful write: the persons' export blocks go.
    void releaseExportBlocks()
    {
        for (TIndividual* person : *FAMtree->INDIviduals)
            person->FinishExport();
    }
    // After a trial run: only the blocks this run made go.
    void releaseBlocksMadeHere()
    {
        for (TIndividual* person : preparedHere)
            person->FinishExport();
    }

private:
    void number()
    {
        TFamTree& tree = *FAMtree;
        int n = 0;
        ctx.personNumbers.reserve(size_t(tree.INDIviduals->count()));
        for (TIndividual* person : *tree.INDIviduals) {
            if (!o.full && !person->IsExporting())
                continue;
            if (!person->IsExporting())
                preparedHere.push_back(person);
            person->PrepareForExport();
            person->TempExport()->xref_id = makeId('I', ++n);
            ctx.personNumbers.add(person, std::uint32_t(n));
            numbered(person, person->TempExport()->xref_id);
            ++totalrecords;
        }
        n = 0;
        ctx.familyNumbers.reserve(size_t(tree.FAMilies->count()));
        for (TFamily* family : *tree.FAMilies) {
            if (o.full || family->export_tag) {
                ctx.familyNumbers.add(family, std::uint32_t(++n));
                if (o.onNumbered)
                    numbered(family, makeId('F', n));
                ++totalrecords;
            }
        }
        n = 0;
        for (TNote* note : *tree.Notes) {
            note->export_id.clear();
            if (o.full || note->export_tag) {
                note->export_id = makeId('N', ++n);
                numbered(note, note->export_id);
                ++totalrecords;
            }
        }
        n = 0;
        for (TMultimedia* medium : *tree.Multimedias) {
            medium->xref_id = makeId('O', ++n);
            numbered(medium, medium->xref_id);
            if (o.full || medium->export_tag)
                ++totalrecords;
        }
        n = 0;
        for (TSource* source : *tree.SOURces) {
            if (o.full || source->export_tag) {
                numbered(source, ctx.sourceIds.emplace(source, makeId('S', ++n)).first->second);
                ++totalrecords;
            }
        }
        n = 0;
        for (TRepository* repository : *tree.REPOsitories) {
            if (o.full || repository->export_tag) {
                numbered(repository, ctx.repositoryIds.emplace(repository, makeId('R', ++n)).first->second);
                ++totalrecords;
            }
        }
        n = 0;
        const std::unordered_set<const TLocation*> named = placesNamedByEvents();
        for (TLocation* place : *tree.Locations) {
            if ((o.full || place->export_tag) && needsRecord(*place, named)) {
                numbered(place, ctx.placeIds.emplace(place, makeId('L', ++n)).first->second);
                place->usageflag = false;
                ++totalrecords;
            }
        }
        totalrecords += tree.TASKs ? tree.TASKs->count() : 0;
        if (tree.FileSubmitter)
            numbered(tree.FileSubmitter, QByteArrayLiteral("@SUBM@"));
    }

    // The places the events of the persons and families written name.
    std::unordered_set<const TLocation*> placesNamedByEvents() const
    {
        std::unordered_set<const TLocation*> named;
        const TFamTree& tree = *FAMtree;
        auto add = [&](const TRecordWithEvents& record) {
            for (int i = 0; i < record.EventCount(); ++i)
                if (const TEvent* e = record.GetEvent(i); !e->place.name.isEmpty())
                    if (const TLocation* place = tree.Locations->Find(e->place.name))
                        named.insert(place);
        };
        for (const TIndividual* person : *tree.INDIviduals)
            if (ctx.isWritten(person))
                add(*person);
        for (const TFamily* family : *tree.FAMilies)
            if (ctx.isWritten(family))
                add(*family);
        return named;
    }

    // A place becomes a record when the file had one for it, or when it holds what the
    // events naming it cannot carry: their PLAC lines carry its name and, below MAP, its
    // coordinates; a place record of its own would add a record the file did not have.
    static bool needsRecord(const TLocation& place, const std::unordered_set<const TLocation*>& named)
    {
        return place.fromFileRecord || !named.count(&place) || !place.zipcode.isEmpty()
               || (place.morenames && !place.morenames->isEmpty()) || place.NotesCount() > 0
               || place.SourceCitsCount() > 0 || place.MediaCount() > 0;
    }

    void numbered(const void* record, const QByteArray& id) const
    {
        if (o.onNumbered)
            o.onNumbered(record, id);
    }

    void writeHeader()
    {
        TGedcomOutput& f = ctx.f;
        if (GEDCOMAPPVersion.isEmpty())
            GEDCOMAPPVersion = TuvoVersion;
        const QDateTime now = clock().now();
        f.WriteLine(0, L1("HEAD"));
        f.WriteLine(1, L1("SOUR"), GEDCOMAPPID);
        f.WriteLine(2, L1("VERS"), GEDCOMAPPVersion);
        f.WriteLine(2, L1("NAME"), GEDCOMAPPName);
        f.WriteLine(2, L1("CORP"), QString(kCorpName));
        f.WriteLine(3, L1("ADDR"), QString(kCorpStreet));
        f.WriteLine(4, L1("CONT"), QString(kCorpTown));
        f.WriteLine(4, L1("CONT"), QString(kCorpCountry));
        f.WriteLine(3, L1("WWW"), QString(kCorpWeb));
        f.WriteLine(1, L1("DEST"), GEDCOMAPPID);
        f.WriteLine(1, L1("DATE"), DateTimeToGEDdate(now));
        f.WriteLine(2, L1("TIME"), DateTimeToGEDtime(now));
        switch (f.WriteCharacterCode()) {
        case ANSEL:
            f.WriteLine(1, L1("CHAR ANSEL"));
            break;
        case ANSI:
            f.WriteLine(1, L1("CHAR ANSI"));
            break;
        default:
            f.WriteLine(1, L1("CHAR UTF-8"));
            break;
        }
        f.WriteLine(1, L1("SUBM @SUBM@"));
        f.WriteLine(1, L1("FILE"), QFileInfo(o.filename).fileName());
        f.WriteLines(1, u"COPR", &FAMtree->FileCopyright);
        f.WriteLine(1, L1("GEDC"));
        f.WriteLine(2, L1("VERS 5.5.1"));
        f.WriteLine(2, L1("FORM LINEAGE-LINKED"));
        if (!FAMtree->FileLanguage.isEmpty())
            f.WriteLine(1, L1("LANG"), FAMtree->FileLanguage);
        if (const TIndividual* home = FAMtree->HomeIndividual; home && ctx.isWritten(home)) {
            const QByteArray id = ctx.idOf(home);
            if (!id.isEmpty())
                f.WriteLine(1, L1("_HOME"), QString::fromLatin1(id));
        }
    }

    void countRecord()
    {
        ++recordcount;
        if (recordcount % 1000 == 0 && totalrecords > 0)
            if (progress)
                progress->setPosition(float(recordcount * 100 / totalrecords));
    }

    // Threads for formatting a list of `count` records in pieces; 0 for none.
    int threadsFor(int count) const
    {
        if (o.workerThreads == 1 || count <= chunkSize())
            return 0;
        const int pieces = (count + chunkSize() - 1) / chunkSize();
        const int threads = o.workerThreads > 0 ? o.workerThreads : std::min(QThread::idealThreadCount(), 8);
        return std::clamp(threads, 1, pieces);
    }
    int chunkSize() const { return o.recordsPerChunk > 0 ? o.recordsPerChunk : kRecordsPerChunk; }

    // The written records of a list in list order, through write(ctx, record); large lists
    // in pieces formatted on threads.
    template <typename T, typename Write> void writeList(const TRecordList<T>& list, Write write)
    {
        writeList(list, write, [](T&) {});
    }
    // The same, with prepare(record) called for every written record before it is formatted,
    // in list order, by this thread (for what formatting would change in the tree).
    template <typename T, typename Write, typename Prepare>
    void writeList(const TRecordList<T>& list, Write write, Prepare prepare)
    {
        const int threads = threadsFor(list.count());
        if (threads == 0) {
            for (T* record : list) {
                if (!ctx.isWritten(record))
                    continue;
                countRecord();
                prepare(*record);
                write(ctx, *record);
            }
            return;
        }
        const int size = chunkSize();
        std::vector<TRecordChunk> chunks(size_t((list.count() + size - 1) / size));
        for (size_t i = 0; i < chunks.size(); ++i) {
            chunks[i].begin = int(i) * size;
            chunks[i].end = std::min(list.count(), chunks[i].begin + size);
        }
        // The output is the writing thread's while the pieces are written; what waits in its
        // buffer goes first.
        const auto format = [&list, write](TGedcomWriteContext& c, TRecordChunk& chunk) {
            for (int k = chunk.begin; k < chunk.end; ++k) {
                T* record = list.Items(k);
                if (!c.isWritten(record))
                    continue;
                if (chunk.records++ == 0)
                    chunk.first = k;
                write(c, *record);
            }
        };
        TGedcomOutput& out = ctx.f;
        const auto writeOut = [&list, &out](TRecordChunk& chunk) {
            try {
                out.WriteRaw(chunk.bytes);
            } catch (const EGedcomWriteError& e) {
                // The file failed while the piece was written: named after its first record.
                if (chunk.first >= 0)
                    throw EGedcomWriteError(RecordWriteErrorText(*list.Items(chunk.first), e.text()));
                throw;
            }
            out.addUnencodable(chunk.unencodable);
            chunk.bytes = QByteArray();
        };
        ChunkFormatter formatter(ctx, chunks, threads, format, writeOut);
        size_t prepared = 0;
        for (size_t i = 0; i < chunks.size(); ++i) {
            // The threads get pieces as fast as they are prepared here; meanwhile they format.
            for (const size_t until = formatter.releasable(i); prepared < until; formatter.ready(++prepared)) {
                for (int k = chunks[prepared].begin; k < chunks[prepared].end; ++k)
                    if (T* record = list.Items(k); ctx.isWritten(record))
                        prepare(*record);
            }
            TRecordChunk* chunk = formatter.take(i);
            if (!chunk)
                break; // the file failed
            if (chunk->error) {
                formatter.finish(); // a failure of the file before this piece comes first
                std::rethrow_exception(chunk->error);
            }
            for (int k = 0; k < chunk->records; ++k)
                countRecord();
            for (TLocation* place : chunk->usedPlaces)
                place->usageflag = true;
            chunk->usedPlaces = std::vector<TLocation*>();
            formatter.handOver(i);
        }
        formatter.finish();
    }

    void writeRecords()
    {
        TFamTree& tree = *FAMtree;
        // Families make their lookup of children on first use, which the persons' pedigree
        // lines ask: made here, before threads ask at once.
        if (threadsFor(tree.INDIviduals->count()) > 0)
            for (const TFamily* family : *tree.FAMilies)
                family->Children.IndexOf(nullptr);
        // A person without a UID gets one as it is written, in list order.
        writeList(
            *tree.INDIviduals, [](TGedcomWriteContext& c, TIndividual& person) { WriteIndividualRecord(c, person); },
            [](TIndividual& person) {
                if (person.UIDCount() == 0)
                    person.CreateUID();
            });
        writeList(*tree.FAMilies, [](TGedcomWriteContext& c, TFamily& family) { WriteFamilyRecord(c, family); });
        for (TNote* note : *tree.Notes) {
            if (!ctx.isWritten(note))
                continue;
            countRecord();
            WriteNoteRecord(ctx, *note);
        }
        for (TMultimedia* medium : *tree.Multimedias) {
            if (!ctx.isWritten(medium))
                continue;
            countRecord();
            WriteMediaRecord(ctx, *medium);
        }
        for (TSource* source : *tree.SOURces) {
            if (!ctx.isWritten(source))
                continue;
            countRecord();
            WriteSourceRecord(ctx, *source);
        }
        for (TRepository* repository : *tree.REPOsitories) {
            if (!ctx.isWritten(repository))
                continue;
            countRecord();
            WriteRepositoryRecord(ctx, *repository);
        }
        for (TLocation* place : *tree.Locations) {
            // A save keeps every place; an export only those its events name.
            const bool numbered = ctx.placeIds.count(place) > 0;
            if (!numbered || (!o.full && !place->usageflag))
                continue;
            countRecord();
            WriteLocationRecord(ctx, *place);
        }
        if (tree.TASKs) {
            for (TTask* task : *tree.TASKs) {
                countRecord();
                if (TaskIsWritten(ctx, *task))
                    WriteTaskRecord(ctx, *task);
            }
        }
    }

    const TGedcomWriteOptions& o;
    TGedcomWriteIds ids;
    TGedcomWriteContext ctx;
    std::vector<TIndividual*> preparedHere;
    std::int64_t totalrecords = 1;
    std::int64_t recordcount = 1;
};

// Progress for one write, at its end and switched off whatever happens.
class ProgressScope {
public:
    explicit ProgressScope(ProgressSink* sink) : progress(sink) {}
    ~ProgressScope()
    {
        progress.setPosition(100);
        progress.finish();
    }

    TOperationProgress progress;
};

QString charsetErrorText(const TUnencodableTexts& texts, TCharacterSet code)
{
    return QStringLiteral("%1 text(s) cannot be written in %2.")
        .arg(texts.count)
        .arg(code == ANSEL ? QStringLiteral("ANSEL") : QStringLiteral("ANSI"));
}

} // namespace

TCharacterSet WriteCharacterCodeFor(TCharacterSet characterset)
{
    switch (characterset) {
    case ANSEL:
        return ANSEL;
    case Some8bit:
    case ASCII:
    case ANSI:
    case MACRoman:
    case DOS:
        return ANSI;
    case UnicodeHL:
    case UnicodeLH:
    case UTF8:
        break;
    }
    return UTF8;
}

TGedcomWriteResult WRITEgedcomFile(const TGedcomWriteOptions& options)
{
    // The open tree may be half read (the event loop runs during a reading, a timed save
    // too), or a save under way already.
    TFamilyDocument& document = OpenDocument();
    if (document.busy())
        throw EGedcomWriteError(DocumentBusyText());
    const TFamilyDocument::Work writing(document, TDocumentActivity::writing);
    ProgressScope progress(options.progress);
    const TCharacterSet code = WriteCharacterCodeFor(options.characterset);
    SafeReplace target(options.filename,
                       {.keepBackup = true, .refuseWriteProtected = true, .removeStaleTemporaries = true});
    if (target.targetWriteProtected())
        throw EGedcomWriteError(getLNG(30947).arg(QDir::toNativeSeparators(options.filename)));
    if (!target.ok())
        throw EGedcomWriteError(target.errorText());

    TGedcomOutput out(
        code, [&](QByteArrayView bytes) { return target.write(bytes); }, [&] { return target.errorText(); });
    TreeWrite write(options, out);
    write.progress = &progress.progress;
    write.run(); // a failure throws; the SafeReplace removes its temporary file
    if (!out.unencodable().empty())
        throw EGedcomCharsetError(charsetErrorText(out.unencodable(), code), out.unencodable());

    // The lock is on the old file: let it go so that the new file can take the name, then
    // lock the new file. After a failure the old file, back under its name, is locked again.
    const bool lockedHere =
        options.uselocking && HaveLock()
        && QFileInfo(LockedName()).absoluteFilePath() == QFileInfo(options.filename).absoluteFilePath();
    if (lockedHere)
        ClearLock();
    if (!target.commit()) {
        if (lockedHere)
            TakeLock(options.filename);
        throw EGedcomWriteError(target.errorText());
    }
    TGedcomWriteResult result;
    if (options.uselocking) {
        ClearLock();
        if (!TakeLock(options.filename))
            result.lockError = QStringLiteral("Cannot lock %1 again.").arg(options.filename);
    }
    result.bytes = out.size();
    result.notices = write.notices;
    if (options.full && FAMtree) {
        FAMtree->GEDfilesize = std::int32_t(std::min<std::int64_t>(result.bytes, INT32_MAX));
        FAMtree->FileCreationDate = NowDateTime();
    }
    write.releaseExportBlocks();
    return result;
}

TUnencodableTexts FindUnencodableTexts(const TGedcomWriteOptions& options)
{
    const TCharacterSet code = WriteCharacterCodeFor(options.characterset);
    if (code == UTF8)
        return {};
    TGedcomOutput out(code, [](QByteArrayView) { return true; });
    TreeWrite write(options, out);
    try {
        write.run();
    } catch (...) {
        write.releaseBlocksMadeHere();
        throw;
    }
    write.releaseBlocksMadeHere();
    return out.unencodable();
}

void WriteGedcomToSink(const TGedcomWriteOptions& options, const std::function<bool(QByteArrayView)>& sink)
{
    ProgressScope progress(options.progress);
    const TCharacterSet code = WriteCharacterCodeFor(options.characterset);
    TGedcomOutput out(code, sink);
    TreeWrite write(options, out);
    write.run();
    if (!out.unencodable().empty())
        throw EGedcomCharsetError(charsetErrorText(out.unencodable(), code), out.unencodable());
    write.releaseExportBlocks();
}

} // namespace tuvo
