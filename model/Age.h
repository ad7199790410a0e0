#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace tuvo {

class TDate;

enum TAgeRelation : std::uint8_t { rel_exact, rel_more, rel_less, rel_child, rel_infant, rel_stillborn };

// An age as GEDCOM writes it at an event ("> 5y 3m", "CHILD"): of the person, the husband
// or the wife. 0 means "not given".
class TAge {
public:
    TAgeRelation relation = rel_exact;
    // The parts a file gave as 0 ("0y", "0d"), which say something: the age is known to
    // be under a year (a day). One bit per part, as the `Zero...` values below.
    std::uint8_t zeroGiven = 0;
    enum : std::uint8_t { ZeroYears = 1, ZeroMonths = 2, ZeroDays = 4 };
    std::int32_t years = 0;
    std::int32_t months = 0;
    std::int32_t days = 0;

    bool operator==(const TAge&) const = default;

    QString GetGEDstr() const;
    // Reads "< 1y", "5Y 3M", "2d 5y", "12" (years), "CHILD"... Answers whether the age
    // changed (the relation included).
    bool SetGEDstr(QStringView text);

    // Years, months and days all 0; the relation is not looked at.
    bool isempty() const { return years == 0 && months == 0 && days == 0; }
    // The age says something: a part that is not 0, a part given as 0, or a word (CHILD).
    bool given() const { return !isempty() || zeroGiven != 0 || relation >= rel_child; }

    // Field paths: "<NEWLINE>" answers itself, a quoted field its text, "YEARS", "MONTHS",
    // "DAYS" the number (empty for an empty age).
    QString GetInfo(QStringView path) const;
    int GetInfoCount(QStringView path) const;

    // The age between two full dates (as a person's age at an event), positive whichever
    // comes first. Nothing happens unless both dates have day, month and year; the
    // relation is never changed. Counted in the dates' own calendar when both are Julian
    // or both Gregorian, else on their Gregorian days; B.C. years count down to 1 A.D.
    void CalcDiff(const TDate& older, const TDate& newer);
    // Adds the age to the date in place, with the month lengths of the date's own calendar;
    // qualifier, calendar and flags stay. A date without a year is left alone, and one
    // without a month gets only the years (never a day without a month).
    void AddToDate(TDate& date) const;
};

// Days of a month by the Gregorian rules; 0 for a month outside 1-12.
int daysinmonth(int month, int year);

} // namespace tuvo
