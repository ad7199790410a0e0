/*
 * Finds the unconnected groups of a tree by flood fill and turns them into list lines. Both
 * searches run the same fill over the links that pushNeighbours gathers and differ in how they
 * remember visited persons: IslandsBuilder shares one array of marks over its fills, so that no
 * group is found twice, while IslandPersons begins with an empty set for its single group.
 * IslandLines works on the finished counts and walks no links.
 */
#include "model/valueindex/Islands.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/PersonPickerList.h"
#include "settings/Language.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace tuvo::valueindex {

namespace {

constexpr int kTextPersons = 5821;

// Pushes without checking: fill drops null and already visited persons when it takes them off the
// stack.
void pushAttendees(const TEvent* event, std::vector<TIndividual*>& stack)
{
    if (const TWitnesses* attendees = event->attendants())
        for (const auto& record : attendees->items)
            stack.push_back(record->indi);
}

// Everyone the person is linked to: parents, partners, children, and attendance both ways.
void pushNeighbours(const TIndividual* person, std::vector<TIndividual*>& stack)
{
    for (const TFamily* family : person->ChildOfFamilies) {
        stack.push_back(family->Husband);
        stack.push_back(family->Wife);
    }
    for (int m = 0; m < person->MarriageCount(); ++m) {
        const TFamily* family = person->GetMarriage(m);
        stack.push_back(family->PartnerOf(person));
        for (const TChildRecord& child : family->Children.records())
            stack.push_back(child.indi);
        // Guests of a couple's events are linked from the partners' side; a child gets to them
        // through its parents.
        for (int e = 0; e < family->EventCount(); ++e)
            pushAttendees(family->GetEvent(e), stack);
    }
    for (int e = 0; e < person->EventCount(); ++e) {
        const TEvent* event = person->GetEvent(e);
        // An evWITN event is the person's own note of attending elsewhere, so its link runs the
        // other way, to those whose event it was. Without it a fill started at a guest would miss
        // the host, and the groups would depend on where the fill began.
        if (event->code != evWITN) {
            pushAttendees(event, stack);
            continue;
        }
        const TWitnessRecord* attendance = event->FindWitnessRec();
        if (!attendance)
            continue;
        // The attended record is a person or a family; a null one fails both casts and adds
        // nothing.
        if (auto* attended = dynamic_cast<TIndividual*>(attendance->witnessedrec)) {
            stack.push_back(attended);
        } else if (const auto* family = dynamic_cast<const TFamily*>(attendance->witnessedrec)) {
            stack.push_back(family->Husband);
            stack.push_back(family->Wife);
        }
    }
}

// Marks and counts (and lists, when out is given) every person reachable from start;
// mark(person) answers whether the person was not marked before.
template <class Mark> int fill(TIndividual* start, Mark&& mark, std::vector<TIndividual*>* out)
{
    int count = 0;
    std::vector<TIndividual*> stack{start};
    while (!stack.empty()) {
        TIndividual* person = stack.back();
        stack.pop_back();
        // A person can lie on the stack once per link leading there, and mark lets only the first
        // through: a couple with one child push each other repeatedly, yet count ends at 3.
        if (!person || !mark(person))
            continue;
        ++count;
        if (out)
            out->push_back(person);
        pushNeighbours(person, stack);
    }
    return count;
}

} // namespace

std::vector<TIsland> IslandsBuilder(const TFamTree& tree)
{
    std::vector<TIsland> islands;
    if (!tree.INDIviduals)
        return islands;
    const TIndividuals& persons = *tree.INDIviduals;
    std::unordered_map<const TIndividual*, int> position;
    position.reserve(std::size_t(persons.count()));
    for (int i = 0; i < persons.count(); ++i)
        position.emplace(persons.Items(i), i);
    std::vector<char> marked(std::size_t(persons.count()), 0);
    const auto mark = [&](const TIndividual* person) {
        const auto found = position.find(person);
        // A linked person who is not in the tree's list is neither counted nor walked on from.
        if (found == position.end() || marked[std::size_t(found->second)])
            return false;
        marked[std::size_t(found->second)] = 1;
        return true;
    };
    // Going in list order makes startingindi the earliest of its group. Of five persons with 0, 2
    // and 3 linked, the islands start at 0, 1 and 4 with counts 3, 1 and 1.
    for (int i = 0; i < persons.count(); ++i)
        if (!marked[std::size_t(i)])
            islands.push_back({persons.Items(i), fill(persons.Items(i), mark, nullptr)});
    return islands;
}

std::vector<TIndividual*> IslandPersons(TIndividual* start)
{
    std::vector<TIndividual*> persons;
    std::unordered_set<const TIndividual*> seen;
    fill(
        start, [&](const TIndividual* person) { return seen.insert(person).second; }, &persons);
    return persons;
}

std::vector<TIslandLine> IslandLines(const std::vector<TIsland>& islands)
{
    std::vector<TIslandLine> groups, singles;
    const QString persons = getLNG(kTextPersons);
    for (const TIsland& island : islands) {
        if (island.count == 1)
            singles.push_back({PersonRowText(island.startingindi), island.startingindi, 1});
        else
            groups.push_back({QString::number(island.count) + QLatin1Char(' ') + persons, island.startingindi,
                              island.count});
    }
    // The stable sort keeps groups of equal size in the order they came in: counts 3, 7, 3 become
    // 7, 3, 3.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TIslandLine& a, const TIslandLine& b) { return a.count > b.count; });
    std::stable_sort(singles.begin(), singles.end(), [](const TIslandLine& a, const TIslandLine& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    groups.insert(groups.end(), std::make_move_iterator(singles.begin()),
                  std::make_move_iterator(singles.end()));
    return groups;
}

} // namespace tuvo::valueindex
