#pragma once

#include "gedcom/CharacterSets.h"
#include "gedcom/LineGrammar.h"
#include "gedcom/LineInput.h"
#include "gedcom/LineSource.h"
#include "gedcom/SchemaTags.h"
#include "gedcom/TagTable.h"
#include "model/ImportLog.h"
#include "model/Record.h"
#include "model/SharedText.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Reading a GEDCOM file into a family tree: the state of one reading (the current
// line with its one line of push-back, the import log, the stores the record readers
// share) and READgedcomFile, which opens the file, hands every level-0 record to its
// reader and runs the passes that link the records afterwards.
//
// A record reader is entered on its record's first line (already read), reads every deeper
// line and puts the first line that is not deeper back with UNGETline, so that the caller
// reads it next:
//
//     void ReadThing(TGedcomReader& f)
//     {
//         f.UNGETline();
//         f.GETline();
//         const int start = f.level();
//         for (;;) {
//             f.GETline();
//             if (f.level() <= start) { f.UNGETline(); break; }
//             switch (f.tag()) { ... default: f.GEDCOMerror(2, "THING-Tag unknown:", true, rec); }
//         }
//     }
namespace tuvo {

class ProgressSink;
class UserPrompt;
class TFamTree;
class TFamilyDocument;
class TNameTextPool;
class TNote;
class TSource;
class TSourceCit;
class TRecordWithNotes;

// A citation met inside a note whose owner cannot carry citations; the passes after
// reading give it to the records that use the note.
struct TNoteSourceLink {
    pStringHashTableEntry noteEntry = nullptr; // the note the pointer names
    std::unique_ptr<TSourceCit> sourcecit;
    long lineno = 0; // the citation's last line, counting from 1
    TNoteSourceLink();
    ~TNoteSourceLink();
    TNoteSourceLink(TNoteSourceLink&&) noexcept;
    TNoteSourceLink& operator=(TNoteSourceLink&&) noexcept;
};

// Per level, the tag of the last line read at that level: after a line of level n its tag
// sits in slot n+1, so slot n holds the tag of the current line's parent. Any level fits.
class TParentTags {
public:
    void remember(int level, TAGs tag) { m_slots[slot(level + 1)] = tag; }
    // The tag of the parent of a line of this level.
    TAGs parent(int level) const { return m_slots[slot(level)]; }
    void clear() { m_slots.fill(tagunknown); }

private:
    static std::size_t slot(int i) { return std::size_t(i < 0 ? 0 : i > kMaxLevel + 1 ? kMaxLevel + 1 : i); }
    std::array<TAGs, kMaxLevel + 2> m_slots{};
};

// What a problem in the file does (the setting and the answer of the one question).
enum TExceptionsToNotes : std::uint8_t {
    etnUndecided = 0,
    etnToNotes = 1, // problems become notes
    etnNoNotes = 2,
};

struct TGedcomReadOptions {
    QString filename;
    ProgressSink* progress = nullptr; // nullptr: no progress shown
    UserPrompt* prompt = nullptr;     // nullptr: the question is answered no
    // Keep the file locked after reading (opening a file; not when merging).
    bool TryToLock = false;
    // The document the file is read for (opened for it, or merged into its tree): while the
    // reading runs the document counts as being read, and a document that is being read or
    // written already refuses (the result says so). A locking read keeps its lock in it, in
    // the open document when this is nullptr.
    TFamilyDocument* document = nullptr;
    // In: the source every individual and family read cites (a merge), or nullptr.
    // Out: that source, or the one the header made from its DATA line.
    TSource* filesrc = nullptr;
    // The setting: 0 ask on the first occasion, 1 always make notes, 2 never.
    std::uint8_t ExceptionsToNotesSetting = etnUndecided;
    // A large file has its lines read and split ahead on a thread of their own, in pieces
    // of about this many bytes; 0 reads every line on the calling thread. What is read is
    // the same either way.
    std::int64_t linePieceBytes = TLineSource::kDefaultPieceBytes;
    // When set, called at the end of a successful reading with every record that was read
    // under an id and is still in the tree, and that id (without its at-signs). Tools use
    // it to match the records of a file with those of the file written from it.
    std::function<void(const void* record, QStringView id)> onRecordId;
};

enum class TGedcomReadStatus {
    Ok,         // the file was read (whatever problems its content had; see the log)
    CannotOpen, // the file could not be opened; nothing was added
    NotGedcom,  // neither a header nor any record was recognised
    Failed,     // reading stopped on an I/O error or exhausted memory; see error
};

struct TGedcomReadResult {
    TGedcomReadStatus status = TGedcomReadStatus::Failed;
    QString error;          // why, when not Ok
    long lines = 0;         // lines read
    long skippedLines = 0;  // lines passed over by block skips
    int skippedRecords = 0; // level-0 records no reader is installed for
    int problems = 0;       // log entries of severity 1 or more, and the records' own entries
    QString logPath;        // the import log, where the problems are listed
    // The file ended without its trailer line: it seems cut short (an interrupted copy or
    // download) after line `lines`. The last record read began at lastRecordLine with the
    // line lastRecord ("@I7@ INDI").
    bool cutShort = false;
    long lastRecordLine = 0;
    QString lastRecord;
    bool ok() const { return status == TGedcomReadStatus::Ok; }
};

// The import log of one reading: a text file in the per-user cache folder, one entry per
// line ended by CR LF, in UTF-8 (the system's code page here). Also the log the records
// write to while the file is read.
class TGedcomImportLog final : public ImportLog {
public:
    // Creates or empties the file. When that fails, the first entry throws GedcomIoError.
    explicit TGedcomImportLog(const QString& path);
    ~TGedcomImportLog() override;
    // A line from the records (an id that names nothing ...): counted as a problem.
    void logLine(const QString& text) override;
    // A line of the reader itself.
    void writeEntry(const QString& text);
    void close();
    int recordProblems() const { return m_recordProblems; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QFile m_file;
    bool m_opened = false;
    int m_recordProblems = 0;
};

// The log path: the cache folder, the file's name without its last extension, then
// "-import.log" ("a.b.ged" gives "a.b-import.log").
QString MakeLogFilename(const QString& gedcomPath);

// The state of one reading; every record reader receives it.
class TGedcomReader {
public:
    // Reads into `tree`, which the records read join (FAMtree names it while the reading
    // runs).
    TGedcomReader(TFamTree& tree, TGedcomReadOptions& options);
    ~TGedcomReader();
    TGedcomReader(const TGedcomReader&) = delete;
    TGedcomReader& operator=(const TGedcomReader&) = delete;

