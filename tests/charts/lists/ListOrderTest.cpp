#include "charts/lists/ListOrder.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

namespace tuvo::test {
namespace {

struct OrderCase {
    const char* name;
    std::vector<TSortKeySpec> keys;
    std::vector<QStringList> entries; // the values of each entry, in offer order
    QStringList expected;             // the values of the entries, in sorted order
    bool keepAll = false;             // every entry taken, whatever its values
};

// The entries in sorted order, each shown as its values joined by "|".
QStringList sortedValues(const OrderCase& c)
{
    TListOrder order(c.keys);
    std::vector<QStringList> taken;
    for (const QStringList& values : c.entries) {
        if (c.keepAll)
            order.Keep(values);
        else if (!order.Add(values))
            continue;
        taken.push_back(values);
    }
    QStringList result;
    for (int index : order.Sorted())
        result << taken[std::size_t(index)].join(QLatin1Char('|'));
    return result;
}

// Needs nothing of the test support: the test is also built with the checked containers
// (see tests/support/CheckedMain.cpp).
class ListOrderTest : public ::testing::Test {};

TEST_F(ListOrderTest, EntriesFollowTheirKeys)
{
    const TSortKeySpec up{sortnullslast, true};
    const TSortKeySpec down{sortnullslast, false};
    const TSortKeySpec nullsFirst{sortnullsfirst, true};
    const TSortKeySpec leaveOut{suppressnulls, true};
    auto L = [](std::initializer_list<const char*> texts) {
        QStringList list;
        for (const char* t : texts)
            list << QString::fromUtf8(t);
        return list;
    };
    const std::vector<OrderCase> cases = {
        {"empty first", {nullsFirst}, {L({"Zorn"}), L({""}), L({"Abel"})}, L({"", "Abel", "Zorn"})},
        {"empty last, after every name",
         {up},
         {L({""}), L({"Zorn"}), L({"\xC3\x96z"})},
         L({"\xC3\x96z", "Zorn", ""})},
        {"empty left out", {leaveOut}, {L({"Zorn"}), L({""}), L({"Abel"})}, L({"Abel", "Zorn"})},
        {"negative years in numeric order",
         {up},
         {L({"350"}), L({"-35"}), L({"-350"})},
         L({"-350", "-35", "350"})},
        {"-901 before -900", {up}, {L({"-900"}), L({"-901"})}, L({"-901", "-900"})},
        {"numbers padded on the left in numeric order",
         {up},
         {L({"   3"}), L({"  -1"}), L({" -12"}), L({"  -2"})},
         L({" -12", "  -2", "  -1", "   3"})},
        {"padded generations, descending: the nearest first",
         {{sortnullsfirst, false}},
         {L({"  -3"}), L({"  -1"}), L({""}), L({" -10"}), L({"  -2"})},
         L({"", "  -1", "  -2", "  -3", " -10"})},
        {"a kept empty value of a leaving-out key stands first",
         {leaveOut, up},
         {L({"2", "4"}), L({"1", "9"}), L({"", "5"}), L({"1", "3"})},
         L({"|5", "1|3", "1|9", "2|4"}),
         true},
        {"-50 before -5", {up}, {L({"-5"}), L({"-50"})}, L({"-50", "-5"})},
        {"descending letters", {down}, {L({"Abel"}), L({"Berg"})}, L({"Berg", "Abel"})},
        {"descending years", {down}, {L({"1985"}), L({"1990"})}, L({"1990", "1985"})},
        {"descending umlaut between",
         {down},
         {L({"A"}), L({"B"}), L({"\xC3\x84"})},
         L({"B", "\xC3\x84", "A"})},
        {"descending longer first", {down}, {L({"A"}), L({"AB"})}, L({"AB", "A"})},
        {"ascending shorter first", {up}, {L({"AB"}), L({"A"})}, L({"A", "AB"})},
        {"ties keep the offer order",
         {up, up},
         {L({"Smith", "2"}), L({"Smith", "1"}), L({"Smith", "2"}), L({"Abel", "9"})},
         L({"Abel|9", "Smith|1", "Smith|2", "Smith|2"})},
        {"Cyrillic names do not tie",
         {up},
         {L({"\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"}), L({"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"})},
         L({"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81"})},
        {"Greek names do not tie",
         {up},
         {L({"\xCE\xA9\xCE\xBC\xCE\xB5\xCE\xB3\xCE\xB1"}), L({"\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1"})},
         L({"\xCE\x91\xCE\xBB\xCF\x86\xCE\xB1", "\xCE\xA9\xCE\xBC\xCE\xB5\xCE\xB3\xCE\xB1"})},
        {"case only breaks ties: the next key decides",
         {up, up},
         {L({"de Vries", "Anna"}), L({"De Vries", "Bert"}), L({"de Vries", "Carl"}), L({"De Vries", "Anna"})},
         L({"De Vries|Anna", "de Vries|Anna", "De Vries|Bert", "de Vries|Carl"})},
        {"letters without regard to case",
         {up},
         {L({"beta"}), L({"Alpha"}), L({"alpha2"})},
         L({"Alpha", "alpha2", "beta"})},
    };
    for (const OrderCase& c : cases)
        EXPECT_EQ(sortedValues(c), c.expected) << c.name;
}

TEST_F(ListOrderTest, CaseIsIgnoredInEveryLocale)
{
    // The C locale's collation compares code points, capitals before small letters.
    const OrderCase names{"names in any case",
                          {{sortnullslast, true}, {sortnullslast, true}},
                          {{"BERG", "Lene"},
                           {"Berg", "Hans"},
                           {"adler", "Emil"},
                           {"ROTH", "Anna"},
                           {"Roth", "Max"},
                           {"Kuhn", "Ida"}},
                          {"adler|Emil", "Berg|Hans", "BERG|Lene", "Kuhn|Ida", "ROTH|Anna", "Roth|Max"}};
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(sortedValues(names), names.expected) << locale.name().toStdString();
    }
    QLocale::setDefault(before);
}

TEST_F(ListOrderTest, ManyEqualAndMixedValuesSortWithoutFault)
{
    // Every pair of these values, many times over: the comparison must be a strict order.
    TListOrder order({{sortnullsfirst, true}, {sortnullslast, false}});
    const QStringList values = {QString(),
                                QStringLiteral("-10"),
                                QStringLiteral("-9"),
                                QStringLiteral("-15a"),
                                QStringLiteral("-20"),
                                QStringLiteral("a"),
                                QStringLiteral("A"),
                                QStringLiteral("\u00C4"),
                                QStringLiteral("10"),
                                QStringLiteral("9")};
    for (int i = 0; i < 400; ++i)
        order.Add({values[i % values.size()], values[(i * 7) % values.size()]});
    const std::vector<int> sorted = order.Sorted();
    ASSERT_EQ(sorted.size(), 400u);
    std::vector<bool> seen(400, false);
    for (int index : sorted)
        seen[std::size_t(index)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 400);
}

} // namespace
} // namespace tuvo::test
