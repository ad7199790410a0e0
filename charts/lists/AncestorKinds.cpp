/*
 * Builds the lists of a person's ancestors or descendants, including those that follow only
 * fathers, only mothers or only the ends of lines. BuildEntries walks the relatives into unsorted
 * person entries, filters and sorts them, and then, for some kinds, weaves in marriage, partner
 * and child lines. Entries are owned by unique_ptr and link to each other by raw pointers, which
 * stay valid while ownership moves between containers. Family lines come after sorting because
 * their place depends on the final order. RegisterAncestorKinds ties each output kind to a
 * factory.
 */
#include "charts/lists/AncestorKinds.h"

#include "charts/lists/ListKinds.h"
#include "charts/lists/ListOrder.h"
#include "charts/output/EngineHost.h"
#include "charts/output/OutputFactory.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <QLocale>

#include <algorithm>
#include <queue>
#include <tuple>
#include <unordered_map>

namespace tuvo {

namespace {

constexpr int kTextAncestorsOf = 11000;
constexpr int kTextAncestorsOfAfter = 11001;
constexpr int kTextDescendantsOf = 11002;
constexpr int kTextDescendantsOfAfter = 11003;
constexpr int kTextTopOfLineOf = 11006;
constexpr int kTextTopOfLineOfAfter = 11007;
constexpr int kTextListCutOff = 31120;

// The partnership of the two persons, or nullptr.
TFamily* partnershipOf(const TIndividual* one, const TIndividual* other)
{
    // A couple with more than one partnership gets the first one in the person's order.
    for (int m = 0; one && m < one->MarriageCount(); ++m)
        if (TFamily* family = one->GetMarriage(m); family && family->PartnerOf(one) == other)
            return family;
    return nullptr;
}

} // namespace

TAncList::TAncList(TIndividual* start, TAddType typ, bool ahnentafelOrRegister)
    : starttyp(typ), startAhnentafelOrRegister(ahnentafelOrRegister)
{
    // May be null, as the factories pass null for a request without persons; BuildEntries then
    // gives an empty list.
    startindi = start;
}

// BuildEntries is kept apart from PutEntries so that TTopOfLineList can thin out the entries in
// between.
void TAncList::Build()
{
    StartBuild();
    PutEntries(*this, BuildEntries());
    EndBuild();
}

TEntries TAncList::BuildEntries()
{
    BuildCondition();
    if (!startindi)
        return {};
    TEntries found;
    // Every start type other than atDescendants walks upwards; AddAncestors itself tells fathers
    // and mothers apart.
    if (starttyp == atDescendants) {
        optionalfields = {ofGeneration, ofSaragossa, ofIndiNo};
        AddDescendants(found);
    } else {
        optionalfields = {ofGeneration, ofKekule, ofIndiNo};
        AddAncestors(found);
    }
    TEntries entries = Sorted(std::move(found));
    // Family frames alone bring in the marriage lines, without child lines. The lists of fathers
    // only and mothers only get neither.
    if (starttyp == atAncestors && (rendersettings->CreateFamilyFrames || startAhnentafelOrRegister))
        AddAhnentafelFamilies(entries);
    else if (starttyp == atDescendants && startAhnentafelOrRegister)
        AddRegisterFamilies(entries);
    return entries;
}

// Works like a shortest-path search: a priority queue hands out the waiting persons by number.
// Parents get 2n and 2n + 1, both larger than a positive n, so nothing queued later can undercut a
// number already given out. The first visit creates the entry; later visits only link a child to
// it.
void TAncList::AddAncestors(TEntries& found)
{
    TRenderSettings& layout = *rendersettings;
    // Ancestors are taken smallest number first, so the first entry of a person carries
    // the smallest number that reaches the person. Numbers beyond 64 bits (0) come after
    // all others, nearest generation first.
    struct Pending {
        std::int64_t number;
        int generation;
        std::uint64_t order;
        TIndividual* person;
        TIndiRep* child;
        bool mother;
        auto key() const
        {
            // The first part puts all real numbers before the overflowed ones. Within each group
            // the number or the generation decides, and order settles ties by time of queueing, so
            // the result is the same on every run.
            return std::make_tuple(number == 0, number == 0 ? std::int64_t(generation) : number, order);
        }
        bool operator>(const Pending& other) const { return key() > other.key(); }
    };
    // std::greater turns the queue, which normally yields the largest element, into one that
    // yields the smallest.
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending;
    std::uint64_t order = 0;
    auto addParent = [&](TIndividual* parent, int generation, std::int64_t number, TIndiRep* child,
                         bool mother) {
        if (parent && generation <= layout.GenerationLimitAncestors)
            pending.push({number, generation, order++, parent, child, mother});
    };
    auto addParentsOf = [&](TIndividual* father, TIndividual* mother, int generation, std::int64_t number,
                            TIndiRep* child) {
        // Number 5 gives 10 for the father and 11 for the mother. Once a number is too large to
        // double, 0 is passed on, and all further ancestors on that path keep 0.
        const std::int64_t doubled = KekuleInRange(number) ? 2 * number : 0;
        if (starttyp != atMothersOnly)
            addParent(father, generation, doubled, child, false);
        if (starttyp != atFathersOnly)
            addParent(mother, generation, doubled ? doubled + 1 : 0, child, true);
    };
    TEntryIndex index;
    auto newEntry = [&](TIndividual* person, std::int64_t number, int generation) {
        auto entry = NewPersonEntry(*this, person, layout.IndiContents());
        entry->kekule_nr = number;
        entry->generation = generation;
        entry->IsAncestor = generation > 0;
        // The raw pointer is taken before the entry moves into found; the object itself stays
        // where it is.
        TIndiRep* placed = entry.get();
        index.Note(placed);
        found.push_back(std::move(entry));
        return placed;
    };

    // The start person among the siblings, all with the start number and a letter each.
    const TFamily* parents = startindi->ChildOfFamilies.Items(0);
    std::vector<TIndiRep*> siblings;
    // Siblings are listed only if the first parent family really holds the start person and at
    // least one more child. Otherwise the start person goes through the queue like everybody else.
    if (starttyp == atAncestors && layout.IncludeGeneration0Siblings && parents && parents->Children.count() > 1
        && parents->Children.IndexOf(startindi) >= 0) {
        for (const TChildRecord& child : parents->Children.records()) {
            // A child recorded twice in the family gets one entry only.
            if (!child.indi || index.Of(child.indi))
                continue;
            TIndiRep* sibling = newEntry(child.indi, startkekule, 0);
            sibling->kekule_add = SiblingSuffix(int(siblings.size()) + 1);
            siblings.push_back(sibling);
        }
        // The parents are queued once for all siblings, without a child to link, since one queue
        // item can name only one child. The loop at the end of the method sets the links.
        addParentsOf(parents->Husband, parents->Wife, 1, startkekule, nullptr);
    } else {
        pending.push({startkekule, 0, order++, startindi, nullptr, false});
    }

    while (!pending.empty()) {
        const Pending next = pending.top();
        pending.pop();
        // A person reached by a second path already has an entry. The parents are not queued
        // again, which also ends the walk when the records form a loop.
        TIndiRep* entry = index.Of(next.person);
        if (!entry) {
            entry = newEntry(next.person, next.number, next.generation);
            addParentsOf(next.person->father(), next.person->mother(), next.generation + 1, next.number, entry);
        }
        if (next.child)
            (next.mother ? next.child->mother : next.child->father) = entry;
    }
    // The index gives null for a parent who has no entry, for example with a generation limit of
    // 0.
    for (TIndiRep* sibling : siblings) {
        sibling->father = parents->Husband ? index.Of(parents->Husband) : nullptr;
        sibling->mother = parents->Wife ? index.Of(parents->Wife) : nullptr;
    }
}

// Walks downwards with an explicit stack of steps, one per person on the current path. Numbers
// grow by one part per generation, and generations count down from 0, so children are at -1 and
// grandchildren at -2.
void TAncList::AddDescendants(TEntries& found)
{
    TRenderSettings& layout = *rendersettings;
    auto newEntry = [&](TIndividual* person, const QString& saragossa, int generation) {
        auto entry = NewPersonEntry(*this, person, layout.IndiContents());
        entry->saragossa_nr = saragossa;
        entry->generation = generation;
        entry->IsDescendent = generation < 0;
        TIndiRep* placed = entry.get();
        found.push_back(std::move(entry));
        return placed;
    };
    // Depth first, each person's descendants before the next sibling. A walk of its own:
    // a pedigree that meets itself can be deeper than the call stack.
    struct Step {
        explicit Step(TIndiRep* entry) : parent(entry) {}
        TIndiRep* parent;
        int partnership = -1; // the one whose children are being walked
        std::vector<TIndividual*> children; // of the partnership, oldest first
        std::size_t next = 0;
        int count = 0; // children over all partnerships so far
    };
    std::vector<Step> path;
    path.emplace_back(newEntry(startindi, QStringLiteral("1"), 0));
    // Each person's descendants are walked once, below the person's first entry: a
    // descendant reached again (cousins married) is listed again without them and points
    // to that entry; the Register lists such a person only as a child line.
    std::unordered_map<const TIndividual*, TIndiRep*> walked{{startindi, path.back().parent}};
    const int lowest = -layout.GenerationLimitDescendants;
    while (!path.empty()) {
        Step& step = path.back();
        TIndividual* person = step.parent->indi;
        // A new step has no children and partnership -1, so its first pass lands here and moves on
        // to partnership 0. The same branch later steps to the next partnership, or leaves the
        // person after the last one.
        if (step.next >= step.children.size()) {
            if (++step.partnership >= person->MarriageCount()) {
                path.pop_back();
                continue;
            }
            const TFamily* family = person->GetMarriage(step.partnership);
            step.children = family ? ChildrenByDate(*family) : std::vector<TIndividual*>();
            step.next = 0;
            continue;
        }
        TIndividual* child = step.children[step.next++];
        // Counted before any child is skipped, so numbers keep the child's place among all the
        // person's children. If the second of three is left out, the others are still 1.1 and 1.3.
        const int number = ++step.count;
        const int generation = step.parent->generation - 1;
        // With startAhnentafelOrRegister set, children without a partnership get no entry of their
        // own; AddRegisterFamilies shows them as child lines.
        if (generation < lowest || (startAhnentafelOrRegister && child->MarriageCount() == 0))
            continue;
        const auto first = walked.find(child);
        if (first != walked.end() && startAhnentafelOrRegister)
            continue;
        // The limit is at least 1, so the start person always stays. When it is reached, the user
        // is told and the entries found so far are kept.
        if (found.size() >= std::size_t(std::max(maxentries, 1))) {
            host().message(getLNG(kTextListCutOff).arg(QLocale().toString(maxentries)));
            return;
        }
        TIndiRep* parent = step.parent;
        // The third child of person "1.2" becomes "1.2.3".
        TIndiRep* entry = newEntry(child, parent->saragossa_nr + QLatin1Char('.') + QString::number(number), generation);
        // The side of the partnership on which the person stands decides the link. Only the parent
        // the walk came from is linked here.
        const TFamily* family = person->GetMarriage(step.partnership);
        (family && family->Wife == person ? entry->mother : entry->father) = parent;
        // The repeated person is listed with a pointer to the first entry, but no step is pushed,
        // so the descendants are not walked twice and a loop in the records ends.
        if (first != walked.end()) {
            entry->point_to = first->second;
            continue;
        }
        walked.emplace(child, entry);
        // Growing the vector may move its elements, so the reference step must not be used after
        // this line.
        path.emplace_back(entry);
    }
}

// Consumes the found entries and returns them in list order. Subheaders may stand among them,
// which is why later passes test each element with dynamic_cast.
TEntries TAncList::Sorted(TEntries found)
{
    // The start person stays whatever the condition and the keys say; an empty value of a
    // key that leaves such values out puts it first (the start person has no generation).
    const TSortList& sortlist = rendersettings->SortList;
    TListOrder order(sortlist);
    std::unordered_set<const TRep*> dropped;
    for (const auto& rep : found) {
        const auto* entry = static_cast<const TIndiRep*>(rep.get());
        const QStringList values = SortValues(sortlist, *entry);
        // Generation 0 covers the start person's siblings as well, so they escape the condition
        // too.
        if (entry->generation == 0)
            order.Keep(values);
        else if (!CheckCondition(entry) || !order.Add(values))
            dropped.insert(entry);
    }
    // Must come before the sorted indices are used: they count only the entries the order has
    // kept, so the rejected ones have to be gone from found.
    RemoveEntries(found, dropped);
    TListEmitter emitter(*this);
    // Each entry is moved out of found. The emitter places the entries in this list's replist, and
    // TakeAll then fetches the finished sequence from there.
    for (int i : order.Sorted())
        emitter.AddRecord(std::move(found[std::size_t(i)]));
    return replist.TakeAll();
}

// Adds a marriage line, and for the Ahnentafel the child lines, behind each couple whose child has
// an entry. Blocks are first collected per position and merged at the end, so the positions noted
// at the start stay right throughout.
void TAncList::AddAhnentafelFamilies(TEntries& entries)
{
    TRenderSettings& layout = *rendersettings;
    const bool childLines = startAhnentafelOrRegister;
    TEntryIndex index;
    std::unordered_map<const TRep*, std::size_t> position;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        position.emplace(entries[i].get(), i);
        if (auto* entry = dynamic_cast<TIndiRep*>(entries[i].get()))
            index.Note(entry);
    }
    // What follows each entry: the families whose father (or mother right after him) it
    // is, the latest first, as each goes right behind its anchor.
    std::vector<std::vector<TEntries>> after(entries.size());
    std::unordered_map<const TFamily*, std::vector<TIndiRep*>> linesOf;
    for (const auto& rep : entries) {
        auto* entry = dynamic_cast<TIndiRep*>(rep.get());
        // Without entries for both parents there is no couple in the list to attach a family to.
        if (!entry || !entry->father || !entry->mother)
            continue;
        TIndiRep* father = entry->father;
        TIndiRep* mother = entry->mother;
        TFamily* family = partnershipOf(father->indi, mother->indi);
        if (!family)
            continue;
        // The family was already handled for another child, so no second block is made; only this
        // child's line is pointed at its entry. Lines leave out empty child records and can be
        // shifted against the child index, hence the check that the line shows the same person.
        // Without child lines the size test fails.
        if (const auto known = linesOf.find(family); known != linesOf.end()) {
            const int child = family->Children.IndexOf(entry->indi);
            if (child >= 0 && std::size_t(child) < known->second.size()
                && known->second[std::size_t(child)]->indi == entry->indi)
                known->second[std::size_t(child)]->point_to = entry;
            continue;
        }
        // Creating the element also marks the family as handled, even if no child line is added.
        // References into an unordered_map survive later insertions.
        std::vector<TIndiRep*>& lines = linesOf[family];
        TEntries block;
        auto marriage = std::make_unique<TFamRep>(family, father, mother, &layout.MarriageContents(), this,
                                                  &replist, indexto);
        marriage->generation = father->generation;
        // If a parent belongs to several families shown here, the last one handled remains linked.
        father->fam = mother->fam = marriage.get();
        block.push_back(std::move(marriage));
        if (childLines)
            for (const TChildRecord& child : family->Children.records()) {
                if (!child.indi)
                    continue;
                auto line = NewPersonEntry(*this, child.indi, layout.IndiContents2());
                line->father = father;
                line->mother = mother;
                line->generation = father->generation - 1;
                // The child the couple was found through points to its own entry. Only for the
                // entry with suffix "a" are the other children looked up as well, because the
                // start person's siblings can have entries too.
                if (child.indi == entry->indi)
                    line->point_to = entry;
                else if (entry->kekule_add == QLatin1String("a"))
                    line->point_to = index.Of(child.indi);
                lines.push_back(line.get());
                block.push_back(std::move(line));
            }
        const std::size_t at = position[father];
        // The block should follow the couple without parting it. With the father at 4 and the
        // mother at 5 it goes behind 5; if she stands elsewhere, it goes behind 4.
        const bool motherFollows = position[mother] == at + 1;
        after[motherFollows ? at + 1 : at].push_back(std::move(block));
    }
    TEntries result;
    result.reserve(entries.size() * 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An entry goes out before its blocks, and the blocks go out in reverse order of
        // collection.
        result.push_back(std::move(entries[i]));
        for (auto block = after[i].rbegin(); block != after[i].rend(); ++block)
            for (auto& rep : *block)
                result.push_back(std::move(rep));
    }
    entries = std::move(result);
}

