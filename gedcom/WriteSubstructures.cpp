/*
 * Writes the parts that several GEDCOM records share: addresses, source citations, names,
 * restrictions and events, each starting at the indent the caller gives and nesting its own lines
 * below that. WriteEvent is the widest of them and calls the address, citation and restriction
 * writers as well as the pointer helpers. The lines go out through ctx.f, and the context also
 * decides which objects belong to this write and what ids they carry. Those ids and numbers have
 * to be in place before a substructure is written, because an empty id makes the helpers here
 * leave a pointer line out. Writing an event also records the place it used, either in a list of
 * the context or as a flag on the place itself.
 */
#include "gedcom/WriteSubstructures.h"

#include "gedcom/FieldValues.h"

#include "model/Event.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Multimedia.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "platform/TextRoutines.h"

namespace tuvo {

namespace {

using L1 = QLatin1StringView;

QString utf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// A range test on the enum: it holds as long as the attribute codes stay together between evCAST
// and evTITL. A new attribute code placed outside that range would be written as an event, with
// value and TYPE exchanged.
bool isAttribute(TEventCode code)
{
    return code >= evCAST && code <= evTITL;
}

// The kinds whose line may say "Y" (it happened) instead of a value: not the generic
// event, which has a name of its own, nor the church ordinances.
bool saysOccurred(TEventCode code)
{
    // The ordinances are excluded as one block from evBAPL to evSLGS, so the order of the enum
    // matters here too.
    return code != evEVEN && code != evWITN && (code < evBAPL || code > evSLGS);
}

// An empty id means that the target has no record to point to, so the whole line is left out.
// Callers can therefore pass the result of idOf without testing it.
void writePointer(TGedcomWriteContext& ctx, int indent, L1 tag, const QByteArray& id)
{
    if (!id.isEmpty())
        ctx.f.WriteLineAscii(indent, tag, id);
}

// Accepts a null list, which writes nothing. It is a template so that it works for whatever
// container of note pointers the owner holds.
template <typename List> void writeNotePointers(TGedcomWriteContext& ctx, int indent, const List* notes)
{
    if (!notes)
        return;
    for (const TNote* note : *notes)
        if (ctx.isWritten(note))
            writePointer(ctx, indent, L1("NOTE"), ctx.idOf(note));
}

void writeMediaPointers(TGedcomWriteContext& ctx, int indent, const TMultimedias* media)
{
    if (!media)
        return;
    for (const TMultimedia* medium : *media)
        if (ctx.isWritten(medium))
            writePointer(ctx, indent, L1("OBJE"), ctx.idOf(medium));
}

// The words for TYPE lines. A code without a word gives an empty view, which WriteName takes as a
// sign to write no TYPE line.
QLatin1StringView nameTypeWord(TNameCode code)
{
    switch (code) {
    case namCalled:
        return L1("called");
    case namAlias:
        return L1("aka");
    case namMarried:
        return L1("married");
    case namWrittenVersion:
        return L1("variant");
    case romanPinyin:
        return L1("pinyin");
    case romanRomaji:
        return L1("romaji");
    case romanWadegiles:
        return L1("wadegiles");
    case phonHangul:
        return L1("hangul");
    case phonKana:
        return L1("kana");
    default:
        return {};
    }
}

// The empty result of the default case is no valid ROLE value. WriteSourceCit handles scrOther
// itself, with the role's own text, before it comes here.
QLatin1StringView roleWord(TSourceCitRole role)
{
    switch (role) {
    case scrCHIL:
        return L1("CHIL");
    case scrHUSB:
        return L1("HUSB");
    case scrWIFE:
        return L1("WIFE");
    case scrMOTH:
        return L1("MOTH");
    case scrFATH:
        return L1("FATH");
    case scrSPOU:
        return L1("SPOU");
    default:
        return {};
    }
}

// Untrimmed ends or call-name marks need the general way; long names may need CONC lines.
bool plainPart(const QByteArray& part)
{
    // The casts to uchar matter: with a signed char, the bytes of a UTF-8 letter such as the "Ö"
    // in "Österberg" are negative and would count as blanks to be trimmed. The limit of 100 counts
    // bytes, not letters.
    return part.isEmpty()
           || (uchar(part.front()) > ' ' && uchar(part.back()) > ' ' && !part.contains('_')
               && part.size() < 100);
}

// Any extension rules a name out, whatever it holds, as does a surname-first order. Such names
// take the general path of WriteName.
bool isPlainName(const TName& name)
{
    return !name.extension && name.FCulturalOrder == namFirstLast && plainPart(name.FFirstName)
           && plainPart(name.FLastName);
}

// A DATE line, nothing for a date that is not set. The common date is written without a
// string in between.
void writeDate(TGedcomOutput& f, int indent, const TDate& date)
{
    char plain[kGEDdateChars];
    // The result has three cases: a positive length is the finished text, 0 means there is no date
    // to write, and a negative length means that this date needs the general GetGEDstr.
    if (const int length = date.PlainGEDstr(plain); length >= 0) {
        if (length > 0)
            f.WriteLineAscii(indent, L1("DATE"), QByteArrayView(plain, length));
        return;
    }
    if (const QString text = date.GetGEDstr(); !text.isEmpty())
        f.WriteLine(indent, L1("DATE"), text);
}

// -1000 marks a coordinate that is not set, far outside any real degree. Zero counts as set, so a
// place on the equator or the zero meridian keeps its coordinate.
bool coordinateSet(double value)
{
    return value != -1000.0;
}

} // namespace

// Chooses the pair of letters for the axis and leaves the formatting to the overload that takes
// them.
QString degtoged(double value, bool latitude)
{
    return latitude ? degtoged(u'S', u'N', value) : degtoged(u'W', u'E', value);
}

// Only the structured parts and CONT lines stand one level below ADDR. Phones, mail, fax and web
// addresses are written at the level of ADDR itself, so they also appear for an address without
// any postal lines.
void WriteAddress(TGedcomWriteContext& ctx, int startindent, const TAddress* addr)
{
    if (!addr)
        return;
    TGedcomOutput& f = ctx.f;
    const TAddressParts* parts = addr->parts.get();
    // Joining the lines before trimming tests them all at once. Two empty postal lines give an
    // empty ADDR and one empty CONT; parts with no postal lines at all give a bare ADDR, as
    // value(0) is then an empty string.
    if ((parts || !addr->postal.isEmpty()) && TrimBlanksAndControls(addr->postal.join(QString())).isEmpty()) {
        // Structured lines without free text still need the ADDR line they stand under, and
        // an address of empty lines is written as read, so that it reads back the same.
        f.WriteWhole(startindent, L1("ADDR"), addr->postal.value(0));
        for (qsizetype i = 1; i < addr->postal.size(); ++i)
            f.WriteWhole(startindent + 1, L1("CONT"), addr->postal[i]);
    } else {
        f.WriteLines(startindent, u"ADDR", &addr->postal);
    }
    // The index i links a part to its tag, so TAddressParts::tags must keep the order of the
    // parts. Has decides about the line, not whether the value is empty.
    if (parts)
        for (int i = 0; i < TAddressParts::PartCount; ++i)
            if (parts->Has(i))
                f.WriteWhole(startindent + 1, QLatin1StringView(TAddressParts::tags[i]), parts->Value(i));
    for (const QString& phone : addr->phones)
        f.WriteWhole(startindent, L1("PHON"), phone);
    for (const QString& mail : addr->eMail)
        f.WriteLines(startindent, L1("EMAIL"), mail);
    for (const QString& fax : addr->fax)
        f.WriteWhole(startindent, L1("FAX"), fax);
    for (const QString& web : addr->WebURL)
        f.WriteLines(startindent, L1("WWW"), web);
}

void WriteSourceCits(TGedcomWriteContext& ctx, int startindent, const TSourceCits* cits)
{
    if (!cits)
        return;
    // Citations of sources that are not part of this write are passed over here; WriteSourceCit
    // itself does not test for that.
    for (const TSourceCit* cit : *cits)
        if (ctx.isWritten(cit))
            WriteSourceCit(ctx, startindent, *cit);
}

void WriteSourceCit(TGedcomWriteContext& ctx, int startindent, const TSourceCit& s)
{
    TGedcomOutput& f = ctx.f;
    const QByteArray sourceId = s.source() ? ctx.idOf(s.source()) : QByteArray();
    // A citation without a source, or whose source has no id, still gets a SOUR line without
    // value, since the page, quality, notes and the rest need a line to stand under.
    if (sourceId.isEmpty())
        f.WriteLine(startindent, L1("SOUR"));
    else
        f.WriteLineAscii(startindent, L1("SOUR"), sourceId);
    if (!s.page.isEmpty())
        f.WriteLines(startindent + 1, L1("PAGE"), s.page);
    if (s.Quality != TSourceCit::QualityNone)
        f.WriteLine(startindent + 1, L1("QUAY"), QString::number(s.Quality));
    writeMediaPointers(ctx, startindent + 1, s.Media());
    // A role without event kind still needs the EVEN line it stands under.
    const bool hasRole = s.role != scrOther || !s.rolestring().isEmpty();
    // Three things can open the EVEN line: a known code, a free event text or a role. With a role
    // alone the text is empty, so EVEN goes out without a value and ROLE follows one level deeper.
    if (s.eventcode != evNONE || !s.eventtext().isEmpty() || hasRole) {
        if (s.eventcode != evNONE)
            f.WriteLine(startindent + 1, L1("EVEN"), QString::fromLatin1(EventCodeStr[s.eventcode]));
        else
            f.WriteWhole(startindent + 1, L1("EVEN"), s.eventtext());
        // A role of the user's own wording goes in brackets, which sets it apart from the fixed
        // words: "Neighbour" becomes "ROLE (Neighbour)", while scrWIFE becomes "ROLE WIFE".
        if (s.role == scrOther) {
            if (!s.rolestring().isEmpty())
                f.WriteWhole(startindent + 2, L1("ROLE"), u'(' + s.rolestring() + u')');
        } else {
            f.WriteLine(startindent + 2, L1("ROLE"), QString(roleWord(s.role)));
        }
    }
    const TDate& recorded = s.recordingdate();
    // DATA has no value of its own, so it is written only when a date or a text will stand below
    // it.
    if (!s.Text().isEmpty() || !recorded.GetGEDstr().isEmpty()) {
        f.WriteLine(startindent + 1, L1("DATA"));
        writeDate(f, startindent + 2, recorded);
        f.WriteLines(startindent + 2, u"TEXT", &s.Text());
    }
    writeNotePointers(ctx, startindent + 1, s.Notes());
}

void WriteName(TGedcomWriteContext& ctx, int startindent, QLatin1StringView maintag, const TName& name,
               bool ExportAlldata)
{
    TGedcomOutput& f = ctx.f;
    // A reduced name keeps its surname but loses the given names, prefix, suffix, nickname and
    // call name. The context's keepfirstnameandsex switches the reduction off even when not all
    // data is exported.
    const bool reduced = !ExportAlldata && !ctx.keepfirstnameandsex;
    // A shortcut that writes the stored UTF-8 bytes directly. "Anna" and "Berg" give "Anna /Berg/"
    // with GIVN and SURN below it; reduced, they give "/Berg/" and SURN. The general path below
    // writes these lines too, so a change to them has to be made in both places.
    if (isPlainName(name)) {
        // Most names: given names and surname only, nothing to trim, no call name.
        const QByteArray& given = name.FFirstName;
        const QByteArray& surname = name.FLastName;
        if (reduced || given.isEmpty())
            f.WriteLineUtf8Pieces(startindent, maintag, {"/", surname, "/"});
        else
            f.WriteLineUtf8Pieces(startindent, maintag, {given, " /", surname, "/"});
        if (!reduced && !given.isEmpty())
            f.WriteLineUtf8(startindent + 1, L1("GIVN"), given);
        if (!surname.isEmpty())
            f.WriteLineUtf8(startindent + 1, L1("SURN"), surname);
        if (ExportAlldata) {
            const QLatin1StringView type = nameTypeWord(name.FCode);
            if (!type.isEmpty())
                f.WriteLine(startindent + 1, L1("TYPE"), QString(type));
        }
        return;
    }
    const QString prefix = TrimBlanksAndControls(utf8(name.GetNamePrefix()));
    const QString given = TrimBlanksAndControls(name.FirstNamePlain());
    const QString surnamePrefix = TrimBlanksAndControls(utf8(name.GetSurnamePrefix()));
    const QString surname = TrimBlanksAndControls(utf8(name.FLastName));
    const QString suffix = TrimBlanksAndControls(utf8(name.GetNameSuffix()));
    // The trim removes the joining blank when there is no prefix: "von" and "Berg" give "von
    // Berg", an empty prefix gives just "Berg".
    const QString surnamePart = TrimBlanksAndControls(surnamePrefix + u' ' + surname);

    // A name text that could not tell its parts apart goes out as it came in, with GIVN and
    // SURN lines that carry the parts even when empty, so that it reads back to itself.
    // A text the parts are no longer in (an editor changed them) is not used.
    const QString asRead = reduced ? QString() : utf8(name.GetGEDTextAsRead());
    // An empty part is contained in any text, so a missing given name or surname does not stop the
    // original text from being used.
    const bool partsFromLines = !asRead.isEmpty() && asRead.contains(given) && asRead.contains(surname);
    // Where the text alone would read differently, a part is written even when empty.
    const TNameTextParts guessed = partsFromLines ? SplitAtLastSlashes(asRead) : TNameTextParts();
    // For example, if splitting the text yields the given name "Anna Berg" but the stored given
    // name is empty, an empty GIVN line is written. Without it a reader would have only the text
    // to go by and would take the guess.
    const bool givenLine = !given.isEmpty() || (partsFromLines && guessed.given != given);
    const bool surnameLine = !surname.isEmpty() || (partsFromLines && guessed.surname != surname);
    QString text;
    if (partsFromLines) {
        text = asRead;
    } else if (reduced) {
        text = u'/' + surnamePart + u'/';
    } else if (name.FCulturalOrder == namLastFirst) {
        // Surname first: "Nagy", "Anna" and the suffix "Jr" give "/Nagy/ Anna Jr", and with the
        // prefix "Dr" "Dr /Nagy/ Anna Jr". The suffix is joined to the given names behind the
        // slashes.
        const QString rest = TrimBlanksAndControls(given + u' ' + suffix);
        if (!prefix.isEmpty())
            text = TrimBlanksAndControls(prefix + QStringLiteral(" /") + surnamePart + QStringLiteral("/ ")
                                         + rest);
        else
            text = u'/' + surnamePart + u'/' + (rest.isEmpty() ? QString() : u' ' + rest);
    } else {
        // The full form is "Dr Anna /von Berg/ Jr". The inner trim closes the gap of a missing
        // prefix or given name and the outer one that of a missing suffix, so a surname alone
        // gives "/Berg/".
        text = TrimBlanksAndControls(TrimBlanksAndControls(prefix + u' ' + given) + QStringLiteral(" /")
                                     + surnamePart + QStringLiteral("/ ") + suffix);
    }
    if (maintag == L1("NAME"))
        f.WriteLines(startindent, maintag, text);
    else
        f.WriteWhole(startindent, maintag, text);

    const int sub = startindent + 1;
    if (!reduced && !prefix.isEmpty())
        f.WriteWhole(sub, L1("NPFX"), prefix);
    // When the original text is used, the line carries the plain given names, the same value that
    // was compared with the text above. Otherwise the name supplies its own text for the line.
    if (!reduced && givenLine)
        f.WriteLines(sub, L1("GIVN"), partsFromLines ? given : TrimBlanksAndControls(name.GivenLineText()));
    if (const QByteArray nick = name.GetNickname(); !reduced && !nick.isEmpty())
        f.WriteWhole(sub, L1("NICK"), utf8(nick));
    // Also written for a reduced name, because the prefix is part of the surname that stays
    // between the slashes.
    if (!surnamePrefix.isEmpty())
        f.WriteWhole(sub, L1("SPFX"), surnamePrefix);
    if (surnameLine)
        f.WriteWhole(sub, L1("SURN"),
                     partsFromLines ? surname : TrimBlanksAndControls(name.SurnameLineText()));
    if (!reduced && !suffix.isEmpty())
        f.WriteWhole(sub, L1("NSFX"), suffix);
    if (ExportAlldata) {
        // A type word the codes do not know is written as the file gave it.
        const QByteArray typeText = name.TypeText();
        const QLatin1StringView type = nameTypeWord(name.FCode);
        if (!typeText.isEmpty())
            f.WriteWhole(sub, L1("TYPE"), utf8(typeText));
        else if (!type.isEmpty())
            f.WriteLine(sub, L1("TYPE"), QString(type));
    }
    // A privacy mark goes with the name also when the rest of a living person is reduced.
    WriteRestriction(ctx, sub, name.Restriction());
    if (!reduced) {
        const QByteArray call = name.GetRufname();
        if (!call.isEmpty())
            f.WriteWhole(sub, L1("_RUFNAME"), utf8(call));
    }
    if (name.rare()) {
        writeNotePointers(ctx, sub, name.rare()->FNotes.get());
        WriteSourceCits(ctx, sub, name.SourceCits());
    }
}

// Tag and value are passed together as one constant. A notice not listed here, including none at
// all, writes nothing.
void WriteRestriction(TGedcomWriteContext& ctx, int indent, TRestrictionNotice restriction)
{
    switch (restriction) {
    case resConfidential:
        ctx.f.WriteLine(indent, L1("RESN confidential"));
        break;
    case resLocked:
        ctx.f.WriteLine(indent, L1("RESN locked"));
        break;
    case resPrivacy:
        ctx.f.WriteLine(indent, L1("RESN privacy"));
        break;
    default:
        break;
    }
}

void WriteEvent(TGedcomWriteContext& ctx, int startindent, TEvent& e)
{
    TGedcomOutput& f = ctx.f;
    const int sub = startindent + 1;
    // The generic event becomes FACT when it is marked as a fact; every other code takes its tag
    // from EventCodeStr, which is indexed by the code and so must follow the order of the enum.
    const L1 tag(e.isFact && e.code == evEVEN ? "FACT" : EventCodeStr[e.code]);
    // An attribute's value is its `eventtype` and its TYPE the descriptor; other events
    // have it the other way round, unless the file gave `eventtype` as the event line's
    // value. "Y" tells that an event without a value happened.
    const bool valueFirst = isAttribute(e.code) || e.typeIsLineValue;
    const QString descriptor = e.Descriptor();
    // An evTITL event with the eventtype "Baron" has "Baron" on its own line and the descriptor as
    // TYPE. An evEVEN event with the eventtype "Graduation" has its descriptor on the line and
    // "Graduation" as TYPE, unless typeIsLineValue turns this round.
    const QString& value = valueFirst ? e.eventtype.text() : descriptor;
    const QString& type = valueFirst ? descriptor : e.eventtype.text();
    // "Y" says that an event happened; an attribute without value is written as it was read.
    if (!value.isEmpty())
        f.WriteValueLines(startindent, tag, EscapedValue(value));
    else if (e.occurred && saysOccurred(e.code) && !isAttribute(e.code))
        f.WriteLine(startindent, tag, u"Y");
    else
        f.WriteLine(startindent, tag);
    if (!type.isEmpty())
        f.WriteLines(sub, L1("TYPE"), type);
    WriteRestriction(ctx, sub, e.restriction);
    for (int i = 0; i < e.UIDCount(); ++i)
        f.WriteLineAscii(sub, L1("_UID"), e.UIDHex(i));
    writeDate(f, sub, e.FDate);
    if (!e.place.name.isEmpty() || e.PlaceSourceCitsCount() > 0) {
        // A place known only by its citations.
        if (e.place.name.isEmpty())
            f.WriteLine(sub, L1("PLAC"));
        else
            f.WriteLine(sub, L1("PLAC"), e.place.name.text());
        // The event holds just the name of its place; coordinates and record id come from the
        // tree's location list. Without an entry there, the PLAC line stands without MAP and _LOC,
        // even if the event has coordinates of its own.
        TLocation* place = FAMtree && FAMtree->Locations ? FAMtree->Locations->Find(e.place.name) : nullptr;
        if (place && !place->Empty()) {
            // With a list in the context the place itself stays unchanged, and a place used by
            // several events is added once for each. Without a list the use is marked on the
            // place.
            if (ctx.usedPlaces)
                ctx.usedPlaces->push_back(place);
            else
                place->usageflag = true;
            // The event's own coordinates, where it has them, before its place's.
            const double ownLatitude = e.latitude(), ownLongitude = e.longitude();
            // Each axis is decided separately: an event with a latitude of its own but no
            // longitude gets its own LATI and the LONG of its place. If neither source has a value
            // for an axis, that line is missing.
            const bool hasLatitude = coordinateSet(ownLatitude) || coordinateSet(place->latitude);
            const bool hasLongitude = coordinateSet(ownLongitude) || coordinateSet(place->longitude);
            if (hasLatitude || hasLongitude) {
                // The place's coordinates are formatted once and then reused for every further
                // event there, so they must not change while this context is in use. A text made
                // from an unset coordinate may be stored too, but the tests below do not write it.
                auto texts = ctx.coordinateTexts.find(place);
                if (texts == ctx.coordinateTexts.end())
                    texts = ctx.coordinateTexts
                                .emplace(place, std::make_pair(degtoged(place->latitude, true),
                                                               degtoged(place->longitude, false)))
                                .first;
                f.WriteLine(sub + 1, L1("MAP"));
                if (coordinateSet(ownLatitude))
                    f.WriteLine(sub + 2, L1("LATI"), degtoged(ownLatitude, true));
                else if (hasLatitude)
                    f.WriteLine(sub + 2, L1("LATI"), texts->second.first);
                if (coordinateSet(ownLongitude))
                    f.WriteLine(sub + 2, L1("LONG"), degtoged(ownLongitude, false));
                else if (hasLongitude)
                    f.WriteLine(sub + 2, L1("LONG"), texts->second.second);
            }
            writePointer(ctx, sub + 1, L1("_LOC"), ctx.idOf(place));
        }
        // One level deeper than the event's own citations further down, since these support the
        // place and belong under PLAC.
        WriteSourceCits(ctx, sub + 1, e.PlaceSourceCits());
    }
    if (const QString cause = e.Cause(); !cause.isEmpty())
        f.WriteLines(sub, L1("CAUS"), cause);
    if (const QByteArray temple = e.temple(); !temple.isEmpty())
        f.WriteWhole(sub, L1("TEMP"), QString::fromUtf8(temple));
    if (const QString agency = e.Agency(); !agency.isEmpty())
        f.WriteLines(sub, L1("AGNC"), agency);
    WriteAddress(ctx, sub, e.address());
    // The family link is written only if the family has a number in this write. The adopting
    // parent stands below that link and is dropped along with it.
    if (const TFamily* family = e.Family(); family && ctx.isWritten(family)) {
        ctx.writePointer(sub, L1("FAMC"), family);
        // Indexed by the value of AdoptedBy, so the order must match that enum. The null entry is
        // the place of adNone, which the test below keeps out.
        static constexpr const char* kAdoptedBy[] = {nullptr, "ADOP HUSB", "ADOP WIFE", "ADOP BOTH"};
        if (e.code == evADOP && e.AdoptedBy() != adNone)
            f.WriteLine(sub + 1, QLatin1StringView(kAdoptedBy[e.AdoptedBy()]));
    }
    if (const TAge* age = e.Age()) {
        if (const QString text = age->GetGEDstr(); !text.isEmpty())
            f.WriteLine(sub, L1("AGE"), text);
    }
    if (const TAge* age = e.HusbAge()) {
        // The text is tested before the HUSB line is written, as an age that formats to nothing
        // would otherwise leave an HUSB line with nothing below it. The wife's age works the same
        // way.
        if (const QString text = age->GetGEDstr(); !text.isEmpty()) {
            f.WriteLine(sub, L1("HUSB"));
            f.WriteLine(sub + 1, L1("AGE"), text);
        }
    }
    if (const TAge* age = e.WifeAge()) {
        if (const QString text = age->GetGEDstr(); !text.isEmpty()) {
            f.WriteLine(sub, L1("WIFE"));
            f.WriteLine(sub + 1, L1("AGE"), text);
        }
    }
    if (const TWitnesses* attendants = e.attendants()) {
        for (const auto& w : attendants->items) {
            if (!w->indi || !ctx.isWritten(w->indi))
                continue;
            // isWritten alone is not enough: in a full write it accepts every person, while idOf
            // gives an empty id for one without an export block. The attendant is then left out
            // together with the role.
            const QByteArray id = ctx.idOf(w->indi);
            if (id.isEmpty())
                continue;
            f.WriteLineAscii(sub, L1("_ASSO"), id);
            QString role;
            if (w->code == wiOther)
                role = w->witnesstype;
            else if (w->code == wiGodParent)
                role = QStringLiteral("GODPARENT");
            else if (w->code == wiMarriageWitness)
                role = QStringLiteral("WITNESS_OF_MARRIAGE");
            // A code not named above leaves the role empty, and a free text may consist of blanks.
            // In both cases _ASSO stands without a RELA line.
            if (!TrimBlanksAndControls(role).isEmpty())
                f.WriteWhole(sub + 1, L1("RELA"), role);
        }
    }
    WriteSourceCits(ctx, sub, e.SourceCits());
    writeMediaPointers(ctx, sub, e.Media());
    writeNotePointers(ctx, sub, e.Notes());
    if (e.isprimary)
        f.WriteLine(sub, L1("_PRI"));
}

// ---- the context ------------------------------------------------------------------------

namespace {
// A key that is not in the map gives an empty id, which the pointer helper above takes as "write
// no line".
template <typename Map, typename K> QByteArray lookup(const Map& map, const K* key)
{
    const auto it = map.find(key);
    return it == map.end() ? QByteArray() : it->second;
}
} // namespace

// In a full write the export marks are ignored; otherwise each person is asked. The tests for
// notes, media and events follow the same pattern with export_tag.
bool TGedcomWriteContext::isWritten(const TIndividual* person) const
{
    return person && (full || person->IsExporting());
}
bool TGedcomWriteContext::isWritten(const TFamily* family) const
{
    // Having a number is the whole test for a family, in a full write as well, so the numbering
    // must be done before any substructure asks.
    return familyNumbers.contains(family);
}
bool TGedcomWriteContext::isWritten(const TNote* note) const
{
    // Even a full write needs an id here, since a note without one could not be pointed to. Media
    // are treated alike through their xref_id.
    return note && (full || note->export_tag) && !note->export_id.isEmpty();
}
bool TGedcomWriteContext::isWritten(const TMultimedia* medium) const
{
    return medium && (full || medium->export_tag) && !medium->xref_id.isEmpty();
}
bool TGedcomWriteContext::isWritten(const TSource* source) const
{
    return source && sourceIds.count(source) > 0;
}
bool TGedcomWriteContext::isWritten(const TRepository* repository) const
{
    return repository && repositoryIds.count(repository) > 0;
}
bool TGedcomWriteContext::isWritten(const TEvent* event) const
{
    return event && (full || event->export_tag);
}
bool TGedcomWriteContext::isWritten(const TSourceCit* cit) const
{
    if (!cit)
        return false;
    const TSource* source = cit->source();
    // A citation follows its source. One that names no source has nothing to follow and is kept
    // only in a full write.
    return source ? isWritten(source) : full;
}

QByteArray TGedcomWriteContext::idOf(const TIndividual* person) const
{
    // The id lives in the person's temporary export block, so it is empty for a person who is not
    // marked for export, whatever the value of full.
    if (!person || !person->IsExporting() || !person->TempExport())
        return {};
    return person->TempExport()->xref_id;
}
QByteArray TGedcomWriteContext::idOf(const TFamily* family) const
{
    return familyNumbers.id(family);
}
void TGedcomWriteContext::writePointer(int indent, QLatin1StringView tag, const TIndividual* person) const
{
    if (!isWritten(person))
        return;
    // The numbers are those of the persons' export blocks, which answer for a person this
    // write did not number.
    if (const std::uint32_t n = personNumbers.number(person))
        f.WriteLinePointer(indent, tag, personNumbers.prefix(), n);
    else
        f.WriteLineAscii(indent, tag, idOf(person));
}
void TGedcomWriteContext::writePointer(int indent, QLatin1StringView tag, const TFamily* family) const
{
    // Families have no second source for an id as persons do: without a number nothing is written.
    if (const std::uint32_t n = familyNumbers.number(family))
        f.WriteLinePointer(indent, tag, familyNumbers.prefix(), n);
}
QByteArray TGedcomWriteContext::idOf(const TNote* note) const
{
    return note ? note->export_id : QByteArray();
}
QByteArray TGedcomWriteContext::idOf(const TMultimedia* medium) const
{
    return medium ? medium->xref_id : QByteArray();
}
QByteArray TGedcomWriteContext::idOf(const TSource* source) const
{
    return lookup(sourceIds, source);
}
QByteArray TGedcomWriteContext::idOf(const TRepository* repository) const
{
    return lookup(repositoryIds, repository);
}
QByteArray TGedcomWriteContext::idOf(const TLocation* place) const
{
    return lookup(placeIds, place);
}

} // namespace tuvo
