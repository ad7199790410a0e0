/*
 * Turns one person into the plain data an event picker works from, and event codes into kinds
 * sorted by the language's collation. BuildEventChoices lays down rows for the person and then for
 * the partnerships, and prunes them afterwards, first by the caller's filter and then by dropping
 * headers left bare. The targets are filled along the way but not pruned, so a person whose events
 * were all rejected can still be given a new one. Rows and targets hold plain pointers to the
 * records and own none of them.
 */
#include "editors/event/EventChoices.h"

#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "uicore/SharedNumbers.h"

#include <QCollator>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextLinkToPerson = 5406;
constexpr int kTextLinkToPartnership = 5407;

void addEvents(std::vector<TEventChoiceRow>& rows, const TRecordWithEvents* owner)
{
    for (int i = 0; i < owner->EventCount(); ++i) {
        TEvent* event = owner->GetEvent(i);
        if (event->code != evWITN)
            rows.push_back({GetDescription(event), event, false});
    }
}

} // namespace

TEventChoices BuildEventChoices(TIndividual* indi, bool allowjustperson, bool allowfamilyevents,
                                const TAllowFilter& allowfilter)
{
    TEventChoices choices;
    if (!indi)
        return choices;
    const QString name = getnamefirstlastornoname(indi);
    choices.targets.push_back({name, indi, false});
    choices.rows.push_back({name, nullptr, true});
    if (allowjustperson)
        choices.rows.push_back({getLNG(kTextLinkToPerson), indi, false});
    addEvents(choices.rows, indi);
    if (allowfamilyevents) {
        for (int m = 0; m < indi->MarriageCount(); ++m) {
            TFamily* family = indi->GetMarriage(m);
            const TIndividual* partner = family->PartnerOf(indi);
            // Skipping here leaves out the target as well as the rows, so a partnership without a
            // partner cannot be given a new event either.
            if (!partner)
                continue;
            const QString both = name + QStringLiteral(" & ") + getnamefirstlastornoname(partner);
            choices.targets.push_back({both, family, true});
            choices.rows.push_back({both, family, true});
            if (allowjustperson)
                choices.rows.push_back({getLNG(kTextLinkToPartnership), family, false});
            addEvents(choices.rows, family);
        }
    }
    std::vector<TEventChoiceRow>& rows = choices.rows;
    // Headers are exempt, so the person's header with its null record never reaches the filter.
    if (allowfilter)
        std::erase_if(rows, [&](const TEventChoiceRow& row) { return !row.header && !allowfilter(row.record); });
    // Headers with no row beneath them go, from the last row to the first.
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        // Going upwards, the rows below are already settled. With headers A and B at the end and
        // nothing after them, B goes first as the last row, which makes A the last row, and it
        // goes too.
        const bool emptyBelow = i + 1 == int(rows.size()) || rows[std::size_t(i + 1)].header;
        if (rows[std::size_t(i)].header && emptyBelow)
            rows.erase(rows.begin() + i);
    }
    return choices;
}

std::vector<TEventKind> EventKindsFor(bool family, bool lds)
{
    std::vector<TEventCode> codes{evEVEN, evCENS};
    // Both ends are included. The ranges follow the numeric order of the codes, so a code placed
    // between two ends is offered as well.
    const auto addRange = [&](TEventCode first, TEventCode last) {
        for (int code = first; code <= last; ++code)
            codes.push_back(TEventCode(code));
    };
    if (family) {
        addRange(evANUL, evMARS);
        if (lds)
            codes.push_back(evSLGS);
    } else {
        addRange(evADOP, evTITL);
        if (lds)
            addRange(evBAPL, evSLGC);
    }
    return SortedEventKinds(codes);
}

std::vector<TEventKind> SortedEventKinds(const std::vector<TEventCode>& codes)
{
    std::vector<TEventKind> kinds;
    kinds.reserve(codes.size());
    for (TEventCode code : codes)
        kinds.push_back({getLNG(kTextFirstEvent + code), code});
    const QCollator order = LanguageCollator();
    // Kinds whose texts compare equal keep the order in which their codes were given.
    std::stable_sort(kinds.begin(), kinds.end(), [&](const TEventKind& a, const TEventKind& b) {
        return order.compare(a.text, b.text) < 0;
    });
    return kinds;
}

} // namespace tuvo