// Expands each person into one group per partnership: the marriage line, the partner's line if
// there is a partner, then the children by date. Persons shown in more than one place point to
// their main entry or, lacking one, to their first line.
void TAncList::AddRegisterFamilies(TEntries& entries)
{
    TRenderSettings& layout = *rendersettings;
    TEntryIndex index;
    for (const auto& rep : entries)
        if (auto* entry = dynamic_cast<TIndiRep*>(rep.get()))
            index.Note(entry);
    // A person without an entry of its own (no partnership, or beyond the generation limit)
    // who is a child line more than once: the first of those lines.
    std::unordered_map<const TIndividual*, TIndiRep*> firstLine;
    auto firstShown = [&](TIndividual* person, TIndiRep* line) {
        if (TIndiRep* own = index.Of(person))
            return own;
        // The first line of a person without an entry is noted and gets null, as it has nothing
        // earlier to point to. The second and later lines get that first line.
        return firstLine.emplace(person, line).second ? nullptr : firstLine[person];
    };
    TEntries result;
    result.reserve(entries.size() * 4);
    for (auto& rep : entries) {
        auto* entry = dynamic_cast<TIndiRep*>(rep.get());
        // Ownership moves to result here, while entry goes on pointing to the same object.
        result.push_back(std::move(rep));
        if (!entry || !entry->indi)
            continue;
        TIndividual* person = entry->indi;
        for (int m = 0; m < person->MarriageCount(); ++m) {
            TFamily* family = person->GetMarriage(m);
            if (!family)
                continue;
            // The partnership's line, then the partner's line, drawn with the second
            // person block, as the outline of descendants shows partners.
            std::unique_ptr<TIndiRep> spouse;
            // Created before the marriage line, which needs its address, but added after it.
            // Without a partner spouse stays null, and so does that side of the marriage.
            if (TIndividual* partner = family->PartnerOf(person)) {
                spouse = NewPersonEntry(*this, partner, layout.IndiContents2());
                spouse->generation = entry->generation;
                spouse->point_to = firstShown(partner, spouse.get());
            }
            // TFamRep takes the husband first, so the person's side decides which argument is the
            // entry and which the partner.
            const bool wife = family->Wife == person;
            auto marriage =
                std::make_unique<TFamRep>(family, wife ? spouse.get() : entry, wife ? entry : spouse.get(),
                                          &layout.MarriageContents(), this, &replist, indexto);
            marriage->generation = entry->generation;
            TFamRep* placed = marriage.get();
            result.push_back(std::move(marriage));
            if (spouse) {
                spouse->fam = placed;
                result.push_back(std::move(spouse));
            }
            for (TIndividual* child : ChildrenByDate(*family)) {
                auto line = NewPersonEntry(*this, child, layout.IndiContents2());
                // A child with partnerships has an entry further on and points to it. One without
                // gets no pointer on the first line.
                line->point_to = firstShown(child, line.get());
                line->father = placed->husb;
                line->mother = placed->wife;
                // One lower than the parent, in step with the downward count of AddDescendants.
                line->generation = entry->generation - 1;
                result.push_back(std::move(line));
            }
        }
    }
    entries = std::move(result);
}