    // ---- Line input ----------------------------------------------------------------

    // Makes the next line the current one: the line put back, else the next line of the
    // file. After the last line of the file the current line is a trailer (level 0, tag
    // tagTRLR, key "TRLR", empty value), again on every further call.
    void GETline();
    // The next GETline delivers the current line again. One line deep: a second call
    // before a read changes nothing.
    void UNGETline() { m_pushedBack = true; }

    int level() const { return m_level; }
    int GetLastIndent() const { return m_level; }
    // False for a line that does not begin with a level number (level() is then kNoLevel
    // and the key empty; the whole line is the value).
    bool hasLevel() const { return m_hasLevel; }
    TAGs tag() const { return m_tag; }
    // The tag as written (8-bit); at level 0 after an id, the rest of the line.
    std::string_view key() const { return m_key; }
    // The key as text (decoded like values, for messages and notes).
    QString keyString() const { return DecodeToString(code, m_key); }
    bool keyIs(std::string_view text) const { return m_key == text; }
    bool keyStartsWith(std::string_view text) const { return m_key.substr(0, text.size()) == text; }
    // The value as bytes of the file (UTF-8 for a UTF-16 file): ids, 8-bit codes.
    std::string_view rawValue() const { return m_raw; }
    QByteArray rawValueBytes() const { return QByteArray(m_raw.data(), qsizetype(m_raw.size())); }
    // The value as text, decoded from the file's character set on first use. Valid until
    // the next GETline; copy what is kept.
    const QString& value();
    // The same text without making a string of it, for values that are only looked at or
    // parsed (dates, comparisons). Valid until the next GETline.
    QStringView valueView();
    // When the line input read the value ahead as a plain GEDCOM date ("12 MAR 1850",
    // "ABT 1850"), sets `date` to it, as date.SetGEDstr(valueView()) would, and answers
    // true; otherwise answers false and leaves `date` as it is.
    bool takePlainDate(TDate& date);
    // When the line input read the value ahead as a date of any form, does to `date` what
    // date.SetGEDstr(valueView()) would and answers true; otherwise answers false.
    bool takeDate(TDate& date);
    // The value with the CONC lines right below it appended, which are read: for the
    // values a writer may continue that the record readers take as a whole (TYPE, AGNC,
    // PAGE, GIVN, e-mail and web addresses). The line after them is put back.
    QString valueWithConc();
    // The same without making a string of it; valid until the next call.
    QStringView valueWithConcView();
    QString trimmedValue() { return value().trimmed(); }
    // The value as one string shared by all equal values of the file: places and causes
    // repeat throughout a file, and a million events then hold a few thousand texts
    // instead of a million.
    TSharedText sharedValue();
    TSharedText sharedTrimmedValue();
    // The same for a text of the current line (a part of its value).
    TSharedText shared(QStringView text);
    // The same for the surnames of the file's persons, which are stored encoded.
    TNameTextPool& surnamePool();
    // Text in the file's character set (a note's text after its tag on a level-0 line).
    QString decode(std::string_view bytes);
    // The text of a note record's line after its tag and one blank, for a reader that reads
    // the line's key no more: a long text gives the line's memory back as it is decoded.
    QString noteRecordText();
    // The id of a record line: the value up to its second "@" (an id written without a
    // blank before its tag, "@I1@INDI", included), without the at-signs.
    std::string_view recordId() const;
    // True for the trailer that stands in for the end of the file.
    bool atEndOfFile() const { return m_synthetic; }
    // Lines delivered so far (a line put back and delivered again counts once); the
    // number of the current line.
    long lineNumber() const { return m_TotalNumberOfLines; }

