#include "model/RecordSort.h"

#include <algorithm>
#include <compare>

#include "model/Children.h"
#include "model/Event.h"
#include "model/Individual.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

int threeWay(long long a, long long b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int threeWay(std::strong_ordering order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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

bool EventOrderKey(const TEvent* e, TDateOrderKey& key)
{
    if (!DateOrderKey(e->date(), key))
        return false;
    key.tie[0] = priority(e->code);
    key.tie[1] = e->code;
    key.tie[2] = e->entrynum;
    return true;
}

bool ChildOrderKey(const TChildRecord& c, TDateOrderKey& key)
{
    const TEvent* e = birthOrChristening(c.indi);
    if (!e || !DateOrderKey(e->FDate, key))
        return false;
    key.tie[0] = c.entrynum;
    return true;
}

int EventSort(const TEvent* a, const TEvent* b)
{
    if (a == b)
        return 0;
    TDateOrderKey ka, kb;
    if (EventOrderKey(a, ka) && EventOrderKey(b, kb))
        return threeWay(ka <=> kb);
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
    TDateOrderKey ka, kb;
    if (ChildOrderKey(*a, ka) && ChildOrderKey(*b, kb))
        return threeWay(ka <=> kb);
    return threeWay(a->entrynum, b->entrynum);
}

QString CommaText(const QStringList& lines)
{
    if (lines.size() == 1 && lines.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(lines.size());
    for (const QString& line : lines) {
        const bool quote = std::any_of(line.begin(), line.end(), [](QChar c) {
            return c.unicode() <= ' ' || c == QLatin1Char(',') || c == QLatin1Char('"');
        });
        parts << (quote ? QLatin1Char('"') + QString(line).replace(QLatin1String("\""), QLatin1String("\"\""))
                              + QLatin1Char('"')
                        : line);
    }
    return parts.join(QLatin1Char(','));
}

int NotesSortAlpha(const TNote* a, const TNote* b)
{
    if (a == b)
        return 0;
    return QString::localeAwareCompare(CommaText(a->Text), CommaText(b->Text));
}

int SourceCitSortAlpha(const TSourceCit* a, const TSourceCit* b)
{
    if (a == b)
        return 0;
    return QString::localeAwareCompare(a->shorttext(), b->shorttext());
}

int SourceEventCompare(const TSourceEvent* a, const TSourceEvent* b)
{
    if (a->eventcode == b->eventcode)
        return threeWay(a->dateperiod.year, b->dateperiod.year);
    return getLNGEventName(a->eventcode) < getLNGEventName(b->eventcode) ? -1 : 1;
}

int SourceEventCompareLED(const TSourceEvent* a, const TSourceEvent* b)
{
    if (a->place.name != b->place.name)
        return a->place.name.text() < b->place.name.text() ? -1 : 1;
    return SourceEventCompare(a, b);
}

} // namespace tuvo