// The text is put together from a part before and a part after the name, as languages order them
// differently. Trimming removes the blank left when one part is empty.
QString TAncList::caption(int) const
{
    if (!startindi)
        return {};
    const bool descendants = starttyp == atDescendants;
    return (getLNG(descendants ? kTextDescendantsOf : kTextAncestorsOf) + QLatin1Char(' ') + PersonTitle(startindi)
            + QLatin1Char(' ') + getLNG(descendants ? kTextDescendantsOfAfter : kTextAncestorsOfAfter))
        .trimmed();
}

std::vector<TRenderContents*> TAncList::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    std::vector<TRenderContents*> used = WithBlocks(TGraphList::UsedContentsList(), {&layout.IndiContents()});
    // The second person block is used only for child and partner lines, which need this flag.
    if (startAhnentafelOrRegister)
        used.push_back(&layout.IndiContents2());
    // Stays in the list for the other ancestor kinds, as family frames can bring marriage lines
    // into a plain ancestors list too.
    if (graphtype != gtDescendantsList && graphtype != gtTopOfLineList)
        used.push_back(&layout.MarriageContents());
    used.push_back(&layout.SubHeaderContents());
    return used;
}

// ---- top of line

TTopOfLineList::TTopOfLineList(TIndividual* start) : TAncList(start, atAncestors, false) {}

