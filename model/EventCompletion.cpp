/*
 * Gathers type-ahead suggestions from texts already stored in the tree's events. Each routine
 * offers candidates to a collector made from the typed text, stops walking once the collector
 * wants no more, and appends the outcome to the caller's list. Types and causes share one
 * templated walk, while attendee roles take their own pass over the persons.
 */
#include "model/EventCompletion.h"

#include "model/Completion.h"
#include "model/Event.h"
#include "model/EventScan.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"

namespace tuvo {

namespace {

// Offers one text of every event of the code, of all persons or all families as the owner
// is, and stops before the next record once enough were found.
template <typename Text>
void suggestFromEvents(QStringList& items, TEventCode evcode, const TRecord* linkto, const QString& typed,
                       Text text)
{
    TCompletionCollector suggestions(typed);
    // Without a tree or an owner, or when the collector wants nothing from the start, items stays
    // as the caller passed it.
    if (!FAMtree || !linkto || !suggestions.wantsMore())
        return;
    const auto scan = [&](const auto& records) {
        ForEachEventAhead(
            records,
            [&](const TEvent& event) {
                if (event.code == evcode)
                    suggestions.offer(text(event));
            },
            [&] { return suggestions.wantsMore(); });
    };
    // Only the owner's class matters, not which record it is; whatever is not a family searches
    // the persons.
    if (dynamic_cast<const TFamily*>(linkto))
        scan(*FAMtree->FAMilies);
    else
        scan(*FAMtree->INDIviduals);
    suggestions.appendTo(items);
}

} // namespace

void EventTypeBuildItems(QStringList& items, TEventCode evcode, const TRecord* linkto,
                         const QString& SearchString)
{
    // The spelled-out return type hands back a reference; without it the lambda would copy the
    // string for each matching event.
    suggestFromEvents(items, evcode, linkto, SearchString,
                      [](const TEvent& e) -> const QString& { return e.eventtype; });
}

void CauseBuildItems(QStringList& items, TEventCode evcode, const TRecord* linkto,
                     const QString& SearchString)
{
    suggestFromEvents(items, evcode, linkto, SearchString, [](const TEvent& e) { return e.Cause(); });
}

void EditTypeBuildItems(QStringList& items, const QString& SearchString)
{
    TCompletionCollector suggestions(SearchString);
    if (!FAMtree || !suggestions.wantsMore())
        return;
    for (const TIndividual* person : *FAMtree->INDIviduals) {
        for (int i = 0; i < person->EventCount(); ++i) {
            const TEvent* event = person->GetEvent(i);
            if (event->code != evWITN)
                continue;
            const TWitnessRecord* record = event->FindWitnessRec();
            // Entries coded as godparent or marriage witness are passed over, so their witnesstype
            // is never offered.
            if (record && (record->code == wiNone || record->code == wiOther))
                suggestions.offer(record->witnesstype);
        }
        if (!suggestions.wantsMore())
            break;
    }
    suggestions.appendTo(items);
}

} // namespace tuvo
