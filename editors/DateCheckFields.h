#pragma once

#include <vector>

class QLineEdit;

// The date check as the person editor shows it: the date fields of the most suspicious
// dates of the person and the selected partnership turn red.
namespace tuvo {

class TFamily;
class TIndividual;

// A slot's date field and the event code of its slot (0: unused).
struct DateSlotField {
    int eventCode = 0;
    QLineEdit* date = nullptr;
};

// Lets the partnership's status follow its events, scores the dates, and colours the
// fields: red for the suspects, the normal colour for the other checked codes (birth,
// christening, death, burial, marriage, divorce); fields of other codes keep their colour.
// Without a person nothing is red. Answers whether the partnership's status changed (the
// status button then shows the new one).
bool RunDateCheck(const TIndividual* person, TFamily* partnership, const std::vector<DateSlotField>& fields);

} // namespace tuvo
