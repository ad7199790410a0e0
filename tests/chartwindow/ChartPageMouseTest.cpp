/*
 * Sends mouse, menu and key events straight to the page mouse handler and checks which boxes it
 * picks and what it asks of the window. Positions are given in mm on a page and turned into view
 * pixels, the handler finds the box through the fake output, and the recording host logs the
 * requests in order. The host keeps a real selection, so one event can build on what an earlier
 * one selected. The tests also read the handler's own record of the box under the pointer.
 */
#include "charts/print/WexoPrintDocument.h"
#include "charts/selection/Selection.h"
#include "chartwindow/ChartPageMouse.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/template/RenderSettings.h"
#include "model/Individual.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/TestSupport.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tuvo {
namespace {

// A box that is no record.
class PlainRep final : public TRep {
public:
    using TRep::TRep;
    QString GetInfo(const QString&) const override { return {}; }
    int GetInfoCount(const QString&) const override { return 0; }
    void PerformMethod(TParserTree&) const override {}
};

// Two pages with a person's box and a plain box on the first, each a rectangle in mm.
class BoxOutput final : public test::FakeOutput {
public:
    // The person's box covers x 20 to 60 and y 20 to 40 mm, the plain box x 20 to 60 and y 60 to
    // 80. The tests therefore aim at the centres (40, 30) and (40, 70), and at (150, 200) for bare
    // paper.
    BoxOutput() : FakeOutput(2)
    {
        place(person, 20, 20);
        place(plain, 20, 60);
    }
    TRep* RepAt(int pg, double x, double y) override
    {
        for (TRep* rep : {static_cast<TRep*>(&person), static_cast<TRep*>(&plain)})
            if (rep->PtInRep(pg, x, y))
                return rep;
        return nullptr;
    }
    void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& reps) override
    {
        // The rectangle is kept so that a test can check how pixels became mm. Boxes that are only
        // partly inside it are left out, and hits are appended without clearing reps.
        asked.push_back({pg, ax, ay, adx, ady});
        for (TRep* rep : {static_cast<TRep*>(&person), static_cast<TRep*>(&plain)})
            if (rep->FullyInRect(pg, ax, ay, adx, ady))
                reps.push_back(rep);
    }

    struct Rect {
        int page;
        double x, y, dx, dy;
    };
    // Declared before person, which is built with its address. The boxes also use rendersettings,
    // which is there by then because the base class is built before the members.
    TIndividual someone;
    TIndiRep person{&someone, &rendersettings->IndiContents(), this, nullptr, nullptr};
    PlainRep plain{&rendersettings->HeaderContents(), this, nullptr, nullptr};
    std::vector<Rect> asked;

private:
    static void place(TRep& rep, double x, double y)
    {
        rep.page = 1;
        rep.posx = x;
        rep.posy = y;
        rep.dx = 40;
        rep.dy = 20;
    }
};

// A window that keeps a selection and records what the mouse asks of it.
class RecordingMouseHost final : public ChartPageMouseHost {
public:
    TGraphOutput* shownOutput() const override { return output.get(); }
    bool settingUp() const override { return setup; }
    bool engineBusy() const override { return busy; }
    int shownPage() const override { return page; }
    void pressedOnPage(int p) override
    {
        page = p;
        calls.push_back("page " + std::to_string(p));
    }
    TChartSelection& selection() override { return chosen; }
    void ClearSelection() override
    {
        chosen.Clear();
        calls.push_back("clear");
    }
    // The log entry is written even for a null rep, as "select none", but the selection is changed
    // only for a real box. Clearing is not done here: it is a separate request by the caller, and
    // Ctrl clicks leave it out.
    void selectMouse(TRep* rep, const TRenderContent*, bool toggle) override
    {
        calls.push_back(std::string("select ") + name(rep) + (toggle ? " toggled" : ""));
        if (rep)
            chosen.SelectFrame(FrameInEffect(*rep->contents, rep), rep->contents, toggle ? tmToggle : tmOn);
    }
    void afterSelectionChange() override { calls.push_back("after"); }
    void SetPanels() override { calls.push_back("panels"); }
    bool actionChecked(const char* name) const override
    {
        const auto it = checked.find(name);
        return it != checked.end() && it->second;
    }
    void checkAction(const char* name, bool on) override { checked[name] = on; }
    void showRecord(TRecord* record) override
    {
        calls.push_back(std::string("record ") + (record == &output->someone ? "someone" : "other"));
    }
    // The menu belongs to the host and is used again for each popup, so a test closes it before it
    // goes on.
    QMenu* popupMenuFor(const TRep* rep) override
    {
        calls.push_back(std::string("popup ") + name(rep));
        return &menu;
    }

