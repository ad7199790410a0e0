/*
 * Lists the distinct texts a tree carries for one edit mode, finds the persons who carry a listed
 * text, and adds, removes, renames or re-cases it. The mode decides where the text lives: in a
 * name part, an event's type or cause, the event kind itself, or the role in an attendance record.
 * CollectValues makes the entries and PersonsWithValue takes them back unaltered, markers
 * included, while a rename needs RenameSourceOf first, to strip the marker and settle role and
 * sexes. Code here that writes to an event directly calls Touch on it afterwards.
 */
#include "model/valueindex/ValueIndex.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/StringTools.h"
#include "settings/Language.h"

#include <QHash>
#include <QSet>

#include <unordered_set>

namespace tuvo::valueindex {

namespace {

constexpr int kTextGodfather = 9201;
constexpr int kTextGodmother = 9202;
constexpr int kTextMarriageWitness = 9203;
// Appended to texts that come from the language table, so that they stay apart from a typed text
// that reads the same. The two godparent markers also tell RenameSourceOf which sexes an entry
// covers.
const QString kMarkerStandard = QStringLiteral("|S");
const QString kMarkerGodfather = QStringLiteral("|SM");
const QString kMarkerGodmother = QStringLiteral("|SF");

bool isNameMode(TEditMode mode)
{
    return mode == emLastnames || mode == emFirstnames;
}

// Returns the stored UTF-8 bytes by reference. Every mode but emFirstnames yields the surname, so
// callers make sure of a name mode first.
const QByteArray& namePart(const TName* name, TEditMode mode)
{
    return mode == emFirstnames ? name->FFirstName : name->FLastName;
}

// Event kinds that can belong to a partnership as well as to a person.
bool familyKind(int code)
{
    // PersonsWithValue scans the families only for these kinds; for a kind left out here, partners
    // would not be listed. The range relies on the order of the event codes.
    return code == evEVEN || code == evCENS || code == evRESI || (code >= evANUL && code <= evMARS)
           || code == evSLGS;
}

unsigned sexBit(const TIndividual* person)
{
    // One bit per sex value, so that a set of sexes fits in one number: the value 2 gives bit 4.
    return 1u << unsigned(person->Fsex);
}

// The distinct texts seen so far, each with the first code seen.
class TValueSet {
public:
    void add(const QString& text, int code)
    {
        // The text alone is the key: after adding "X" with code 5, adding "X" with code 7 changes
        // nothing.
        if (!text.isEmpty() && !m_seen.contains(text)) {
            m_seen.insert(text);
            m_entries.push_back({text, code});
        }
    }
    // Moves the list out but leaves m_seen filled, so this has to be the last call.
    std::vector<TValueEntry> take() { return std::move(m_entries); }

private:
    QSet<QString> m_seen;
    std::vector<TValueEntry> m_entries;
};

TValueEntry eventKindEntry(const TEvent* event)
{
    // A custom event is known by its typed text, which gets no marker: a typed "Graduation" and a
    // standard kind of that name, "Graduation|S", remain two entries. A custom event without a
    // type gives an empty text, which TValueSet drops.
    if (event->code == evEVEN)
        return {event->eventtype, evEVEN};
    return {getLNGEventName(event->code) + kMarkerStandard, event->code};
}

TValueEntry roleEntry(const TWitnessRecord& attendance, const TIndividual* person)
{
    switch (attendance.code) {
    case wiGodParent:
        // One role code gives two entries, chosen by the attendee's sex; whoever is not female
        // goes under godfather.
        return person->Fsex == female ? TValueEntry{getLNG(kTextGodmother) + kMarkerGodmother, wiGodParent}
                                      : TValueEntry{getLNG(kTextGodfather) + kMarkerGodfather, wiGodParent};
    case wiMarriageWitness:
        return {getLNG(kTextMarriageWitness) + kMarkerStandard, wiMarriageWitness};
    case wiOther:
        return {attendance.witnesstype, wiOther};
    case wiNone:
        break;
    }
    // An attendance without a role yields an empty text, so TValueSet::add ignores it.
    return {};
}

// The person's attendance entries (the records in the attended events' attendee lists).
template <class Visit> void forEachAttendance(const TIndividual* person, Visit&& visit)
{
    // The visitor gets both ends of the link, the record in the attended event and the person's
    // own evWITN event, because a rename has to mark both as changed. Entries whose record is not
    // found are skipped.
    for (int e = 0; e < person->EventCount(); ++e) {
        TEvent* event = person->GetEvent(e);
        if (event->code == evWITN)
            if (TWitnessRecord* attendance = event->FindWitnessRec())
                visit(*attendance, event);
    }
}

// Whether the person's attendance entry is one the rename source names.
bool roleMatches(const TWitnessRecord& attendance, const TIndividual* person, const TRenameSource& source)
{
    if (int(attendance.code) != source.roleCode)
        return false;
    switch (attendance.code) {
    case wiOther:
        return attendance.witnesstype == source.text;
    case wiGodParent:
        // Godfathers and godmothers share wiGodParent, so the code cannot separate them; the
        // person's sex must be among those the source covers.
        return (sexBit(person) & source.sexes) != 0;
    default:
        return true;
    }
}

bool hasEventKind(const TRecordWithEvents* record, const TValueEntry& entry)
{
    for (int e = 0; e < record->EventCount(); ++e) {
        const TEvent* event = record->GetEvent(e);
        // The text counts only for custom events. For other kinds entry.text is a translated name
        // with a marker, which the event does not store, so the code must decide.
        if (int(event->code) == entry.code && (entry.code != evEVEN || event->eventtype == entry.text))
            return true;
    }
    return false;
}

// An empty type finds events without a type; PersonsWithValue relies on this for untyped
// marriages.
bool hasTypedEvent(const TRecordWithEvents* record, TEventCode code, const QString& type)
{
    for (int e = 0; e < record->EventCount(); ++e) {
        const TEvent* event = record->GetEvent(e);
        if (event->code == code && event->eventtype == type)
            return true;
    }
    return false;
}

bool hasCause(const TIndividual* person, const QString& cause)
{
    for (int e = 0; e < person->EventCount(); ++e) {
        const TEvent* event = person->GetEvent(e);
        if (event->code == evDEAT && event->Cause() == cause)
            return true;
    }
    return false;
}

// Looks only at the person's own names, events and attendances. Marriage types fall to the default
// and give false, since PersonsWithValue finds them through the families.
bool personCarries(const TIndividual* person, TEditMode mode, const TValueEntry& entry)
{
    switch (mode) {
    case emLastnames:
    case emFirstnames:
        for (int n = 0; n < person->NameCount(); ++n)
            if (NameTextIs(namePart(person->NameGet(n), mode), entry.text))
                return true;
        return false;
    case emOccupations:
    case emReligions:
    case emNationalities:
    case emEducation:
    case emTitle:
        return hasTypedEvent(person, ModeEventCode(mode), entry.text);
    case emDeathCauses:
        return hasCause(person, entry.text);
    case emEventTypes:
        return hasEventKind(person, entry);
    case emWitnessRoles: {
        // Matches through the same source a rename uses, so the persons listed for a role are
        // those whose records ReplaceInfoForPerson would match.
        const TRenameSource source = RenameSourceOf(mode, entry);
        bool found = false;
        forEachAttendance(person, [&](const TWitnessRecord& attendance, TEvent*) {
            // The visit cannot be stopped early, so once a match is found the remaining records
            // skip the comparison.
            found = found || roleMatches(attendance, person, source);
        });
        return found;
    }
    default:
        return false;
    }
}

// CountConvertible and ConvertAll both decide through this what counts as a change, which keeps
// their results in step.
QString convertedOrSame(const QByteArray& stored, TConvertMode how, bool& changed)
{
    const QString text = QString::fromUtf8(stored);
    const QString converted = ConvertCase(text, how);
    changed = converted != text;
    return converted;
}

} // namespace

TEventCode ModeEventCode(TEditMode mode)
{
    switch (mode) {
    case emOccupations:
        return evOCCU;
    case emReligions:
        return evRELI;
    case emNationalities:
        return evNATI;
    case emEducation:
        return evEDUC;
    case emTitle:
        return evTITL;
    default:
        // Also the sign that a mode has no event code of its own, on which AddInfoToPerson and
        // RemoveInfoFromPerson then do nothing.
        return evNONE;
    }
}

bool ModeHasPersonValues(TEditMode mode)
{
    // Depends on the order of TEditMode: a mode inserted between these two is included without a
    // change here.
    return mode >= emLastnames && mode <= emTitle;
}

// Gives marriages without a type a visible entry, as TValueSet would drop an empty text.
// PersonsWithValue and RenameSourceOf turn it back into an empty one.
QString EmptyMarriageType()
{
    return QStringLiteral("<empty>");
}

// "Godmother|SF" gives "Godmother"; a text without a bar comes back whole.
QString WithoutMarker(const QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return bar < 0 ? text : text.left(bar);
}

std::vector<TValueEntry> CollectValues(const TFamTree& tree, TEditMode mode)
{
    if (!tree.INDIviduals || mode == emIslands || mode == emUnknown)
        return {};
    if (isNameMode(mode)) {
        // Equal surnames of one file share their bytes; the distinct texts are few.
        QSet<QByteArray> seen;
        std::vector<TValueEntry> entries;
        for (const TIndividual* person : *tree.INDIviduals)
            for (int n = 0; n < person->NameCount(); ++n) {
                const QByteArray& part = namePart(person->NameGet(n), mode);
                // Compared as raw bytes, so that a surname shared by a thousand persons is decoded
                // once. The entries stand in the order of their first occurrence.
                if (!part.isEmpty() && !seen.contains(part)) {
                    seen.insert(part);
                    entries.push_back({QString::fromUtf8(part), 0});
                }
            }
        return entries;
    }
    TValueSet values;
    const TEventCode eventCode = ModeEventCode(mode);
    for (const TIndividual* person : *tree.INDIviduals) {
        switch (mode) {
        case emWitnessRoles:
            forEachAttendance(person, [&](const TWitnessRecord& attendance, TEvent*) {
                const TValueEntry entry = roleEntry(attendance, person);
                values.add(entry.text, entry.code);
            });
            break;
        // Marriage types are stored in family events and are collected by the family loop further
        // down.
        case emMarriageTypes:
            break;
        default:
            for (int e = 0; e < person->EventCount(); ++e) {
                const TEvent* event = person->GetEvent(e);
                if (mode == emDeathCauses) {
                    if (event->code == evDEAT)
                        values.add(event->Cause(), 0);
                } else if (mode == emEventTypes) {
                    // Attendances are listed as witness roles, not as event kinds.
                    if (event->code != evWITN) {
                        const TValueEntry entry = eventKindEntry(event);
                        values.add(entry.text, entry.code);
                    }
                } else if (event->code == eventCode) {
                    values.add(event->eventtype, 0);
                }
            }
        }
    }
    // Runs into the same set after the persons, so a kind found with both, such as a census, gives
    // one entry at the place the persons gave it.
    if ((mode == emEventTypes || mode == emMarriageTypes) && tree.FAMilies)
        for (const TFamily* family : *tree.FAMilies)
            for (int e = 0; e < family->EventCount(); ++e) {
                const TEvent* event = family->GetEvent(e);
                if (mode == emEventTypes) {
                    const TValueEntry entry = eventKindEntry(event);
                    values.add(entry.text, entry.code);
                } else if (event->code == evMARR) {
                    values.add(event->eventtype.isEmpty() ? EmptyMarriageType() : event->eventtype.text(), 0);
                }
            }
    return values.take();
}

std::vector<TIndividual*> PersonsWithValue(const TFamTree& tree, TEditMode mode, const TValueEntry& entry)
{
    std::vector<TIndividual*> persons;
    if (!tree.INDIviduals)
        return persons;
    // One person can turn up as carrier and as partner, or as partner in several families; the set
    // keeps the first occurrence. The null test covers families with only one partner.
    std::unordered_set<const TIndividual*> listed;
    const auto list = [&](TIndividual* person) {
        if (person && listed.insert(person).second)
            persons.push_back(person);
    };
    if (mode != emMarriageTypes)
        for (TIndividual* person : *tree.INDIviduals)
            if (personCarries(person, mode, entry))
                list(person);
    // An event kind such as residence can sit with a person or with a family, so both loops run
    // for it; for marriage types only the families are searched.
    const bool partners = mode == emMarriageTypes || (mode == emEventTypes && familyKind(entry.code));
    if (partners && tree.FAMilies) {
        const QString marriageType = entry.text == EmptyMarriageType() ? QString() : entry.text;
        for (const TFamily* family : *tree.FAMilies) {
            const bool has = mode == emMarriageTypes ? hasTypedEvent(family, evMARR, marriageType)
                                                     : hasEventKind(family, entry);
            // An event of the family counts for both partners.
            if (has) {
                list(family->Husband);
                list(family->Wife);
            }
        }
    }
    return persons;
}

// Modes for death causes, event kinds, roles and marriage types have neither a name part nor a
// code in ModeEventCode, so they leave the person unchanged.
void AddInfoToPerson(TEditMode mode, TIndividual* person, const QString& value)
{
    if (!person)
        return;
    if (mode == emLastnames)
        person->AddLastName(value);
    else if (mode == emFirstnames)
        person->AddFirstName(value);
    else if (ModeEventCode(mode) != evNONE)
        person->AddTypedEvent(ModeEventCode(mode), value);
}

void RemoveInfoFromPerson(TEditMode mode, TIndividual* person, const QString& value)
{
    if (!person)
        return;
    if (mode == emLastnames)
        person->RemoveLastName(value);
    else if (mode == emFirstnames)
        person->RemoveFirstName(value);
    else if (ModeEventCode(mode) != evNONE)
        person->RemoveTypedEvent(ModeEventCode(mode), value);
}

void RemoveInfoEverywhere(const TFamTree& tree, TEditMode mode, const QString& value)
{
    if (tree.INDIviduals)
        for (TIndividual* person : *tree.INDIviduals)
            RemoveInfoFromPerson(mode, person, value);
}

TRenameSource RenameSourceOf(TEditMode mode, const TValueEntry& entry)
{
    TRenameSource source{WithoutMarker(entry.text), entry.code, kAllSexes};
    // Reads the marker from entry.text, because source.text has already lost it. "Godmother|SF"
    // becomes the text "Godmother" with kGodmotherSexes; without that marker the godfather sexes
    // apply.
    if (mode == emWitnessRoles && entry.code == wiGodParent)
        source.sexes = entry.text.endsWith(kMarkerGodmother) ? kGodmotherSexes : kGodfatherSexes;
    if (mode == emMarriageTypes && entry.text == EmptyMarriageType())
        source.text.clear();
    return source;
}

QString RenameStartText(const TValueEntry& entry)
{
    return WithoutMarker(entry.text);
}

void ReplaceInfoForPerson(TEditMode mode, TIndividual* person, const TRenameSource& from, const QString& to)
{
    if (!person)
        return;
    switch (mode) {
    case emLastnames:
    case emFirstnames: {
        const bool first = mode == emFirstnames;
        // Goes through all names, so a matching text is replaced in alternative names as well as
        // in the primary one.
        for (int n = 0; n < person->NameCount(); ++n)
            if (NameTextIs(namePart(person->NameGet(n), mode), from.text))
                person->SetNamePart(n, first, to);
        break;
    }
    case emOccupations:
    case emReligions:
    case emNationalities:
    case emEducation:
    case emTitle:
        for (int e = 0; e < person->EventCount(); ++e) {
            TEvent* event = person->GetEvent(e);
            // The last test keeps a rename to the same text from marking events as changed.
            if (event->code == ModeEventCode(mode) && event->eventtype == from.text && to != from.text) {
                event->eventtype = to;
                event->Touch();
            }
        }
        break;
    case emDeathCauses:
        for (int e = 0; e < person->EventCount(); ++e) {
            TEvent* event = person->GetEvent(e);
            if (event->code == evDEAT && event->Cause() == from.text) {
                event->SetCause(to);
                event->Touch();
            }
        }
        break;
    case emWitnessRoles:
        forEachAttendance(person, [&](TWitnessRecord& attendance, TEvent* pseudo) {
            if (!roleMatches(attendance, person, from))
                return;
            // The record already carries the wanted role, so neither end is touched.
            if (attendance.code == wiOther && attendance.witnesstype == to)
                return;
            // Whatever the role was, it becomes a free one, since only wiOther is known by its own
            // text. A godfather renamed to "Sponsor" is from then on listed as "Sponsor", without
            // a marker and regardless of sex.
            attendance.code = wiOther;
            attendance.witnesstype = to;
            // The role belongs to both sides: the attendee's own event and the attended record are
            // each marked as changed.
            pseudo->Touch();
            if (attendance.witnessedrec)
                attendance.witnessedrec->Touch();
        });
        break;
    case emMarriageTypes:
        for (int m = 0; m < person->MarriageCount(); ++m) {
            TFamily* family = person->GetMarriage(m);
            for (int e = 0; e < family->EventCount(); ++e) {
                TEvent* event = family->GetEvent(e);
                // Both partners lead to the same family. When "civil" becomes "church" for the
                // whole tree, the first partner's pass changes it and the second finds "church",
                // which no longer matches.
                if (event->code == evMARR && event->eventtype == from.text && to != from.text) {
                    event->eventtype = to;
                    event->Touch();
                }
            }
        }
        break;
    // Event kinds end up here unchanged: renaming one means changing its code, which
    // RenameEventKind does.
    default:
        break;
    }
}

void ReplaceInfoEverywhere(const TFamTree& tree, TEditMode mode, const TRenameSource& from, const QString& to)
{
    if (tree.INDIviduals)
        for (TIndividual* person : *tree.INDIviduals)
            ReplaceInfoForPerson(mode, person, from, to);
}

QString ConvertCase(const QString& text, TConvertMode how)
{
    switch (how) {
    case cmToUpper:
        return UpperCaseEx(text);
    case cmToLower:
        return LowerCaseEx(text);
    case cmToMixed:
        return MixedCaseEx(text);
    }
    // Reached only for a value outside the three modes; the unchanged text then makes
    // convertedOrSame report no change.
    return text;
}

int CountConvertible(const TFamTree& tree, TEditMode mode, TConvertMode how)
{
    int count = 0;
    if (!isNameMode(mode) || !tree.INDIviduals)
        return 0;
    for (const TIndividual* person : *tree.INDIviduals)
        for (int n = 0; n < person->NameCount(); ++n) {
            bool changed = false;
            convertedOrSame(namePart(person->NameGet(n), mode), how, changed);
            if (changed) {
                ++count;
                // Counts persons, not names: someone with three convertible names adds 1, as in
                // ConvertAll.
                break;
            }
        }
    return count;
}

int ConvertAll(const TFamTree& tree, TEditMode mode, TConvertMode how)
{
    int count = 0;
    if (!isNameMode(mode) || !tree.INDIviduals)
        return 0;
    for (TIndividual* person : *tree.INDIviduals) {
        bool personChanged = false;
        for (int n = 0; n < person->NameCount(); ++n) {
            bool changed = false;
            // The converted text is a copy of its own, so it does not depend on the stored bytes
            // that SetNamePart is about to replace.
            const QString converted = convertedOrSame(namePart(person->NameGet(n), mode), how, changed);
            if (changed) {
                person->SetNamePart(n, mode == emFirstnames, converted);
                // No break here, unlike in CountConvertible: the person's remaining names have to
                // be converted too.
                personChanged = true;
            }
        }
        count += personChanged ? 1 : 0;
    }
    return count;
}

// The ranges follow the order of the event codes, so a code inserted inside one becomes renamable.
// RenameEventKind does nothing for an old code refused here.
bool EventKindRenamable(int code)
{
    return (code >= evADOP && code <= evRELI) || code == evSSN || code == evTITL
           || (code >= evBAPL && code <= evSLGC);
}

// Counts events, not persons: two residences of one person add 2. Family events are left out, as
// they are in RenameEventKind.
int CountPersonEvents(const TFamTree& tree, TEventCode code)
{
    int count = 0;
    if (tree.INDIviduals)
        for (const TIndividual* person : *tree.INDIviduals)
            for (int e = 0; e < person->EventCount(); ++e)
                count += person->GetEvent(e)->code == code ? 1 : 0;
    return count;
}

int RenameEventKind(const TFamTree& tree, TEventCode oldCode, TEventCode newCode, const QString& newType)
{
    if (newCode == oldCode || !EventKindRenamable(oldCode) || !tree.INDIviduals)
        return 0;
    int count = 0;
    for (TIndividual* person : *tree.INDIviduals)
        for (int e = 0; e < person->EventCount(); ++e) {
            TEvent* event = person->GetEvent(e);
            if (event->code != oldCode)
                continue;
            // The event is changed in place, so the person's event list keeps its length and order
            // while the loop runs.
            event->code = newCode;
            // Only a custom event takes newType; with any other new kind the event keeps the type
            // text it had.
            if (newCode == evEVEN)
                event->eventtype = newType;
            event->Touch();
            ++count;
        }
    return count;
}

} // namespace tuvo::valueindex
