/*
 * Runs the GEDCOM generator in memory and checks the text it hands out. The helper generate joins
 * the pieces passed to the sink into one string, and lines cuts that string up for the tests that
 * read it record by record. Those tests parse the output again with their own regular expressions,
 * so counts, levels, pointers and family links are judged by what was written. The last test pins
 * the random numbers to known values.
 */
#include "tests/support/TestSupport.h"
#include "tools/generator/GedcomGenerator.h"

#include <QSet>
#include <QString>
#include <QStringDecoder>

#include <regex>
#include <sstream>

namespace tuvo::tools {
namespace {

// The sink accepts every piece, so a false result means the generator itself failed; that is
// recorded and the text gathered so far is still returned. Counts may stay null when only the text
// matters.
std::string generate(std::int64_t persons, std::uint64_t seed, GeneratorCounts* counts = nullptr)
{
    GeneratorOptions options;
    options.persons = persons;
    options.seed = seed;
    std::string text;
    EXPECT_TRUE(generateGedcom(
        options, [&](std::string_view s) { text += s; return true; }, counts));
    return text;
}

// Accepts both line endings by cutting a trailing carriage return. A final line break adds no
// empty last entry, which the check for "0 TRLR" at the back relies on.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        result.push_back(line);
    }
    return result;
}

TEST(Generator, SameSeedSameBytesOtherSeedOtherBytes)
{
    EXPECT_EQ(generate(300, 5), generate(300, 5));
    EXPECT_NE(generate(300, 5), generate(300, 6));
}

TEST(Generator, WritesExactlyTheAskedPersonsAndCountsEveryRecord)
{
    for (std::int64_t persons : {2, 1, 137, 2000}) {
        GeneratorCounts counts;
        const auto all = lines(generate(persons, 1, &counts));
        std::map<std::string, std::int64_t> records;
        // Only level 0 lines with an identifier match, so the header and trailer are not counted.
        const std::regex record(R"(^0 @[A-Z]+\d+@ (\w+).*$)");
        for (const auto& line : all) {
            std::smatch m;
            if (std::regex_match(line, m, record))
                ++records[m[1]];
        }
        // The generator writes at least two persons: asking for 1 gives 2, asking for 137 gives
        // 137.
        EXPECT_EQ(records["INDI"], std::max<std::int64_t>(persons, 2)) << persons;
        EXPECT_EQ(records["INDI"], counts.individuals);
        EXPECT_EQ(records["FAM"], counts.families);
        EXPECT_EQ(records["SOUR"], counts.sources);
        EXPECT_EQ(records["REPO"], counts.repositories);
        EXPECT_EQ(records["NOTE"], counts.notes);
        EXPECT_EQ(all.front(), "0 HEAD");
        EXPECT_EQ(all.back(), "0 TRLR");
    }
}

// Every line has the GEDCOM grammar, levels never jump by more than one, the text is
// valid UTF-8, and every pointer names a record that exists.
TEST(Generator, OutputIsWellFormedGedcomWithResolvablePointers)
{
    const std::string text = generate(3000, 42);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(QByteArray::fromStdString(text));
    EXPECT_FALSE(decoder.hasError());
    EXPECT_FALSE(decoded.contains(QChar::ReplacementCharacter));

    const std::regex grammar(R"(^(\d{1,2}) (@[A-Z]+\d+@ )?([A-Z_]+)( .+)?$)");
    const std::regex pointer(R"(@([A-Z]+\d+)@)");
    std::set<std::string> defined;
    std::set<std::string> used;
    // Starting at -1 forces the first line to level 0. After a level 1 line, 2 passes and 3 fails,
    // while any drop is allowed.
    int previous = -1;
    for (const auto& line : lines(text)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, grammar)) << line;
        const int level = std::stoi(m[1]);
        EXPECT_LE(level, previous + 1) << line;
        previous = level;
        // The group includes both at signs and the space behind them: "@I12@ " has length 6, so
        // three characters from position 1 give "I12".
        if (m[2].matched)
            defined.insert(m[2].str().substr(1, m[2].length() - 3));
        const std::string value = m[4];
        for (auto it = std::sregex_iterator(value.begin(), value.end(), pointer); it != std::sregex_iterator();
             ++it)
            used.insert((*it)[1]);
    }
    // Checked after the whole text is read, because a pointer may come before the record it names.
    for (const auto& id : used)
        EXPECT_TRUE(defined.count(id)) << "dangling pointer @" << id << "@";
}