    const char* name(const TRep* rep) const
    {
        return rep == &output->person ? "person" : rep == &output->plain ? "plain" : "none";
    }

    std::unique_ptr<BoxOutput> output = std::make_unique<BoxOutput>();
    TChartSelection chosen;
    bool setup = false;
    bool busy = false;
    int page = 1;
    std::map<std::string, bool> checked{{"PreviewSexSelect", false}};
    std::vector<std::string> calls;
    QMenu menu;
};

class ChartPageMouseTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        document.Width = document.PaperWidth = 210;
        document.Height = document.PaperHeight = 297;
        document.NumPages = 2;
        view.setDocument(&document);
        view.resize(700, 900);
        view.SetZoom(1.0);
        view.TrackGrab = false; // the arrow tool
        // The view has to be shown, because a child widget such as the rubber band counts as
        // visible only when its parent is visible too.
        view.show();
    }
    // A point in mm on a page as a pixel of the view.
    QPoint pixel(double mmx, double mmy, int page = 1) const
    {
        // Pages count from 1 here but from 0 in ContentOffset. The offset is the page's corner in
        // the view, and mm times zoom times pixels per mm is the way from there.
        const QPoint o = view.ContentOffset(page - 1);
        return QPoint(o.x() + qRound(mmx * view.Zoom() * view.horzdpmm()),
                      o.y() + qRound(mmy * view.Zoom() * view.vertdpmm()));
    }
    bool send(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = {},
              Qt::MouseButton button = Qt::LeftButton)
    {
        // As in Qt's own events, a release no longer lists its button as held. Moves carry no held
        // button either, so a drag can be recognised only from the press that came before it.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), view.viewport()->mapToGlobal(QPointF(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        return mouse.viewEvent(view.viewport(), &event);
    }
    // Press, moves through the points, release at the last.
    void drag(const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = {},
              Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, path.front(), modifiers, button);
        // The first move is at the point of the press itself, so a path of one point is a click
        // with a move of distance 0 in it.
        for (QPoint at : path)
            send(QEvent::MouseMove, at, modifiers);
        send(QEvent::MouseButtonRelease, path.back(), modifiers, button);
    }

    RecordingMouseHost host;
    TWexoPrintDocument document;
    TWexoPrintPreview view;
    TChartPageMouse mouse{host, view};
};

