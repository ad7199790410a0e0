#pragma once

#include "model/EventCodes.h"

#include <cstdint>
#include <memory>

// How long ago a person lived when the records do not say, and how two persons are
// related by blood.
namespace tuvo {

class TIndividual;
class TIndividuals;

inline constexpr int OPEN_MIN_YEAR = -9999;
inline constexpr int OPEN_MAX_YEAR = 9999;

// The Gregorian years (B.C. negative) the person can have been born in, from the recorded
// dates of the person and of partners, children and parents, whatever their calendars
// (relatives' own estimates nest at most a few levels).
// `callfrom` is the relative that asks, so that it is not asked back; the person itself
// at the top. Contradicting data may give crossed bounds.
void EstimateBirthRange(const TIndividual* person, const TIndividual* callfrom, int& min_year, int& max_year);
// The middle of a closed range, 0 when there is none.
int EstimateBirthYear(const TIndividual* person, const TIndividual* callfrom);
// Starts a new estimate from the top (the nesting count back to 0).
void ResetEstimateNesting();
// Counts as living unless born more than 110 years before `currentYear` or recorded as
// dead or buried.
bool living(const TIndividual* person, int currentYear);
// The same with the year of the program's clock.
bool living(const TIndividual* person);

// Whether `someone` is an ancestor of the person within `maxRecurse` parent levels.
bool IsDescendentOf(const TIndividual* person, const TIndividual* someone, int maxRecurse);
// The Kekule number the person has as an ancestor of `reference` (1); 0 when none or when
// it would not fit 64 bits.
std::uint64_t GetKekule(const TIndividual* person, const TIndividual* reference, int maxRecurse);
bool IsSiblingOf(const TIndividual* person, const TIndividual* someone);
bool IsTwinOf(const TIndividual* person, const TIndividual* someone);
// The father, his father and so on; ends at a loop.
std::unique_ptr<TIndividuals> CreatePaternalList(const TIndividual* person);

} // namespace tuvo
