#include "model/StringHashTable.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>

namespace tuvo {
namespace {

QStringList sortedKeys(const QStringList& keys)
{
    // Values are 1-based indexes into keys, so the walk tells the key order.
    TStringHashTable table;
    for (int i = 0; i < keys.size(); ++i)
        table.Add(keys[i], i + 1);
    table.Sort();
    QStringList walked;
    table.Walk([&](std::intptr_t i) { walked << keys[int(i) - 1]; });
    return walked;
}

TEST(StringHashTableTest, NewTableHasOnlyItsRoot)
{
    TStringHashTable table;
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.ct(), 1);
}

TEST(StringHashTableTest, EmptyKeyIsTheRootAndNeverAKey)
{
    TStringHashTable table;
    EXPECT_EQ(table.Add(u"", 7), table.root());
    EXPECT_EQ(table.root()->num, 0);
    EXPECT_EQ(table.Get(u""), 0);
    EXPECT_FALSE(table.HasHash(u""));
    EXPECT_FALSE(table.HasHash(std::string_view()));
    // A value stored through the root is walked first.
    table.Add(u"A", 2);
    table.root()->num = 1;
    std::vector<std::intptr_t> walked;
    table.Walk([&](std::intptr_t i) { walked.push_back(i); });
    EXPECT_EQ(walked, (std::vector<std::intptr_t>{1, 2}));
}

TEST(StringHashTableTest, ExactAndPrefixLookups)
{
    TStringHashTable table;
    table.Add("ABC", 5);
    struct Case {
        const char* key;
        std::intptr_t get;
        bool has;
        std::intptr_t prefix;
    };
    const Case cases[] = {
        {"A", 0, true, 0},    {"AB", 0, true, 0}, {"ABC", 5, true, 5},  {"ABCD", 0, false, 5},
        {"ABX", 0, false, 0}, {"X", 0, false, 0}, {"abc", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(table.Get(std::string_view(c.key)), c.get);
        EXPECT_EQ(table.Get(QString::fromLatin1(c.key)), c.get);
        EXPECT_EQ(table.HasHash(std::string_view(c.key)), c.has);
        EXPECT_EQ(table.GetPrefix(c.key), c.prefix);
    }
    EXPECT_EQ(table.GetPrefix(nullptr), 0);
    EXPECT_EQ(table.GetPrefix(""), 0);
}

TEST(StringHashTableTest, PrefixLookupAnswersTheDeepestMatchEvenWithoutValue)
{
    TStringHashTable table;
    table.Add("AB", 1);
    table.Add("ABCD", 2);
    EXPECT_EQ(table.GetPrefix("ABX"), 1);
    EXPECT_EQ(table.GetPrefix("ABC"), 0); // ABC has no value, AB's does not count
    EXPECT_EQ(table.GetPrefix("ABCDEF"), 2);
}

TEST(StringHashTableTest, SecondValueWinsAndZeroKeepsTheFirst)
{
    TStringHashTable table;
    table.Add(u"KEY", 1);
    table.Add(u"KEY", 2);
    EXPECT_EQ(table.Get(u"KEY"), 2);
    EXPECT_EQ(table.Add(u"KEY", 0)->num, 2);
    EXPECT_EQ(table.Get(u"KEY"), 2);
    EXPECT_EQ(table.Count(), 1);
}

TEST(StringHashTableTest, SetNullMakesThePathWithoutValue)
{
    TStringHashTable table;
    table.SetNull(u"ABSENT");
    EXPECT_TRUE(table.HasHash(u"ABSENT"));
    EXPECT_EQ(table.Get(u"ABSENT"), 0);
    table.Add(u"PRESENT", 3);
    table.SetNull("PRESENT");
    EXPECT_EQ(table.Get(u"PRESENT"), 0);
    EXPECT_EQ(table.Count(), 0);
}

TEST(StringHashTableTest, EightBitKeysAreLatin1Characters)
{
    TStringHashTable table;
    table.Add("@I1@", 1);
    table.Add(std::string_view("M\xFCller"), 2);
    EXPECT_EQ(table.Get(u"@I1@"), 1);
    EXPECT_EQ(table.Get(QStringLiteral("Müller")), 2);
    EXPECT_EQ(table.GetPrefix("M\xFCllerin"), 2);
}

TEST(StringHashTableTest, KeysDifferingOutsideTheWesternCodePageStayApart)
{
    TStringHashTable table;
    // Both would become "?????" in an 8-bit western code page.
    table.Add(QStringLiteral("Иванов"), 1);
    table.Add(QStringLiteral("Петров"), 2);
    table.Add(QStringLiteral("Ωμέγα"), 3);
    EXPECT_EQ(table.Get(QStringLiteral("Иванов")), 1);
    EXPECT_EQ(table.Get(QStringLiteral("Петров")), 2);
    EXPECT_EQ(table.Get(QStringLiteral("Ωμέγα")), 3);
    EXPECT_EQ(table.Get(QStringLiteral("?????")), 0);
    EXPECT_EQ(table.Count(), 3);
}

TEST(StringHashTableTest, ValuesArePointerSized)
{
    TStringHashTable table;
    auto object = std::make_unique<int>(42);
    table.AddPointer(u"OBJ", object.get());
    const std::intptr_t big = std::intptr_t(1) << 40;
    table.Add(u"BIG", big);
    EXPECT_EQ(table.GetPointer(u"OBJ"), object.get());
    EXPECT_EQ(table.GetPointer("OBJ"), object.get());
    EXPECT_EQ(table.Get(u"BIG"), big);
    std::vector<void*> pointers;
    table.WalkPointer([&](void* p) { pointers.push_back(p); });
    EXPECT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0], object.get());
}

