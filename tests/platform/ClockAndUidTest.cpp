#include "platform/Clock.h"
#include "platform/UidSource.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace tuvo {
namespace {

class ClockAndUid : public test::TuvoTest {};

const QDateTime kFixed(QDate(2024, 2, 29), QTime(23, 59, 30));

TEST_F(ClockAndUid, InstalledClockIsUsedUntilTheReset)
{
    FixedClock& fixed = installClock(std::make_unique<FixedClock>(kFixed));
    EXPECT_EQ(clock().now(), kFixed);
    EXPECT_EQ(clock().today(), QDate(2024, 2, 29));
    fixed.advanceSeconds(31);
    EXPECT_EQ(clock().today(), QDate(2024, 3, 1));

    test::resetGlobals();
    EXPECT_EQ(clock().now(), test::kTestNow);

    resetClock();
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock().now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, QDateTime::currentDateTime());
}

TEST_F(ClockAndUid, SequenceSourceGivesKnownUids)
{
    setUidSource(std::make_unique<SequenceUidSource>(0x0102, 0xAA));
    const UidBytes first = uidSource().next();
    const UidBytes second = uidSource().next();
    EXPECT_EQ(first, (UidBytes{0, 0, 0, 0, 0, 0, 0, 0xAA, 0, 0, 0, 0, 0, 0, 0x01, 0x02}));
    EXPECT_EQ(second[15], 0x03);

    test::resetGlobals();
    EXPECT_EQ(uidSource().next(), (UidBytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));

    resetUidSource();
    std::set<UidBytes> seen;
    for (int i = 0; i < 100; ++i)
        seen.insert(uidSource().next());
    EXPECT_EQ(seen.size(), 100u); // the system source: random, no repeats
}

// The system source draws its bytes a block at a time: across several blocks, and on a
// second thread with a block of its own, no UID comes twice.
TEST_F(ClockAndUid, SystemSourceRepeatsNoUidAcrossBlocksAndThreads)
{
    SystemUidSource source;
    std::set<UidBytes> seen;
    constexpr int kUids = 2000;
    for (int i = 0; i < kUids; ++i)
        seen.insert(source.next());
    std::vector<UidBytes> other;
    std::thread worker([&] {
        for (int i = 0; i < kUids; ++i)
            other.push_back(source.next());
    });
    worker.join();
    seen.insert(other.begin(), other.end());
    EXPECT_EQ(seen.size(), std::size_t(2 * kUids));
    EXPECT_FALSE(seen.count(UidBytes{}));
}

} // namespace
} // namespace tuvo
