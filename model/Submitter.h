#pragma once

#include "model/Record.h"

#include <QByteArray>
#include <QString>

namespace tuvo {

class TSubmitter final : public TRecordWithMMandNotes {
public:
    // Keeps its id and joins the tree's submitter list when a tree exists.
    explicit TSubmitter(const QByteArray& id = QByteArray());
    ~TSubmitter() override;

    QByteArray xref_id;
    QString name;
};

} // namespace tuvo
