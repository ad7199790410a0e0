/*
 * Holds the tag and priority tables indexed by event code, and finds codes from tags through a
 * trie filled from that same tag table. The date comparisons report an order only where the known
 * parts decide it, and answer "equal" or "in order" otherwise.
 */
#include "model/EventCodes.h"

#include "model/Date.h"
#include "model/DateDays.h"
#include "model/StringHashTable.h"

#include <cstring>

namespace tuvo {

// The position is the code, so entries must follow TEventCode: index 4 is "BIRT", evBIRT. A list
// that is too short still compiles and leaves null pointers at its end, from which EventCodeHash
// would build string views.
const char* const EventCodeStr[kEventCodeCount] = {
    "----", "EVEN", "CENS", "ADOP", "BIRT", "BLES", "BURI", "BAPM", "BARM", "BASM", "CHR",  "CHRA", "CONF",
    "CREM", "DEAT", "EMIG", "FCOM", "GRAD", "IMMI", "NATU", "ORDN", "PROB", "RETI", "WILL", "CAST", "DSCR",
    "EDUC", "IDNO", "NATI", "NCHI", "NMR",  "OCCU", "PROP", "RELI", "RESI", "SSN",  "TITL", "ANUL", "DIV",
    "DIVF", "ENGA", "MARB", "MARC", "MARL", "MARR", "MARS", "---2", "BAPL", "CONL", "ENDL", "SLGC", "SLGS"};

const std::int32_t EventPriority[kEventCodeCount] = {0, 7, 7, 2,  1, 7, 10, 2, 4, 4, 2, 7, 4, 10, 9, 7, 3, 6,
                                                     7, 7, 7, 10, 8, 8, 1,  7, 5, 7, 7, 7, 7, 7,  7, 7, 7, 7,
                                                     7, 9, 9, 8,  1, 2, 3,  4, 5, 8, 7, 3, 3, 3,  3, 4};

const TStringHashTable& EventCodeHash()
{
    // The initializer runs once, even when several threads make the first call.
    static const TStringHashTable* table = [] {
        auto* t = new TStringHashTable;
        for (int code = 0; code < kEventCodeCount; ++code)
            t->Add(std::string_view(EventCodeStr[code]), code);
        return t;
    }(); // lives for the whole process: immutable data read from anywhere
    return *table;
}

void InitEventCodeTables()
{
    EventCodeHash();
    MonthCodeHash();
}

TEventCode eventcodefromstr(QStringView tag)
{
    return TEventCode(EventCodeHash().Get(tag));
}

TEventCode eventcodefromstr(std::string_view tag)
{
    return TEventCode(EventCodeHash().Get(tag));
}

int TSimpleDateCompare(int year1, int month1, int day1, int year2, int month2, int day2)
{
    // The first part that differs or is 0 on either side settles the result: 1850-12-0 against
    // 1851-1-5 gives -1 by the year alone, 1850-3-0 against 1850-3-12 gives 0.
    if (year1 == 0 || year2 == 0)
        return 0;
    if (year1 != year2)
        return year1 < year2 ? -1 : 1;
    if (month1 == 0 || month2 == 0)
        return 0;
    if (month1 != month2)
        return month1 < month2 ? -1 : 1;
    if (day1 == 0 || day2 == 0 || day1 == day2)
        return 0;
    return day1 < day2 ? -1 : 1;
}

int TDateCompare(const TDate& a, const TDate& b)
{
    return CompareDayRanges(FirstValueDays(a), FirstValueDays(b));
}

bool DateInOrder(const TDate* first, const TDate* later)
{
    if (!first || !later)
        return true;
    // A first date "before" or "to" may lie at any time before, a later one "after" or
    // "from" at any time after: both are in order with everything.
    if (first->relation == rel_before || first->relation == rel_to || later->relation == rel_after
        || later->relation == rel_from)
        return true;
    const TDayRange from = FirstValueDays(*first);
    const bool range = later->relation == rel_between || later->relation == rel_from_to;
    // A range counts by its end: a first date of 1855 is in order with a later one between 1850
    // and 1860.
    const TDayRange to = range ? SecondValueDays(*later) : FirstValueDays(*later);
    // Wrong only when the first date lies wholly after the later one.
    return CompareDayRanges(from, to) <= 0;
}

bool bufcomp(const void* a, const void* b, std::size_t length)
{
    return std::memcmp(a, b, length) == 0;
}

} // namespace tuvo
