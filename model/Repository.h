#pragma once

#include "model/Record.h"
#include "model/StringHashTable.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace tuvo {

class TParserObjects;

// What a repository names by id while a file is read, and its id while one is written.
struct TRepositoryXREF {
    QByteArray export_id;
    bool import_FTWflag = false;
    std::vector<pStringHashTableEntry> HASHnotes;
};

class TRepository final : public TRecordWithNotes {
public:
    // Joins the tree's repository list. Whoever deletes a repository takes it out of that
    // list first; the destructor does not.
    TRepository();
    ~TRepository() override;

    // Reading a file: the import record, with the id registered in the tree's id table.
    void XREFprepare(const QByteArray& id);
    void XREFdone();
    // After reading: duplicate user reference numbers go, the notes met are attached.
    void XRef();

    static std::unique_ptr<TParserObjects> getProperties();
    // NAME, ADDRESS (the postal lines), NOTES; formula steps read as literals.
    QString GetInfo(const QString& path) const;
    // The note count for NOTES, 1 for any other path.
    int GetInfoCount(const QString& path) const;

    QString name;
    std::unique_ptr<TAddress> address;
    std::unique_ptr<TRepositoryXREF> xrec;
    void* tempp = nullptr; // the sources window's node of the repository
    bool export_tag = false;
};

} // namespace tuvo
