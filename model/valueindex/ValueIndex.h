#pragma once

#include "model/EventCodes.h"

#include <QString>

#include <cstdint>
#include <vector>

// The value indexes under their window: every distinct surname, given name, event value,
// cause of death, event kind, attendee role or marriage type of the tree with the persons
// who carry it, and the tree-wide changes made from there (give, take away, rename, merge,
// convert the case, change an event kind). Plain code over the open tree; the window only
// shows and asks.
namespace tuvo {

class TFamTree;
class TIndividual;

namespace valueindex {

enum TEditMode : std::uint8_t {
    emUnknown,
    emLastnames,
    emFirstnames,
    emOccupations,
    emReligions,
    emNationalities,
    emEducation,
    emTitle,
    emIslands,
    emDeathCauses,
    emEventTypes,
    emWitnessRoles,
    emMarriageTypes
};
inline constexpr int kEditModeCount = emMarriageTypes + 1;

enum TConvertMode : std::uint8_t { cmToUpper, cmToLower, cmToMixed };

// The event code whose type texts a mode lists (occupations ... titles), else evNONE.
TEventCode ModeEventCode(TEditMode mode);
// Whether values of the mode can be given to persons and taken from them (the first seven).
bool ModeHasPersonValues(TEditMode mode);

// Sex sets of attendee roles: bits over the sex codes (female 0, male 1, unknown 2).
inline constexpr unsigned kAllSexes = 0b111;
inline constexpr unsigned kGodfatherSexes = 0b110;
inline constexpr unsigned kGodmotherSexes = 0b001;

// One entry of a value list: the text as listed (event kinds and godparents with their
// "|S..." marker) and a small code (event code, attendee role code, else 0).
struct TValueEntry {
    QString text;
    int code = 0;
    bool operator==(const TValueEntry&) const = default;
};

// The text a marriage event without a type is listed as.
QString EmptyMarriageType();
// The entry's text without its marker (the text up to "|").
QString WithoutMarker(const QString& text);

// Every distinct value of the mode in the tree (empty texts left out), each text once with
// the first code seen, in no particular order; nothing for the islands mode.
std::vector<TValueEntry> CollectValues(const TFamTree& tree, TEditMode mode);
// The persons carrying the entry's value, each once, in tree order.
std::vector<TIndividual*> PersonsWithValue(const TFamTree& tree, TEditMode mode, const TValueEntry& entry);

// ---- tree-wide changes ----------------------------------------------------------------
// Each stamps the records it changes and marks the tree modified; none changes a record
// that already holds the result.

// Gives the value to the person (surnames, given names: a further name unless a name has
// it; event values: an event of the code unless the person has one). Other modes: nothing.
void AddInfoToPerson(TEditMode mode, TIndividual* person, const QString& value);
// Takes the value from the person (a name left empty goes; events of the value go).
void RemoveInfoFromPerson(TEditMode mode, TIndividual* person, const QString& value);
// Takes the value from every person of the tree.
void RemoveInfoEverywhere(const TFamTree& tree, TEditMode mode, const QString& value);

// What a rename replaces: the old text (without marker, "" for the empty marriage type),
// and for attendee roles the old role code and the sexes whose entries change.
struct TRenameSource {
    QString text;
    int roleCode = 0;
    unsigned sexes = kAllSexes;
};
// The rename source of a listed entry.
TRenameSource RenameSourceOf(TEditMode mode, const TValueEntry& entry);
// The text the rename dialog starts from (the entry without its marker).
QString RenameStartText(const TValueEntry& entry);
// Renames the value on one person; an existing new text merges the two values.
void ReplaceInfoForPerson(TEditMode mode, TIndividual* person, const TRenameSource& from, const QString& to);
// The same for every person of the tree.
void ReplaceInfoEverywhere(const TFamTree& tree, TEditMode mode, const TRenameSource& from,
                           const QString& to);

// Case conversion of every surname (emLastnames) or every given-names text (emFirstnames):
// how many persons it would change, and doing it (answers how many it changed).
int CountConvertible(const TFamTree& tree, TEditMode mode, TConvertMode how);
int ConvertAll(const TFamTree& tree, TEditMode mode, TConvertMode how);
QString ConvertCase(const QString& text, TConvertMode how);

// Event kinds that may be changed tree-wide: those only persons have.
bool EventKindRenamable(int code);
// The persons' events of the code.
int CountPersonEvents(const TFamTree& tree, TEventCode code);
// Every person event of the old code takes the new code; its type text becomes newType when
// the new code is the general event, else stays. Nothing when the code does not change.
// Answers how many events changed.
int RenameEventKind(const TFamTree& tree, TEventCode oldCode, TEventCode newCode, const QString& newType);

} // namespace valueindex
} // namespace tuvo
