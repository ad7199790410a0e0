#include "gedcom/GedcomReader.h"

#include "gedcom/Header.h"
#include "gedcom/ProgressSink.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/SubRecords.h"
#include "gedcom/UserPrompt.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/FamilyDocument.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/TextTable.h"
#include "platform/AppFolders.h"
#include "platform/FileLock.h"
#include "platform/HeapPrefault.h"
#include "settings/Language.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tuvo {

TNoteSourceLink::TNoteSourceLink() = default;
TNoteSourceLink::~TNoteSourceLink() = default;
TNoteSourceLink::TNoteSourceLink(TNoteSourceLink&&) noexcept = default;
TNoteSourceLink& TNoteSourceLink::operator=(TNoteSourceLink&&) noexcept = default;

TRecordReaderTable GedcomRecordReaders;

void ResetRecordReaders()
{
    GedcomRecordReaders = TRecordReaderTable{};
}

// ---- The lock ---------------------------------------------------------------------------

bool HaveLock()
{
    return OpenDocument().haveLock();
}

void ClearLock()
{
    OpenDocument().clearLock();
}

QString LockedName()
{
    return OpenDocument().lockedName();
}

bool TakeLock(const QString& filename)
{
    return OpenDocument().takeLock(filename);
}

// ---- The import log ---------------------------------------------------------------------

QString MakeLogFilename(const QString& gedcomPath)
{
    QString folder = AppFolders::cacheFolder();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QFileInfo(gedcomPath).completeBaseName() + QStringLiteral("-import.log");
}