TEST(StringHashTableTest, EveryCodeUnitAndValueSurvivesBesideItsSiblings)
{
    // A node keeps its character in the same word as its sibling link: characters with the
    // top bits set, lone surrogates and the values at both ends of the range stay as given.
    const struct {
        std::u16string key;
        std::intptr_t value;
    } cases[] = {
        {u"\xFFFF", 1},
        {u"\xFFFF\x0001", -1},
        {u"\x8000", INTPTR_MAX},
        {u"\xD800", INTPTR_MIN},
        {u"\xDC00\xFFFE", 5},
        {u"\x0001", 6},
        {u"A\xFFFF"
         "B",
         7},
        {u"A\x7FFF"
         "B",
         8},
    };
    TStringHashTable table;
    for (const auto& c : cases)
        table.Add(QStringView(c.key), c.value);
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(table.Get(QStringView(c.key)), c.value) << round << ' ' << int(c.key[0]);
        int a = 0;
        table.AddPointer(u"\xFFFF\xFFFF", &a);
        QStringList walked;
        table.WalkPointerKeys([&](QStringView key, void* p) {
            if (p == &a)
                walked << key.toString();
        });
        EXPECT_EQ(walked, QStringList{QStringView(u"\xFFFF\xFFFF").toString()});
        table.Sort(); // the second round looks again after the chains were relinked
    }
    EXPECT_EQ(table.Count(), int(std::size(cases)) + 1);
}

TEST(StringHashTableTest, KeyWalkGivesEveryPointerWithItsWholeKey)
{
    TStringHashTable table;
    int a = 0, b = 0, c = 0;
    table.AddPointer(u"I12", &a);
    table.AddPointer(u"I1", &b);
    table.AddPointer(u"F1", &c);
    table.AddPointer(u"I123", nullptr); // a path without a value is no key
    QStringList walked;
    table.WalkPointerKeys([&](QStringView key, void* p) {
        walked << key.toString() + u'=' + (p == &a ? u'a' : p == &b ? u'b' : p == &c ? u'c' : u'?');
    });
    walked.sort();
    EXPECT_EQ(walked, (QStringList{QStringLiteral("F1=c"), QStringLiteral("I12=a"), QStringLiteral("I1=b")}));
}

TEST(StringHashTableTest, UnsortedWalkFollowsInsertionAndPrefixOrder)
{
    TStringHashTable table;
    table.Add(u"b", 1);
    table.Add(u"ABC", 2);
    table.Add(u"AB", 3);
    std::vector<std::intptr_t> walked;
    table.Walk([&](std::intptr_t i) { walked.push_back(i); });
    EXPECT_EQ(walked, (std::vector<std::intptr_t>{1, 3, 2}));
}

