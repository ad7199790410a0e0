/*
 * Builds four reports that set persons and families among their relatives, and makes them known to
 * the output factory. Each Build() starts the list, gathers persons or families, fills a local
 * vector of entries in reading order and hands it over through PutEntries() before EndBuild(). Two
 * of the builds first let the list sort one kind of entry, then take the result back out and weave
 * the relatives in between. Entries refer to one another by bare pointers, which hold because each
 * entry lives on the heap and only its owning pointer moves. The two sheet reports also note one
 * owner entry per sheet, and their captions later look up by page which owner a page belongs to.
 */
#include "charts/lists/SheetKinds.h"

#include "charts/lists/EntryLinks.h"
#include "charts/lists/ListKinds.h"
#include "charts/output/OutputFactory.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <algorithm>
#include <unordered_set>

namespace tuvo {

namespace {

// These numbers stand for translated texts. The first four are looked up with getLNG() as
// captions, the others go to the subheader entries as their prefix.
constexpr int kTextRecordSheet = 1314;
constexpr int kTextFamilyBookStyle = 1315;
constexpr int kTextFamilyBook = 1316;
constexpr int kTextFamilySheets = 1321;
constexpr int kTextFather = 5000;
constexpr int kTextMother = 5001;
constexpr int kTextPartner = 5023;
constexpr int kTextPartnership = 5024;
constexpr int kTextChildren = 5030;
constexpr int kTextParents = 9006;

// Each family once, in the order first met.
class FamilyCollector {
public:
    // insert() reports whether the family was new, so one test both drops repeats and records the
    // family. A null family is ignored, which lets callers pass the result of a lookup unchecked.
    void Add(TFamily* family)
    {
        if (family && seen.insert(family).second)
            families.push_back(family);
    }
    std::vector<TFamily*> families;

private:
    // Serves only the test for repeats; the order of the families comes from the vector, since a
    // hash set keeps none.
    std::unordered_set<const TFamily*> seen;
};

} // namespace

// A binary search, which works only while the placed entries come first with pages that never
// fall. With pages 1, 1, 3 and an unplaced -1, page 3 gives index 2, page 2 gives index 2 as well,
// and page 4 gives index 3, the unplaced entry.
int TPageOwners::FirstFrom(int page) const
{
    const auto found = std::partition_point(entries.begin(), entries.end(), [page](const TRep* entry) {
        // The lower bound keeps an unplaced entry, whose page is below 1, from counting as lying
        // before the page. Without it such entries at the end would break the partition the search
        // relies on.
        return entry->page >= 1 && entry->page < page;
    });
    return int(found - entries.begin());
}

// ---- record sheets

void TIndiPages::Build()
{
    // Works in two passes: the persons alone go through the sorting, then the sorted entries are
    // taken out again and each person's relatives are inserted behind that person. Sorting
    // everything at once would tear the sheets apart.
    StartBuild();
    // The owners are bare pointers to entries of an earlier build and must not outlast them.
    owners.Clear();
    firstperson = nullptr;
    // Set before the tree is checked, so a build without a tree has the same optional fields.
    optionalfields = {ofIndiNo};
    if (!FAMtree) {
        EndBuild();
        return;
    }
    TRenderSettings& layout = *rendersettings;
    const TPersonList persons = ListedPersons(*this);
    // Gives caption() a title for a page that no owner covers yet.
    firstperson = persons.empty() ? nullptr : persons.front();
    TEntries candidates;
    for (TIndividual* person : persons)
        candidates.push_back(NewPersonEntry(*this, person, layout.IndiContents()));
    // The emitter adds the sorted entries to replist, from where TakeAll() fetches them below.
    TListEmitter emitter(*this);
    EmitSorted(std::move(candidates), true, layout.SortList,
               [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });

    // Each person's sheet follows the person's entry.
    const double indent = layout.IndiContents().basicframe.Indent;
    TEntries sorted = replist.TakeAll();
    TEntries entries;
    // Only a guess at the final size that saves reallocations; a person with many relatives may
    // exceed it.
    entries.reserve(sorted.size() * 4);
    auto subheader = [&](int prefix, const QString& title, TRenderContents& block) {
        entries.push_back(std::make_unique<TSubHeaderRep>(prefix, title, &block, this, &replist));
    };
    // Returns a pointer to the entry that stays good when the vector grows, because growth moves
    // the owning pointers and not the entries.
    auto relative = [&](TIndividual* person) {
        auto entry = NewPersonEntry(*this, person, layout.IndiContents2());
        TIndiRep* placed = entry.get();
        entries.push_back(std::move(entry));
        return placed;
    };
    for (auto& rep : sorted) {
        // Read before the entry is moved into the vector. The move empties rep, but own still
        // points at the same object.
        auto* own = dynamic_cast<TIndiRep*>(rep.get());
        entries.push_back(std::move(rep));
        // Whatever else the sorting put into the list keeps its place and gets no sheet.
        if (!own || !own->indi)
            continue;
        owners.Add(own);
        TIndividual* person = own->indi;
        // This heading is added whether or not a parent is known, unlike the heading of the
        // children below.
        subheader(kTextParents, QString(), layout.SubHeaderContents());
        for (int f = 0; f < person->ChildOfFamilies.count(); ++f)
            if (const TFamily* parents = person->ChildOfFamilies.Items(f))
                for (TIndividual* parent : {parents->Husband, parents->Wife})
                    if (parent)
                        relative(parent);
        // The heading carries the position of the partnership, so a null family leaves a gap: with
        // the second of three missing, the headings read 1 and 3.
        for (int m = 0; m < person->MarriageCount(); ++m) {
            TFamily* family = person->GetMarriage(m);
            if (!family)
                continue;
            subheader(kTextPartner, QStringLiteral(" ") + QString::number(m + 1), layout.SubHeaderContents2());
            // Without a partner there is no marriage entry, but the children of the family still
            // follow.
            if (TIndividual* partner = family->PartnerOf(person)) {
                TIndiRep* partnerEntry = relative(partner);
                // The marriage entry wants husband and wife in that order, so the person of the
                // sheet takes whichever side the family record gives. Anyone who is not the
                // recorded husband goes to the wife's side.
                const bool husband = family->Husband == person;
                auto marriage = std::make_unique<TFamRep>(family, husband ? own : partnerEntry,
                                                          husband ? partnerEntry : own,
                                                          &layout.MarriageContents(), this, &replist, indexto);
                SetBuildPlace(marriage.get(), indent, -1);
                entries.push_back(std::move(marriage));
            }
            // Counts the children shown, not the records: a record without a person uses up no
            // number. The count starts again for each partnership.
            int number = 0;
            for (const TChildRecord& record : family->Children.records()) {
                if (!record.indi)
                    continue;
                // Adding the heading at the first child shown keeps a childless partnership from
                // having an empty one.
                if (number == 0)
                    subheader(kTextChildren, QString(), layout.SubHeaderContents3());
                TIndiRep* child = relative(record.indi);
                child->indi_nr = QString::number(++number);
                SetBuildPlace(child, indent, -1);
            }
        }
    }
    // Must come after the last use of entries. The pointers in owners go on being used by
    // caption(), so the entries have to live on in the list.
    PutEntries(*this, std::move(entries));
    EndBuild();
}

// With sheets starting on pages 1 and 3, page 2 finds the owner on page 3, which does not match,
// and so takes the one before it, from page 1. If several sheets start on one page, the first
// names it.
QString TIndiPages::caption(int page) const
{
    if (page == 0)
        return getLNG(kTextRecordSheet);
    const int first = owners.FirstFrom(page);
    const TRep* owner = nullptr;
    if (first < owners.Count() && owners.At(first)->page == page)
        owner = owners.At(first);
    else if (first > 0)
        owner = owners.At(first - 1);
    // The cast holds because Build() adds nothing but person entries to these owners.
    if (owner)
        return PersonTitle(static_cast<const TIndiRep*>(owner)->indi);
    return firstperson ? PersonTitle(firstperson) : QStringLiteral(" ");
}

// Adds to the base class's blocks the ones Build() gives its entries. A block newly used there
// belongs here too.
std::vector<TRenderContents*> TIndiPages::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&layout.IndiContents(), &layout.IndiContents2(), &layout.MarriageContents(),
                       &layout.SubHeaderContents(), &layout.SubHeaderContents2(), &layout.SubHeaderContents3()});
}

