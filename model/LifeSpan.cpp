#include "model/LifeSpan.h"

#include "model/DateConversion.h"
#include "model/DateDays.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"

#include <QDateTime>

#include <limits>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tuvo {

namespace {

// How deeply estimates of relatives nest; relatives beyond this depth add nothing.
thread_local int recursecount = 0; // per thread: the writer asks from several at once
constexpr int maxNesting = 5;

// The Gregorian year in which the primary event's date begins (B.C. years negative, a
// Hebrew year by its Tishri), so that relatives dated in other calendars and eras narrow
// the estimate by the years they really lived in; 0 when it has no date.
int primaryEventYear(const TRecordWithEvents* record, TEventCode code)
{
    const TEvent* e = record ? record->FindPrimary(code) : nullptr;
    if (!e)
        return 0;
    const TDayRange days = FirstValueDays(e->date());
    if (!days.known())
        return 0;
    const std::int64_t year = GregorianYearOfDay(days.first);
    return int(year <= 0 ? year - 1 : year);
}

struct Range {
    int min = OPEN_MIN_YEAR;
    int max = OPEN_MAX_YEAR;
    bool closed() const { return min != OPEN_MIN_YEAR && max != OPEN_MAX_YEAR; }
    void lower(int v)
    {
        if (v < max)
            max = v;
    }
    void raise(int v)
    {
        if (v > min)
            min = v;
    }
};

Range estimate(const TIndividual* p, const TIndividual* from)
{
    Range r;
    EstimateBirthRange(p, from, r.min, r.max);
    return r;
}

void narrowByPartnerships(const TIndividual* p, const TIndividual* callfrom, Range& r)
{
    for (int i = 0; i < p->MarriageCount(); ++i) {
        const TFamily* f = p->GetMarriage(i);
        if (!f)
            continue;
        if (const int y = primaryEventYear(f, evMARR)) {
            r.lower(y - MINIMUM_AGE_AT_MARRIAGE);
            r.raise(y - MAXIMUM_AGE);
        }
        if (const TIndividual* partner = p->married_to(i)) {
            if (const int y = primaryEventYear(partner, evBIRT)) {
                r.lower(y + MAXIMUM_AGE_DIFFERENCE_PARTNER);
                r.raise(y - MAXIMUM_AGE_DIFFERENCE_PARTNER);
            }
            if (partner != callfrom) {
                const Range pr = estimate(partner, p);
                if (pr.closed()) {
                    r.lower(pr.max + MAXIMUM_AGE_DIFFERENCE_PARTNER);
                    r.raise(pr.min - MAXIMUM_AGE_DIFFERENCE_PARTNER);
                }
            }
        }
        for (int c = 0; c < f->Children.count(); ++c) {
            const TIndividual* child = f->Children.Items(c);
            Range cr;
            if (const int y = primaryEventYear(child, evBIRT))
                cr = {y, y};
            else if (child != callfrom)
                cr = estimate(child, p);
            if (!cr.closed())
                continue;
            if (p->Fsex == male) {
                r.lower(cr.max - MINIMUM_AGE_FATHER);
                r.raise(cr.min - MAXIMUM_AGE_FATHER);
            } else if (p->Fsex == female) {
                r.lower(cr.max - MINIMUM_AGE_MOTHER);
                r.raise(cr.min - MAXIMUM_AGE_MOTHER);
            }
        }
    }
}

void narrowByParents(const TIndividual* p, const TIndividual* callfrom, Range& r)
{
    for (const TFamily* f : p->ChildOfFamilies) {
        if (f->Husband && f->Husband != callfrom) {
            const Range fr = estimate(f->Husband, p);
            if (fr.closed()) {
                r.raise(fr.min + MINIMUM_AGE_FATHER);
                r.lower(fr.max + MAXIMUM_AGE_FATHER);
            }
        }
        if (f->Wife && f->Wife != callfrom) {
            const Range mr = estimate(f->Wife, p);
            if (mr.closed()) {
                r.raise(mr.min + MINIMUM_AGE_MOTHER);
                r.lower(mr.max + MAXIMUM_AGE_MOTHER);
            }
        }
    }
}

bool descends(const TIndividual* p, const TIndividual* someone, int maxRecurse,
              std::unordered_map<const TIndividual*, int>& visited)
{
    // A person already searched with at least this many levels left has nothing new to
    // give; one reached again with more levels left is searched again, so a short path
    // found after a long one still counts (pedigree collapse).
    auto [it, fresh] = visited.try_emplace(p, maxRecurse);
    if (!fresh) {
        if (it->second >= maxRecurse)
            return false;
        it->second = maxRecurse;
    }
    if (maxRecurse <= 0)
        return false;
    for (const TFamily* f : p->ChildOfFamilies)
        for (const TIndividual* parent : {f->Husband, f->Wife})
            if (parent && (parent == someone || descends(parent, someone, maxRecurse - 1, visited)))
                return true;
    return false;
}

} // namespace

void ResetEstimateNesting()
{
    recursecount = 0;
}