TEST(StringHashTableTest, SortedWalkOrders)
{
    struct Case {
        QStringList keys;
        QStringList expected;
    };
    const Case cases[] = {
        // Case is ignored; upper before lower of one letter.
        {{"b", "A", "a", "B"}, {"A", "a", "B", "b"}},
        {{"ABC", "AB"}, {"AB", "ABC"}},
        // Accented letters sort right after their base letter, not by their code.
        {{"Peters", "Öztürk", "Zander", "Otto", "Oma"}, {"Oma", "Otto", "Öztürk", "Peters", "Zander"}},
        // Keys compare character by character: the first differing character decides.
        {{"Éric", "Erich", "Eva", "Ede"}, {"Ede", "Erich", "Eva", "Éric"}},
        {{"öa", "Öa", "ob", "Ob"}, {"Ob", "ob", "Öa", "öa"}},
        {{"Щукин", "Абрамов", "Борисов"}, {"Абрамов", "Борисов", "Щукин"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(u',').toStdString());
        EXPECT_EQ(sortedKeys(c.keys), c.expected);
    }
}

TEST(StringHashTableTest, SortIsIndependentOfInsertionOrder)
{
    const QStringList keys = {"smith", "Smith", "SMITH", "Smit", "smid", "Śmith", "Smyth", "s"};
    QStringList reversed = keys;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(sortedKeys(keys), sortedKeys(reversed));
}

TEST(StringHashTableTest, ClearStartsOverAndCountsAgain)
{
    TStringHashTable table;
    table.ReserveMemoryPool(10);
    for (int i = 1; i <= 1000; ++i)
        table.Add(QStringLiteral("I%1").arg(i), i);
    EXPECT_EQ(table.Count(), 1000);
    EXPECT_EQ(table.Get(u"I777"), 777);
    table.Clear();
    EXPECT_EQ(table.ct(), 1);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_FALSE(table.HasHash(u"I1"));
    table.Add(u"X", 1);
    EXPECT_EQ(table.ct(), 2);
}

TEST(StringHashTableTest, HashListResolvesForwardReferences)
{
    TStringHashTable table;
    THashList list;
    list.append(table.Add(u"@F1@", 0));
    list.append(nullptr);
    EXPECT_EQ(list.GetPointer(0), nullptr);
    EXPECT_EQ(list.GetPointer(1), nullptr);
    EXPECT_EQ(list.GetItem(1), 0);
    int family = 0;
    table.AddPointer(u"@F1@", &family);
    EXPECT_EQ(list.GetPointer(0), &family);
    EXPECT_EQ(list.GetEntry(0), table.Add(u"@F1@", 0));
    list.SetEntry(1, list.GetEntry(0));
    EXPECT_EQ(list.GetPointer(1), &family);
    EXPECT_THROW(list.GetEntry(2), std::out_of_range);
    EXPECT_THROW(list.SetEntry(-1, nullptr), std::out_of_range);
}

// An Add or a lookup starts below the part its key shares with the key added before; every
// order of keys must still find each key's own node and make one node per prefix.
TEST(StringHashTableTest, KeysInAnyOrderKeepOneNodePerPrefix)
{
    const auto words = [](const char16_t* text) { return QString::fromUtf16(text).split(u' '); };
    const QString stem(30, u'L'); // longer than the path an Add remembers
    const std::vector<QStringList> orders = {
        words(u"I1 I2 I10 I11 I9 I100"), // ids in file order
        words(u"I123 I12 I1 I1234 I12"), // shorter keys, then a longer one again
        words(u"F7 I7 F7 F71 X F"),      // other first characters
        {stem + u'A', stem + u'B', stem, stem + QStringLiteral("AA"), QStringLiteral("L")},
        words(u"\u00c4b \u00c4 \u0100b \u00c4bc"), // Latin-1 and wider units
    };
    for (const QStringList& keys : orders) {
        TStringHashTable table;
        std::map<QString, std::intptr_t> expected;
        QSet<QString> prefixes;
        for (int i = 0; i < keys.size(); ++i) {
            table.Add(keys[i], i + 1);
            expected[keys[i]] = i + 1;
            for (int n = 1; n <= keys[i].size(); ++n)
                prefixes.insert(keys[i].left(n));
            // Every key so far, by both forms of a key where it has an 8-bit form.
            for (const auto& [key, value] : expected) {
                SCOPED_TRACE(key.toStdString());
                EXPECT_EQ(table.Get(key), value);
                if (std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() < 0x100; })) {
                    const QByteArray latin1 = key.toLatin1();
                    EXPECT_EQ(table.Get(std::string_view(latin1.constData(), size_t(latin1.size()))), value);
                }
            }
        }
        EXPECT_EQ(table.ct(), prefixes.size() + 1) << keys.join(u',').toStdString();
        EXPECT_EQ(table.Count(), int(expected.size()));
        // After sorting, adding and looking up go on from the same nodes.
        table.Sort();
        for (const auto& [key, value] : expected)
            EXPECT_EQ(table.Add(key, 0)->num, value);
        EXPECT_EQ(table.ct(), prefixes.size() + 1);
        EXPECT_FALSE(table.HasHash(keys.front() + u'?'));
        // A cleared table forgets the last key's path.
        table.Clear();
        EXPECT_EQ(table.Get(keys.back()), 0);
        EXPECT_FALSE(table.HasHash(keys.back()));
        table.Add(keys.back(), 5);
        EXPECT_EQ(table.ct(), keys.back().size() + 1);
        EXPECT_EQ(table.Get(keys.back()), 5);
    }
}

