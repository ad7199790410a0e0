#pragma once

#include "model/EventCodes.h"

#include <QString>

// The reader of a FAM record.
namespace tuvo {

class TGedcomReader;

void READfam(TGedcomReader& f);

// The child relations and partnership states producers write, mapped onto the tree's
// codes: a single digit is the code itself; relation words ignore case, status words do not.
TChildRelation ChildRelationFromText(const QString& value);
TMarriageStatus MarriageStatusFromText(const QString& value);

} // namespace tuvo
