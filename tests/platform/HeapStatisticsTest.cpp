#include "platform/HeapStatistics.h"

#include <gtest/gtest.h>

namespace tuvo {
namespace {

TEST(HeapStatisticsTest, FiguresInBytesKilobytesAndMegabytes)
{
    struct Case {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {1024, "1024 Bytes"},
        {1025, "1 kBytes"},
        {2047, "1 kBytes"},
        {1048576, "1024 kBytes"},
        {1048577, "1 MBytes"},
        {5 * 1048576 + 1048575, "5 MBytes"},
        {std::int64_t(3) << 40, "3145728 MBytes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatbytes(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

} // namespace
} // namespace tuvo