TGedcomImportLog::TGedcomImportLog(const QString& path) : m_path(path), m_file(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_opened = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

TGedcomImportLog::~TGedcomImportLog() = default;

void TGedcomImportLog::logLine(const QString& text)
{
    ++m_recordProblems;
    writeEntry(text);
}

void TGedcomImportLog::writeEntry(const QString& text)
{
    if (!m_opened)
        throw GedcomIoError("Cannot create the import log " + m_path.toStdString());
    QByteArray line = text.toUtf8();
    line.append("\r\n");
    if (m_file.write(line) != line.size())
        throw GedcomIoError("Cannot write the import log " + m_path.toStdString() + ": "
                            + m_file.errorString().toStdString());
}

void TGedcomImportLog::close()
{
    if (m_opened)
        m_file.close();
    m_opened = false;
}

// ---- The reader -------------------------------------------------------------------------

namespace {

// The records lists with an id table while a file is read.
template <typename Fn> void forEachIdList(TFamTree& tree, Fn fn)
{
    fn(*tree.INDIviduals);
    fn(*tree.FAMilies);
    fn(*tree.Notes);
    fn(*tree.Multimedias);
    fn(*tree.SOURces);
    fn(*tree.REPOsitories);
    fn(*tree.Locations);
}

// Hands every id of the id tables to report with its record; ids whose record left the
// tree during the passes are passed over.
void reportRecordIds(TFamTree& tree, const std::function<void(const void*, QStringView)>& report)
{
    forEachIdList(tree, [&](auto& list) {
        if (!list.IDhashTable)
            return;
        std::unordered_set<const void*> present;
        for (const auto* record : list)
            present.insert(record);
        list.IDhashTable->WalkPointerKeys([&](QStringView id, void* record) {
            if (present.count(record))
                report(record, id);
        });
    });
}

} // namespace

// A file of this size or more has the pages of its tree faulted in ahead on a thread: a
// reserve of a sixteenth of the file (within the bounds below), up to two bytes per byte of
// the file (a tree takes about two and a half). What is left of the reserve at the end
// stays with the heap: 100,000 persons (45 MB) peak some 6 MB higher.
constexpr std::int64_t kPrefaultFileBytes = std::int64_t(16) << 20;
constexpr std::int64_t kPrefaultLeastReserve = std::int64_t(4) << 20;
constexpr std::int64_t kPrefaultMostReserve = std::int64_t(32) << 20;
constexpr std::int64_t kPrefaultPerFileByte = 2;

struct TGedcomReader::Impl {
    explicit Impl(ProgressSink* sink) : progress(sink) {}
    TOperationProgress progress;
    TLineSource input;
    int fd = -1;
    bool ownsFd = false;
    std::unique_ptr<TGedcomImportLog> log;
    ImportLog* previousLog = nullptr;
    bool logInstalled = false;
    FileLock* lock = nullptr; // where a locking read keeps its lock
    QString previousLockName;
    bool tookLock = false;
    bool trailerMet = false;
    int recognised = 0; // level-0 records of a known kind
    int skippedRecords = 0;
    int problems = 0;
    long recordStartLine = 0;
    // The level-0 line that began the last record, for the report on a file cut short.
    long lastRecordLine = 0;
    std::string lastRecordHead;
    bool cutShort = false;
    bool triesMade = false;
    bool loadingSet = false;
    // A shared value with a view of its characters, so that a look-up compares them without
    // going through the shared block first; they never move while the table holds the value.
    struct KeptText {
        TSharedText text;
        QStringView view;
        bool isEmpty() const { return text.isEmpty(); }
    };
    // Compared as bytes: the string comparison of the library is a call that weighs more
    // than the few characters of a place.
    struct SameText {
        bool operator()(const KeptText& kept, QStringView text) const
        {
            const std::size_t bytes = std::size_t(text.size()) * sizeof(QChar);
            return kept.view.size() == text.size() && std::memcmp(kept.view.data(), text.data(), bytes) == 0;
        }
    };
    // Enough for the places, causes and event types of any real file; beyond it values are
    // kept apart rather than growing a table of texts that do not repeat.
    TTextTable<KeptText, SameText> sharedValues{std::size_t(1) << 16};
    TNameTextPool surnames;
    // The last number given to a duplicate of an id, per id table, so that the next
    // duplicate of that id goes on from there instead of trying "#2" again.
    std::unordered_map<const TStringHashTable*, std::unordered_map<std::string, int>> duplicateNumbers;
};

TGedcomReader::TGedcomReader(TFamTree& tree, TGedcomReadOptions& options)
    : m_tree(tree), m_options(options), d(std::make_unique<Impl>(options.progress))
{
}

TGedcomReader::~TGedcomReader()
{
    if (d->ownsFd && d->fd >= 0)
        ::close(d->fd);
}

const QString& TGedcomReader::producerId() const
{
    return m_tree.GEDSource.internal;
}

const QString& TGedcomReader::producerName() const
{
    return m_tree.GEDSource.Software;
}

void TGedcomReader::SetProgress(float position)
{
    d->progress.setPosition(position);
}

// ---- Lines ------------------------------------------------------------------------------

void TGedcomReader::setTrailerLine()
{
    static constexpr std::string_view kTrailer = "TRLR";
    m_level = 0;
    m_hasLevel = true;
    m_tag = tagTRLR;
    m_key = kTrailer;
    m_raw = std::string_view(kTrailer.data(), 0);
    m_value.clear();
    m_decoded = Decoded::inValue;
    m_hasAhead = false;
    m_synthetic = true;
}

void TGedcomReader::readPhysicalLine()
{
    const TSourceLine* next = m_synthetic ? nullptr : d->input.next();
    if (!next) {
        setTrailerLine();
        return;
    }
    const TSourceLine& source = *next;
    ++m_TotalNumberOfLines;
    if ((m_TotalNumberOfLines & 8191) == 0)
        d->progress.setPosition(float(source.perc) * 0.9f);
    // Taken from the line itself, not from a copy: the reader's copies of its parts are
    // then plain loads.
    const TSplitLine* split = &source.split;
    m_tag = source.tag;
    bool keyEndsHigh = source.keyEndsHigh;
    bool rawEndsHigh = source.valueEndsHigh;
    // A NUL character ends a text for nearly every program that reads it again.
    const bool droppedNul = source.hasNul;
    if (droppedNul) {
        m_withoutNul.clear();
        for (const char c : source.text)
            if (c != '\0')
                m_withoutNul.push_back(c);
        m_splitWithoutNul = SplitGedcomLine(m_withoutNul);
        split = &m_splitWithoutNul;
        m_tag = TagCode(split->key);
        keyEndsHigh = EndsAboveAscii(split->key);
        rawEndsHigh = EndsAboveAscii(split->value);
    }
    if (droppedNul || source.replacements != m_loggedReplacements)
        logLineRepairs(droppedNul, droppedNul ? std::string_view(m_withoutNul) : source.text, source.replacements);

    m_level = split->level;
    m_hasLevel = split->hasLevel;
    m_key = split->key;
    m_raw = split->value;
    m_decoded = Decoded::no;
    // The lines still to come are decoded ahead from the character set in force now.
    if (m_toldCode != int(code)) {
        m_toldCode = int(code);
        d->input.decodeAheadAs(code);
    }
    m_hasAhead = source.decodedAhead && !droppedNul;
    m_ahead = source.decoded;
    m_aheadCode = source.decodedAs;
    m_aheadMalformed = source.malformed;
    m_aheadDate = source.plainDate;
    m_aheadOtherDate = source.date;

    // A character cut at the end of the last line continues here.
    if (!m_carry.empty()) {
        if (m_tag == tagCONC) {
            m_joined.assign(m_carry);
            m_joined.append(m_raw);
            m_raw = m_joined;
            rawEndsHigh = EndsAboveAscii(m_raw);
            m_hasAhead = false;
        }
        m_carry.clear();
    }
    // A character cut at the end of this line: its bytes go to the CONC line that follows,
    // so that CONC pieces are joined before they are decoded. A note record carries its
    // first text in the key, after its tag.
    const bool textInKey = m_level == 0 && m_key.size() > 5 && !m_raw.empty() && m_raw.front() == '@';
    std::string_view& text = textInKey ? m_key : m_raw;
    // Only a line that ends in a byte above ASCII can end in a piece of a character.
    const bool plainEnd = !(textInKey ? keyEndsHigh : rawEndsHigh);
    if (const std::size_t tail = plainEnd ? 0 : IncompleteTailLength(code, text); tail > 0) {
        if (source.nextIsConc) {
            m_carry.assign(text.substr(text.size() - tail));
            text.remove_suffix(tail);
            m_hasAhead = false;
        }
    }
}

void TGedcomReader::logLineRepairs(bool droppedNul, std::string_view line, std::uint64_t replacements)
{
    const QString text = DecodeToString(code, line);
    if (droppedNul)
        logProblem(1, QStringLiteral("NUL character dropped:"), QString(), text);
    // The input converts UTF-16 ahead of the lines; a replacement shows in a later line.
    if (replacements != m_loggedReplacements && text.contains(QChar(0xFFFD))) {
        m_loggedReplacements = replacements;
        logProblem(1, QStringLiteral("UTF-16 unit without its pair replaced by U+FFFD:"), QString(), text);
    }
}

void TGedcomReader::GETline()
{
    if (m_pushedBack) {
        m_pushedBack = false;
        return;
    }
    readPhysicalLine();
}

const QString& TGedcomReader::value()
{
    if (m_decoded == Decoded::inValue)
        return m_value;
    if (m_decoded == Decoded::no) {
        if (m_raw.size() > kDecodeInPlaceBytes) {
            // A long text goes straight into its string, without a second copy aside.
            int malformed = 0;
            m_value = DecodeToString(code, m_raw, &malformed);
            m_decoded = Decoded::inValue;
            logMalformed(malformed, m_value);
            return m_value;
        }
        const std::size_t capacity = DecodedCapacity(m_raw.size());
        if (aheadUsable()) {
            if (m_value.isDetached() && std::size_t(m_value.capacity()) >= m_ahead.size()) {
                // Nobody shares the last value: the text goes into its room.
                m_value.resize(qsizetype(m_ahead.size()));
                std::copy(m_ahead.begin(), m_ahead.end(), reinterpret_cast<char16_t*>(m_value.data()));
                m_decoded = Decoded::inValue;
                logMalformed(m_aheadMalformed, m_value);
                return m_value;
            }
        } else if (m_value.isDetached() && std::size_t(m_value.capacity()) >= capacity) {
            // Nobody shares the last value: decode into its room again.
            int malformed = 0;
            m_value.resize(qsizetype(capacity));
            const std::size_t n =
                DecodeBytes(code, m_raw, reinterpret_cast<char16_t*>(m_value.data()), &malformed);
            m_value.truncate(qsizetype(n));
            m_decoded = Decoded::inValue;
            logMalformed(malformed, m_value);
            return m_value;
        }
        decodeIntoBuffer();
    }
    m_value = QString(reinterpret_cast<const QChar*>(m_bufferText), qsizetype(m_bufferLength));
    m_decoded = Decoded::inValue;
    return m_value;
}

QStringView TGedcomReader::valueView()
{
    if (m_decoded == Decoded::inValue)
        return m_value;
    if (m_decoded == Decoded::no && m_raw.size() > kDecodeInPlaceBytes)
        return value();
    if (m_decoded == Decoded::no)
        decodeIntoBuffer();
    return QStringView(m_bufferText, qsizetype(m_bufferLength));
}

bool TGedcomReader::takePlainDate(TDate& date)
{
    // Read ahead from the very text valueView() gives, which had no malformed sequence to
    // log.
    if (!m_aheadDate.isSet() || !aheadUsable())
        return false;
    UnpackPlainGedcomDate(m_aheadDate, date);
    return true;
}

bool TGedcomReader::takeDate(TDate& date)
{
    if (takePlainDate(date))
        return true;
    if (!m_aheadOtherDate || !aheadUsable())
        return false;
    // As SetGEDstr: a date that reads the same stays as it is, with its own flags.
    if (!(*m_aheadOtherDate == date)) {
        const bool notreetouch = date.notreetouch;
        date = *m_aheadOtherDate;
        date.notreetouch = notreetouch;
    }
    return true;
}

TSharedText TGedcomReader::sharedValue()
{
    return shared(valueView());
}

TSharedText TGedcomReader::sharedTrimmedValue()
{
    return shared(valueView().trimmed());
}

TNameTextPool& TGedcomReader::surnamePool()
{
    return d->surnames;
}

TSharedText TGedcomReader::shared(QStringView text)
{
    if (text.isEmpty())
        return TSharedText();
    return d->sharedValues
        .valueOf(text,
                 [](QStringView t) {
                     Impl::KeptText kept{TSharedText(t.toString()), {}};
                     kept.view = kept.text.text();
                     return kept;
                 })
        .text;
}

void TGedcomReader::decodeIntoBuffer()
{
    if (aheadUsable()) {
        m_bufferText = m_ahead.data();
        m_bufferLength = m_ahead.size();
        m_decoded = Decoded::inBuffer;
        logMalformed(m_aheadMalformed, QStringView(m_bufferText, qsizetype(m_bufferLength)));
        return;
    }
    const std::size_t capacity = DecodedCapacity(m_raw.size());
    if (m_decodeBuffer.size() < capacity)
        m_decodeBuffer.resize(capacity);
    int malformed = 0;
    m_bufferLength = DecodeBytes(code, m_raw, m_decodeBuffer.data(), &malformed);
    m_bufferText = m_decodeBuffer.data();
    m_decoded = Decoded::inBuffer;
    logMalformed(malformed, QStringView(m_bufferText, qsizetype(m_bufferLength)));
}

namespace {

// The start of a long text in a log line: the whole of a note of some hundred megabytes
// would be held once more by the log.
QString logExcerpt(QStringView text)
{
    constexpr qsizetype kMost = 200;
    return text.size() <= kMost ? text.toString() : text.left(kMost).toString() + QChar(0x2026);
}

} // namespace

// Only logged: the line itself is read with its replacement characters, so a note of it
// would hold the line a second time.
void TGedcomReader::logMalformed(int malformed, QStringView text)
{
    if (malformed)
        logProblem(1, QStringLiteral("malformed UTF-8 replaced by U+FFFD:"), keyString(), logExcerpt(text));
}

QString TGedcomReader::valueWithConc()
{
    // The value itself when no CONC line follows: a long text is then not copied at all.
    QString joined = value();
    const int own = m_level;
    for (;;) {
        GETline();
        if (m_level != own + 1 || m_tag != tagCONC)
            break;
        joined.append(valueView());
    }
    UNGETline();
    return joined;
}

QStringView TGedcomReader::valueWithConcView()
{
    // A room of its own: messages about the line after the value decode that line, which
    // must not overwrite the text handed out. The room stays for the next value (one that
    // is only looked at, nobody shares it), unless a long text made it large.
    constexpr qsizetype kKeptRoom = 64 * 1024;
    if (m_joinedValue.capacity() > kKeptRoom)
        m_joinedValue.clear();
    else
        m_joinedValue.truncate(0);
    m_joinedValue.append(valueView());
    const int own = m_level;
    for (;;) {
        GETline();
        if (m_level != own + 1 || m_tag != tagCONC)
            break;
        m_joinedValue.append(valueView());
    }
    UNGETline();
    return m_joinedValue;
}

QString TGedcomReader::decode(std::string_view bytes)
{
    int malformed = 0;
    QString text = DecodeToString(code, bytes, &malformed);
    logMalformed(malformed, text);
    return text;
}

QString TGedcomReader::noteRecordText()
{
    constexpr std::size_t kTagAndBlank = 5; // "NOTE "
    const std::string_view bytes = m_key.substr(std::min(kTagAndBlank, m_key.size()));
    // A note of some hundred megabytes is decoded in pieces, the line's memory given back
    // behind each.
    constexpr std::size_t kPiece = std::size_t(8) << 20;
    const bool utf8 = code == UTF8 || code == UnicodeHL || code == UnicodeLH;
    if (!utf8 || bytes.size() <= 2 * kPiece)
        return decode(bytes);
    QString text(qsizetype(DecodedCapacity(bytes.size())), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    std::size_t written = 0;
    int malformed = 0;
    for (std::size_t from = 0; from < bytes.size();) {
        const std::size_t to = Utf8CutBefore(bytes, from + kPiece);
        const std::string_view piece = bytes.substr(from, to - from);
        written += DecodeBytes(code, piece, out + written, &malformed);
        d->input.giveBack(piece);
        from = to;
    }
    text.truncate(qsizetype(written));
    text.squeeze();
    // The line's text has been given back: its key is the tag alone from now on.
    m_key = m_key.substr(0, kTagAndBlank);
    if (malformed)
        logProblem(1, QStringLiteral("malformed UTF-8 replaced by U+FFFD:"), keyString() + logExcerpt(text),
                   logExcerpt(text));
    return text;
}

std::string_view TGedcomReader::recordId() const
{
    if (!m_freshRecordId.empty() && m_level == 0)
        return m_freshRecordId;
    std::string_view v = m_raw;
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    if (!v.empty() && v.front() == '@') {
        const std::size_t second = v.find('@', 1);
        if (second != std::string_view::npos)
            return v.substr(1, second - 1);
    }
    return stripATs(v);
}

// ---- Problems ---------------------------------------------------------------------------

void TGedcomReader::writeLog(const QString& text)
{
    if (d->log)
        d->log->writeEntry(text);
}

void TGedcomReader::LogPlain(const QString& text)
{
    writeLog(text);
}

bool TGedcomReader::AskForExceptionsToNotes()
{
    if (ExceptionsToNotes == etnUndecided) {
        if (m_options.ExceptionsToNotesSetting == etnToNotes
            || m_options.ExceptionsToNotesSetting == etnNoNotes)
            ExceptionsToNotes = m_options.ExceptionsToNotesSetting;
        else if (m_options.prompt)
            ExceptionsToNotes = m_options.prompt->askYesNo(getLNG(8530)) ? etnToNotes : etnNoNotes;
        else
            ExceptionsToNotes = etnNoNotes;
    }
    return ExceptionsToNotes == etnToNotes;
}

void TGedcomReader::logProblem(int severity, const QString& message, const QString& key, const QString& value)
{
    QString line;
    if (m_TotalNumberOfLines > 0)
        line = QStringLiteral("Line #") + QString::number(m_TotalNumberOfLines) + u':';
    line += message + u' ' + key + u' ' + value;
    writeLog(line);
    if (severity >= 1)
        ++d->problems;
}

TNote* TGedcomReader::GEDCOMerror(int severity, const QString& message, const QString& key, bool doskipblock,
                                  TRecordWithNotes* record, const QString& value)
{
    logProblem(severity, message, key, value);
    // A setting that decides without asking applies from the first line on: a problem
    // before the first record (a stray line ahead of the header) is kept as the user chose.
    const bool settingDecides =
        m_options.ExceptionsToNotesSetting == etnToNotes || m_options.ExceptionsToNotesSetting == etnNoNotes;
    if (severity >= 1 && ExceptionsToNotes == etnUndecided && (record || settingDecides))
        AskForExceptionsToNotes();
    TNote* note = nullptr;
    if (ExceptionsToNotes == etnToNotes && (!key.isEmpty() || !value.isEmpty())) {
        note = new TNote();
        note->Text.append(key.trimmed() + u' ' + value.trimmed());
        if (record)
            record->AddNote(note);
    }
    if (doskipblock)
        return SkipBlock(record, note);
    return note;
}

TNote* TGedcomReader::GEDCOMerror(int severity, const QString& message, bool doskipblock,
                                  TRecordWithNotes* record)
{
    const QString v = value();
    return GEDCOMerror(severity, message, keyString(), doskipblock, record, v);
}

TNote* TGedcomReader::SkipBlock(TRecordWithNotes* record, TNote* note)
{
    UNGETline();
    GETline();
    const int start = m_level;
    const QString startKey = keyString();
    const QString startValue = value();
    long skipped = 0;
    for (;;) {
        GETline();
        if (m_level <= start || m_synthetic) {
            UNGETline();
            break;
        }
        if (skipped == 0) {
            AskForExceptionsToNotes();
            if (ExceptionsToNotes == etnToNotes && !note) {
                note = new TNote();
                note->Text.append(startKey + u' ' + startValue);
                if (record)
                    record->AddNote(note);
            }
        }
        ++skipped;
        if (note)
            note->Text.append(keyString() + u' ' + value());
    }
    m_TotalNumberOfSkipped += skipped;
    return note;
}

// ---- Reading a file -----------------------------------------------------------------------

void TGedcomReader::runReader(void (*reader)(TGedcomReader&))
{
    d->recordStartLine = m_TotalNumberOfLines;
    try {
        reader(*this);
    } catch (const GedcomIoError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        const QString v = value();
        GEDCOMerror(2, QStringLiteral("Exception: ") + QString::fromUtf8(e.what()), keyString(), false,
                    nullptr, v);
        // A reader that stopped on the next record's line leaves that record alone.
        if (m_level == 0 && m_TotalNumberOfLines != d->recordStartLine)
            UNGETline();
        else
            SkipBlock(nullptr);
    }
}

void TGedcomReader::renameDuplicateId(const TStringHashTable* table)
{
    const std::string_view id = recordId();
    if (!table || id.empty() || !table->GetPointer(id))
        return;
    // The first record keeps the id, so references resolve as they did before the later
    // one came; the later one is kept under an id no record of the file has.
    int& number = d->duplicateNumbers[table][std::string(id)];
    std::string fresh;
    do {
        number = std::max(number, 1) + 1;
        fresh = std::string(id) + '#' + std::to_string(number);
    } while (table->GetPointer(std::string_view(fresh)));
    writeLog(QStringLiteral("Line #") + QString::number(m_TotalNumberOfLines) + QStringLiteral(":record id @")
             + QString::fromLatin1(id.data(), qsizetype(id.size()))
             + QStringLiteral("@ is used by an earlier record; references go to that one, this record is "
                              "read under the id @")
             + QString::fromLatin1(fresh.data(), qsizetype(fresh.size())) + u'@');
    m_freshRecordId = std::move(fresh);
}

void TGedcomReader::dispatchLevel0()
{
    m_freshRecordId.clear();
    dispatchLevel0Record();
    m_freshRecordId.clear();
}

void TGedcomReader::dispatchLevel0Record()
{
    const TRecordReaderTable& readers = GedcomRecordReaders;
    auto recordKind = [&](TRecordReaderFunc reader) {
        ++d->recognised;
        if (reader) {
            runReader(reader);
        } else {
            ++d->skippedRecords;
            SkipBlock(nullptr);
        }
    };
    auto table = [](const auto& list) { return list ? list->IDhashTable.get() : nullptr; };
    switch (m_tag) {
    case tagFAM:
        renameDuplicateId(table(m_tree.FAMilies));
        recordKind(readers.READfam);
        return;
    case tagHEAD:
        ++d->recognised;
        runReader(&ReadHead);
        return;
    case tagINDI:
        renameDuplicateId(table(m_tree.INDIviduals));
        recordKind(readers.READindi);
        return;
    case tanLOC:
    case tagPLAC:
    case tanPLAC:
        // A _PLAC_DEFN record (one producer's place list with its own fields) is no place
        // record of ours: it follows the setting for unknown lines like any unknown record.
        if (m_tag != tanPLAC) // a _PLAC record is named by its place, not by an id
            renameDuplicateId(table(m_tree.Locations));
        recordKind(readers.ReadLocation);
        return;
    case tagNOTE:
        ++d->recognised;
        renameDuplicateId(table(m_tree.Notes));
        runReader([](TGedcomReader& f) { ReadNote(f, TNoteOwner{}); });
        return;
    case tagOBJE:
        ++d->recognised;
        renameDuplicateId(table(m_tree.Multimedias));
        runReader([](TGedcomReader& f) { ReadMultimedia(f); });
        return;
    case tagREPO:
        renameDuplicateId(table(m_tree.REPOsitories));
        recordKind(readers.ReadRepository);
        return;
    case tagSOUR:
        renameDuplicateId(table(m_tree.SOURces));
        recordKind(readers.ReadSource);
        return;
    case tagSUBM:
        if (SUBMisfirst) {
            SUBMisfirst = false;
            recordKind(readers.READsubm);
        } else {
            ++d->recognised;
            GEDCOMerror(2, QStringLiteral("only one SUBMitter per file supported"), true, nullptr);
        }
        return;
    case tagSUBN:
        ++d->recognised;
        GEDCOMerror(1, QStringLiteral("SUBN-Records not supported"), true, nullptr);
        return;
    case tanTASK:
    case tanxTASK:
    case tanTODO:
        recordKind(readers.ReadTask);
        return;
    default:
        break;
    }

    // Forms of other programs.
    if (keyStartsWith("NOTE") || keyIs("LABL")) {
        ++d->recognised;
        runReader([](TGedcomReader& f) { ReadNote(f, TNoteOwner{}); });
        return;
    }
    if (keyIs("_WITN")) {
        recordKind(readers.READindi);
        return;
    }
    if (keyIs("CSTA")) {
        ++d->recognised;
        // The digits between the id's leading "@" and letter and its closing "@".
        const QString v = value();
        bool ok = false;
        int slot = v.size() > 3 ? v.mid(2, v.size() - 3).toInt(&ok) : 0;
        if (!ok)
            slot = 0;
        slot = std::clamp(slot, 0, 9);
        GETline();
        if (m_level > 0 && !m_synthetic)
            CompatCSTA[std::size_t(slot)] = value();
        else
            UNGETline();
        return;
    }
    if (!m_raw.empty() && m_raw.front() == '@' && m_raw.size() >= 5) {
        const std::string_view tail = m_raw.substr(m_raw.size() - 5);
        if (tail == "@INDI") {
            recordKind(readers.READindi);
            return;
        }
        if (tail == "@FAMI") {
            recordKind(readers.READfam);
            return;
        }
    }
    GEDCOMerror(2, QStringLiteral("unknown level 0 record:"), true, nullptr);
}

void TGedcomReader::dispatchRecords()
{
    for (;;) {
        GETline();
        if (m_tag == tagTRLR && m_level == 0) {
            if (m_synthetic) {
                // Mostly an interrupted copy or download: say where the file stops, so that
                // the user can compare it with the original.
                d->cutShort = true;
                LogPlain(
                    QStringLiteral("the file ends without a trailer (TRLR) line: it seems cut short after "
                                   "line %1; the last record begins at line %2: %3")
                        .arg(m_TotalNumberOfLines)
                        .arg(d->lastRecordLine)
                        .arg(DecodeToString(code, d->lastRecordHead)));
                ++d->problems;
            } else {
                SkipBlock(nullptr);
            }
            d->trailerMet = true;
            return;
        }
        if (m_level != 0) {
            GEDCOMerror(2, QStringLiteral("indentation fault"), false, nullptr);
            continue;
        }
        // Enough of the line to recognise the record (a level-0 note may hold a long text).
        constexpr std::size_t kHeadBytes = 120;
        d->lastRecordLine = m_TotalNumberOfLines;
        d->lastRecordHead.assign(m_raw.substr(0, kHeadBytes));
        if (!m_raw.empty())
            d->lastRecordHead += ' ';
        d->lastRecordHead.append(m_key.substr(0, kHeadBytes));
        dispatchLevel0();
    }
}

void TGedcomReader::restoreAfterFailure()
{
    if (d->log) {
        d->log->close();
    }
    if (d->logInstalled) {
        setImportLog(d->previousLog);
        d->logInstalled = false;
    }
    if (d->triesMade)
        forEachIdList(m_tree, [](auto& list) { list.IDhashTable.reset(); });
    if (d->loadingSet)
        m_tree.EndLoading();
    d->triesMade = false;
    d->loadingSet = false;
    if (d->lock) {
        if (d->tookLock) {
            d->lock->release();
            d->tookLock = false;
        }
        if (!d->previousLockName.isEmpty() && !d->lock->isLocked())
            d->lock->tryLock(d->previousLockName);
    }
    d->progress.finish();
}

TGedcomReadResult TGedcomReader::run()
{
    TGedcomReadResult result;
    // 1. Reset.
    d->progress.setPosition(0);
    TFamTree& tree = m_tree;
    tree.GEDSource.internal.clear();
    tree.GEDSource.CorpInfo.clear();
    tree.GEDSource.Corpaddr.reset();
    FirstIndiNum = tree.INDIviduals->count();
    FirstFamNum = tree.FAMilies->count();
    tree.BeginLoading();
    d->loadingSet = true;
    forEachIdList(tree, [](auto& list) { list.HashPrepare(); });
    d->triesMade = true;
    filesrc = m_options.filesrc;

    // 2. Sniff.
    const QByteArray path = QFile::encodeName(m_options.filename);
    d->fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (d->fd < 0 || ::fstat(d->fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = TGedcomReadStatus::CannotOpen;
        result.error =
            d->fd < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a file");
        if (d->fd >= 0)
            ::close(d->fd);
        d->fd = -1;
        restoreAfterFailure();
        return result;
    }
    d->ownsFd = true;
    char first[3] = {0, 0, 0};
    const ssize_t firstBytes = ::pread(d->fd, first, 3, 0);
    std::int64_t bomBytes = 0;
    code = SniffCharacterSet(std::string_view(first, size_t(std::max<ssize_t>(firstBytes, 0))), &bomBytes);
    m_sniffed = code;

    try {
        // 3. File date.
        tree.FileCreationDate = 0;
        tree.FileCreationDate = DateTimeToTDateTime(QFileInfo(m_options.filename).lastModified());

        // 4. Log.
        tree.LOGfilename = MakeLogFilename(m_options.filename);
        d->log = std::make_unique<TGedcomImportLog>(tree.LOGfilename);
        d->previousLog = importLog();
        setImportLog(d->log.get());
        d->logInstalled = true;

        // 5. Lock: read through the locked handle; a file that cannot be locked is read
        // without a lock.
        int readFd = d->fd;
        if (m_options.TryToLock) {
            d->lock = &(m_options.document ? *m_options.document : OpenDocument()).lock();
            d->previousLockName = d->lock->isLocked() ? d->lock->path() : QString();
            d->lock->release();
            if (d->lock->tryLock(m_options.filename) == FileLock::Result::Locked) {
                d->tookLock = true;
                readFd = d->lock->fd();
            } else {
                m_options.TryToLock = false;
            }
        }

        // 6. Start.
        tree.GEDfilesize = std::int32_t(std::min<std::int64_t>(info.st_size, INT32_MAX));
        // A large file fills much fresh memory: its pages are faulted in beside the reading.
        std::optional<THeapPrefault> prefault;
        if (info.st_size >= kPrefaultFileBytes)
            prefault.emplace(std::size_t(std::clamp(info.st_size / 16, kPrefaultLeastReserve, kPrefaultMostReserve)),
                             std::size_t(info.st_size * kPrefaultPerFileByte));
        ObjeInlineNumber = 1;
        SourInlineNumber = 1;
        SUBMisfirst = true;
        SchemaTagsIndi.Clear();
        SchemaTagsFam.Clear();
        d->input.start(readFd, m_options.filename, bomBytes, info.st_size, code, m_options.linePieceBytes);

        // 7. Records.
        dispatchRecords();

        // 8. Summary of skipped lines.
        if (m_TotalNumberOfSkipped > 0) {
            LogPlain(QStringLiteral("------------------  "));
            LogPlain(QStringLiteral("total # lines ") + QString::number(m_TotalNumberOfLines) + u' ');
            LogPlain(QStringLiteral("skipped#lines ") + QString::number(m_TotalNumberOfSkipped) + u' ');
        }

        if (d->recognised == 0) {
            restoreAfterFailure();
            result.status = TGedcomReadStatus::NotGedcom;
            result.error = QStringLiteral("not a GEDCOM file");
            result.lines = m_TotalNumberOfLines;
            return result;
        }

        // 9. The input stays open only as the lock.
        ::close(d->fd);
        d->fd = -1;
        d->ownsFd = false;

        // 10. Passes after reading.
        if (GedcomRecordReaders.PassesAfterReading)
            GedcomRecordReaders.PassesAfterReading(*this);

        // 11. End.
        tree.GEDSource.code = code;
        if (m_options.onRecordId)
            reportRecordIds(tree, m_options.onRecordId);
        forEachIdList(tree, [](auto& list) { list.IDhashTable.reset(); });
        d->triesMade = false;
        if (m_TotalNumberOfSkipped > 0)
            LogPlain(QStringLiteral("done.  "));
        d->progress.setPosition(100);
        d->progress.finish();
        tree.EndLoading();
        d->loadingSet = false;
        setImportLog(d->previousLog);
        d->logInstalled = false;
        d->log->close();
        m_options.filesrc = filesrc;
        result.status = TGedcomReadStatus::Ok;
    } catch (const GedcomIoError& e) {
        restoreAfterFailure();
        result.status = TGedcomReadStatus::Failed;
        result.error = QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        restoreAfterFailure();
        result.status = TGedcomReadStatus::Failed;
        result.error = QStringLiteral("out of memory");
    } catch (const std::exception& e) {
        // Only the frame's own steps get here (record readers' exceptions are logged).
        restoreAfterFailure();
        result.status = TGedcomReadStatus::Failed;
        result.error = QString::fromUtf8(e.what());
    }
    result.lines = m_TotalNumberOfLines;
    result.skippedLines = m_TotalNumberOfSkipped;
    result.skippedRecords = d->skippedRecords;
    result.problems = d->problems + (d->log ? d->log->recordProblems() : 0);
    result.logPath = d->log ? d->log->path() : QString();
    result.cutShort = d->cutShort;
    result.lastRecordLine = d->lastRecordLine;
    result.lastRecord = DecodeToString(code, d->lastRecordHead);
    return result;
}

QString CutShortMessage(const QString& filename, const TGedcomReadResult& result)
{
    return getLNG(30860)
        .arg(filename)
        .arg(result.lines)
        .arg(result.lastRecordLine)
        .arg(result.lastRecord);
}

TGedcomReadResult READgedcomFile(TFamTree& tree, TGedcomReadOptions& options)
{
    // A reading runs the event loop (questions, progress), where a second reading or a save
    // may be asked for: the tree being read and the busy document refuse it.
    if (tree.isloading || (options.document && options.document->busy())) {
        TGedcomReadResult busy;
        busy.status = TGedcomReadStatus::Failed;
        busy.error = DocumentBusyText();
        return busy;
    }
    std::optional<TFamilyDocument::Work> work;
    if (options.document)
        work.emplace(*options.document, TDocumentActivity::reading);
    const TTreeInUse inUse(&tree);
    TGedcomReader reader(tree, options);
    return reader.run();
}

TGedcomReadResult READgedcomFile(TGedcomReadOptions& options)
{
    TFamTree* tree = OpenDocument().tree();
    return READgedcomFile(tree ? *tree : OpenDocument().newTree(), options);
}

TGedcomTreeRead::TGedcomTreeRead() = default;
TGedcomTreeRead::~TGedcomTreeRead() = default;
TGedcomTreeRead::TGedcomTreeRead(TGedcomTreeRead&&) noexcept = default;
TGedcomTreeRead& TGedcomTreeRead::operator=(TGedcomTreeRead&&) noexcept = default;

TGedcomTreeRead ReadGedcomTree(TGedcomReadOptions& options)
{
    TGedcomTreeRead read;
    read.tree = std::make_unique<TFamTree>();
    read.result = READgedcomFile(*read.tree, options);
    return read;
}

TGedcomReadResult ReadAsOpenDocument(TGedcomReadOptions& options)
{
    TFamilyDocument& document = OpenDocument();
    TGedcomTreeRead read = ReadGedcomTree(options);
    if (read.result.ok()) {
        document.freeTree();
        document.exchangeTree(std::move(read.tree));
    }
    return read.result;
}

} // namespace tuvo
