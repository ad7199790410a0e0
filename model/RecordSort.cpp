#include "model/RecordSort.h"

#include "model/Children.h"
#include "model/Event.h"
#include "model/Individual.h"

namespace tuvo {

namespace {

int threeWay(long long a, long long b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::int32_t priority(TEventCode code)
{
    return code < kEventCodeCount ? EventPriority[code] : 0;
}

const TEvent* birthOrChristening(const TIndividual* indi)
{
    if (!indi)
        return nullptr;
    if (const TEvent* e = indi->FindPrimary(evBIRT))
        return e;
    return indi->FindPrimary(evCHR);
}

} // namespace

int EventSort(const TEvent* a, const TEvent* b)
{
    if (a == b)
        return 0;
    if (const int byDate = TDateCompare(a->date(), b->date()))
        return byDate;
    if (const int byPriority = threeWay(priority(a->code), priority(b->code)))
        return byPriority;
    if (const int byCode = threeWay(a->code, b->code))
        return byCode;
    return threeWay(a->entrynum, b->entrynum);
}

int ChildrenSort(const TChildRecord* a, const TChildRecord* b)
{
    if (a == b)
        return 0;
    const TEvent* ea = birthOrChristening(a->indi);
    const TEvent* eb = birthOrChristening(b->indi);
    if (ea && eb)
        if (const int byDate = TDateCompare(ea->FDate, eb->FDate))
            return byDate;
    return threeWay(a->entrynum, b->entrynum);
}

} // namespace tuvo
