#pragma once

#include "model/Record.h"

#include <QString>

namespace tuvo {

class TSource;

// A citation of a source, owned by the record that cites.
class TSourceCit final : public TRecordWithMMandNotes {
public:
    TSourceCit() = default;
    ~TSourceCit() override = default;

    TSource* source() const { return FSource; }
    // Does not mark the tree.
    void SetSource(TSource* source) { FSource = source; }

    QString page;

private:
    TSource* FSource = nullptr;
};

} // namespace tuvo