TEST_F(ChartPageMouseTest, ClicksAndDragsOfTheArrowTool)
{
    using Calls = std::vector<std::string>;
    const QPoint person = pixel(40, 30);
    const QPoint paper = pixel(150, 200);
    struct Case {
        const char* name;
        std::vector<QPoint> path;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button;
        Calls calls;
        bool grabs = false; // the drag moves the sheet
    };
    // A click may wander 4 pixels along each axis, and 5 make it a drag. The distance is taken per
    // axis: (4, -4) adds up to 8 and is still a click. Without Ctrl the selection is cleared even
    // when the press turns into a drag, which then selects nothing.
    const Case cases[] = {
        {"a click picks the box", {person}, {}, Qt::LeftButton, {"clear", "select person", "panels"}},
        {"Ctrl keeps the selection", {person}, Qt::ControlModifier, Qt::LeftButton,
         {"select person toggled", "panels"}},
        {"paper picks nothing", {paper}, {}, Qt::LeftButton, {"clear", "select none", "panels"}},
        {"four pixels are still a click", {person, person + QPoint(4, -4)}, {}, Qt::LeftButton,
         {"clear", "select person", "panels"}},
        {"a drag grabs the page and picks nothing", {person, person + QPoint(5, 0)}, {}, Qt::LeftButton,
         {"clear", "panels"}, true},
        {"the right button leaves all to the popup", {person}, {}, Qt::RightButton, {}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        // A drag leaves the grab on after its release, so it is reset for the next row.
        view.TrackGrab = false;
        drag(c.path, c.modifiers, c.button);
        EXPECT_EQ(host.calls, c.calls) << c.name;
        EXPECT_EQ(view.TrackGrab, c.grabs) << c.name;
    }
    EXPECT_EQ(mouse.rubberBand(), nullptr);
}

TEST_F(ChartPageMouseTest, NothingIsPickedWhileSetUpOrBusy)
{
    // Each round sets exactly one of the two conditions, so either of them must be enough to block
    // a click, a band, a double click and the popup.
    for (bool busy : {false, true}) {
        host.setup = !busy;
        host.busy = busy;
        host.calls.clear();
        drag({pixel(40, 30)});
        drag({pixel(40, 30), pixel(100, 100)}, Qt::AltModifier);
        send(QEvent::MouseButtonDblClick, pixel(40, 30));
        EXPECT_TRUE(host.calls.empty()) << busy;
        EXPECT_EQ(mouse.mouse_rep, nullptr);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pixel(40, 30), view.viewport()->mapToGlobal(pixel(40, 30)));
        // The event counts as handled although no popup opens.
        EXPECT_TRUE(mouse.viewEvent(view.viewport(), &menu));
        EXPECT_TRUE(host.calls.empty()) << busy;
    }
}

// The band runs from (10, 10) to (70, 50) mm, so the output must be asked for a rectangle of 60 by
// 40 mm at (10, 10). The person's box ends at (60, 40) and is inside; the plain box starts at y 60
// and is not. The tolerance of 0.5 mm allows for rounding to pixels.
TEST_F(ChartPageMouseTest, AnAltDragDrawsABandAndSelectsWhatLiesWhollyInside)
{
    // From left of and above the person's box to below it, short of the plain box.
    const QPoint from = pixel(10, 10);
    const QPoint to = pixel(70, 50);
    send(QEvent::MouseButtonPress, from, Qt::AltModifier);
    send(QEvent::MouseMove, (from + to) / 2, Qt::AltModifier);
    send(QEvent::MouseMove, to, Qt::AltModifier);
    ASSERT_TRUE(mouse.rubberBand());
    EXPECT_TRUE(mouse.rubberBand()->isVisible());
    EXPECT_EQ(mouse.rubberBand()->geometry(), QRect(from, to).normalized());
    EXPECT_FALSE(view.TrackMargins);
    host.calls.clear();
    send(QEvent::MouseButtonRelease, to, Qt::AltModifier);
    EXPECT_FALSE(mouse.rubberBand()->isVisible());
    EXPECT_TRUE(view.TrackMargins);
    // There is no "select" entry, as the band fills the selection directly instead of going
    // through selectMouse, and reports the change once at the end.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "after", "panels"}));
    ASSERT_EQ(host.output->asked.size(), 1u);
    const BoxOutput::Rect& rect = host.output->asked[0];
    EXPECT_EQ(rect.page, 1);
    EXPECT_NEAR(rect.x, 10, 0.5);
    EXPECT_NEAR(rect.y, 10, 0.5);
    EXPECT_NEAR(rect.dx, 60, 0.5);
    EXPECT_NEAR(rect.dy, 40, 0.5);
    EXPECT_TRUE(host.chosen.hasFrame(FrameInEffect(*host.output->person.contents, &host.output->person)));
    EXPECT_FALSE(host.chosen.hasFrame(FrameInEffect(*host.output->plain.contents, &host.output->plain)));
}