// ---- family group sheets

void TFamilyGroupSheets::Build()
{
    // Nothing is sorted here: the sheets keep the order in which the families were collected, so a
    // single pass is enough. A couple who are both start persons still get one sheet, since the
    // collector drops the repeat.
    StartBuild();
    owners.Clear();
    optionalfields = {ofFamNo};
    if (!FAMtree) {
        EndBuild();
        return;
    }
    // Must precede the partner lambda's calls to CheckCondition().
    BuildCondition();
    TRenderSettings& layout = *rendersettings;
    FamilyCollector collect;
    for (TIndividual* person : startlist)
        for (int m = 0; m < person->MarriageCount(); ++m)
            collect.Add(person->GetMarriage(m));
    // Without start persons the loop above has added nothing, and the whole tree takes its place.
    if (startlist.empty())
        for (TFamily* family : *FAMtree->FAMilies)
            collect.Add(family);

    TEntries entries;
    auto subheader = [&](int prefix, TRenderContents& block) {
        entries.push_back(std::make_unique<TSubHeaderRep>(prefix, QString(), &block, this, &replist));
    };
    // A partner the condition rejects is not shown, and the family entry has none.
    auto partner = [&](TIndividual* person) -> TIndiRep* {
        if (!person)
            return nullptr;
        // The condition is checked on an entry, so one is made first and simply destroyed again if
        // it is rejected.
        auto entry = NewPersonEntry(*this, person, layout.IndiContents());
        if (!CheckCondition(entry.get()))
            return nullptr;
        entries.push_back(std::move(entry));
        return static_cast<TIndiRep*>(entries.back().get());
    };
    int famno = 0;
    for (TFamily* family : collect.families) {
        // The headings do not depend on the partners, so a family without a recorded father still
        // shows the father's heading with nothing below it.
        subheader(kTextFather, layout.SubHeaderContents());
        TIndiRep* husband = partner(family->Husband);
        subheader(kTextMother, layout.SubHeaderContents2());
        TIndiRep* wife = partner(family->Wife);
        subheader(kTextPartnership, layout.SubHeaderContents3());
        // Made after both partners because it takes their entries; either may be null.
        auto marriage = std::make_unique<TFamRep>(family, husband, wife, &layout.MarriageContents(), this,
                                                  &replist, indexto);
        // Numbers the families from 1 in the order of the sheets.
        marriage->famno = ++famno;
        // The owner is the family entry and not the heading that opens the sheet, so a sheet's
        // first entries can be on a page before its owner has been placed. The caption allows for
        // this.
        owners.Add(marriage.get());
        entries.push_back(std::move(marriage));
        subheader(kTextChildren, layout.SubHeaderContents4());
        for (const TChildRecord& child : family->Children.records())
            if (child.indi)
                entries.push_back(NewPersonEntry(*this, child.indi, layout.IndiContents2()));
    }
    PutEntries(*this, std::move(entries));
    EndBuild();
}

