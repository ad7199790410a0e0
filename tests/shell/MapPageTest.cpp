#include "controls/ribbon/Ribbon.h"
#include "model/FamTree.h"
#include "model/GISclasses.h"
#include "model/Location.h"
#include "records/map/MapForm.h"
#include "records/places/EditLocationForm.h"
#include "shell/MainRibbon.h"
#include "tests/shell/MainFormFixture.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace tuvo::test {
namespace {

class MapPageTest : public MainFormTest {
protected:
    QAction* command(const char* name) const { return form->ribbon()->action(QLatin1String(name)); }
    // Runs a command of the Map page as the user's click does, and lets the map finish its
    // zoom; the page's states are computed again afterwards.
    void run(const char* name)
    {
        QAction* action = command(name);
        ASSERT_TRUE(action) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        if (TMapForm* map = mapWindow())
            while (map->zooming())
                map->zoomStep();
        form->EnableMenusNow(false);
    }
    TMapForm* mapWindow() const
    {
        return dynamic_cast<TMapForm*>(form->windows().window(TWindowKind::MapForm));
    }
    static double height(const TLatLonRect& box) { return box.latmax - box.latmin; }
    QString activePage() const
    {
        TRibbonPage* page = form->ribbon()->ribbon()->activePage();
        return page ? page->objectName() : QString();
    }
};

TEST_F(MapPageTest, TheMapPageDrivesTheMapWindow)
{
    start(withFile(family));
    form->EnableMenusNow(false);
    EXPECT_FALSE(command("MapZoomIn")->isEnabled());
    run("EditMap");
    TMapForm* map = mapWindow();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(activePage(), "RibbonPageMap");
    map->resize(800, 500);
    run("MapZoomFit");
    const TLatLonRect fit = map->Bounds();

    run("MapZoomIn");
    EXPECT_NEAR(height(map->Bounds()), height(fit) / 2, 1e-6);
    run("MapZoomOut");
    EXPECT_NEAR(height(map->Bounds()), height(fit), 1e-6);

    // The gallery's types, and the grid's state mirrored from the window's own action.
    run("MapStandardPlusGrid");
    EXPECT_EQ(map->maptypeid(), 1);
    EXPECT_TRUE(command("MapZoomGrid")->isChecked());
    run("MapStandard");
    EXPECT_EQ(map->maptypeid(), 0);
    EXPECT_FALSE(command("MapZoomGrid")->isChecked());

    // The export writes the places that have a position.
    auto* place = new TLocation(QStringLiteral("Map Page Test Place"));
    place->latitude = 50.5;
    place->longitude = 8.25;
    const QString file = folder + QStringLiteral("/places.kml");
    ui->files.push_back(file);
    run("MapExportToFile");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<name>Map Page Test Place</name>"));

    // Closed, the page's commands are off again and the map data is freed.
    map->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    form->EnableMenusNow(false);
    EXPECT_FALSE(command("MapZoomIn")->isEnabled());
    EXPECT_TRUE(command("EditMap")->isEnabled());
    EXPECT_EQ(gis->Layers().Count(), 1);
}

TEST_F(MapPageTest, ThePlaceEditorsMapButtonShowsTheMapPage)
{
    start(withFile(family));
    form->EnableMenusNow(false);
    ASSERT_NE(activePage(), "RibbonPageMap");
    TLocation* place = FAMtree->Locations->GetItemByName(QStringLiteral("Map Button Place"));
    place->latitude = 48.5f;
    place->longitude = 11.5f;
    form->ShowObject(place);
    auto* editor = dynamic_cast<TEditLocationForm*>(form->windows().window(TWindowKind::EditLocationForm));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->MapButton->isEnabled());

    QTest::mouseClick(editor->MapButton, Qt::LeftButton);
    TMapForm* map = mapWindow();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(activePage(), "RibbonPageMap");
    EXPECT_TRUE(command("MapZoomIn")->isEnabled());
    map->close();
}

TEST_F(MapPageTest, MaximizedTheMapFillsTheMainWindowBelowTheRibbonAndRestoresItsSize)
{
    start(withFile(family));
    form->resize(1200, 800);
    run("EditMap");
    TMapForm* map = mapWindow();
    ASSERT_TRUE(map);
    map->setGeometry(300, 350, 500, 320);
    const QRect before = map->geometry();
    const int ribbonHeight = form->ribbon()->height();
    ASSERT_GT(ribbonHeight, 0);

    // The main window's client area less the ribbon, on the screen.
    const QRect client = form->geometry();
    const QRect area(client.left(), client.top() + ribbonHeight, client.width(),
                     client.height() - ribbonHeight);
    const auto maximize = [map] {
        map->setWindowState(Qt::WindowMaximized);
        EXPECT_TRUE(QTest::qWaitFor([map] { return !(map->windowState() & Qt::WindowMaximized); }, 2000));
        QTest::qWait(50);
    };
    maximize();
    EXPECT_FALSE(map->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(map->frameGeometry(), area);

    // Maximized once more, it takes its former place and size again.
    maximize();
    EXPECT_EQ(map->geometry(), before);

    // Moved after filling the area, maximizing fills the area again.
    maximize();
    map->move(map->pos() + QPoint(30, 30));
    QTest::qWait(50);
    maximize();
    EXPECT_EQ(map->frameGeometry(), area);
    map->close();
}

} // namespace
} // namespace tuvo::test
