/*
 * Fills each kind of plain list report with its entries: persons, partnerships, events, sources,
 * tasks and places. The builds share one path: StartBuild empties the list, the kind gathers
 * candidate entries from the tree or from a narrower selection, EmitSorted filters and orders them
 * under the layout's SortList, and a TListEmitter made for that build appends the survivors with
 * numbers and subheaders. EndBuild closes every build, even one without a tree. The place list
 * then runs a second pass that nests persons or events under each place. The registration at the
 * end ties the output kinds to their constructors.
 */
#include "charts/lists/ListKinds.h"

#include "charts/output/Bookmarks.h"
#include "charts/output/OutputFactory.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "settings/Language.h"

#include <QMap>

#include <unordered_set>

namespace tuvo {

namespace {

constexpr int kTextIndiList = 11004;
constexpr int kTextFamilyList = 11008;
constexpr int kTextSources = 11010;
constexpr int kTextLocations = 11011;
constexpr int kTextTasks = 11012;
constexpr int kTextBirthdays = 11013;
// Base of the event names: an event's text id is this plus its code, so codes 0 to kLastNamedEvent
// (51) use the ids 9100 to 9151. Adding a named event means raising the upper bound as well, or
// captions leave it out.
constexpr int kTextFirstEvent = 9100;
constexpr int kLastNamedEvent = 51;

using Candidates = std::vector<std::unique_ptr<TRep>>;

// Appends a record the first time it turns up, so the list keeps first-seen order while the set
// answers the duplicate test. Both must be passed together for the whole gathering. Null records
// are dropped, which lets callers hand over lookups without testing them.
template <typename Record>
void addOnce(std::vector<Record*>& list, std::unordered_set<Record*>& seen, Record* r)
{
    if (r && seen.insert(r).second)
        list.push_back(r);
}

} // namespace

// Takes the base list by value and returns it with the blocks appended in the given order. The
// pointers are borrowed from the render settings, and nothing removes a block that is already
// there.
std::vector<TRenderContents*> WithBlocks(std::vector<TRenderContents*> used,
                                         std::initializer_list<TRenderContents*> blocks)
{
    used.insert(used.end(), blocks);
    return used;
}

// Picks the persons by precedence: the index of the output this list belongs to, then the start
// persons, then the whole tree. An index that exists but is empty still wins and gives an empty
// list; only a null index falls through to the next choice. The result is a copy, so the caller
// can walk it while the build goes on.
TPersonList ListedPersons(const TGraphOutput& list)
{
    if (list.indexto)
        if (const TPersonList* index = list.indexto->GetIndexList())
            return *index;
    if (!list.startlist.empty())
        return list.startlist;
    TPersonList all;
    if (FAMtree)
        for (TIndividual* person : *FAMtree->INDIviduals)
            all.push_back(person);
    return all;
}

// ---- persons

void TIndiList::Build()
{
    StartBuild();
    optionalfields = {ofIndiNo};
    if (FAMtree) {
        Candidates candidates;
        const TPersonList persons = ListedPersons(*this);
        // Gathering covers the first 40 percent of the progress; EmitSorted takes 40 to 80 for
        // filtering and 80 to 100 for listing. When the user cancels, the loop ends early but
        // control still reaches EndBuild.
        for (std::size_t i = 0; i < persons.size() && buildGoesOn(i, persons.size(), 0, 40); ++i)
            candidates.emplace_back(
                persons[i]->createRep(&rendersettings->IndiContents(), this, &replist, indexto));
        TListEmitter emitter(*this);
        // The argument true makes EmitSorted test every candidate against the layout's condition.
        // Ownership moves with the candidates: survivors pass through the emitter into the list,
        // the others are freed when the call returns.
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
    }
    EndBuild();
}

QString TIndiList::caption(int) const
{
    return getLNG(kTextIndiList);
}

std::vector<TRenderContents*> TIndiList::UsedContentsList()
{
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&rendersettings->IndiContents(), &rendersettings->SubHeaderContents()});
}

QString TBirthdayList::caption(int) const
{
    return getLNG(kTextBirthdays);
}

