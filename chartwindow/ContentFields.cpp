/*
 * Builds the field choices of the content dialog and turns stored item paths into readable
 * captions. The event kinds, counted in the tree or taken in full, go into ContentCatalogue, which
 * has the model or page class for the data mode build a tree of parser objects. FieldLevel then
 * cuts one level at a time out of that tree. Its group entries point into the catalogue without
 * owning it, so the catalogue must live as long as the entries are in use.
 */
#include "chartwindow/ContentFields.h"

#include "charts/lists/ListKinds.h"
#include "charts/output/GraphOutput.h"
#include "charts/output/PageReps.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Source.h"
#include "model/Task.h"
#include "settings/Language.h"

#include <cstdint>

namespace tuvo {

namespace {

constexpr int txtLinefeed = 8217;
constexpr int txtUserString = 8218;
constexpr int txtFormula = 8236;

// Turns a bit mask back into a code set: bit n stands for event code n, so a mask of 6 gives codes
// 1 and 2.
TEventCodeSet setOfBits(std::uint64_t bits)
{
    TEventCodeSet set;
    for (int code = 0; code < 64; ++code)
        if (bits >> code & 1)
            set = set | TEventCodeSet{code};
    return set;
}

// Adds the kinds of one record's events: seen once go to single, seen again to multiple.
void countEvents(const TRecordWithEvents& record, std::uint64_t& single, std::uint64_t& multiple)
{
    // Starts empty for each record, so two persons with one event of a kind each do not make that
    // kind a repeated one.
    std::uint64_t seen = 0;
    const int count = record.EventCount();
    for (int i = 0; i < count; ++i) {
        // The mask keeps the shift below 64, from where on it is undefined; codes are told apart
        // only from 0 to 63.
        const std::uint64_t bit = std::uint64_t(1) << (record.GetEvent(i)->code & 63);
        // Must run before the bit enters seen, or a first event would already count as repeated.
        // Codes 2, 5, 2 put bits 2 and 5 into single and bit 2 into multiple, so a repeated kind
        // is offered as a single one too.
        multiple |= seen & bit;
        seen |= bit;
    }
    single |= seen;
}

} // namespace

TEventKinds EventKindsInTree(const TFamTree& tree)
{
    std::uint64_t indiSingle = 0, indiMultiple = 0, famSingle = 0, famMultiple = 0;
    if (tree.INDIviduals)
        for (int i = 0; i < tree.INDIviduals->count(); ++i)
            countEvents(*(*tree.INDIviduals)[i], indiSingle, indiMultiple);
    if (tree.FAMilies)
        for (int i = 0; i < tree.FAMilies->count(); ++i)
            countEvents(*(*tree.FAMilies)[i], famSingle, famMultiple);
    // Only the person masks are filtered with this; the family masks go out as counted.
    const std::uint64_t noWitness = ~(std::uint64_t(1) << evWITN);
    return {setOfBits(indiSingle & noWitness), setOfBits(indiMultiple & noWitness), setOfBits(famSingle),
            setOfBits(famMultiple)};
}

TEventKinds AllEventKinds()
{
    const TEventCodeSet persons = TEventCodeSet::range(evEVEN, evTITL);
    const TEventCodeSet families =
        TEventCodeSet{evEVEN, evCENS, evRESI} | TEventCodeSet::range(evANUL, evMARS);
    return {persons, persons, families, families};
}

TEventCodeSet CatalogueEventCodes(const TGraphOutput& output)
{
    if (const auto* events = dynamic_cast<const TListOfEvents*>(&output))
        return events->startcodes;
    if (output.graphtype == gtLocations)
        return TEventCodeSet::range(evEVEN, evTITL);
    return {evOCCU};
}

TDataMode SortListMode(TGraphType type)
{
    switch (type) {
    case gtFamilyList:
    case gtFamilyGroupSheets:
    case gtFamilyGrouplist:
        return cmFam;
    case gtEvents:
    case gtAddressList:
        return cmEvent;
    case gtSources:
        return cmSource;
    case gtLocations:
        return cmLocation;
    case gtTasks:
        return cmTask;
    default:
        return cmIndi;
    }
}

// The caller owns the result. eventcodes matters for cmEvent alone, and the family kinds in kinds
// only for cmIndi and cmFam.
std::unique_ptr<TParserObjects> ContentCatalogue(TDataMode mode, TOptionalFields optionalfields,
                                                 const TEventKinds& kinds, TEventCodeSet eventcodes)
{
    switch (mode) {
    case cmIndi:
        return TIndividual::getProperties(optionalfields, kinds.IndiSingleEvents, kinds.IndiMultipleEvents,
                                          kinds.FamSingleEvents, kinds.FamMultipleEvents, true, true);
    case cmFam:
        return TFamily::getProperties(optionalfields, kinds.IndiSingleEvents, kinds.IndiMultipleEvents,
                                      kinds.FamSingleEvents, kinds.FamMultipleEvents, true);
    case cmEvent:
        return TEvent::getProperties(eventcodes, true, kinds.IndiSingleEvents, kinds.IndiMultipleEvents,
                                     true);
    case cmSource:
        return TSource::getProperties();
    case cmLocation:
        return TLocation::getProperties(optionalfields.contains(ofLocNo));
    case cmTask:
        return TTask::getProperties();
    case cmSubheader:
        return TSubHeaderRep::getProperties();
    case cmBackground:
        return TOutputRep::getProperties();
    case cmTOC:
        return TTableOfContentsRep::getProperties();
    case cmUserDef:
        return TFreeRep::getProperties();
    }
    // A mode that no case names gets an empty catalogue instead of a null pointer, so FieldLevel
    // can walk it and returns no fields.
    return std::make_unique<TParserObjects>();
}

// To fill an opened group, call this again with the entry's group, path and specials.
std::vector<TFieldEntry> FieldLevel(const TParserObjects& level, const QString& prefix, bool specials,
                                    bool groupflag)
{
    std::vector<TFieldEntry> entries;
    const QString under = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    if (specials) {
        entries.push_back({getLNG(txtLinefeed), under + QStringLiteral("<NEWLINE>"), fpLinefeed});
        entries.push_back({getLNG(txtUserString), under + QStringLiteral("<USER>"), fpUserString});
        entries.push_back({getLNG(txtFormula), under + QStringLiteral("<EXPRESSION>"), fpUserString});
    }
    for (int i = 0; i < level.Count(); ++i) {
        const TParserObjects* entry = level.GetItem(i);
        if (!entry || entry->isfunction)
            continue;
        // An entry without a name adds no step and no dot, so its children sit directly under the
        // prefix. Under "EVENTS[ALL]" an entry named NOTES of array type gets
        // "EVENTS[ALL].NOTES[ALL]", which is in turn the prefix of its own level.
        QString path = entry->name.isEmpty() ? prefix : under + entry->name;
        if (entry->propertytype == vtArray)
            path += QStringLiteral("[ALL]");
        const QString caption = entry->lngid != 0 ? getLNG(int(entry->lngid)) : entry->name;
        if (entry->Count() > 0 && entry->name != QLatin1String("TUVO"))
            entries.push_back({caption, path, fpGroup, entry, groupflag});
        else
            entries.push_back({caption, path, entry->propertytype == vtNumeric ? fpNumber : fpField});
    }
    return entries;
}

QString ContentCaption(const TParserObjects& catalogue, const QString& infostr)
{
    // A text or formula is shown as written; only the steps before it are translated.
    const qsizetype quote = infostr.indexOf(QLatin1Char('"'));
    // Cutting at the first quote keeps dots inside the literal from being read as steps. BIRT."*"
    // splits into BIRT and "*", and the caption is the translated step, an arrow and the quoted
    // star.
    if (quote < 0)
        return catalogue.Localize(infostr, QStringLiteral("->"));
    QString steps = infostr.left(quote);
    // The dot belongs to neither part; left in place, it would end the steps with an empty one.
    if (steps.endsWith(QLatin1Char('.')))
        steps.chop(1);
    const QString literal = infostr.mid(quote);
    return steps.isEmpty() ? literal
                           : catalogue.Localize(steps, QStringLiteral("->")) + QStringLiteral("->") + literal;
}

} // namespace tuvo
