#include "model/TextTable.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <map>

namespace tuvo {
namespace {

struct SameUtf8 {
    bool operator()(const QByteArray& kept, QStringView text) const { return kept == text.toUtf8(); }
};
using Table = TTextTable<QByteArray, SameUtf8>;

// Keys that differ in one unit at every position, in length, in the upper byte of a unit,
// and in the bytes past a multiple of eight that the hash takes apart.
std::vector<QString> manyKeys()
{
    std::vector<QString> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(QStringLiteral("Place %1").arg(i));
    for (int length = 1; length <= 20; ++length) {
        keys.push_back(QString(length, u'a'));
        keys.push_back(QString(length - 1, u'a') + u'b');
        keys.push_back(QString(length - 1, u'a') + QChar(0x0161)); // 'a' + 0x100
        keys.push_back(u'b' + QString(length - 1, u'a'));
    }
    return keys;
}

TEST(TextTableTest, FindsEveryTextKeptAcrossGrowthAndMakesEachOnce)
{
    Table table(1u << 16);
    std::map<QString, const char*> stored;
    int made = 0;
    const auto make = [&](QStringView text) {
        ++made;
        return text.toUtf8();
    };
    const std::vector<QString> keys = manyKeys();
    for (int round = 0; round < 2; ++round)
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            const QByteArray value = table.valueOf(key, make);
            ASSERT_EQ(value, key.toUtf8());
            // The first value made for a text is the one every later look-up answers.
            const auto [at, added] = stored.emplace(key, value.constData());
            if (!added) {
                EXPECT_EQ(value.constData(), at->second);
            }
        }
    EXPECT_EQ(made, int(stored.size()));
    EXPECT_EQ(table.size(), stored.size());
}

TEST(TextTableTest, PastItsSizeKeepsNoNewTextButFindsTheOldOnes)
{
    Table table(3);
    int made = 0;
    const auto make = [&](QStringView text) {
        ++made;
        return text.toUtf8();
    };
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"a", u"d", u"e"})
        EXPECT_EQ(table.valueOf(text, make), QString::fromUtf16(text).toUtf8());
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(made, 6) << "a, b, c made and kept; d made twice, e once";
}

TEST(TextTableTest, EmptyValueIsNeverKept)
{
    Table table(8);
    int made = 0;
    const auto nothing = [&](QStringView) {
        ++made;
        return QByteArray();
    };
    EXPECT_TRUE(table.valueOf(u"x", nothing).isEmpty());
    EXPECT_TRUE(table.valueOf(u"x", nothing).isEmpty());
    EXPECT_EQ(made, 2);
    EXPECT_EQ(table.size(), 0u);
}

} // namespace
} // namespace tuvo