// ---- partnerships

void TFamilyList::Build()
{
    // The start persons stay with the list: every rebuild shows their partnerships.
    StartBuild();
    optionalfields = {ofFamNo};
    if (FAMtree) {
        std::vector<TFamily*> families;
        std::unordered_set<TFamily*> seen;
        // Start persons narrow the list to their own partnerships, taken person by person. When
        // both partners are start persons, the family is met twice and addOnce keeps the first
        // meeting. Without start persons the whole tree is listed; indexto is only handed to the
        // entries and does not narrow the families.
        if (!startlist.empty()) {
            for (TIndividual* person : startlist)
                for (int i = 0; i < person->MarriageCount(); ++i)
                    addOnce(families, seen, person->GetMarriage(i));
        } else {
            for (TFamily* family : *FAMtree->FAMilies)
                addOnce(families, seen, family);
        }
        Candidates candidates;
        for (std::size_t i = 0; i < families.size() && buildGoesOn(i, families.size(), 0, 40); ++i)
            candidates.push_back(std::make_unique<TFamRep>(
                families[i], nullptr, nullptr, &rendersettings->MarriageContents(), this, &replist, indexto));
        TListEmitter emitter(*this);
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
    }
    EndBuild();
}

QString TFamilyList::caption(int) const
{
    return getLNG(kTextFamilyList);
}

std::vector<TRenderContents*> TFamilyList::UsedContentsList()
{
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&rendersettings->MarriageContents(), &rendersettings->SubHeaderContents()});
}

// ---- events

TListOfEvents::TListOfEvents(TEventCodeSet codes, int captiontext) : startcodes(codes), captionid(captiontext)
{
}

// Makes one entry per matching event, not per person: someone with three events whose codes are in
// startcodes appears three times. Progress is counted in persons, so the event loop inside runs to
// its end for the person at hand.
void TListOfEvents::Build()
{
    StartBuild();
    optionalfields = {};
    if (FAMtree) {
        Candidates candidates;
        const TPersonList persons = ListedPersons(*this);
        for (std::size_t p = 0; p < persons.size() && buildGoesOn(p, persons.size(), 0, 40); ++p) {
            TIndividual* person = persons[p];
            for (int i = 0; i < person->EventCount(); ++i) {
                TEvent* event = person->GetEvent(i);
                if (event && startcodes.contains(event->code))
                    candidates.push_back(std::make_unique<TEventRep>(
                        person, event, &rendersettings->EventContents(), this, &replist, indexto));
            }
        }
        TListEmitter emitter(*this);
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
    }
    EndBuild();
}

QString TListOfEvents::caption(int) const
{
    // A caption id given at construction wins. With 0 the text is put together from the names of
    // the listed codes.
    if (captionid != 0)
        return getLNG(captionid);
    QString text;
    // Names follow in code order, each with a blank after it, the last one included. Codes 3 and
    // 7, for example, give the texts 9103 and 9107. A code above 51 adds nothing, and an empty set
    // gives an empty caption.
    for (int code = 0; code <= kLastNamedEvent; ++code)
        if (startcodes.contains(code))
            text += getLNG(kTextFirstEvent + code) + QLatin1Char(' ');
    return text;
}

std::vector<TRenderContents*> TListOfEvents::UsedContentsList()
{
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&rendersettings->EventContents(), &rendersettings->SubHeaderContents()});
}

std::unique_ptr<TBookmark> TListOfEvents::CreateBookmark()
{
    auto bookmark = TGraphList::CreateBookmark();
    // Only the general event list stores its codes in the bookmark; the occupation and cause of
    // death lists use this class too but skip this step. The cast is unchecked, so the base class
    // has to return a TGraphOutputBookmark here.
    if (graphtype == gtEvents)
        static_cast<TGraphOutputBookmark&>(*bookmark).graphevents = startcodes;
    return bookmark;
}

// The codes are fixed to residence events, and the caption id 0 leaves the caption to be formed
// from the event name.
TAddressList::TAddressList() : TListOfEvents({evRESI}, 0) {}

