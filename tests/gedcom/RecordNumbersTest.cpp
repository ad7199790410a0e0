#include "gedcom/RecordNumbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tuvo {
namespace {

// Records made one after the other, and records of a second run far from them in memory:
// every one keeps its number through the table's growth, strangers have none.
TEST(RecordNumbers, EveryRecordKeepsItsNumberStrangersHaveNone)
{
    std::vector<std::unique_ptr<char[]>> records;
    for (int i = 0; i < 5000; ++i)
        records.push_back(std::make_unique<char[]>(i % 7 == 0 ? 4096 : 48));
    TRecordNumbers numbers('F');
    numbers.reserve(100); // grows on the way
    for (std::size_t i = 0; i < records.size(); ++i)
        numbers.add(records[i].get(), std::uint32_t(i + 1));
    numbers.add(records[3].get(), 99999); // a record numbered again keeps its first number
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(numbers.number(records[i].get()), i + 1) << i;
    const auto stranger = std::make_unique<char[]>(48);
    EXPECT_EQ(numbers.number(stranger.get()), 0u);
    EXPECT_FALSE(numbers.contains(nullptr));
    EXPECT_EQ(numbers.id(records[11].get()), QByteArray("@F12@"));
    EXPECT_TRUE(numbers.id(stranger.get()).isEmpty());
    EXPECT_EQ(TRecordNumbers('I').number(records[0].get()), 0u); // an empty table
}

TEST(RecordNumbers, IdsOfEveryLength)
{
    EXPECT_EQ(MakeRecordId('I', 1), QByteArray("@I1@"));
    EXPECT_EQ(MakeRecordId('S', 1000000), QByteArray("@S1000000@"));
    EXPECT_EQ(MakeRecordId('L', 4294967295u), QByteArray("@L4294967295@"));
}

} // namespace
} // namespace tuvo
