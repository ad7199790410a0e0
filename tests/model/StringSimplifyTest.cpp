#include "model/StringSimplify.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

class StringSimplifyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitStringSimplify(); }
};

struct KeyCase {
    const char16_t* text;
    int precision;
    const char16_t* key;
};

TEST_F(StringSimplifyTest, SoundKeysFollowTheLetterGroups)
{
    const KeyCase cases[] = {
        {u"", 1, u""},
        {u"Abba", 1, u"ABA"},      // a doubled letter counts once and keeps its own letter
        {u"Schmidt", 1, u"CMITT"}, // "sch" at the start, "d" to "T"
        {u"Hans", 1, u"AMS"},      // "h" dropped, "n" to "M"
        {u"Meyer", 1, u"MEYER"},   // the second table is not used
        {u"Meyer", 2, u"MIYA"},    // "e" to "I", final "er" to "A"
        {u"Hermann", 2, u"IRMAN"}, // the final doubled "nn" gives "N"
        {u"Hermann", 3, u"IRMAM"}, // ... which the next pass turns into "M"
        {u"Schmidt", 3, u"SMIT"},  // the next pass turns "C" into "S"
        {u"Schmitt", 3, u"SMIT"},
        {u"Schmid", 3, u"SMIT"},
        {u"Hans", 0, u"AMS"}, // 0 counts as 1 here
        {u"Strau\u00df", 1, u"STRAUS"},
        {u"Strauss", 1, u"STRAUS"},
        {u"Gro\u00dfe", 3, u"KROSI"},
        {u"Grosse", 3, u"KROSI"},
        {u"M\u00fcller", 1, u"MYLER"},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(SimplifyString(QString::fromUtf16(c.text), c.precision), QString::fromUtf16(c.key))
            << QString::fromUtf16(c.text).toStdString() << " precision " << c.precision;
}

TEST_F(StringSimplifyTest, NonLatinNamesKeepTheirOwnLetters)
{
    // Letters outside the 8-bit repertoire match no group and must not fall together into
    // one placeholder key.
    const QString names[] = {
        QStringLiteral(u"Иванов"),       QStringLiteral(u"Петров"),   QStringLiteral(u"Сидоров"),
        QStringLiteral(u"Παπαδόπουλος"), QStringLiteral(u"Γεωργίου"), QStringLiteral(u"王"),
    };
    QStringList keys;
    for (const QString& name : names) {
        for (int precision = 1; precision <= 3; ++precision) {
            const QString key = SimplifyString(name, precision);
            EXPECT_EQ(key, name) << name.toStdString() << " precision " << precision;
            EXPECT_FALSE(key.contains(u'?'));
        }
        keys.append(SimplifyString(name, 3));
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), std::size(names));
    // A Latin letter inside such a name still follows the tables.
    EXPECT_EQ(SimplifyString(QStringLiteral(u"Иb"), 1), QStringLiteral(u"ИP"));
}

TEST_F(StringSimplifyTest, KeysAreRightAfterTheTriesWereFreed)
{
    DoneStringSimplify();
    EXPECT_EQ(SimplifyString(QStringLiteral("Meyer"), 2), QStringLiteral("MIYA"));
    InitStringSimplify(); // a second call keeps the tries
    EXPECT_EQ(SimplifyString(QStringLiteral(u"Strau\u00df"), 1), QStringLiteral("STRAUS"));
}

TEST_F(StringSimplifyTest, SplitGivesTheWordsOfAName)
{
    QStringList words{QStringLiteral("first")};
    SplitStringToList(QStringLiteral(u"Hans-Peter _Fritz_ M\u00fcller (geb. \"Meyer\"), "), words, 0);
    EXPECT_EQ(words, (QStringList{QStringLiteral("first"), QStringLiteral("Hans"), QStringLiteral("Peter"),
                                  QStringLiteral("Fritz"), QStringLiteral(u"M\u00fcller"),
                                  QStringLiteral("geb."), QStringLiteral("Meyer")}));

    QStringList keys;
    SplitStringToList(QStringLiteral("Hans-Peter"), keys, 1);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("AMS"), QStringLiteral("PETER")}));

    QStringList none;
    SplitStringToList(QStringLiteral(" - ,_ "), none, 1);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(StringSimplifyTest, RemoveListFromListDropsMatchedSearchWords)
{
    const QStringList names{QStringLiteral(u"M\u00fcller"), QStringLiteral("Hans")};
    QStringList search{QStringLiteral(u"m\u00fcl"), QStringLiteral("Otto"), QStringLiteral("*"),
                       QStringLiteral("H?NS"), QStringLiteral("Hansi")};
    RemoveListFromList(names, search);
    EXPECT_EQ(search, (QStringList{QStringLiteral("Otto"), QStringLiteral("Hansi")}));

    QStringList star{QStringLiteral("*")};
    RemoveListFromList({}, star);
    EXPECT_EQ(star.size(), 1);
}

} // namespace
} // namespace tuvo
