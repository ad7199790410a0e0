#pragma once

#include "model/Record.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace tuvo {

// A linked media file. Not a record: it keeps its own stamps and reference numbers, and
// new media have both stamps 0.
class TMultimedia final {
public:
    // Joins the tree's media list (and its id table while a file is read); marks the tree.
    explicit TMultimedia(const QByteArray& id = QByteArray());
    ~TMultimedia();
    TMultimedia(const TMultimedia&) = delete;
    TMultimedia& operator=(const TMultimedia&) = delete;

    // One of the picture formats, compared exactly ("jpg" is none).
    bool IsPicture() const;

    QString format; // upper-case kind without dot; "URL" for web addresses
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