void EstimateBirthRange(const TIndividual* person, const TIndividual* callfrom, int& min_year, int& max_year)
{
    Range r;
    min_year = r.min;
    max_year = r.max;
    if (!person || recursecount > maxNesting)
        return;
    ++recursecount;
    if (int y = primaryEventYear(person, evBIRT); y || (y = primaryEventYear(person, evCHR))) {
        r = {y, y};
    } else {
        if (const int d = primaryEventYear(person, evDEAT)) {
            r.lower(d);
            r.raise(d - MAXIMUM_AGE);
        }
        narrowByPartnerships(person, callfrom, r);
        if (r.min < r.max)
            narrowByParents(person, callfrom, r);
    }
    --recursecount;
    min_year = r.min;
    max_year = r.max;
}

int EstimateBirthYear(const TIndividual* person, const TIndividual* callfrom)
{
    const Range r = estimate(person, callfrom);
    return r.closed() ? (r.min + r.max) / 2 : 0;
}

bool living(const TIndividual* person, int currentYear)
{
    if (!person)
        return false;
    // A death or burial on record settles it, even one without a date.
    if (person->FindPrimary(evDEAT) || person->FindPrimary(evBURI))
        return false;
    ResetEstimateNesting();
    // The range itself, not EstimateBirthYear: the middle of a range across the era
    // boundary is 0, which would read as "no estimate".
    int minYear = 0, maxYear = 0;
    EstimateBirthRange(person, person, minYear, maxYear);
    if (minYear == OPEN_MIN_YEAR || maxYear == OPEN_MAX_YEAR)
        return true;
    return currentYear - (minYear + maxYear) / 2 <= 110;
}

bool living(const TIndividual* person)
{
    return living(person, TDateTimeToDateTime(NowDateTime()).date().year());
}

bool IsDescendentOf(const TIndividual* person, const TIndividual* someone, int maxRecurse)
{
    if (!person || !someone)
        return false;
    std::unordered_map<const TIndividual*, int> visited;
    return descends(person, someone, maxRecurse, visited);
}

std::uint64_t GetKekule(const TIndividual* person, const TIndividual* reference, int maxRecurse)
{
    if (!person)
        return 0;
    if (person == reference)
        return 1;
    if (!reference)
        return 0;
    // Numbers double with each generation, so the smallest number of a person lies on a
    // shortest line up from the reference. Walking the ancestors generation by generation,
    // smallest number first, gives every ancestor its number on first sight: a pedigree
    // with many paths to one ancestor costs no more than one without.
    constexpr std::uint64_t kLargestParentable = (std::numeric_limits<std::uint64_t>::max() - 1) / 2;
    std::vector<std::pair<std::uint64_t, const TIndividual*>> generation{{1, reference}};
    std::unordered_set<const TIndividual*> seen{reference};
    for (int depth = 0; depth < maxRecurse && !generation.empty(); ++depth) {
        std::vector<std::pair<std::uint64_t, const TIndividual*>> parents;
        for (const auto& [number, child] : generation) {
            if (number > kLargestParentable)
                break; // beyond 63 generations the number no longer fits: none rather than a wrong one
            for (const TFamily* f : child->ChildOfFamilies)
                for (const TIndividual* parent : {f->Husband, f->Wife})
                    if (parent && seen.insert(parent).second)
                        parents.emplace_back(parent->Fsex == male ? 2 * number : 2 * number + 1, parent);
        }
        std::stable_sort(parents.begin(), parents.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [number, parent] : parents)
            if (parent == person)
                return number;
        generation = std::move(parents);
    }
    return 0;
}

bool IsSiblingOf(const TIndividual* person, const TIndividual* someone)
{
    if (!person || !someone)
        return false;
    for (const TFamily* f : person->ChildOfFamilies)
        if (someone->ChildOfFamilies.contains(f))
            return true;
    return false;
}

bool IsTwinOf(const TIndividual* person, const TIndividual* someone)
{
    if (!IsSiblingOf(person, someone))
        return false;
    const TEvent* a = person->FindPrimary(evBIRT);
    const TEvent* b = someone->FindPrimary(evBIRT);
    if (!a || !b)
        return false;
    const TDate& x = a->date();
    const TDate& y = b->date();
    // Born in the same month: the Gregorian months that the births' days fall in meet,
    // whatever calendars the births were recorded in. Without days (no year, or before the
    // serial days begin) only the fields can be compared.
    const auto months = [](const TDate& date) -> std::pair<std::int64_t, std::int64_t> {
        const TDayRange days = FirstValueDays(date);
        if (!days.known() || days.first < 1 || days.last > std::numeric_limits<std::int32_t>::max())
            return {0, -1};
        const auto month = [](std::int64_t sdn) {
            const TCalendarDay d = SDNtoGregorian(std::int32_t(sdn));
            return std::int64_t(d.year) * 12 + d.month;
        };
        return {month(days.first), month(days.last)};
    };
    const auto [firstX, lastX] = months(x);
    const auto [firstY, lastY] = months(y);
    if (firstX > lastX || firstY > lastY)
        return x.year == y.year && x.month == y.month;
    return firstX <= lastY && firstY <= lastX;
}

std::unique_ptr<TIndividuals> CreatePaternalList(const TIndividual* person)
{
    auto list = std::make_unique<TIndividuals>();
    for (TIndividual* f = person ? person->father() : nullptr; f && !list->contains(f); f = f->father())
        list->Add(f);
    return list;
}

} // namespace tuvo
