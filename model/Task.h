#pragma once

#include "model/Record.h"

#include <QString>
#include <QStringList>

namespace tuvo {

class TRepository;

// A research task. Tasks join the tree's task list through whoever creates them.
class TTask final : public TRecordWithNotes {
public:
    TTask() = default;
    ~TTask() override = default;

    QString title;
    QStringList Description;
    TRepository* Repository = nullptr; // not owned
    bool automatic = false;
    TRecord* autocheckrec = nullptr; // the record the creating check looked at
};

} // namespace tuvo
