#pragma once

#include "model/Record.h"

#include <QString>

namespace tuvo {

class TRepository final : public TRecordWithNotes {
public:
    // Joins the tree's repository list. Whoever deletes a repository takes it out of that
    // list first; the destructor does not.
    TRepository();
    ~TRepository() override = default;

    QString name;
    bool export_tag = false;
};

} // namespace tuvo