// Pages may be asked for while entries are still being placed. With owners on pages 1 and 2 and a
// third unplaced, page 3 is named by the third, since it directly follows the last placed one,
// while page 4 falls back to the second.
QString TFamilyGroupSheets::caption(int page) const
{
    if (page == 0)
        return getLNG(kTextFamilySheets);
    if (owners.Empty())
        return {};
    const int first = owners.FirstFrom(page);
    // The default for a page before the first owner, or for a time when none has been placed.
    const TRep* owner = owners.First();
    if (first < owners.Count()) {
        const TRep* next = owners.At(first);
        if (next->page == page)
            owner = next;
        else if (first > 0)
            // A family about to begin the page after the last one placed names that page.
            owner = next->page < 0 && page == owners.At(first - 1)->page + 1 ? next : owners.At(first - 1);
    } else {
        // All owners lie before the page, so the last one names it. The index cannot go below 0,
        // because the empty case has returned already.
        owner = owners.At(first - 1);
    }
    const TFamily* family = static_cast<const TFamRep*>(owner)->fam;
    if (!family)
        return {};
    const QString husband = PersonTitle(family->Husband);
    const QString wife = PersonTitle(family->Wife);
    // The ampersand appears only between two titles; if one is empty the other stands alone, and
    // if both are, so does the result.
    if (!husband.isEmpty() && !wife.isEmpty())
        return husband + QStringLiteral(" & ") + wife;
    return husband.isEmpty() ? wife : husband;
}