// ---- sources

void TSourceList::Build()
{
    StartBuild();
    optionalfields = {};
    if (FAMtree) {
        std::vector<TSource*> sources;
        std::unordered_set<TSource*> seen;
        // Collects the sources a single record cites. A citation without a source yields null,
        // which addOnce drops.
        auto citedBy = [&](const TRecordWithMMandNotesAndSources& record) {
            for (int i = 0; i < record.SourceCitsCount(); ++i)
                if (const TSourceCit* cit = record.SourceCit(i))
                    addOnce(sources, seen, cit->source());
        };
        // Takes the record's own citations first, then those of its events. It serves persons and
        // families alike, since both are passed as records with events.
        auto withEvents = [&](const TRecordWithEvents& record) {
            citedBy(record);
            for (int i = 0; i < record.EventCount(); ++i)
                if (const TEvent* event = record.GetEvent(i))
                    citedBy(*event);
        };
        // As part of another output, the list holds only sources cited by the index persons, their
        // families and the events of both. If that output has no index, the list stays empty
        // instead of falling back to all sources.
        if (indexto) {
            // In the order the index persons first cite them.
            if (const TPersonList* persons = indexto->GetIndexList())
                for (TIndividual* person : *persons) {
                    withEvents(*person);
                    for (int i = 0; i < person->MarriageCount(); ++i)
                        if (const TFamily* family = person->GetMarriage(i))
                            withEvents(*family);
                }
        } else {
            for (TSource* source : *FAMtree->SOURces)
                addOnce(sources, seen, source);
        }
        Candidates candidates;
        // This loop does not report progress, so the first report of this build comes from
        // EmitSorted, at the 40 percent mark.
        for (TSource* source : sources)
            candidates.push_back(std::make_unique<TSourceRep>(source, &rendersettings->SourceContents(), this,
                                                              &replist, indexto));
        TListEmitter emitter(*this);
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
    }
    EndBuild();
}

QString TSourceList::caption(int) const
{
    return getLNG(kTextSources);
}

std::vector<TRenderContents*> TSourceList::UsedContentsList()
{
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&rendersettings->SourceContents(), &rendersettings->SubHeaderContents()});
}

// ---- tasks

void TTasksList::Build()
{
    StartBuild();
    optionalfields = {};
    if (FAMtree) {
        Candidates candidates;
        // Tasks come from the whole tree: neither the start persons nor an index narrows them, and
        // indexto is only passed on to the entries.
        const int tasks = FAMtree->TASKs->count();
        for (int i = 0; i < tasks && buildGoesOn(std::size_t(i), std::size_t(tasks), 0, 40); ++i)
            candidates.push_back(std::make_unique<TTaskRep>(
                FAMtree->TASKs->Items(i), &rendersettings->TaskContents(), this, &replist, indexto));
        TListEmitter emitter(*this);
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
    }
    EndBuild();
}

QString TTasksList::caption(int) const
{
    return getLNG(kTextTasks);
}

std::vector<TRenderContents*> TTasksList::UsedContentsList()
{
    return WithBlocks(TGraphList::UsedContentsList(),
                      {&rendersettings->TaskContents(), &rendersettings->SubHeaderContents()});
}

// ---- places

namespace {

// One mention of a person at a place. Event is set only when events are to be nested; otherwise it
// stays null and the reference stands for the person alone. Both pointers are borrowed from the
// tree.
struct TIndiEventRef {
    TIndividual* Individual = nullptr;
    TEvent* Event = nullptr;
};

// The places by name, names that differ only in case being one place, each with who was
// there.
class PlaceReferences {
public:
    explicit PlaceReferences(TCreateAssociatedElements mode_) : mode(mode_) {}

