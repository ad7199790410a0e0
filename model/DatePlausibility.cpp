/*
 * Answers each date check with an empty result and leaves its arguments untouched.
 */
#include "model/DatePlausibility.h"

namespace tuvo {

DateScores ScoreDates(const TIndividual*, const TFamily*) { return {}; }

std::vector<int> SuspiciousDateCodes(const DateScores&) { return {}; }

bool InferMarriageStatus(TFamily*) { return false; }

} // namespace tuvo