std::vector<TRenderContents*> TFamilyGroupSheets::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&layout.IndiContents(), &layout.IndiContents2(), &layout.MarriageContents(),
                       &layout.SubHeaderContents(), &layout.SubHeaderContents2(), &layout.SubHeaderContents3(),
                       &layout.SubHeaderContents4()});
}

// ---- family book style

void TIndividualGroupList::Build()
{
    // Links between entries are set in a second pass, because a child listed under an early start
    // person may be a start person further down, whose own entry does not exist yet.
    StartBuild();
    optionalfields = {ofIndiNo, ofParents};
    if (!FAMtree) {
        EndBuild();
        return;
    }
    // Every entry takes the full width, which is where the list places an entry without a
    // place of its own.
    TRenderSettings& layout = *rendersettings;
    TEntries entries;
    // Holds only the start persons' own entries, so every link made through it leads to one of
    // those and not to a child line.
    TEntryIndex own;
    std::vector<TIndiRep*> persons;
    for (std::size_t p = 0; p < startlist.size(); ++p) {
        TIndividual* person = startlist[p];
        startindi = person;
        auto entry = NewPersonEntry(*this, person, layout.IndiContents());
        TIndiRep* main = entry.get();
        // The number is the place in the start list, counted from 1.
        main->indi_nr = QString::number(p + 1);
        own.Note(main);
        persons.push_back(main);
        entries.push_back(std::move(entry));
        // Partnerships and children are listed under men only; other start persons get just their
        // own entry.
        if (person->getsex() != QLatin1String("M"))
            continue;
        for (int m = 0; m < person->MarriageCount(); ++m) {
            TFamily* family = person->GetMarriage(m);
            if (!family)
                continue;
            // The wife's side stays null because the partner gets no entry here. Without a partner
            // the marriage entry is left out, yet the children are still listed.
            if (family->PartnerOf(person))
                entries.push_back(std::make_unique<TFamRep>(family, main, nullptr, &layout.MarriageContents(),
                                                            this, &replist, indexto));
            for (const TChildRecord& child : family->Children.records()) {
                if (!child.indi)
                    continue;
                auto line = NewPersonEntry(*this, child.indi, layout.IndiContents2());
                line->father = main;
                entries.push_back(std::move(line));
            }
        }
    }
    // Points a child line at the start entry of the same person. The comparison keeps an entry
    // from pointing at itself.
    for (const auto& rep : entries)
        if (auto* entry = dynamic_cast<TIndiRep*>(rep.get()))
            if (TIndiRep* first = own.Of(entry->indi); first && first != entry)
                entry->point_to = first;
    // Only the first parent family counts, and a parent is linked only if he or she is a start
    // person too.
    for (TIndiRep* main : persons)
        if (const TFamily* parents = main->indi->ChildOfFamilies.Items(0)) {
            if (TIndiRep* father = parents->Husband ? own.Of(parents->Husband) : nullptr)
                main->father = father;
            if (TIndiRep* mother = parents->Wife ? own.Of(parents->Wife) : nullptr)
                main->mother = mother;
        }
    PutEntries(*this, std::move(entries));
    EndBuild();
}

QString TIndividualGroupList::caption(int) const
{
    return getLNG(kTextFamilyBookStyle);
}

