/*
 * Builds trees of TParserObjects in which each entry has a name, a value type and a text id and
 * may own a further catalogue. Three getProperties methods call one another: a person takes in
 * families and events, a family takes in partners and events, and an event takes in its person or
 * its attendants. Every call makes a new tree and hands it to the caller, and a nested tree is
 * moved into its entry. The code sets and optional fields from the caller choose the entries,
 * while allowfam, allowattendants and hasIndiPointer decide how deep the tree goes.
 */
#include "formula/ParserObjects.h"
#include "model/Event.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/SourceCit.h"

// The catalogues of person, family and event paths that the formula and layout editors
// offer. They nest into each other (a person's events, an event's attendants, a family's
// partners); the flags passed down keep every nesting finite.
namespace tuvo {

namespace {

using Catalogue = std::unique_ptr<TParserObjects>;

// Text ids are a base plus the event code: code 24 takes 9124 as a single event and 9424 as a
// list. The bases lie 300 apart, so codes must stay below 300 or the two ranges meet.
constexpr int txtEventNameBase = 9100;
constexpr int txtEventListBase = 9400;

// Codes counted as person or family codes when the catalogue decides on age entries.
constexpr TEventCodeSet kPersonCodes =
    TEventCodeSet{evEVEN} | TEventCodeSet::range(evADOP, evRELI) | TEventCodeSet{evSSN, evTITL};
constexpr TEventCodeSet kFamilyCodes = TEventCodeSet{evEVEN} | TEventCodeSet::range(evANUL, evMARS);
// A code in this set appears twice in a family catalogue: inside the EVENTS entry and under its
// own tag. It is kept apart from kFamilyCodes, which decides on the partners' age entries and not
// on what a family offers.
constexpr TEventCodeSet kFamilyCatalogueCodes =
    TEventCodeSet{evEVEN, evCENS, evRESI} | TEventCodeSet::range(evANUL, evMARS) | TEventCodeSet{evSLGS};
constexpr TEventCodeSet kAllPersonEvents = TEventCodeSet::range(evEVEN, evTITL);
// These fields stay with the person they were asked for: TIndividual::getProperties takes them out
// before it passes the options on to families and parents.
constexpr TOptionalFields kNumbering = {ofGeneration, ofKekule, ofSaragossa, ofIndiNo};

QString s(const char* name)
{
    return QString::fromLatin1(name);
}

// Returns a new catalogue on each call, because an entry owns what it is given and one event can
// need four of them. EventSetInfo accepts the same three names after AGE.
Catalogue agePart()
{
    auto age = std::make_unique<TParserObjects>();
    age->AddItem(s("YEARS"), vtNumeric, 5923);
    age->AddItem(s("MONTHS"), vtNumeric, 5924);
    age->AddItem(s("DAYS"), vtNumeric, 5925);
    return age;
}

Catalogue pictureCatalogue()
{
    return TMultimedia::getProperties(true);
}

// All three getProperties methods end with this call, so sources, notes and pictures have the same
// paths on persons, families and events.
void addAttachments(TParserObjects& c)
{
    c.AddItem(s("SOURCES"), vtArray, 5150, TSourceCit::getProperties());
    c.AddItem(s("NOTES"), vtArray, 5200, TNote::getProperties());
    c.AddItem(s("PICTURE"), vtNull, 8221, pictureCatalogue());
    c.AddItem(s("PICTURES"), vtArray, 8220, pictureCatalogue());
}

} // namespace

Catalogue TEvent::getProperties(TEventCodeSet eventcodes, bool hasIndiPointer,
                                TEventCodeSet indievents_single, TEventCodeSet indievents_multiple,
                                bool allowattendants)
{
    // single holds a code only if the set has exactly one member. {evBIRT} leaves contained at 1
    // and single at evBIRT; {evBIRT, evCHR} gives 2, so single goes back to -1, a value that no
    // code has because codes count up from 0.
    int contained = 0;
    int single = -1;
    for (int code = 0; code < kEventCodeCount; ++code)
        if (eventcodes.contains(code)) {
            ++contained;
            single = code;
        }
    if (contained != 1)
        single = -1;
    // One set can raise both flags. evEVEN is in both code sets, so its catalogue offers the
    // person's own age as well as the ages of husband and wife.
    bool personCode = false, familyCode = false;
    for (int code = 0; code < kEventCodeCount; ++code) {
        personCode = personCode || (eventcodes.contains(code) && kPersonCodes.contains(code));
        familyCode = familyCode || (eventcodes.contains(code) && kFamilyCodes.contains(code));
    }

    auto c = std::make_unique<TParserObjects>();
    // With one code the entry that led here already tells the kind of event, so NAME is offered
    // only where several kinds can occur.
    if (contained > 1)
        c->AddItem(s("NAME"), vtString, 5401);
    if (single == evEVEN || (single >= evCAST && single <= evTITL) || single == evMARR)
        c->AddItem(s("TYPE"), vtString, std::uint32_t(txtEventNameBase + single));
    c->AddItem(s("DATE"), vtString, 5410);
    c->AddItem(s("LOCATION"), vtString, 5101);
    // Only a single code in this range loses CAUSE. A mixed set has single at -1 and keeps the
    // entry even if it holds such codes.
    if (!(single >= evBAPL && single <= evSLGS))
        c->AddItem(s("CAUSE"), vtString, 5430);
    c->AddItem(s("AGENCY"), vtString, 5420);
    c->AddItem(s("ADDRESS"), vtString, 5440);
    c->AddItem(s("PRIMARY"), vtBoolean, 1923);
    // The person behind INDI brings families and attendants with it. The calls for events in
    // TFamily and TIndividual pass false here, so an event inside that person does not lead back
    // to a person through INDI.
    if (hasIndiPointer)
        c->AddItem(
            s("INDI"), vtNull, 5010,
            TIndividual::getProperties({}, indievents_single, indievents_multiple, {}, {}, true, true));
    if (single == evRESI) {
        c->AddItem(s("PHONE"), vtArray, 5853);
        c->AddItem(s("FAX"), vtArray, 5854);
        c->AddItem(s("EMAIL"), vtArray, 5855);
        c->AddItem(s("WWW"), vtArray, 5856);
    }
    // Birth alone gets no age entries. A mixed set that includes evBIRT still gets them, since
    // single is -1 there.
    if (personCode && single != evBIRT) {
        c->AddItem(s("AGE"), vtNull, 8160, agePart());
        c->AddItem(s("CALCAGE"), vtNull, 8166, agePart());
    }
    if (familyCode) {
        c->AddItem(s("HUSB_AGE"), vtNull, 8170, agePart());
        c->AddItem(s("WIFE_AGE"), vtNull, 8180, agePart());
    }
    auto date = std::make_unique<TParserObjects>();
    date->AddItem(s("YEAR"), vtNumeric, 5920);
    date->AddItem(s("MONTH"), vtNumeric, 5921);
    date->AddItem(s("DAY"), vtNumeric, 5922);
    date->AddItem(s("DATERELATION"), vtString, 5926);
    date->AddItem(s("YEAR2"), vtNumeric, 5927);
    date->AddItem(s("MONTH2"), vtNumeric, 5928);
    date->AddItem(s("DAY2"), vtNumeric, 5929);
    date->AddItem(s("SERIALDATE"), vtNumeric, 5941);
    // The parts share text 5410 with DATE above, which stands for the whole date. The move leaves
    // date null, so further parts must be added before this line.
    c->AddItem(QString(), vtNull, 5410, std::move(date));

    auto attendants = std::make_unique<TParserObjects>();
    attendants->AddItem(s("ROLE"), vtString, 5510);
    // A full attendant is built with allowfam and allowattendants false, so the events of that
    // person take the other branch. There the two names are plain entries with a dot in them and
    // no further person is built, which ends the nesting.
    if (allowattendants) {
        attendants->AddItem(s("PERSON"), vtNull, 5501,
                            TIndividual::getProperties({ofIndiNo}, indievents_single, indievents_multiple, {},
                                                       {}, false, false));
    } else {
        attendants->AddItem(s("PERSON.LASTNAME"), vtString, 5011);
        attendants->AddItem(s("PERSON.FIRSTNAMES"), vtString, 5012);
    }
    c->AddItem(s("ATTENDANTS"), vtArray, 5500, std::move(attendants));
    // LOCATION is entered a second time, now with a catalogue: the path can end at the place name
    // or go on into the place record, and EventGetInfoX answers both.
    c->AddItem(s("LOCATION"), vtNull, 5101, TLocation::getProperties());
    addAttachments(*c);
    return c;
}

Catalogue TFamily::getProperties(TOptionalFields optionalfields, TEventCodeSet indievents_single,
                                 TEventCodeSet indievents_multiple, TEventCodeSet famevents_single,
                                 TEventCodeSet famevents_multiple, bool allowattendants)
{
    auto c = std::make_unique<TParserObjects>();
    c->AddItem(s("STATUS"), vtString, 5047);
    if (optionalfields.contains(ofFamNo))
        c->AddItem(s("FAM_NO"), vtString, 8219);
    if (optionalfields.contains(ofPartnerNo))
        c->AddItem(s("PARTNER_NO"), vtString, 8235);
    // The three fields taken out concern the family entry itself. Others, such as ofIndiNo, go on
    // to each partner.
    const TOptionalFields partnerFields = optionalfields - TOptionalFields{ofFamNo, ofPartner, ofPartnerNo};
    // allowfam is fixed at false here, so a partner lists no families of its own. This stops the
    // round from person to family and back to person.
    auto partner = [&](TOptionalFields fields) {
        return TIndividual::getProperties(fields, indievents_single, indievents_multiple, famevents_single,
                                          famevents_multiple, false, allowattendants);
    };
    // Husband and wife get FATHER and MOTHER through the added ofParents. PARTNER below gets them
    // only if the caller's own fields contain ofParents.
    c->AddItem(s("HUSB"), vtNull, 5021, partner(partnerFields + TOptionalFields{ofParents}));
    c->AddItem(s("WIFE"), vtNull, 5022, partner(partnerFields + TOptionalFields{ofParents}));
    if (optionalfields.contains(ofPartner))
        c->AddItem(s("PARTNER"), vtNull, 5023, partner(partnerFields));

    auto events = std::make_unique<TParserObjects>();
    events->AddItem(s("EVENTS"), vtArray, 9100,
                    TEvent::getProperties(kFamilyCatalogueCodes, false, {}, {}, allowattendants));
    for (int code = 0; code < kEventCodeCount; ++code)
        if (kFamilyCatalogueCodes.contains(code))
            events->AddItem(QString::fromLatin1(EventCodeStr[code]), vtArray,
                            std::uint32_t(txtEventNameBase + code),
                            TEvent::getProperties({code}, false, {}, {}, allowattendants));
    // Sorting must come before the move in the next line, which leaves events null.
    events->Sort();
    c->AddItem(QString(), vtNull, 5050, std::move(events));
    addAttachments(*c);
    return c;
}

// A family is entered only with allowfam, and a parent only with ofParents. Each of these ways
// switches off its own flag for the persons behind it, so the recursion comes to an end. Keep that
// in mind when adding an entry that leads to another person.
Catalogue TIndividual::getProperties(TOptionalFields optionalfields, TEventCodeSet indievents_single,
                                     TEventCodeSet indievents_multiple, TEventCodeSet famevents_single,
                                     TEventCodeSet famevents_multiple, bool allowfam, bool allowattendants)
{
    auto c = std::make_unique<TParserObjects>();
    TParserObjects* nameMatch = c->AddFunction(s("NAMEMATCH"), vtNull, 9500);
    nameMatch->AddParameter(s("search_for"), vtString, 0);
    // IndividualPerformMethod reads the parameters by position, so code, type, date and location
    // must keep this order. It accepts one to four of them, which is why the last three carry the
    // extra flag.
    TParserObjects* eventMatch = c->AddFunction(s("EVENTMATCH"), vtNull, 9530);
    eventMatch->AddParameter(s("event_code"), vtString, 0);
    eventMatch->AddParameter(s("event_type"), vtString, 0, true);
    eventMatch->AddParameter(s("event_date"), vtString, 0, true);
    eventMatch->AddParameter(s("event_location"), vtString, 0, true);
    c->AddItem(s("SEX"), vtString, 3201);

    if (optionalfields.contains(ofKekule))
        c->AddItem(s("KEKULE"), vtNumeric, 8210);
    if (optionalfields.contains(ofSaragossa)) {
        c->AddItem(s("SARAGOSSA"), vtString, 8230);
        c->AddItem(s("DABOVILLE"), vtString, 8231);
        c->AddItem(s("HENRY_CLASSIC"), vtString, 8232);
        c->AddItem(s("HENRY_MODERN"), vtString, 8233);
        c->AddItem(s("HENRY_MODIFIED"), vtString, 8234);
    }
    if (optionalfields.contains(ofIndiNo))
        c->AddItem(s("INDI_NO"), vtNumeric, 8219);
    if (optionalfields.contains(ofGeneration))
        c->AddItem(s("GENERATION"), vtNumeric, 8211);

    auto names = std::make_unique<TParserObjects>();
    for (const auto& [field, text] : {std::pair{"FULLNAME", 5015},
                                      {"PREFIX", 5071},
                                      {"FIRSTNAMES", 5012},
                                      {"FIRSTNAMESSHORT", 5014},
                                      {"SPREFIX", 5072},
                                      {"LASTNAME", 5011},
                                      {"SUFFIX", 5073}})
        names->AddItem(s(field), vtString, std::uint32_t(text));
    names->AddItem(s("NAMESOURCES"), vtArray, 5074, TSourceCit::getProperties());
    names->AddItem(s("NAMENOTES"), vtArray, 5076, TNote::getProperties());
    c->AddItem(QString(), vtNull, 5018, std::move(names));
    c->AddItem(s("MORENAMES"), vtArray, 3203, TName::getProperties());

    const TOptionalFields inherited = optionalfields - kNumbering;
    if (allowfam) {
        c->AddItem(s("PARTNERSHIPS"), vtArray, 5020,
                   TFamily::getProperties(inherited + TOptionalFields{ofPartner}, indievents_single,
                                          indievents_multiple, famevents_single, famevents_multiple, false));
        // The parents' family drops ofPartner and offers only HUSB and WIFE. PARTNERSHIPS keeps
        // it, because there PARTNER means the one of the two who is not the person at hand.
        c->AddItem(s("PARENTS"), vtArray, 9006,
                   TFamily::getProperties(inherited - TOptionalFields{ofPartner}, indievents_single,
                                          indievents_multiple, famevents_single, famevents_multiple, false));
    }
    if (optionalfields.contains(ofParents)) {
        // Without ofParents in the fields passed on, the step is offered for one generation:
        // FATHER is in the catalogue, FATHER.FATHER is not.
        const TOptionalFields parentFields = inherited - TOptionalFields{ofParents, ofPartner};
        for (const auto& [field, text] : {std::pair{"FATHER", 5000}, {"MOTHER", 5001}})
            c->AddItem(s(field), vtNull, std::uint32_t(text),
                       getProperties(parentFields, indievents_single, indievents_multiple, famevents_single,
                                     famevents_multiple, allowfam, false));
    }

    // An empty single set stands for all codes from evEVEN to evTITL, and each of them is then
    // offered both as one event and as a list. The calls for families and parents above have
    // received the sets as given and apply the same rule themselves.
    if (indievents_single.empty())
        indievents_single = indievents_multiple = kAllPersonEvents;
    auto events = std::make_unique<TParserObjects>();
    events->AddItem(
        s("EVENTS"), vtArray, 9100,
        TEvent::getProperties(indievents_single | indievents_multiple, false, {}, {}, allowattendants));
    for (int code = 0; code < kEventCodeCount; ++code) {
        const QString tag = QString::fromLatin1(EventCodeStr[code]);
        // A code in both sets gets two entries under one tag, told apart by value type and text.
        // This fits taggedEvent, which reads the primary event for a plain tag and the n-th for a
        // tag with an index.
        if (indievents_single.contains(code))
            events->AddItem(tag, vtNull, std::uint32_t(txtEventNameBase + code),
                            TEvent::getProperties({code}, false, {}, {}, allowattendants));
        if (indievents_multiple.contains(code))
            events->AddItem(tag, vtArray, std::uint32_t(txtEventListBase + code),
                            TEvent::getProperties({code}, false, {}, {}, allowattendants));
    }
    events->Sort();
    c->AddItem(QString(), vtNull, 5050, std::move(events));
    addAttachments(*c);
    return c;
}

} // namespace tuvo
