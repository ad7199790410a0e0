// The place, the texts and the remembered geometry of a record window, as every window
// keeps them.

#include "settings/ui/WindowFrame.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/FormLanguage.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

namespace tuvo {
namespace {

// A record window as the program's windows are made: the frame made in the constructor,
// placed from the show event; it may refuse to close.
class FramedWindow : public QWidget {
public:
    FramedWindow() : QWidget(nullptr, Qt::Window)
    {
        frame = new TWindowFrame(this, QStringLiteral("Framed"), [this] { ++translations; });
        resize(300, 200);
    }

    TWindowFrame* frame;
    int translations = 0;
    int placings = 0;
    bool refuseClose = false;

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (frame->placeOnFirstShow())
            ++placings;
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose)
            event->ignore();
        else
            QWidget::closeEvent(event);
    }
};

class WindowFrameTest : public test::TuvoTest {};

TEST_F(WindowFrameTest, TheRememberedPlaceOnTheFirstShowingOnly)
{
    TWindowDimension& entry = WindowDimensions.FindOrAdd(QStringLiteral("Framed"));
    entry = {QStringLiteral("Framed"), 40, 30, 400, 250, {0, 0, 0}};
    FramedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.placings, 1);
    EXPECT_EQ(window.size(), QSize(400, 250));
    EXPECT_TRUE(window.frame->placed());

    // Shown again after the user moved it: it stays where the user put it.
    window.resize(350, 220);
    window.hide();
    window.show();
    EXPECT_EQ(window.placings, 1);
    EXPECT_EQ(window.size(), QSize(350, 220));
}

TEST_F(WindowFrameTest, ClosingOrHidingRemembersThePlace)
{
    FramedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(320, 210);
    window.close();
    const TWindowDimension* entry = WindowDimensions.Find(QStringLiteral("Framed"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 320);
    EXPECT_EQ(entry->height, 210);

    window.show();
    window.resize(330, 215);
    window.hide();
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("Framed"))->width, 330);
}

TEST_F(WindowFrameTest, NothingRememberedForAWindowNeverShownOrNotClosed)
{
    {
        FramedWindow never;
        never.close();
    }
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("Framed")), nullptr);

    FramedWindow window;
    window.refuseClose = true;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(WindowDimensions.Find(QStringLiteral("Framed")), nullptr);
}

TEST_F(WindowFrameTest, TheTextsAgainAfterEachLanguageChange)
{
    FramedWindow window;
    QEvent before(kBeforeTranslationEvent);
    QCoreApplication::sendEvent(&window, &before);
    EXPECT_EQ(window.translations, 0);
    for (int i = 1; i <= 2; ++i) {
        QEvent after(kAfterTranslationEvent);
        QCoreApplication::sendEvent(&window, &after);
        EXPECT_EQ(window.translations, i);
    }
}

} // namespace
} // namespace tuvo
