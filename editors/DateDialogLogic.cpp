/*
 * Turns qualifiers, month numbers and date parts into the list items and texts of a date dialog,
 * and item indexes back into values. Nothing is stored between calls. The list builders and the
 * index converters depend on each other: DateQualifierItems sets the item order that
 * DateQualifierOfItem and DateQualifierItem assume. The length of the list from HebrewMonthItems
 * is the count by which the two Hebrew converters tell a leap year's list from an ordinary one.
 */
#include "editors/DateDialogLogic.h"

#include "model/DateConversion.h"
#include "settings/Language.h"

#include <array>

namespace tuvo {

namespace {

// The qualifiers of the time-range list, in item order.
constexpr std::array<TDateRelation, 4> kTimeRangeRelations = {rel_none, rel_from, rel_to, rel_from_to};

// The seventh item of a leap year's list.
constexpr int kAdarIIItem = 6;

} // namespace

// part is an offset from the qualifier's base text id; offset 0 is what DateQualifierItems shows
// for rel_none. A text of just "-" stands for a missing word and comes back empty.
QString DateRelationWord(TDateRelation r, int part)
{
    const QString word = getLNG(LNGdaterelation[r] + part).trimmed();
    return word == QLatin1String("-") ? QString() : word;
}

bool DateRelationHasMiddle(TDateRelation r)
{
    return LNGdaterelationHasMiddle[r];
}

QStringList DateQualifierItems(TEditDateMode mode)
{
    QStringList items{getLNG(LNGdaterelation[rel_none])};
    // Items are appended in enum order, so kTimeRangeRelations has to name the kept qualifiers in
    // that same order. In date mode the item index is the enum value itself.
    for (int j = rel_before; j <= rel_from_to; ++j) {
        const auto r = TDateRelation(j);
        if (mode == mmTimeRange && r != rel_from && r != rel_to && r != rel_from_to)
            continue;
        const QString before = DateRelationWord(r, 1);
        QString item = before.isEmpty() ? QStringLiteral("...") : before + QStringLiteral(" ...");
        if (DateRelationHasMiddle(r))
            if (const QString middle = DateRelationWord(r, 2); !middle.isEmpty())
                item += u' ' + middle + QStringLiteral(" ...");
        if (const QString after = DateRelationWord(r, 3); !after.isEmpty())
            item += u' ' + after;
        items.append(item.trimmed());
    }
    return items;
}

// An index outside the list, such as the -1 of a combo box without a selection, gives rel_none.
TDateRelation DateQualifierOfItem(TEditDateMode mode, int item)
{
    if (mode == mmTimeRange)
        return item >= 0 && item < int(kTimeRangeRelations.size()) ? kTimeRangeRelations[item] : rel_none;
    return item >= rel_none && item <= rel_from_to ? TDateRelation(item) : rel_none;
}

int DateQualifierItem(TEditDateMode mode, TDateRelation r)
{
    if (mode == mmDate)
        return r;
    for (int item = 0; item < int(kTimeRangeRelations.size()); ++item)
        if (kTimeRangeRelations[item] == r)
            return item;
    return 0;
}

QStringList HebrewMonthItems(int year)
{
    QStringList items{QStringLiteral("Tishri"),  QStringLiteral("Heshvan"), QStringLiteral("Kislev"),
                      QStringLiteral("Tevet"),   QStringLiteral("Shevat"),  QStringLiteral("Adar I"),
                      QStringLiteral("Adar II"), QStringLiteral("Nisan"),   QStringLiteral("Iyyar"),
                      QStringLiteral("Sivan"),   QStringLiteral("Tammuz"),  QStringLiteral("Av"),
                      QStringLiteral("Elul")};
    // Without Adar II the later months move up one place: Nisan goes from item 7 to item 6.
    if (!HebrewYearHas13Months(year))
        items.removeAt(kAdarIIItem);
    return items;
}

int HebrewMonthOfItem(int item, int count)
{
    // A twelve-month list lacks Adar II, so the months after Adar keep their numbers 8 to 13.
    return item + 1 + (count == 12 && item >= kAdarIIItem ? 1 : 0);
}

// Inverse of HebrewMonthOfItem. With 12 items month 8 gives item 6 and month 13 gives item 11,
// while month 7 shares item 5 with month 6; with 13 items month 8 gives item 7.
int HebrewItemOfMonth(int month, int count)
{
    if (count == 12 && month > kAdarIIItem)
        return month == kAdarIIItem + 1 ? kAdarIIItem - 1 : month - 2;
    return month - 1;
}

QStringList FrenchYearItems()
{
    return {QStringLiteral("I"),    QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
            QStringLiteral("V"),    QStringLiteral("VI"), QStringLiteral("VII"), QStringLiteral("VIII"),
            QStringLiteral("IX"),   QStringLiteral("X"),  QStringLiteral("XI"),  QStringLiteral("XII"),
            QStringLiteral("XIII"), QStringLiteral("XIV")};
}

QStringList FrenchMonthItems()
{
    return {QStringLiteral("Vendémiaire"),   QStringLiteral("Brumaire"),  QStringLiteral("Frimaire"),
            QStringLiteral("Nivôse"),        QStringLiteral("Pluviôse"),  QStringLiteral("Ventôse"),
            QStringLiteral("Germinal"),      QStringLiteral("Floréal"),   QStringLiteral("Prairial"),
            QStringLiteral("Messidor"),      QStringLiteral("Thermidor"), QStringLiteral("Fructidor"),
            QStringLiteral("Sans-culottide")};
}

// The text comes from a temporary TDate, so it has the same form as GetStr gives elsewhere.
QString DateFieldText(int day, int month, int year, bool isdouble, bool isbc, TDateCalendar calendar)
{
    TDate value;
    value.notreetouch = true;
    value.calendar = calendar;
    value.day = std::uint16_t(day);
    value.month = std::uint16_t(month);
    value.year = std::uint16_t(year);
    value.isdouble = isdouble;
    value.isbc = isbc;
    return value.GetStr();
}

} // namespace tuvo
