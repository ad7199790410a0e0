#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace tuvo {

class TDate;
class TStringHashTable;

// One byte per event or attribute kind.
enum TEventCode : std::uint8_t {
    evNONE, // "----": no code, or "all events" in filters
    evEVEN,
    evCENS,
    evADOP,
    evBIRT,
    evBLES,
    evBURI,
    evBAPM,
    evBARM,
    evBASM,
    evCHR,
    evCHRA,
    evCONF,
    evCREM,
    evDEAT,
    evEMIG,
    evFCOM,
    evGRAD,
    evIMMI,
    evNATU,
    evORDN,
    evPROB,
    evRETI,
    evWILL,
    evCAST,
    evDSCR,
    evEDUC,
    evIDNO,
    evNATI,
    evNCHI,
    evNMR,
    evOCCU,
    evPROP,
    evRELI,
    evRESI,
    evSSN,
    evTITL,
    evANUL,
    evDIV,
    evDIVF,
    evENGA,
    evMARB,
    evMARC,
    evMARL,
    evMARR,
    evMARS,
    evWITN, // "---2": the pseudo-event an attendant carries to point at the event attended
    evBAPL,
    evCONL,
    evENDL,
    evSLGC,
    evSLGS
};
inline constexpr int kEventCodeCount = evSLGS + 1;

inline constexpr TEventCode maxINDIEvent = evTITL;
inline constexpr TEventCode maxFamilyEvent = evMARS;
inline constexpr TEventCode maxEventCode = evMARS;

// GEDCOM tag and sort priority of each code.
extern const char* const EventCodeStr[kEventCodeCount];
extern const std::int32_t EventPriority[kEventCodeCount];

// A set of event codes.
class TEventCodeSet {
public:
    constexpr TEventCodeSet() = default;
    constexpr TEventCodeSet(std::initializer_list<int> codes)
    {
        for (int c : codes)
            m_bits |= std::uint64_t(1) << c;
    }
    static constexpr TEventCodeSet range(int first, int last)
    {
        TEventCodeSet s;
        for (int c = first; c <= last; ++c)
            s.m_bits |= std::uint64_t(1) << c;
        return s;
    }
    constexpr bool contains(int code) const { return code >= 0 && code < 64 && (m_bits >> code & 1) != 0; }
    constexpr TEventCodeSet operator|(TEventCodeSet o) const { return fromBits(m_bits | o.m_bits); }
    constexpr bool operator==(const TEventCodeSet&) const = default;
    constexpr bool empty() const { return m_bits == 0; }

private:
    static constexpr TEventCodeSet fromBits(std::uint64_t bits)
    {
        TEventCodeSet s;
        s.m_bits = bits;
        return s;
    }
    std::uint64_t m_bits = 0;
};

inline constexpr TEventCodeSet IndiEvents = TEventCodeSet::range(evEVEN, evTITL);
inline constexpr TEventCodeSet IndiAttributes = TEventCodeSet::range(evCAST, evTITL);
inline constexpr TEventCodeSet Attributes = IndiAttributes;
inline constexpr TEventCodeSet EventsWithType = TEventCodeSet{evEVEN, evMARR} | IndiAttributes;
inline constexpr TEventCodeSet IndiLDSEvents = {evBAPL, evCONL, evENDL, evSLGC};
inline constexpr TEventCodeSet FamilyEvents =
    TEventCodeSet{evEVEN, evCENS, evRESI} | TEventCodeSet::range(evANUL, evMARS);
inline constexpr TEventCodeSet FamilyAttributes = {};
inline constexpr TEventCodeSet FamilyLDSEvents = {evSLGS};
inline constexpr TEventCodeSet LDSEvents = TEventCodeSet::range(evBAPL, evSLGS);

// Tag to code; exact and case-sensitive; 0 for an empty or unknown tag.
TEventCode eventcodefromstr(QStringView tag);
TEventCode eventcodefromstr(std::string_view tag);
// The trie behind eventcodefromstr: every tag to its code. Built on first use.
const TStringHashTable& EventCodeHash();
// Builds the event-code and month-code tries (start-up order; later calls do nothing).
void InitEventCodeTables();

// Compares the days the first values of two dates denote (DateDays.h), whatever their
// calendars; the qualifiers are not looked at. Values that share a day ("1850" and
// "12 MAR 1850") and a value without a year compare equal, so this is not a strict weak
// order: never sort with it (the record lists sort by DateOrder.h).
int TDateCompare(const TDate& a, const TDate& b);
// The same on plain Gregorian day-month-year numbers of A.D. years: a 0 part compares equal.
int TSimpleDateCompare(int year1, int month1, int day1, int year2, int month2, int day2);
// Whether the first date can lie before the later one (the later one's second value for a
// range), by the days they denote; true when either is nullptr or has no days.
bool DateInOrder(const TDate* first, const TDate* later);