// Builds the full ancestor list first and then removes entries, so numbering, condition and
// sorting are those of the ancestors list.
void TTopOfLineList::Build()
{
    StartBuild();
    TEntries entries = BuildEntries();
    // Only the ends of the lines stay; of a run of subheaders only the last.
    std::unordered_set<const TRep*> going;
    // A line ends where at least one parent is unknown. The person's records are asked, not the
    // entries, so somebody whose parents were cut off only by the generation limit is not taken
    // for an end.
    for (const auto& rep : entries)
        if (const auto* entry = dynamic_cast<const TIndiRep*>(rep.get()))
            if (entry->indi && entry->indi->father() && entry->indi->mother())
                going.insert(entry);
    RemoveEntries(entries, going);
    // The pointers collected so far belong to removed entries and must not be used for the second
    // pass.
    going.clear();
    // A subheader goes when another follows directly: H1, H2, person becomes H2, person. Writing i
    // + 1 on the left keeps the test right for an empty list, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        if (dynamic_cast<const TSubHeaderRep*>(entries[i].get())
            && dynamic_cast<const TSubHeaderRep*>(entries[i + 1].get()))
            going.insert(entries[i].get());
    RemoveEntries(entries, going);
    PutEntries(*this, std::move(entries));
    EndBuild();
}