    void AddName(const QString& name) { place(name); }
    // Files the record's events under their places in the name of the given person. A null person
    // is ignored, so families with a missing partner can be passed as they are. Events without a
    // place name are skipped.
    void AddEvents(TIndividual* person, const TRecordWithEvents& record)
    {
        if (!person)
            return;
        for (int i = 0; i < record.EventCount(); ++i) {
            TEvent* event = record.GetEvent(i);
            if (!event || event->place.name.isEmpty())
                continue;
            Place& at = place(event->place.name);
            // With events nested, each event filed gets its own reference; in the other modes a
            // person counts once per place. Someone born in "Paris" and buried in "PARIS" gives
            // two references in the first case and one in the second.
            if (mode == caeEvents)
                at.refs.push_back({person, event});
            else if (at.persons.insert(person).second)
                at.refs.push_back({person, nullptr});
        }
    }

    struct Place {
        QString name;
        std::vector<TIndiEventRef> refs;
        // Guards against repeated persons; it stays empty when events are nested.
        std::unordered_set<const TIndividual*> persons;
    };
    // In name order, without regard to case.
    QMap<QString, Place> places;

private:
    // Finds or creates the place under its case-folded name. The first spelling met is the one
    // shown: "paris" followed by "Paris" stays "paris". The order in which the callers add names
    // therefore decides the spelling.
    Place& place(const QString& name)
    {
        Place& at = places[name.toCaseFolded()];
        if (at.name.isEmpty())
            at.name = name;
        return at;
    }
    TCreateAssociatedElements mode;
};

} // namespace

TLocationList::TLocationList()
{
    // Persons under each place are the default for a new list. The base constructor must already
    // have provided the render settings.
    rendersettings->CreateAssociatedElements = caeIndividuals;
}

void TLocationList::Build()
{
    StartBuild();
    optionalfields = {ofLocNo};
    if (FAMtree) {
        // Read once, so that the references gathered and the entries nested later follow the same
        // mode; the event pointers are filled in only for caeEvents.
        const TCreateAssociatedElements mode = rendersettings->CreateAssociatedElements;
        PlaceReferences references(mode);
        if (indexto) {
            if (const TPersonList* persons = indexto->GetIndexList())
                for (TIndividual* person : *persons) {
                    references.AddEvents(person, *person);
                    for (int i = 0; i < person->MarriageCount(); ++i)
                        if (const TFamily* family = person->GetMarriage(i)) {
                            references.AddEvents(family->Husband, *family);
                            references.AddEvents(family->Wife, *family);
                        }
                }
        } else {
            for (TIndividual* person : *FAMtree->INDIviduals)
                references.AddEvents(person, *person);
            // An event of a family is filed for both partners, so each of them can be listed at
            // its place.
            for (TFamily* family : *FAMtree->FAMilies) {
                references.AddEvents(family->Husband, *family);
                references.AddEvents(family->Wife, *family);
            }
            // Location records come last: they add places where no event happened, which then have
            // no references, and leave the spelling already taken from an event unchanged.
            for (TLocation* location : *FAMtree->Locations)
                references.AddName(location->name());
        }
        // Runs parallel to the candidates, index by index. The pointers lead into the map held by
        // references, so no name may be added from here on and references must outlive their use.
        std::vector<const PlaceReferences::Place*> places;
        Candidates candidates;
        for (const auto& place : references.places) {
            places.push_back(&place);
            candidates.push_back(std::make_unique<TLocationRep>(
                place.name, &rendersettings->LocationContents(), this, &replist, indexto));
        }
        // Which place each entry stands for survives the sorting.
        QHash<const TRep*, const PlaceReferences::Place*> placeOf;
        // Must happen before EmitSorted takes the candidates away. Moving the owning pointers does
        // not move the entries, so their addresses still identify them after sorting.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            placeOf.insert(candidates[i].get(), places[i]);
        TListEmitter emitter(*this);
        EmitSorted(std::move(candidates), true, rendersettings->SortList,
                   [&](std::unique_ptr<TRep> rep) { emitter.AddRecord(std::move(rep)); });
        if (mode != caeNone) {
            // Who was at each place follows it, by name.
            TSortList byName;
            // The nested entries are sorted by last name, then first names. An event entry reaches
            // the name through its person, hence the INDI prefix; a person entry has the fields
            // itself.
            byName.AddSort(mode == caeEvents ? QStringLiteral("INDI.LASTNAME") : QStringLiteral("LASTNAME"),
                           sortnullslast, false);
            byName.AddSort(mode == caeEvents ? QStringLiteral("INDI.FIRSTNAMES")
                                             : QStringLiteral("FIRSTNAMES"),
                           sortnullslast, false);
            // The place entries are collected before anything is nested, because insertion would
            // shift the list during the walk. The lookup in placeOf passes over the subheaders. It
            // also still holds the addresses of candidates that were left out and freed, which a
            // later nested entry could be given by the allocator.
            std::vector<TRep*> entries;
            for (int i = 0; i < replist.Count(); ++i)
                if (placeOf.contains(replist.GetItem(i)))
                    entries.push_back(replist.GetItem(i));
            for (TRep* entry : entries) {
                Candidates nested;
                for (const TIndiEventRef& ref : placeOf.value(entry)->refs) {
                    if (mode == caeEvents)
                        nested.push_back(std::make_unique<TEventRep>(ref.Individual, ref.Event,
                                                                     &rendersettings->EventContents(), this,
                                                                     &replist, indexto));
                    else
                        nested.emplace_back(ref.Individual->createRep(&rendersettings->IndiContents(), this,
                                                                      &replist, indexto));
                }
                // Looked up afresh for each place, since earlier insertions have moved it. With
                // places at 0 and 1 and two persons nested under the first, the first insertion
                // point is 1; the second place has then moved to 3, and its point is 4.
                emitter.insertPoint = replist.IndexOf(entry) + 1;
                // The argument false skips the condition, which has already been applied to the
                // places, and byName replaces the layout's sort keys.
                EmitSorted(std::move(nested), false, byName,
                           [&](std::unique_ptr<TRep> rep) { emitter.InsertRecord(std::move(rep)); });
            }
        }
    }
    EndBuild();
}