TEST(Generator, CoversEveryDateForm)
{
    // The large population gives rare forms room to turn up, and the fixed seed keeps the outcome
    // repeatable.
    const std::string text = generate(20000, 3);
    for (const char* form : {"ABT ", "BEF ", "AFT ", "BET ", " AND ", "FROM ", " TO ", "CAL ", "EST ", "INT ",
                             "DATE (", "@#DJULIAN@", "@#DHEBREW@", "@#DFRENCH R@", "@#DGREGORIAN@", "B.C.",
                             "/0", "2 CONC ", "2 CONT "})
        EXPECT_NE(text.find(form), std::string::npos) << form;
}

// With ancestor generations, the first person's parents, their parents and so on go back as
// many generations (a parent known 9 times in 10, no ancestor twice), and the cap on the
// persons holds; without them the population is the one grown from founders.
TEST(Generator, AncestorGenerationsGiveTheFirstPersonADeepPedigree)
{
    GeneratorOptions options;
    options.persons = 5000;
    options.ancestorGenerations = 10;
    std::string text;
    GeneratorCounts counts;
    ASSERT_TRUE(generateGedcom(
        options,
        [&](std::string_view s) {
            text += s;
            return true;
        },
        &counts));
    EXPECT_LE(counts.individuals, options.persons + 2);

    // Parents of each family and the family each person is a child of.
    std::map<std::string, std::pair<std::string, std::string>> parents;
    std::map<std::string, std::string> childOf;
    std::string record;
    const std::regex head(R"(^0 @([A-Z]+\d+)@ \w+$)");
    for (const auto& line : lines(text)) {
        std::smatch m;
        if (std::regex_match(line, m, head)) {
            record = m[1];
            continue;
        }
        // The three prefixes are all 8 characters long. "1 FAMC @F12@" has 12, so 12 - 9 = 3
        // characters from position 8 give "F12".
        if (line.rfind("1 FAMC @", 0) == 0)
            childOf[record] = line.substr(8, line.size() - 9);
        else if (line.rfind("1 HUSB @", 0) == 0)
            parents[record].first = line.substr(8, line.size() - 9);
        else if (line.rfind("1 WIFE @", 0) == 0)
            parents[record].second = line.substr(8, line.size() - 9);
    }
    std::vector<std::string> generation{"I1"};
    int depth = 0;
    std::size_t ancestors = 0;
    std::set<std::string> distinct;
    while (!generation.empty()) {
        std::vector<std::string> older;
        for (const auto& person : generation) {
            if (!childOf.count(person))
                continue;
            const auto& [father, mother] = parents[childOf[person]];
            for (const auto& parent : {father, mother}) {
                // A gap in the pedigree is a person without a parent family; a family that is
                // reached must name both parents.
                ASSERT_FALSE(parent.empty());
                older.push_back(parent);
            }
        }
        // Leaves before depth is raised, so a generation in which nobody has parents is not
        // counted.
        if (older.empty())
            break;
        ++depth;
        ancestors += older.size();
        distinct.insert(older.begin(), older.end());
        generation = std::move(older);
    }
    EXPECT_EQ(depth, 10);
    EXPECT_GT(ancestors, 200u);
    // Ten full generations would hold 2 + 4 + ... + 1024 = 2046 ancestors, so staying below that
    // proves at least one gap.
    EXPECT_LT(ancestors, 2046u); // gaps, as research leaves them
    EXPECT_EQ(distinct.size(), ancestors);

    EXPECT_NE(generate(300, 1), [] {
        GeneratorOptions pedigree;
        pedigree.persons = 300;
        pedigree.ancestorGenerations = 4;
        std::string out;
        generateGedcom(pedigree, [&](std::string_view s) {
            out += s;
            return true;
        });
        return out;
    }());
}

TEST(Generator, StopsWhenTheSinkFails)
{
    GeneratorOptions options;
    options.persons = 50000;
    int calls = 0;
    // The sink accepts the first piece and refuses the second; a count of exactly 2 shows it is
    // not called again after refusing.
    EXPECT_FALSE(generateGedcom(options, [&](std::string_view) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST(SplitMix64, IsTheSameSequenceEverywhere)
{
    SplitMix64 rng(1);
    // Reference values of SplitMix64 seeded with 1.
    EXPECT_EQ(rng.next(), 0x910A2DEC89025CC1ull);
    EXPECT_EQ(rng.next(), 0xBEEB8DA1658EEC67ull);
    for (int i = 0; i < 1000; ++i) {
        // Both bounds are inclusive, so -3 and 3 are themselves allowed results.
        const int v = rng.between(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
}

} // namespace
} // namespace tuvo::tools
