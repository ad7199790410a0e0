#include "settings/ui/TaskCheckEdits.h"

#include "model/EventCodes.h"

#include <algorithm>
#include <cstdlib>

namespace tuvo {

namespace {

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

const QList<TComparisonChoice>& ComparisonChoices()
{
    static const QList<TComparisonChoice> choices{
        {8410, ctDateCompare, 0, true},
        {8411, ctDateCompare, 0, false},
        {8412, ctDateCompare, -1, true},
        {8413, ctDateCompare, -1, false},
        {8414, ctDateCompare, +1, true},
        {8415, ctDateCompare, +1, false},
        {8417, ctDateExists, 0, false},
        {8408, ctMultipleEventOccurrance, 0, false},
        {8416, ctAgeCompare, 0, false},
        {8418, ctBiologicalFatherIsMale, 0, true},
        {8419, ctBiologicalMotherIsFemale, 0, true},
        {8409, ctSameNameSibling, 0, false},
    };
    return choices;
}

const QList<TDateChoice>& DateChoices()
{
    static const QList<TDateChoice> choices{
        {5041, cdIndiBirth},
        {5043, cdIndiDeath},
        {8308, cdIndiFirstKnownDate},
        {8309, cdWitnessedEvent},
        {8300, cdMothersBirth, true},
        {8301, cdMothersDeath},
        {8302, cdFathersBirth, true},
        {8303, cdFathersDeath},
        {8310, cdOlderSiblingBirth, true},
        {5045, cdMarriagedate, false, true},
    };
    return choices;
}

QList<std::uint8_t> DateMenuEventCodes()
{
    QList<std::uint8_t> codes;
    for (int code = evCENS; code <= evTITL; ++code) {
        if (code != evBIRT && code != evDEAT)
            codes.append(std::uint8_t(code));
    }
    return codes;
}

bool ApplyComparison(TTaskCheck& check, int textId)
{
    const QList<TComparisonChoice>& choices = ComparisonChoices();
    const auto choice = std::find_if(choices.begin(), choices.end(),
                                     [textId](const TComparisonChoice& c) { return c.textId == textId; });
    if (choice == choices.end())
        return false;
    TTaskCheckSpan& span = check.date2add;
    const int sum = span.Y + span.m + span.d;
    if (sum == 0) {
        span = {choice->sign, 0, 0};
    } else if (choice->sign != signOf(sum)) {
        if (choice->sign != 0)
            span = {-span.Y, -span.m, -span.d};
        else
            span = {};
    }
    check.checktype = choice->kind;
    check.severe = choice->severe;
    return true;
}

bool ApplyTimeUnit(TTaskCheck& check, int textId)
{
    if (textId != kTimeUnitDays && textId != kTimeUnitMonths && textId != kTimeUnitYears)
        return false;
    TTaskCheckSpan& span = check.date2add;
    const int value = span.d != 0 ? span.d : span.m != 0 ? span.m : span.Y != 0 ? span.Y : 1;
    span = {};
    if (textId == kTimeUnitDays)
        span.d = value;
    else if (textId == kTimeUnitMonths)
        span.m = value;
    else
        span.Y = value;
    return true;
}

bool ApplyDateChoice(TTaskCheck& check, int which, TTaskCheckdate kind, std::uint8_t eventcode)
{
    if (which == 1) {
        check.date1 = kind;
        check.date1eventcode = eventcode;
    } else if (which == 2) {
        check.date2 = kind;
        check.date2eventcode = eventcode;
    } else {
        return false;
    }
    return true;
}

bool ApplyTimespanText(TTaskCheck& check, const QString& text)
{
    bool isNumber = false;
    int amount = text.trimmed().toInt(&isNumber);
    if (!isNumber)
        amount = 1;
    if (amount < kMinTaskCheckSpan || amount > kMaxTaskCheckSpan)
        return false;
    TTaskCheckSpan& span = check.date2add;
    for (int* part : {&span.Y, &span.m, &span.d}) {
        if (*part != 0)
            *part = *part < 0 ? -amount : amount;
    }
    return true;
}

int TimespanAmount(const TTaskCheck& check)
{
    const TTaskCheckSpan& span = check.date2add;
    return std::abs(span.Y != 0 ? span.Y : span.m != 0 ? span.m : span.d);
}

int AddTaskCheck(TTaskCheckList& list)
{
    int id = kFirstUserTaskCheckId - 1;
    for (const auto& check : list.items)
        id = std::max(id, check->id);
    list.Add(std::make_unique<TTaskCheck>(ctDateCompare, id + 1, cdNone, cdNone, 0, 0, 0, false));
    return list.Count() - 1;
}

void ResetTaskChecks(TTaskCheckList& list)
{
    list.Clear();
    list.LoadDefaults();
}

} // namespace tuvo