    // The character set in force. The header's CHAR line changes it from the next line on.
    TCharacterSet code = Some8bit;
    // The character set the file was found in by its first bytes.
    TCharacterSet sniffedCode() const { return m_sniffed; }

    // ---- Problems --------------------------------------------------------------------

    // Writes one entry to the import log: "Line #<n>:" (once a line was read), the message,
    // a blank, the key, a blank and the value. Severity 0 information, 1 not supported,
    // 2 error. With severity 1 or more and a record the one question may be asked; when
    // problems become notes and key or value is not empty, a note with the key and value
    // goes to the record (or stays free in the tree). doskipblock then passes over the
    // lines below the current line.
    // Answers the note the line went into (attached to record when given), or nullptr.
    TNote* GEDCOMerror(int severity, const QString& message, const QString& key, bool doskipblock,
                       TRecordWithNotes* record, const QString& value);
    // The same with the current line's key and value.
    TNote* GEDCOMerror(int severity, const QString& message, bool doskipblock, TRecordWithNotes* record);
    // Passes over the lines below the current line and puts the first line that is not
    // deeper back. When problems become notes, the lines go into note (created, with the
    // current line first, and attached to record when nullptr).
    // Answers that note, or nullptr.
    TNote* SkipBlock(TRecordWithNotes* record, TNote* note = nullptr);
    // A line in the log without a line number (summary lines).
    void LogPlain(const QString& text);
    // Settles and answers whether problems become notes.
    bool AskForExceptionsToNotes();
    std::uint8_t ExceptionsToNotes = etnUndecided;

    // ---- Stores the record readers share (new for every file) ----------------------------

    TSource* filesrc = nullptr; // the source every individual and family read cites
    int ObjeInlineNumber = 1;   // next number of an inline medium
    int SourInlineNumber = 1;   // next number of an inline source
    bool SUBMisfirst = true;    // no submitter record read yet
    int FirstIndiNum = 0;       // persons and families that were there before this read
    int FirstFamNum = 0;
    int AhnenblattNAVM = 0; // the header's _NAVM value
    TNote* CompatEARL = nullptr;
    std::vector<TNoteSourceLink> CompatNOTESOURCE;
    TSchemaTagList SchemaTagsIndi;
    TSchemaTagList SchemaTagsFam;
    // Child-status names from CSTA records, by number 0..9.
    std::array<QString, 10> CompatCSTA;

    // The producer id of the file (the header's SOUR and VERS) and the producer name.
    const QString& producerId() const;
    const QString& producerName() const;

    // Progress of the passes after reading (91..99).
    void SetProgress(float position);

    // ---- The reading itself ------------------------------------------------------------

    TGedcomReadResult run();
    // The tree the file is read into.
    TFamTree& tree() const { return m_tree; }

private:
    struct Impl;
    void readPhysicalLine();
    void setTrailerLine();
    void dispatchRecords();
    void dispatchLevel0();
    void dispatchLevel0Record();
    void runReader(void (*reader)(TGedcomReader&));
    // A record whose id an earlier record of its kind has: it is read under a fresh id
    // (recordId answers it) and the log names both.
    void renameDuplicateId(const TStringHashTable* table);
    void restoreAfterFailure();
    void writeLog(const QString& text);
    // The log entry of GEDCOMerror alone: never a note, never a question.
    void logProblem(int severity, const QString& message, const QString& key, const QString& value);

