#pragma once

#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace tuvo {

class TParserObjects;
class TParserTree;

// A further file of a medium (a second FILE line with its FORM and TITL).
struct TMultimediaFile {
    QString filename;
    QString format;
    QString title;
};

// What few media have: further files and notes. Kept apart so that a medium without them
// pays one pointer.
struct TMultimediaExtra {
    std::vector<TMultimediaFile> morefiles;
    TNotes notes; // shared notes; each attachment counts in the note's usage
    // Note ids met while a file is read; the passes after reading turn them into notes.
    std::vector<pStringHashTableEntry> HASHnotes;
};

// A linked media file. Not a record: it keeps its own stamps and reference numbers, and
// new media have both stamps 0. It keeps the id it was made with.
class TMultimedia final {
public:
    // Joins the tree's media list (and its id table while a file is read); marks the tree.
    explicit TMultimedia(const QByteArray& id = QByteArray());
    ~TMultimedia();
    TMultimedia(const TMultimedia&) = delete;
    TMultimedia& operator=(const TMultimedia&) = delete;

    // One of the picture formats, compared exactly ("jpg" is none).
    bool IsPicture() const;

    // The medium's own notes, as records hold theirs: an attachment counts once in the
    // note's usage; dropping uncounts it and never frees the note.
    int NotesCount() const { return extra ? extra->notes.count() : 0; }
    TNote* Note(int index) const { return extra ? extra->notes.Items(index) : nullptr; }
    void AddNote(TNote* note);
    void DropNote(TNote* note);
    TMultimediaExtra& NeedExtra();
    // After a file was read: the notes the medium named by id.
    void XRef();

    // Media have no script functions.
    void PerformMethod(TParserTree&) const {}
    // printable: with the PICTURE entry layouts draw.
    static std::unique_ptr<TParserObjects> getProperties(bool printable);
    // The whole path is the field: PICTURE ("@file@"), FILENAME, FORMAT, TITLE.
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString&) const { return 1; }

    QByteArray thumbnail; // cached thumbnail image of the media windows
    QString format;       // upper-case kind without dot; "URL" for web addresses
    QString filename;
    QString title;
    QByteArray xref_id;
    std::unique_ptr<TReferenceNumbers> ReferenceNumbers;
    TDateTime Creation = 0;
    TDateTime Modification = 0;
    TSourceMediaType mediatype = smtUnknown;
    int usage = 0;
    QString exportfilename;
    bool export_tag = false;
    std::unique_ptr<TMultimediaExtra> extra; // nullptr without further files and notes
};

} // namespace tuvo
