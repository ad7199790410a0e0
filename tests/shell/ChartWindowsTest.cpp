#include "shell/ChartWindows.h"

#include "settings/ui/FormLanguage.h"
#include "tests/support/TestSupport.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/IdleScheduler.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>

#include <gtest/gtest.h>

namespace tuvo::test {
namespace {

// A chart window that writes what is asked of it into the log it shares with the host.
class LoggingChart final : public QWidget, public ChartWindowPort {
public:
    LoggingChart(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(m_name);
        auto* print = new QAction(this);
        print->setObjectName(QStringLiteral("Print"));
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        addAction(print);
    }
    QWidget* widget() override { return this; }
    void AppendLog(const QString& line) override
    {
        // Only the steps, without their times.
        static const QRegularExpression time(QStringLiteral("( done\\.)? ?(Total=)?[0-9.]+s$"));
        m_log << m_name + QStringLiteral(" log ") + QString(line).remove(time);
    }
    void EndSetup() override { m_log << m_name + QStringLiteral(" EndSetup"); }
    void PageCheck() override { m_log << m_name + QStringLiteral(" PageCheck"); }
    int languageEvents = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == kAfterTranslationEvent)
            ++languageEvents;
        return QWidget::event(event);
    }

private:
    QString m_name;
    QStringList& m_log;
};

class RecordingChartsHost final : public ChartWindowsHost {
public:
    QStringList log;
    void chartStatesNow() override { log << QStringLiteral("states now"); }
    void showLayoutPage() override { log << QStringLiteral("Layout page"); }
    void chartWindowGone() override { log << QStringLiteral("gone"); }
};

class ChartWindowsTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        window.resize(800, 600);
        window.show();
    }
    LoggingChart* chart(const char* name) { return new LoggingChart(QString::fromUtf8(name), host.log); }
    std::string steps() const { return host.log.join(u'|').toStdString(); }
    QTabBar* tabs() const { return charts.area()->findChild<QTabBar*>(); }
    static void settle()
    {
        for (int turn = 0; turn < 3; ++turn) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    RecordingChartsHost host;
    QWidget window;
    WindowRegistry windows;
    TIdleScheduler idle{[this] { return windows.graphs(); }};
    TChartWindows charts{host, window, windows, idle};
};

TEST_F(ChartWindowsTest, ANewChartWindowIsListedShownActiveAndOnItsLayoutPage)
{
    charts.add(nullptr);
    EXPECT_TRUE(host.log.isEmpty());

    LoggingChart* first = chart("A");
    charts.add(first);
    EXPECT_EQ(steps(), "A log AddGraphForm|A log AddGraphForm - Show|A EndSetup|A log AddGraphForm - BringToFront|"
                       "states now|A log AddGraphForm - EnableMenus|Layout page|A PageCheck|"
                       "A log AddGraphForm - SetFocus|A log AddGraphForm");
    EXPECT_EQ(windows.graphs(), QList<ChartWindowPort*>{first});
    ASSERT_EQ(charts.area()->subWindowList().size(), 1);
    EXPECT_EQ(charts.area()->activeSubWindow()->widget(), first);
    EXPECT_EQ(charts.current(), first);
    EXPECT_TRUE(idle.isAwake());
    // Ctrl+P stays the main window's print command.
    EXPECT_TRUE(first->findChild<QAction*>(QStringLiteral("Print"))->shortcut().isEmpty());

    // A chart built ahead is shown without page check.
    host.log.clear();
    LoggingChart* built = chart("B");
    charts.showBuilt(built);
    EXPECT_EQ(steps(), "B EndSetup|states now|Layout page");
    EXPECT_EQ(windows.graphs(), (QList<ChartWindowPort*>{first, built}));
}

TEST_F(ChartWindowsTest, TheCurrentChartIsTheActiveTabsElseTheOneLastActive)
{
    LoggingChart* first = chart("A");
    LoggingChart* second = chart("B");
    charts.add(first);
    charts.add(second);
    QMdiArea* area = charts.area();
    EXPECT_EQ(charts.current(), second);

    area->setActiveSubWindow(area->subWindowList().at(0));
    EXPECT_EQ(charts.current(), first);
    // No tab active (the main window lost the focus to another window): the last active one.
    area->setActiveSubWindow(nullptr);
    ASSERT_EQ(area->activeSubWindow(), nullptr);
    EXPECT_EQ(charts.current(), first);

    // The last active one closes: the active tab's, else none.
    host.log.clear();
    first->close();
    settle();
    EXPECT_EQ(steps(), "gone");
    EXPECT_EQ(area->subWindowList().size(), 1); // no empty frame left behind
    EXPECT_EQ(windows.graphs(), QList<ChartWindowPort*>{second});
    EXPECT_EQ(charts.current(), area->activeSubWindow() ? second : nullptr);
    second->close();
    settle();
    EXPECT_TRUE(area->subWindowList().isEmpty());
    EXPECT_EQ(charts.current(), nullptr);
}

TEST_F(ChartWindowsTest, TheTabShowsTheTitleAsItStandsAndTheChartsHearOfANewLanguage)
{
    LoggingChart* first = chart("Smith & Jones");
    LoggingChart* second = chart("B");
    charts.add(first);
    charts.add(second);
    ASSERT_TRUE(tabs());
    // The tab bar would take "&" as the mark of a shortcut key.
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Smith && Jones"));
    first->setWindowTitle(QStringLiteral("Miller & Sons"));
    EXPECT_EQ(tabs()->tabText(0), QStringLiteral("Miller && Sons"));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("B"));

    QEvent translated(kAfterTranslationEvent);
    charts.passOn(&translated);
    EXPECT_EQ(first->languageEvents, 1);
    EXPECT_EQ(second->languageEvents, 1);
}

} // namespace
} // namespace tuvo::test
