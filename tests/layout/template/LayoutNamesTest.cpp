/*
 * Table-driven checks of how a template name is judged and how built-in names are shown.
 * CheckLayoutName takes a name and the file extension and answers with a single fault, so for a
 * name that breaks several rules the expected value also fixes which rule wins.
 * LayoutNameWithoutStars returns the bare name and reports through its second argument whether
 * there were stars to remove.
 */
#include "layout/template/LayoutNames.h"

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

struct NameCase {
    QString name;
    TLayoutNameFault fault;
};

TEST(LayoutNames, OnlyPlainFileNamesNameATemplate)
{
    const QString ext = QStringLiteral("TuvoChartLayout");
    const NameCase cases[] = {
        {QStringLiteral("Family 1900"), TLayoutNameFault::None},
        {QStringLiteral("Größe, Farbe & mehr"), TLayoutNameFault::None},
        {QStringLiteral("Standard V1.0"), TLayoutNameFault::None},
        {QString(), TLayoutNameFault::Empty},
        {QStringLiteral("   "), TLayoutNameFault::Empty},
        {QStringLiteral("a/b"), TLayoutNameFault::Separator},
        {QStringLiteral("..\\up"), TLayoutNameFault::Separator},
        {QStringLiteral(".."), TLayoutNameFault::DotDot},
        {QStringLiteral("a..b"), TLayoutNameFault::DotDot},
        {QStringLiteral(".hidden"), TLayoutNameFault::LeadingDot},
        {QStringLiteral("*Mine"), TLayoutNameFault::LeadingStar},
        {QStringLiteral("Mine*"), TLayoutNameFault::None},
        {QStringLiteral("tab\there"), TLayoutNameFault::ControlCharacter},
        {QStringLiteral("line\nbreak"), TLayoutNameFault::ControlCharacter},
        {QStringLiteral("del\x7f"), TLayoutNameFault::ControlCharacter},
        // 255 bytes with ".TuvoChartLayout" (16 bytes): 239 are left for the name.
        {QString(239, u'x'), TLayoutNameFault::None},
        {QString(240, u'x'), TLayoutNameFault::TooLong},
        // Counted in UTF-8 bytes: 120 "ä" are 240 bytes.
        {QString(120, QChar(0xE4)), TLayoutNameFault::TooLong},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CheckLayoutName(c.name, ext), c.fault) << c.name.toStdString();
}

TEST(LayoutNames, BuiltInNamesLoseTheirStars)
{
    bool builtIn = false;
    EXPECT_EQ(LayoutNameWithoutStars(QStringLiteral("**Standard"), &builtIn), "Standard");
    EXPECT_TRUE(builtIn);
    EXPECT_EQ(LayoutNameWithoutStars(QStringLiteral("*Color"), &builtIn), "Color");
    EXPECT_TRUE(builtIn);
    // The flag is still true from the call before, so this also proves that a name without stars
    // writes false instead of leaving the variable alone.
    EXPECT_EQ(LayoutNameWithoutStars(QStringLiteral("Mine"), &builtIn), "Mine");
    EXPECT_FALSE(builtIn);
}

} // namespace
} // namespace tuvo::test
