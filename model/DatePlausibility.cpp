#include "model/DatePlausibility.h"

#include "model/Date.h"
#include "model/Event.h"
#include "model/EventCodes.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/TaskCheck.h"

namespace tuvo {
namespace {

struct DateRule {
    TDateKind earlier;
    TDateKind later;
    int spanYears; // the longest plausible time from the earlier to the later date
};

using K = TDateKind;
// clang-format off
constexpr DateRule kRules[] = {
    {K::Birth,       K::Christening, 120},
    {K::Birth,       K::Death,       120},
    {K::Birth,       K::Burial,      120},
    {K::Christening, K::Death,       120},
    {K::Christening, K::Burial,      120},
    {K::Death,       K::Burial,        1},
    {K::Birth,       K::Marriage,    120},
    {K::Marriage,    K::Death,       100},
    {K::Marriage,    K::Burial,      100},
    {K::Birth,       K::Divorce,     120},
    {K::Divorce,     K::Death,       100},
    {K::Divorce,     K::Burial,      100},
    {K::Marriage,    K::Divorce,     100},
};
// clang-format on

constexpr TEventCode kKindCodes[kDateKindCount] = {evBIRT, evCHR, evDEAT, evBURI, evMARR, evDIV};

bool isFamilyKind(TDateKind kind)
{
    return kind == K::Marriage || kind == K::Divorce;
}

// A passed test lowers both scores a little, a failed one raises them a lot, so that a date
// that breaks one rule outweighs the rules it keeps.
void score(DateScores& scores, const DateRule& rule, bool inOrder)
{
    const int delta = inOrder ? -1 : 10;
    scores.score[size_t(rule.earlier)] += delta;
    scores.score[size_t(rule.later)] += delta;
}

} // namespace

DateScores ScoreDates(const TIndividual* person, const TFamily* partnership)
{
    DateScores scores;
    if (!person)
        return scores;
    std::array<const TEvent*, kDateKindCount> events{};
    for (int kind = 0; kind < kDateKindCount; ++kind) {
        const TRecordWithEvents* record =
            isFamilyKind(TDateKind(kind)) ? static_cast<const TRecordWithEvents*>(partnership) : person;
        events[size_t(kind)] = record ? record->FindPrimary(kKindCodes[kind]) : nullptr;
    }
    for (const DateRule& rule : kRules) {
        const TEvent* a = events[size_t(rule.earlier)];
        const TEvent* b = events[size_t(rule.later)];
        if (!a || !b)
            continue;
        // The earlier date is taken without its qualifier ("before 1900" counts as 1900),
        // the later one as it stands. Both scratch dates never mark the tree modified.
        const TDate earliest = ShiftDate(a->date(), {});
        const TDate latest = ShiftDate(a->date(), {rule.spanYears, 0, 0});
        score(scores, rule, DateInOrder(&earliest, &b->date()));
        score(scores, rule, DateInOrder(&b->date(), &latest));
    }
    return scores;
}

std::vector<int> SuspiciousDateCodes(const DateScores& scores)
{
    int max = 1;
    for (int s : scores.score)
        max = std::max(max, s);
    std::vector<int> codes;
    for (int kind = 0; kind < kDateKindCount; ++kind)
        if (scores.score[size_t(kind)] == max)
            codes.push_back(kKindCodes[kind]);
    return codes;
}

bool InferMarriageStatus(TFamily* partnership)
{
    if (!partnership)
        return false;
    const TMarriageStatus before = partnership->MarriageStatus;
    // A written field, not a setter: the status follows the events and is no edit.
    if (partnership->FindPrimary(evDIV) && partnership->MarriageStatus < msDivorced)
        partnership->MarriageStatus = msDivorced;
    if (partnership->FindPrimary(evMARR)
        && (partnership->MarriageStatus == msUnknown || partnership->MarriageStatus == msUnmarried))
        partnership->MarriageStatus = msMarried;
    return partnership->MarriageStatus != before;
}

} // namespace tuvo
