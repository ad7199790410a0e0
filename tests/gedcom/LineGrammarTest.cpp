/*
 * Checks the lowest layer of GEDCOM reading: splitting a line into level, key and value, turning a
 * tag's text into its code, mapping tags to event codes, and stripping the @ signs from ids. The
 * tag tests walk the whole GEDCOMstrings table, so a new entry is covered without a new case, but
 * the expected count has to be raised with it.
 */
#include "gedcom/LineGrammar.h"
#include "gedcom/TagTable.h"
#include "model/EventCodes.h"
#include "model/StringHashTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tuvo;

TEST(LineGrammar, SplitTable)
{
    struct Case {
        std::string line;
        int level;
        bool hasLevel;
        std::string key;
        std::string value;
    };
    // At level 0 a leading id goes to the value and all the rest becomes the key, hence "NOTE some
    // text  here"; without a blank after the id nothing is exchanged. A level has at most two
    // digits, so "123 DATE" gives level 12 and key "3". Just one blank after the key is dropped,
    // which keeps the second one before John. An empty line counts as level 0, while one of blanks
    // only has no level.
    const Case cases[] = {
        {"0 HEAD", 0, true, "HEAD", ""},
        {"0 @I1@ INDI", 0, true, "INDI", "@I1@"},
        {"0 @I1@INDI", 0, true, "", "@I1@INDI"},
        {"0 @N1@ NOTE some text  here", 0, true, "NOTE some text  here", "@N1@"},
        {"1 NAME  John /Smith/", 1, true, "NAME", " John /Smith/"},
        {"   2   DATE 1 JAN 1900", 2, true, "DATE", "1 JAN 1900"},
        {"12 DATE 1900", 12, true, "DATE", "1900"},
        {"99 X y", 99, true, "X", "y"},
        {"123 DATE", 12, true, "3", "DATE"},
        {"1 @S1@ SOUR", 1, true, "@S1@", "SOUR"}, // no exchange below level 0
        {"1 TRLR", 1, true, "TRLR", ""},
        {"1 NOTE ", 1, true, "NOTE", ""},
        {"continued text without level", kNoLevel, false, "", "continued text without level"},
        {"   text after blanks", kNoLevel, false, "", "text after blanks"},
        {"     ", kNoLevel, false, "", ""},
        {"", 0, true, "", ""},
    };
    for (const Case& c : cases) {
        const TSplitLine s = SplitGedcomLine(c.line);
        EXPECT_EQ(s.level, c.level) << c.line;
        EXPECT_EQ(s.hasLevel, c.hasLevel) << c.line;
        EXPECT_EQ(std::string(s.key), c.key) << c.line;
        EXPECT_EQ(std::string(s.value), c.value) << c.line;
    }
}

TEST(TagTable, ExactLookupWithLongForms)
{
    EXPECT_EQ(TagCode("BIRT"), tagBIRT);
    EXPECT_EQ(TagCode("BIRTH"), tagBIRT);
    // Lookup is exact: other case, a longer text or a mere prefix gives tagunknown.
    EXPECT_EQ(TagCode("birt"), tagunknown);
    EXPECT_EQ(TagCode("BIRTHDAY"), tagunknown);
    EXPECT_EQ(TagCode("BIR"), tagunknown);
    EXPECT_EQ(TagCode(""), tagunknown);
    EXPECT_EQ(TagCode("never-hit-this-code"), tagunknown);
    EXPECT_EQ(TagCode("_HEIRATNAME"), tanMARNM);
    EXPECT_EQ(TagCode("UID"), tanUID);
    EXPECT_EQ(TagCode("Lineage-Linked"), tanLineage_Linked);
    EXPECT_EQ(TagCode("_ZUS"), tanZUS);
    // Every entry's own text and alternative find the entry.
    for (int code = 1; code < kTagCount; ++code) {
        EXPECT_EQ(TagCode(GEDCOMstrings[code].tag), code) << GEDCOMstrings[code].tag;
        if (GEDCOMstrings[code].alternative) {
            EXPECT_EQ(TagCode(GEDCOMstrings[code].alternative), code) << GEDCOMstrings[code].alternative;
        }
    }
    EXPECT_STREQ(TagText(tagCONC), "CONC");
    EXPECT_EQ(kTagCount, 243);
}

// Tags are looked up through a table of short keys in front of the trie; both must give
// the same answer for every text, the prefixes and extensions of the known tags included.
TEST(TagTable, LookupAgreesWithTheTrie)
{
    // The explicit length makes the NUL byte part of the key; a plain literal would end before it.
    std::vector<std::string> keys = {std::string("BIRT\0", 5),
                                     std::string("\0", 1),
                                     "BIRT ",
                                     " BIRT",
                                     "\xC4NDR",
                                     "_PLAC_DEF",
                                     "_PLAC_DEFN",
                                     "ABCDEFGH",
                                     "ABCDEFGHI"};
    for (int code = 0; code < kTagCount; ++code) {
        for (const char* text : {GEDCOMstrings[code].tag, GEDCOMstrings[code].alternative}) {
            if (!text)
                continue;
            const std::string tag(text);
            // BIRT, for example, adds B, BI, BIR and BIRT here, and BIRTX after the loop.
            for (std::size_t n = 1; n <= tag.size(); ++n)
                keys.push_back(tag.substr(0, n));
            keys.push_back(tag + "X");
        }
    }
    for (const std::string& key : keys)
        EXPECT_EQ(TagCode(key), TAGs(TAGhash().Get(std::string_view(key)))) << key;
    // The loop would also pass if both lookups took this key for BIRT, so the answer itself is
    // checked here.
    EXPECT_EQ(TagCode(std::string_view("BIRT\0", 5)), tagunknown);
}

TEST(TagTable, EventCodesOfTags)
{
    // The event code tables are set up before the first lookup.
    InitEventCodeTables();
    EXPECT_EQ(eventcodefromFileTag("MARRIAGE"), evMARR);
    // Pins the number itself, so that a shift in the enum's order is noticed.
    EXPECT_EQ(int(evMARR), 44);
    EXPECT_EQ(eventcodefromFileTag("MARR"), evMARR);
    EXPECT_EQ(eventcodefromFileTag("BIRTH"), evBIRT);
    EXPECT_EQ(eventcodefromFileTag("RESIDENCE"), evRESI);
    // Known tags that are no events, such as NAME, give evNONE.
    EXPECT_EQ(eventcodefromFileTag("_ADR"), evNONE);
    EXPECT_EQ(eventcodefromFileTag("NAME"), evNONE);
    EXPECT_EQ(eventcodefromFileTag(u"DEATH"), evDEAT);
}

TEST(TagTable, StripATs)
{
    // Blanks outside the @ signs go as well, and an id without signs comes back as it is.
    EXPECT_EQ(stripATs(u" @I12@ "), QStringLiteral("I12"));
    EXPECT_EQ(stripATs(u"I12"), QStringLiteral("I12"));
    EXPECT_EQ(stripATs(u"@"), QString());
    EXPECT_EQ(stripATs(u"@@"), QString());
    EXPECT_EQ(std::string(stripATs(std::string_view(" @S1@"))), "S1");
    // This variant removes the signs but leaves the blanks between them.
    EXPECT_EQ(std::string(stripATsKeepBlanks(std::string_view("@ S1 @"))), " S1 ");
}
