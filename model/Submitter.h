#pragma once

#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tuvo {

class TParserObjects;

// The submitter of a file, whose fields the header and footer areas of charts show.
class TSubmitter final : public TRecordWithMMandNotes {
public:
    // Keeps its id and joins the tree's submitter list when a tree exists.
    explicit TSubmitter(const QByteArray& id = QByteArray());
    ~TSubmitter() override;

    // After reading: the notes met are attached, and the id list goes.
    void XRef();

    static std::unique_ptr<TParserObjects> getProperties();
    // NAME, ADDRESS (the postal lines), PHONE, FAX, EMAIL, WWW (one line each, by index).
    QString GetInfo(const QString& path) const;
    int GetInfoCount(const QString& path) const;

    QString Name;
    std::unique_ptr<TAddress> address;      // made with the submitter
    std::unique_ptr<QStringList> languages; // filled by the reader; nullptr = none
    // Note ids met while a file is read; nullptr after XRef.
    std::unique_ptr<std::vector<pStringHashTableEntry>> HASHnotes;
    QByteArray xref_id;
};

} // namespace tuvo
