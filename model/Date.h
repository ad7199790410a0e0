#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <cstdint>
#include <memory>

namespace tuvo {

class TStringHashTable;

enum TDateRelation : std::uint8_t {
    rel_none,
    rel_before,
    rel_after,
    rel_between,
    rel_about,
    rel_estimated,
    rel_calculated,
    rel_from,
    rel_to,
    rel_from_to
};

enum TDateCalendar : std::uint8_t { calGregorian, calJulian, calFrench, calHebrew };

// A genealogical date as the user or the file gave it: a qualifier, one or two
// day-month-year values that may each lack parts (0 = not given), one calendar for both,
// and per value a double-year ("1750/51", stored 1750) and a before-Christ flag. Dates are
// never stored as day numbers; comparisons work on the fields.
//
// A date may also carry a free-text phrase (GEDCOM "(phrase)" or "INT date (phrase)").
// It is rare, so it lives in an extra allocation; the common date is 24 bytes with no
// heap use, which matters with several dates per person in a tree of a million persons.
//
// The text setters answer whether anything changed (qualifier, calendar, flags and
// phrase included), so that the owner can stamp the record and mark the tree modified;
// `notreetouch` tells the owner not to (scratch dates). Direct field writes report
// nothing.
class TDate {
public:
    TDateRelation relation = rel_none;
    TDateCalendar calendar = calGregorian;
    std::uint16_t day = 0;
    std::uint16_t month = 0; // 1-12; 1-13 for French and Hebrew dates
    std::uint16_t year = 0;
    std::uint16_t day2 = 0; // second value: used by rel_between and rel_from_to
    std::uint16_t month2 = 0;
    std::uint16_t year2 = 0;
    // The flags share one byte, so that a date with its phrase pointer takes 24 bytes.
    bool isdouble : 1 = false;
    bool isbc : 1 = false;
    bool isdouble2 : 1 = false;
    bool isbc2 : 1 = false;
    bool notreetouch : 1 = false;

    TDate() = default;
    TDate(const TDate& other);
    TDate& operator=(const TDate& other);
    TDate(TDate&&) noexcept = default;
    TDate& operator=(TDate&&) noexcept = default;
    ~TDate() = default;

    // Equal in every value (notreetouch is not part of the value).
    bool operator==(const TDate& other) const;

    // Day, month and year of the first value are all 0.
    bool Empty() const;
    // No value, no qualifier and no phrase.
    bool IsBlank() const
    {
        return Empty() && relation == rel_none && !hasSecondValue() && phrase().isEmpty();
    }
    bool hasSecondValue() const { return day2 != 0 || month2 != 0 || year2 != 0; }

    // The phrase of a phrase date, without its parentheses; empty for most dates.
    QString phrase() const;
    // Answers whether it changed.
    bool setPhrase(const QString& text);

    // GEDCOM text ("ABT 3 MAR 1850", "BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710"); always a
    // valid GEDCOM date, or empty.
    QString GetGEDstr() const;
    // The same text for the common dates (Gregorian, without a phrase, a valid GEDCOM date
    // as they stand: "3 MAR 1850", "ABT 1850", "BET 1850 AND 1860") as ASCII at `out`,
    // which has room for kGEDdateChars: the count of characters (0 for a date that is not
    // set), or -1 for every other date, whose text GetGEDstr makes.
    int PlainGEDstr(char* out) const;
    // The general writer behind GetGEDstr, without its shortcut for the common forms (for
    // tests that compare the two).
    QString GEDstrFull() const;
    // Reads a GEDCOM DATE value (also the forms other programs and German users write).
    // Never fails: a text it cannot take whole is kept as the phrase, after the date it
    // starts with. Answers whether the date changed.
    bool SetGEDstr(QStringView text);
    // The general reader behind SetGEDstr, without its shortcut for the common forms (for
    // tests that compare the two).
    static TDate FromGEDstrFull(QStringView text);

    // Display text in the user's date format and language.
    QString GetStr() const;
    // Parses a typed date; answers whether it changed (the parse result is dropped).
    bool SetStr(QStringView text);
    // Parses a typed date; false when the text was not fully understood (the fields then
    // hold what was understood). *changed, when given, tells whether the date changed.
    bool SetStrAndCheck(QStringView text, bool* changed = nullptr);

    // False only for a two-value date whose first value is not before its second.
    bool Check() const;
    // Whether the date fits a search date (0 parts of the search are wildcards).
    bool Matches(const TDate& search) const;
    // Whole days since 30 Dec 1899 of the first value (converted from its calendar), or
    // the empty text when a part is missing or the day lies outside the years 1-9999.
    QString SerialDateString() const;
    // The qualifier's name for field paths ("BEFORE", "BETWEEN_AND"...).
    QString GetRelationStr() const;
    // Day number (SDN) of the first value in its calendar; 0 when a part is missing or the
    // value is no day of that calendar.
    std::int32_t FirstValueSDN() const;

private:
    std::unique_ptr<QString> m_phrase; // only for phrase dates
};

// Month words of GEDCOM (the French and Hebrew words name months 1-13).
extern const char* const GEDCOMmonthstrings[12];
extern const char* const GEDCOMmonthhebrew[13];
extern const char* const GEDCOMmonthfrench[13];

// GEDCOM month words and a few German forms to month codes: 1-12 Gregorian, 101-113
// Hebrew, 201-213 French. Built on first use; immutable afterwards.
const TStringHashTable& MonthCodeHash();

// A month word to month and calendar. Unknown words give month 0 and leave calendar.
void gedtomonth(QStringView word, int& month, TDateCalendar& calendar);

// One GEDCOM value ("12 MAR 1850", "1750/51", "MAR 44 B.C.", "12.03.1850").
struct TGedDateValue {
    int day = 0;
    int month = 0;
    int year = 0;
    TDateCalendar calendar = calGregorian;
    bool isbc = false;
    bool isdouble = false;
};
TGedDateValue geddate_to_dmy(QStringView text);

// One value as GEDCOM text, without a calendar escape.
QString SimpleDateToGED(int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc);
// Room for the longest text of FormatSimpleDate and FormatGEDtime.
inline constexpr int kGEDdateChars = 96;
// The text of SimpleDateToGED as ASCII at `out`; answers the count of characters.
int FormatSimpleDate(char* out, int day, int month, int year, TDateCalendar calendar, bool isdouble, bool isbc);

// The GEDCOM calendar escape of a calendar ("@#DJULIAN@"...); empty for Gregorian.
QString CalendarEscape(TDateCalendar calendar);

// Change stamps and file headers.
QString DateTimeToGEDdate(const QDateTime& dt); // 3 MAR 1850
QString DateTimeToGEDtime(const QDateTime& dt); // 9:05:07
// The text of DateTimeToGEDtime for a valid time as ASCII at `out`; answers its count.
int FormatGEDtime(char* out, const QTime& time);
// An invalid QDate/QTime stands for "no date"/"no time".
QDate GEDdatetoDateTime(QStringView text);
QTime GEDTimetoDateTime(QStringView text);

} // namespace tuvo
