#pragma once

#include "model/Record.h"

#include <QString>
#include <QStringList>

namespace tuvo {

class TRepository;

class TSource final : public TRecordWithMMandNotes {
public:
    // Joins the tree's source list.
    TSource();
    ~TSource() override;

    QStringList title;
    QString Abbr;
    TRepository* Repository = nullptr; // not owned
    bool export_tag = false;
};

} // namespace tuvo