QString TTopOfLineList::caption(int) const
{
    return (getLNG(kTextTopOfLineOf) + QLatin1Char(' ') + PersonTitle(startindi) + QLatin1Char(' ')
            + getLNG(kTextTopOfLineOfAfter))
        .trimmed();
}

// ---- the factory

namespace {

TIndividual* firstPerson(const TOutputRequest& request)
{
    return request.persons.empty() ? nullptr : request.persons[0];
}

// The template turns start type and flag into a separate plain function for each pair, so its
// address can be registered without any captured state.
template <TAddType typ, bool ahnentafelOrRegister>
std::unique_ptr<TGraphOutput> makeRelatives(const TOutputRequest& request)
{
    return std::make_unique<TAncList>(firstPerson(request), typ, ahnentafelOrRegister);
}

std::unique_ptr<TGraphOutput> makeTopOfLine(const TOutputRequest& request)
{
    return std::make_unique<TTopOfLineList>(firstPerson(request));
}

} // namespace

// Has to run before one of these kinds is requested by number. The pairs of plain list and
// Ahnentafel or Register differ only in the flag.
void RegisterAncestorKinds()
{
    RegisterOutputKind(gtAncestorsList, &makeRelatives<atAncestors, false>);
    RegisterOutputKind(gtAhnentafel, &makeRelatives<atAncestors, true>);
    RegisterOutputKind(gtDescendantsList, &makeRelatives<atDescendants, false>);
    RegisterOutputKind(gtRegister, &makeRelatives<atDescendants, true>);
    RegisterOutputKind(gtTopOfLineList, &makeTopOfLine);
    RegisterOutputKind(gtFathersLineList, &makeRelatives<atFathersOnly, false>);
    RegisterOutputKind(gtMothersLineList, &makeRelatives<atMothersOnly, false>);
}

} // namespace tuvo
