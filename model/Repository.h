#pragma once

#include "model/Record.h"

#include <QString>

#include <memory>

namespace tuvo {

class TRepository final : public TRecordWithNotes {
public:
    // Joins the tree's repository list. Whoever deletes a repository takes it out of that
    // list first; the destructor does not.
    TRepository();
    ~TRepository() override = default;

    // NAME, ADDRESS (the postal lines), NOTES; formula steps read as literals.
    QString GetInfo(const QString& path) const;
    // The note count for NOTES, 1 for any other path.
    int GetInfoCount(const QString& path) const;

    QString name;
    std::unique_ptr<TAddress> address;
    bool export_tag = false;
};

} // namespace tuvo