    TFamTree& m_tree;
    TGedcomReadOptions& m_options;
    std::unique_ptr<Impl> d;

    // The current line.
    int m_level = 0;
    bool m_hasLevel = true;
    TAGs m_tag = tagunknown;
    std::string_view m_key;
    std::string_view m_raw;
    QString m_value;
    // Values are decoded here first, so that the text a record keeps is exactly as long
    // as the value and the decoding never reallocates a string a record shares.
    std::vector<char16_t> m_decodeBuffer;
    const char16_t* m_bufferText = nullptr; // Decoded::inBuffer: m_decodeBuffer or m_ahead
    std::size_t m_bufferLength = 0;
    // The value as the line input decoded it ahead, and from which character set: taken
    // when that is still the character set in force.
    std::u16string_view m_ahead;
    bool m_hasAhead = false;
    TCharacterSet m_aheadCode = Some8bit;
    int m_aheadMalformed = 0;
    TPackedPlainDate m_aheadDate; // the value as a plain date, read ahead
    const TDate* m_aheadOtherDate = nullptr; // the value as a date of another form, read ahead
    int m_toldCode = -1; // the character set the line input was last told to decode from
    bool aheadUsable() const { return m_hasAhead && m_aheadCode == code; }
    QString m_joinedValue; // valueWithConcView's text
    // Where the current value's text is: not decoded yet, in m_decodeBuffer (valueView), or
    // in m_value.
    enum class Decoded : std::uint8_t { no, inBuffer, inValue };
    Decoded m_decoded = Decoded::no;
    void decodeIntoBuffer();
    void logMalformed(int malformed, QStringView text);
    bool m_synthetic = false;
    bool m_pushedBack = false;
    long m_TotalNumberOfLines = 0;
    long m_TotalNumberOfSkipped = 0;
    TCharacterSet m_sniffed = Some8bit;
    // Bytes of a character cut at the end of the last line, waiting for its CONC line.
    std::string m_carry;
    std::string m_joined;
    std::string m_withoutNul; // a line that held NUL characters, without them
    TSplitLine m_splitWithoutNul; // its parts
    std::uint64_t m_loggedReplacements = 0; // of the line input's
    void logLineRepairs(bool droppedNul, std::string_view line, std::uint64_t replacements);
    // The fresh id of a level-0 record whose id was taken already; empty otherwise.
    std::string m_freshRecordId;
};

// Reads the file into `tree`, which need not be the open document's: the records read join
// it, and the open document is left as it was (unless options.document names it). A tree
// that is being read into already refuses a second reading, and so does a busy document.
TGedcomReadResult READgedcomFile(TFamTree& tree, TGedcomReadOptions& options);
// Reads the file into the open document's tree (a new one is made when there is none).
TGedcomReadResult READgedcomFile(TGedcomReadOptions& options);

// A tree of its own read from a file, with the result of the reading. The tree is there
// whatever the result: empty when the file could not be read, holding what was read of a
// file that failed on the way.
struct TGedcomTreeRead {
    std::unique_ptr<TFamTree> tree;
    TGedcomReadResult result;
    TGedcomTreeRead();
    ~TGedcomTreeRead();
    TGedcomTreeRead(TGedcomTreeRead&&) noexcept;
    TGedcomTreeRead& operator=(TGedcomTreeRead&&) noexcept;
};
TGedcomTreeRead ReadGedcomTree(TGedcomReadOptions& options);
// Reads the file into a tree of its own that becomes the open document's tree when the
// reading succeeded (the tree it replaces is freed); otherwise the open document stays as
// it was. For tools, which need no window told and no replaced tree freed aside.
TGedcomReadResult ReadAsOpenDocument(TGedcomReadOptions& options);

// What to tell the user about a file that seems cut short (result.cutShort), in the user's
// language: where it stops and the record it stops in.
QString CutShortMessage(const QString& filename, const TGedcomReadResult& result);

// The lock of the open document (model/FamilyDocument.h), which a locking read leaves on
// its file.
bool HaveLock();
void ClearLock();
QString LockedName();
// Takes the lock on a file (the writer, after replacing the file); false when it cannot.
bool TakeLock(const QString& filename);

} // namespace tuvo
