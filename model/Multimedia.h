#pragma once

#include "model/Record.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tuvo {

class TParserObjects;
class TParserTree;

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
};

} // namespace tuvo