std::vector<TRenderContents*> TIndividualGroupList::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&layout.IndiContents(), &layout.MarriageContents(), &layout.SubHeaderContents()});
}

// ---- family book

void TFamilyGroupList::Build()
{
    StartBuild();
    if (!FAMtree) {
        optionalfields = {ofIndiNo, ofFamNo, ofParents};
        EndBuild();
        return;
    }
    // Works in three steps: the families are collected and sorted, then persons are placed around
    // each family and numbered, and at last the links are set, which need every entry to exist.
    TRenderSettings& layout = *rendersettings;
    FamilyCollector collect;
    // Parent families come before partnerships, and this order is what the sorting receives.
    auto collectOf = [&](const TIndividual* person) {
        for (int f = 0; f < person->ChildOfFamilies.count(); ++f)
            collect.Add(person->ChildOfFamilies.Items(f));
        for (int m = 0; m < person->MarriageCount(); ++m)
            collect.Add(person->GetMarriage(m));
    };
    if (!startlist.empty())
        std::for_each(startlist.begin(), startlist.end(), collectOf);
    else
        for (const TIndividual* person : *FAMtree->INDIviduals)
            collectOf(person);

    TEntries candidates;
    for (TFamily* family : collect.families)
        candidates.push_back(std::make_unique<TFamRep>(family, nullptr, nullptr, &layout.MarriageContents(), this,
                                                       &replist, indexto));
    TListEmitter emitter(*this);
    EmitSorted(std::move(candidates), false, layout.SortList,
               [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });

    // Each family with its husband before it, its wife and children after it.
    const double indent = layout.MarriageContents().basicframe.Indent;
    TEntries sorted = replist.TakeAll();
    TEntries entries;
    entries.reserve(sorted.size() * 4);
    TEntryIndex index;
    int k = 0;
    // Remembers the man of the preceding family so that his next partnerships share his entry and
    // number. With families A+B, A+C and D+E, A gets 1, B and C also 1, then D and E 2.
    const TIndividual* lastHusband = nullptr;
    TIndiRep* lastHusbandEntry = nullptr;
    auto person = [&](TIndividual* indi, TFamRep* family, TRenderContents& block) {
        auto entry = NewPersonEntry(*this, indi, block);
        // Ties the person to the family being placed. A husband shared by several partnerships
        // keeps the first of them.
        entry->fam = family;
        TIndiRep* placed = entry.get();
        entries.push_back(std::move(entry));
        return placed;
    };
    for (auto& rep : sorted) {
        auto* family = dynamic_cast<TFamRep*>(rep.get());
        if (!family || !family->fam) {
            entries.push_back(std::move(rep));
            continue;
        }
        TFamily* record = family->fam;
        index.Note(family);
        // Forgetting the husband here means that a man who follows such a family gets a fresh
        // entry, even if he also came before it.
        if (!record->Husband) {
            lastHusband = nullptr;
        } else if (record->Husband != lastHusband) {
            lastHusband = record->Husband;
            lastHusbandEntry = person(record->Husband, family, layout.IndiContents());
            lastHusbandEntry->indi_nr = QString::number(++k);
        }
        family->husb = record->Husband ? lastHusbandEntry : nullptr;
        // A wife without a husband takes his place ahead of the family entry and starts a new
        // number herself.
        if (record->Wife && !record->Husband) {
            family->wife = person(record->Wife, family, layout.IndiContents());
            family->wife->indi_nr = QString::number(++k);
        }
        entries.push_back(std::move(rep));
        // The usual case: the wife follows the family entry and shares her husband's number, so k
        // is not raised.
        if (record->Wife && record->Husband) {
            family->wife = person(record->Wife, family, layout.IndiContents());
            family->wife->indi_nr = QString::number(k);
        }
        const std::vector<TIndividual*> children = ChildrenByDate(*record);
        for (std::size_t c = 0; c < children.size(); ++c) {
            TIndiRep* line = person(children[c], family, layout.IndiContents2());
            SetBuildPlace(line, indent, -1);
            line->father = family->husb;
            line->mother = family->wife;
            // Joins the family's number and the child's place by date: the third child of family 2
            // reads 2.3.
            line->indi_nr = QString::number(k) + QLatin1Char('.') + QString::number(c + 1);
        }
    }

    // Links between the persons and the families of their parents and partnerships.
    for (const auto& rep : entries)
        if (auto* entry = dynamic_cast<TIndiRep*>(rep.get()); entry && entry->contents == &layout.IndiContents())
            index.Note(entry);
    // Leaves out the family the entry already stands with, and passes over families that are not
    // in the book.
    auto partnerships = [&](const TIndividual* person, const TFamily* except, std::unique_ptr<TRepList>& list) {
        for (int m = 0; person && m < person->MarriageCount(); ++m)
            if (const TFamily* other = person->GetMarriage(m); other != except)
                if (TFamRep* entry = index.Of(other))
                    RepListAdd(list, entry);
    };
    auto parentFamilies = [&](const TIndividual* person, std::unique_ptr<TRepList>& list) {
        for (int f = 0; person && f < person->ChildOfFamilies.count(); ++f)
            if (TFamRep* entry = index.Of(person->ChildOfFamilies.Items(f)))
                RepListAdd(list, entry);
    };
    // Runs after the placing loop because a parent family may come later in the book, and its husb
    // and wife are filled only when it is placed.
    for (const auto& rep : entries) {
        if (auto* entry = dynamic_cast<TIndiRep*>(rep.get())) {
            // The contents block tells a child line from a partner's entry. A child line refers to
            // the place where the same person appears as a partner.
            if (entry->contents == &layout.IndiContents2())
                entry->point_to = index.Of(entry->indi);
            partnerships(entry->indi, entry->fam ? entry->fam->fam : nullptr, entry->otherfams);
            for (int f = 0; f < entry->indi->ChildOfFamilies.count(); ++f)
                if (TFamRep* parents = index.Of(entry->indi->ChildOfFamilies.Items(f))) {
                    // With several parent families in the book, the last one settles father and
                    // mother, while allparents collects them all.
                    entry->father = parents->husb;
                    entry->mother = parents->wife;
                    RepListAdd(entry->allparents, parents);
                }
        } else if (auto* family = dynamic_cast<TFamRep*>(rep.get()); family && family->fam) {
            partnerships(family->fam->Husband, family->fam, family->husbpartnerships);
            partnerships(family->fam->Wife, family->fam, family->wifepartnerships);
            parentFamilies(family->fam->Husband, family->husbparents);
            parentFamilies(family->fam->Wife, family->wifeparents);
        }
    }
    PutEntries(*this, std::move(entries));
    optionalfields = {ofIndiNo, ofFamNo, ofParents};
    EndBuild();
}

