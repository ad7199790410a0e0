/*
 * Checks a portrait button from the request for a file to the shown icon. The fixture puts a
 * counting reader in front of the real one and holds one chosen file back on a semaphore, so a
 * test decides when that load ends. A request changes the state at once, while a finished load
 * reaches the button through posted events, which settle() delivers. The read counter tells a new
 * load from a reused one.
 */
#include "editors/person/PortraitButton.h"

#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSemaphore>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace tuvo {
namespace {

using State = TPortraitButton::State;

class PortraitButtonTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        folder = test::freshFolder(QStringLiteral("portraits"));
        red = picture(QStringLiteral("red.png"), QSize(60, 60), Qt::red);
        tall = picture(QStringLiteral("tall.png"), QSize(200, 400), Qt::green);
        wide = picture(QStringLiteral("wide.png"), QSize(400, 100), Qt::blue);
        slow = picture(QStringLiteral("slow.png"), QSize(60, 60), Qt::yellow);
        missing = QDir(folder).filePath(QStringLiteral("missing.jpg"));
        // Counts the reads; the slow file waits until the test lets it go.
        setPortraitReader([this](const QString& file, QSize box) {
            // The reader runs beside the test's own thread, so the counter has to be atomic.
            ++reads;
            if (file == slow)
                gate.acquire();
            return readPortrait(file, box);
        });
        button = std::make_unique<TPortraitButton>();
        button->resize(58, 58);
    }
    void TearDown() override
    {
        // A test that stopped early may leave the reader blocked on the gate, and the wait below
        // would then never end. 100 permits are far more than one test's reads of the slow file.
        gate.release(100);
        waitForPortraitLoads();
        button.reset();
        QCoreApplication::sendPostedEvents();
        // The installed reader captures this fixture, so it is taken out after the loads have
        // ended and before the fixture goes.
        setPortraitReader({});
        TuvoTest::TearDown();
    }
    QString picture(const QString& name, QSize size, Qt::GlobalColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(image.save(file));
        return file;
    }
    // Every load finished and handed over.
    static void settle()
    {
        // The wait comes first, so that the results are posted by the time the second call
        // delivers them. The other way round, a result could stay in the queue.
        waitForPortraitLoads();
        QCoreApplication::sendPostedEvents();
    }
    QColor shownColour() const { return button->portrait().pixelColor(0, 0); }

    QString folder, red, tall, wide, slow, missing;
    QSemaphore gate;
    std::atomic<int> reads{0};
    std::unique_ptr<TPortraitButton> button;
};

TEST_F(PortraitButtonTest, NoMediumShowsThePlaceholderWithoutReading)
{
    button->request(QString());
    settle();
    EXPECT_EQ(button->state(), State::Placeholder);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(reads, 0);
    test::saveScreenshot(button->grab().toImage(), QStringLiteral("Portrait-placeholder"));
}

TEST_F(PortraitButtonTest, APictureLoadsInTheBackground)
{
    button->request(red);
    EXPECT_EQ(button->state(), State::Loading);
    EXPECT_FALSE(button->icon().isNull());
    settle();
    EXPECT_EQ(button->state(), State::Picture);
    EXPECT_EQ(shownColour(), QColor(Qt::red));
    EXPECT_EQ(button->iconSize(), QSize(48, 48));

    button->request(red); // loaded already: nothing is read again
    settle();
    EXPECT_EQ(reads, 1);
}

TEST_F(PortraitButtonTest, TallAndWidePicturesKeepTheirProportions)
{
    button->request(tall);
    settle();
    // The 200 by 400 picture is bound by its height: 48 high and 200 * 48 / 400 = 24 wide. The 400
    // by 100 one below is bound by its width: 100 * 48 / 400 = 12 high.
    EXPECT_EQ(button->iconSize(), QSize(24, 48));
    test::saveScreenshot(button->grab().toImage(), QStringLiteral("Portrait-tall"));
    button->request(wide);
    settle();
    EXPECT_EQ(button->iconSize(), QSize(48, 12));
    // The picture is decoded small, in its proportions, however large the file.
    EXPECT_LE(button->portrait().width(), 2 * 48 * 2);
    EXPECT_EQ(button->portrait().width(), 4 * button->portrait().height());
}

TEST_F(PortraitButtonTest, AMissingFileShowsBrokenUntilAReadablePictureComes)
{
    const QString notAPicture = QDir(folder).filePath(QStringLiteral("notes.jpg"));
    QFile text(notAPicture);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (const QString& file : {missing, notAPicture}) {
        button->request(file);
        settle();
        EXPECT_EQ(button->state(), State::Broken) << file.toStdString();
        EXPECT_FALSE(button->icon().isNull());
    }
    test::saveScreenshot(button->grab().toImage(), QStringLiteral("Portrait-broken"));
    button->request(red);
    EXPECT_EQ(button->state(), State::Loading);
    test::saveScreenshot(button->grab().toImage(), QStringLiteral("Portrait-loading"));
    settle();
    EXPECT_EQ(button->state(), State::Picture);
}

TEST_F(PortraitButtonTest, AQuickSwitchDropsTheLateResult)
{
    button->request(slow);
    button->request(QString()); // the next person has no media
    EXPECT_EQ(button->state(), State::Placeholder);
    button->request(red); // and the one after that a quick picture
    // settle() would wait for the held load as well, so the loop only delivers events. It ends
    // once the red file has loaded beside the blocked one.
    while (button->state() != State::Picture)
        QCoreApplication::sendPostedEvents(); // the slow load is still held
    EXPECT_EQ(shownColour(), QColor(Qt::red));

    gate.release();
    settle();
    EXPECT_EQ(button->state(), State::Picture);
    EXPECT_EQ(shownColour(), QColor(Qt::red));
}

TEST_F(PortraitButtonTest, RequestsForAFileLoadingAlreadyMerge)
{
    button->request(slow);
    button->request(slow);
    button->request(QString());
    button->request(slow);
    // One permit serves one read. A second read of the slow file would block and keep settle()
    // from returning.
    gate.release();
    settle();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(button->state(), State::Picture);
    EXPECT_EQ(shownColour(), QColor(Qt::yellow));
}

TEST_F(PortraitButtonTest, ClosingDuringALoadHandsNothingOver)
{
    QPointer<TPortraitButton> closed = button.get();
    button->request(slow);
    button.reset();
    gate.release();
    // The load ends after its button is gone, so nothing delivered here may touch the deleted
    // widget.
    settle();
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(reads, 1);
}

} // namespace
} // namespace tuvo
