#pragma once

#include "model/Date.h"
#include "model/EventCodes.h"
#include "model/Record.h"
#include "model/StringHashTable.h"
#include "platform/AllocateOnUse.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tuvo {

class TSource;
class TParserObjects;
class TextMeasurer;
struct FontSpec;

// Live citations (the status window's diagnostics).
extern long debugSOURCECITcounter;

// The display text of a citation role (the free text for scrOther).
QString SourceCitRoleText(TSourceCitRole role, const QString& rolestring);

// A citation of a source, owned by the record, event or name that cites.
class TSourceCit final : public TRecordWithMMandNotes {
public:
    TSourceCit();
    ~TSourceCit() override;

    // nullptr while a file is read and the source is named by id.
    TSource* source() const { return FSourceIsEntry ? nullptr : FSourceOrEntry.source; }
    // Does not mark the tree.
    void SetSource(TSource* source)
    {
        FSourceOrEntry.source = source;
        FSourceIsEntry = false;
    }

    // A copy of the fields and the source link; notes and media are not copied. The copy
    // is in no list.
    TSourceCit* Clone() const;
    // One line for lists: the source's name and the page, or the first text line. With a
    // measurer and a font the text is cut to width pixels, ending in " ...".
    QString shorttext(const TextMeasurer* canvas = nullptr, const FontSpec* font = nullptr,
                      int width = 0) const;

    // Reading a file (a citation has no id of its own): XREFprepare marks the citation as read
    // from the file; it may then name its source by the id's entry and its notes and media by
    // theirs. XRef makes the links: the source, notes and media from the ids met. A citation
    // still without source gets an empty one; an id that names no source gets one empty
    // source for all its citations, and a line in the import log.
    void XREFprepare();
    bool IsImporting() const { return FImporting; }
    // The entry of the source id named (nullptr when none). A source set by SetSource, before
    // or after, wins over it.
    pStringHashTableEntry HASHsource() const { return FSourceIsEntry ? FSourceOrEntry.entry : nullptr; }
    void SetHASHsource(pStringHashTableEntry entry);
    std::vector<pStringHashTableEntry>& HASHnotes() { return importLinks().HASHnotes; }
    std::vector<pStringHashTableEntry>& HASHmultimedias() { return importLinks().HASHmultimedias; }
    void XRef(TRecord* citing);

    // PAGE, ABBR, TITLE; a citation without source first gets an empty one for ABBR and
    // TITLE. No stamp, no tree mark.
    void SetInfo(const QString& path, const QString& value);
    static std::unique_ptr<TParserObjects> getProperties();
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;

    // The kind of event cited as the file named it when it is no event kind of ours
    // (eventcode is evNONE then).
    const QString& eventtext() const;
    void SetEventtext(const QString& text);
    // When the cited event was recorded.
    const TDate& recordingdate() const;
    void SetRecordingdate(const TDate& date);
    // The role in the cited event as free text (role is scrOther then).
    const QString& rolestring() const;
    void SetRolestring(const QString& text);

    // The lines of the source's text that the citation quotes (TEXT); few citations have
    // any. NeedText creates the room for them.
    const QStringList& Text() const;
    QStringList& NeedText();

    QString page;
    // The certainty assessment 0 (unreliable) to 3 (direct evidence), or QualityNone.
    static constexpr int QualityNone = -1;
    int Quality = QualityNone;
    TEventCode eventcode = evNONE;
    TSourceCitRole role = scrOther;

private:
    // What a citation names besides its source while a file is read.
    struct TImportLinks {
        std::vector<pStringHashTableEntry> HASHnotes;
        std::vector<pStringHashTableEntry> HASHmultimedias;
    };
    // What few citations give, behind one pointer: a large file holds hundreds of thousands
    // of citations, most of them naming only a source and a page.
    struct TRare {
        QStringList Text;
        QString eventtext;
        TDate recordingdate;
        QString rolestring;
        std::unique_ptr<TImportLinks> importLinks; // only while a file is read
    };
    TRare& rare();
    TImportLinks& importLinks() { return allocateOnUse(rare().importLinks); }

    // Every citation of a file being read is alive at once: the id of its source waits in
    // the place of the link it becomes, and the flags fill the bytes after the codes.
    bool FImporting = false;     // prepared for reading and not yet linked
    bool FSourceIsEntry = false; // FSourceOrEntry holds the entry of a source id
    union {
        TSource* source;
        pStringHashTableEntry entry;
    } FSourceOrEntry = {nullptr};
    std::unique_ptr<TRare> FRare; // nullptr while none of its fields was given
};

// The citations of something that is no record: a link to an associated person, the place
// of an event. Owns them; the list's block is allocated with the first one.
class TOwnedSourceCits {
public:
    TOwnedSourceCits() = default;
    TOwnedSourceCits(TOwnedSourceCits&& other) noexcept = default;
    // Frees the citations held so far before taking the other's.
    TOwnedSourceCits& operator=(TOwnedSourceCits&& other) noexcept;
    ~TOwnedSourceCits();

    int count() const { return cits.count(); }
    TSourceCit* Items(int index) const { return cits.Items(index); }
    // nullptr while there is none.
    const TSourceCits* list() const { return cits.empty() ? nullptr : &cits; }
    TSourceCits* list() { return cits.empty() ? nullptr : &cits; }
    // Takes the citation over; nullptr and a citation held already are ignored.
    void Add(TSourceCit* cit);
    // Removes and frees the citation; false when it is not held.
    bool Drop(TSourceCit* cit);
    // Removes and frees every citation of the source; how many went.
    int DropSource(const TSource* source);
    bool HasSource(const TSource* source) const;

private:
    void freeAll();

    TSourceCits cits;
};

} // namespace tuvo
