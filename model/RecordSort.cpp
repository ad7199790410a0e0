#include "model/RecordSort.h"

#include <algorithm>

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
        return a->place.name < b->place.name ? -1 : 1;
    return SourceEventCompare(a, b);
}

} // namespace tuvo