// The host takes over the page it is told about, so a second press there must not report it again.
TEST_F(ChartPageMouseTest, APressOnAnotherPageMakesItCurrent)
{
    drag({pixel(150, 200, 2)});
    EXPECT_EQ(host.calls.front(), "page 2");
    host.calls.clear();
    drag({pixel(150, 200, 2)});
    EXPECT_EQ(host.calls.front(), "clear"); // already current
}

// With the hand tool a person's box acts as a button: a move makes it hot, a press pushes it, and
// a release without a drag opens the record. The selection is left alone, so no "clear" appears.
// With the arrow tool the same record opens on a double click.
TEST_F(ChartPageMouseTest, TheHandToolsButtonOpensThePersonADoubleClickAnyRecord)
{
    mouse.SetHandMode(true);
    EXPECT_TRUE(host.checked["PreviewToolHand"]);
    const QPoint person = pixel(40, 30);
    send(QEvent::MouseMove, person);
    EXPECT_EQ(mouse.hot.rep, &host.output->person);
    send(QEvent::MouseButtonPress, person);
    EXPECT_TRUE(mouse.hot.pushed);
    send(QEvent::MouseButtonRelease, person);
    EXPECT_FALSE(mouse.hot.pushed);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"record someone", "panels"}));

    // A drag is no click; a plain box is no button.
    host.calls.clear();
    drag({person, person + QPoint(5, 0)});
    drag({pixel(40, 70)});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"panels", "panels"}));
    EXPECT_EQ(mouse.hot.rep, nullptr);

    // The arrow tool: a double click opens the record, on a plain box nothing.
    mouse.SetHandMode(false);
    EXPECT_FALSE(host.checked["PreviewToolHand"]);
    for (const QPoint at : {person, pixel(40, 70)}) {
        host.calls.clear();
        send(QEvent::MouseMove, at);
        send(QEvent::MouseButtonDblClick, at);
        EXPECT_EQ(host.calls, at == person ? std::vector<std::string>{"record someone"} : std::vector<std::string>{});
    }
}

// What the popup does to the selection depends on the box under it. If the box is already
// selected, the selection stays and only the popup is asked for; otherwise the selection is
// cleared and the box selected first, so the menu acts on what the user pointed at.
TEST_F(ChartPageMouseTest, ThePopupOpensOverTheBoxAndKeepsASelectionThatHoldsIt)
{
    const QPoint person = pixel(40, 30);
    drag({person});
    host.calls.clear();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, person, view.viewport()->mapToGlobal(person));
    EXPECT_TRUE(mouse.viewEvent(view.viewport(), &menu));
    EXPECT_EQ(host.calls, std::vector<std::string>{"popup person"});
    EXPECT_EQ(mouse.menu_rep, &host.output->person);
    host.menu.close();

    // Over a box outside the selection that box is selected alone.
    const QPoint plain = pixel(40, 70);
    host.calls.clear();
    QContextMenuEvent other(QContextMenuEvent::Mouse, plain, view.viewport()->mapToGlobal(plain));
    mouse.viewEvent(view.viewport(), &other);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"clear", "select plain", "popup plain"}));
    host.menu.close();

    // The menu key opens it over the selected box; Escape clears the selection.
    host.calls.clear();
    // The event carries no useful position, so the box has to come from the selection, which is
    // the plain box since the popup before. Key events go to the view itself, not to its viewport.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    EXPECT_TRUE(mouse.viewEvent(&view, &key));
    EXPECT_EQ(host.calls, std::vector<std::string>{"popup plain"});
    host.menu.close();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(mouse.viewEvent(&view, &escape));
    EXPECT_TRUE(host.chosen.empty());

    // Boxes thrown away are pointed at no more.
    mouse.dropPlacedBoxes();
    EXPECT_EQ(mouse.mouse_rep, nullptr);
    EXPECT_EQ(mouse.menu_rep, nullptr);
}

} // namespace
} // namespace tuvo