// True when the first length bytes are equal.
bool bufcomp(const void* a, const void* b, std::size_t length);

// Sorts with a three-way comparator (negative, 0, positive) by a stable merge sort.
// Equal items keep their order. Defined for any comparator, also one that is not a strict
// weak order (undated entries compare equal to everything): no two neighbours of the
// result are in the wrong order. Sorted in the usual sense when the comparator is a
// strict weak order.
template <typename List, typename Compare> void SortList(List& list, Compare compare)
{
    const std::size_t n = std::size_t(list.size());
    if (n < 2)
        return;
    using Item = std::decay_t<decltype(list[0])>;
    // The lists sorted most often (a person's events, a family's children) are short:
    // their rooms stay on the stack.
    QVarLengthArray<Item, 16> first(list.begin(), list.end());
    QVarLengthArray<Item, 16> second(static_cast<qsizetype>(n));
    Item* from = first.data();
    Item* to = second.data();
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                // The right item goes first only when it is really smaller.
                if (compare(from[j], from[i]) < 0)
                    to[k++] = std::move(from[j++]);
                else
                    to[k++] = std::move(from[i++]);
            }
            while (i < mid)
                to[k++] = std::move(from[i++]);
            while (j < hi)
                to[k++] = std::move(from[j++]);
        }
        std::swap(from, to);
    }
    std::size_t k = 0;
    for (auto& item : list)
        item = std::move(from[k++]);
}

// ---- Other enumerations and constants of the data model ----------------------------

enum TChildRelation : std::uint8_t { csUnknown, csGenetic, csAdoptive, csFoster, csStep, csUnsecured };
enum TMarriageStatus : std::uint8_t { msUnknown, msMarried, msUnmarried, msDivorced, msUnsecured };
enum TRestrictionNotice : std::uint8_t { resNone, resConfidential, resLocked, resPrivacy };
enum TReferenceNumberClass : std::uint8_t { rnRIN, rnRFN, rnAFN, rnREFN, rnUID };
enum TMediaExportOption : std::uint8_t { meoAll, meoURLs, meoNone };
enum TMediaFormStyle : std::uint8_t { mfsPicture, mfsSound, mfsOLE, mfsVideo, mfsURL };
enum TWitnessCode : std::uint8_t { wiNone, wiOther, wiGodParent, wiMarriageWitness };
enum TSourceMediaType : std::uint8_t {
    smtUnknown,
    smtAudio,
    smtBook,
    smtCard,
    smtElectronic,
    smtFiche,
    smtFilm,
    smtMagazine,
    smtManuscript,
    smtMap,
    smtNewspaper,
    smtPhoto,
    smtTombstone,
    smtVideo
};
enum TSourceCitRole : std::uint8_t { scrOther, scrCHIL, scrHUSB, scrWIFE, scrMOTH, scrFATH, scrSPOU };
enum TNameCode : std::uint8_t {
    namCalled,
    namAlias,
    namMarried,
    namWrittenVersion,
    namUnspecified,
    romanPinyin,
    romanRomaji,
    romanWadegiles,
    romanOther,
    phonHangul,
    phonKana,
    phonOther
};
enum TNameCulturalOrder : std::uint8_t { namFirstLast, namLastFirst };
enum TGender : std::uint8_t { female, male, sexunknown };

// Years, for the age estimates and plausibility checks.
inline constexpr int MINIMUM_AGE_AT_MARRIAGE = 16;
inline constexpr int MAXIMUM_AGE = 100;
inline constexpr int MAXIMUM_AGE_DIFFERENCE_PARTNER = 25;
inline constexpr int MINIMUM_AGE_FATHER = 15;
inline constexpr int MINIMUM_AGE_MOTHER = 15;
inline constexpr int MAXIMUM_AGE_FATHER = 60;
inline constexpr int MAXIMUM_AGE_MOTHER = 50;
// Recursion limit of the relationship walks.
inline constexpr int maxRecurse = 100;

// Drag-and-drop kinds between windows.
inline constexpr int dragLOCATION = 1;
inline constexpr int dragNOTE = 2;
inline constexpr int dragMEDIA = 3;
inline constexpr int dragSOURCE = 4;
inline constexpr int dragREPOSITORY = 5;
inline constexpr int dragNAME = 6;
inline constexpr int dragEVENT = 7;
inline constexpr int dragINDIGROUP = 8;

} // namespace tuvo