TEST(StringHashTableTest, LargeTableOfIdsAnswersEveryKeyAsTheTrieDoes)
{
    // Ids of the usual shape (a prefix and a number) are found by number in a large table,
    // and so are the paths that are only the start of a key ("I5000" of "I5000a");
    // every other key, and every number too far from the others, by the trie.
    const auto words = [](const char16_t* text) { return QString::fromUtf16(text).split(u' '); };
    std::vector<QStringList> batches;
    // Keys before the table is large, whose paths it takes in when it starts numbering.
    batches.push_back(words(u"I5000a I12a"));
    QStringList dense;
    for (int i = 1; i < 3000; ++i)
        dense.append(u'I' + QString::number((i * 7919) % 2999 + 1)); // scrambled, each once
    batches.push_back(dense);
    // Keys of other shapes, some of whose paths have the shape ("I6000" of "I6000b").
    batches.push_back(
        words(u"I0 I01 I007 I F12 i12 IDX5 ABCDE5 @I5@ I6000b \u0130\u0031\u0032 IIII7 IIIII7 I1"));
    // Numbers far beyond the others: the array gives up being complete.
    batches.push_back(words(u"I65536 I99999999 I999999999 I4000000000 I65537"));

    TStringHashTable table;
    std::map<QString, std::intptr_t> expected;
    QSet<QString> paths;
    const auto latin1 = [](const QString& key) { return key.toLatin1().toStdString(); };
    const auto check = [&] {
        for (const auto& [key, value] : expected) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_EQ(table.Get(key), value);
            if (key.front().unicode() < 0x100) {
                EXPECT_EQ(table.Get(latin1(key)), value);
            }
            EXPECT_TRUE(table.HasHash(key));
        }
        for (const QString& path : paths)
            if (!expected.count(path)) {
                SCOPED_TRACE(path.toStdString());
                EXPECT_TRUE(table.HasHash(path));
                if (path.front().unicode() < 0x100) {
                    EXPECT_TRUE(table.HasHash(latin1(path)));
                }
                EXPECT_EQ(table.Get(path), 0);
            }
        for (const char* absent : {"I3001", "I5001", "I02", "F13", "I99999998", "J12", "I300000", "I65538"})
            EXPECT_FALSE(table.HasHash(std::string_view(absent))) << absent;
        EXPECT_EQ(table.ct(), paths.size() + 1);
        EXPECT_EQ(table.Count(), int(expected.size()));
    };
    std::intptr_t next = 1;
    for (const QStringList& batch : batches) {
        for (const QString& key : batch) {
            // Every other key comes as a reference first (no value), as a pointer to a
            // record not read yet does.
            if (next % 2 == 0)
                table.Add(key, 0);
            // Some in their 8-bit form.
            const std::string bytes = latin1(key);
            const pStringHashTableEntry node = next % 3 == 0 && key.front().unicode() < 0x100
                                                   ? table.Add(std::string_view(bytes), next)
                                                   : table.Add(key, next);
            EXPECT_EQ(table.Add(key, 0), node);
            expected[key] = next++; // a value replaces the one before
            for (int n = 1; n <= key.size(); ++n)
                paths.insert(key.left(n));
        }
        check();
    }
    // Sorting relinks the nodes the numbers lead to.
    table.Sort();
    check();
    // A path that was only the start of a key becomes a key of its own.
    table.Add(u"I5000", 77);
    expected[QStringLiteral("I5000")] = 77;
    check();
    EXPECT_EQ(table.Get(std::string_view("I5000")), 77);
    // Without the array the trie answers alone.
    table.ReleaseNumberIndex();
    check();
    table.Add(u"I3001", 78);
    EXPECT_EQ(table.Get(std::string_view("I3001")), 78);

    table.Clear();
    EXPECT_EQ(table.Get(u"I17"), 0);
    EXPECT_FALSE(table.HasHash(u"I17"));
    EXPECT_EQ(table.ct(), 1);
}

TEST(StringHashTableTest, VeryLongKeyNeedsNoDeepRecursion)
{
    TStringHashTable table;
    const QString key(200000, u'x');
    table.Add(key, 9);
    table.Sort();
    EXPECT_EQ(table.Get(key), 9);
    EXPECT_EQ(table.Count(), 1);
}

} // namespace
} // namespace tuvo