QString TFamilyGroupList::caption(int) const
{
    return getLNG(kTextFamilyBook);
}

std::vector<TRenderContents*> TFamilyGroupList::UsedContentsList()
{
    TRenderSettings& layout = *rendersettings;
    return WithBlocks(TGraphList::UsedContentsList(), {&layout.IndiContents(), &layout.IndiContents2(),
                                                       &layout.MarriageContents(), &layout.SubHeaderContents()});
}

// ---- the factory

namespace {

// The request is not used, but the parameter has to be there for the function to fit the factory's
// signature.
template <typename Kind> std::unique_ptr<TGraphOutput> makeSheet(const TOutputRequest&)
{
    return std::make_unique<Kind>();
}

} // namespace

// The factory learns of these kinds only through this call, so it must run before one of them is
// requested. A further report class needs its own line here.
void RegisterSheetKinds()
{
    RegisterOutputKind(gtIndiPages, &makeSheet<TIndiPages>);
    RegisterOutputKind(gtFamilyGroupSheets, &makeSheet<TFamilyGroupSheets>);
    RegisterOutputKind(gtIndividualGroupList, &makeSheet<TIndividualGroupList>);
    RegisterOutputKind(gtFamilyGrouplist, &makeSheet<TFamilyGroupList>);
}

} // namespace tuvo