QString TLocationList::caption(int) const
{
    return getLNG(kTextLocations);
}

std::vector<TRenderContents*> TLocationList::UsedContentsList()
{
    auto used = WithBlocks(TGraphList::UsedContentsList(),
                           {&rendersettings->LocationContents(), &rendersettings->SubHeaderContents()});
    // Has to match what Build nests: a block drawn there but absent here would be missing from the
    // contents this list reports. With caeNone neither is added.
    if (rendersettings->CreateAssociatedElements == caeIndividuals)
        used.push_back(&rendersettings->IndiContents());
    else if (rendersettings->CreateAssociatedElements == caeEvents)
        used.push_back(&rendersettings->EventContents());
    return used;
}

// ---- the factory

namespace {

// For kinds whose constructor needs nothing from the request, which is why the parameter is
// unnamed. It is there to give the same signature as makeEvents.
template <typename Kind> std::unique_ptr<TGraphOutput> make(const TOutputRequest&)
{
    return std::make_unique<Kind>();
}

std::unique_ptr<TGraphOutput> makeEvents(const TOutputRequest& request)
{
    return std::make_unique<TListOfEvents>(request.events, request.captiontext);
}

} // namespace

// The three event kinds registered with makeEvents differ only in the codes and caption id their
// request carries. The address list brings its own codes and so uses the plain factory. A new kind
// needs an entry here to be created through the factory.
void RegisterPlainListKinds()
{
    RegisterOutputKind(gtIndiList, &make<TIndiList>);
    RegisterOutputKind(gtFamilyList, &make<TFamilyList>);
    RegisterOutputKind(gtEvents, &makeEvents);
    RegisterOutputKind(gtAddressList, &make<TAddressList>);
    RegisterOutputKind(gtBirthdaylist, &make<TBirthdayList>);
    RegisterOutputKind(gtOccupationsList, &makeEvents);
    RegisterOutputKind(gtCauseOfDeathList, &makeEvents);
    RegisterOutputKind(gtSources, &make<TSourceList>);
    RegisterOutputKind(gtLocations, &make<TLocationList>);
    RegisterOutputKind(gtTasks, &make<TTasksList>);
}

} // namespace tuvo
