#pragma once

#include <array>
#include <vector>

// The date check of the person editor: the dates of a person's birth, christening, death and
// burial and of one partnership's marriage and divorce are compared pairwise, each pair with
// the longest span in years that is still plausible between them. Every date scores how
// often it breaks those rules; the dates with the highest score above zero are the suspects.
namespace tuvo {

class TFamily;
class TIndividual;

enum class TDateKind { Birth, Christening, Death, Burial, Marriage, Divorce };
inline constexpr int kDateKindCount = 6;

struct DateScores {
    std::array<int, kDateKindCount> score{}; // by TDateKind
    int operator[](TDateKind kind) const { return score[size_t(kind)]; }
};

// The scores of the person's dates and of the partnership's (may be nullptr).
DateScores ScoreDates(const TIndividual* person, const TFamily* partnership);
// Event codes (BIRT, CHR, DEAT, BURI, MARR, DIV) whose date fields turn red.
std::vector<int> SuspiciousDateCodes(const DateScores& scores);
// Divorced or married as the partnership's events say; changes the status without stamping
// the family or marking the tree modified. Answers whether the status changed.
bool InferMarriageStatus(TFamily* partnership);

} // namespace tuvo
