/*
 * These tests send mouse, key and context menu events to the page view of a real chart window and
 * check the selection, the scroll position, the ribbon actions and the records it asks the main
 * window to show. SetUp reads a small family file, builds its ancestor chart and zooms to fit; the
 * helpers then find a person's box and turn its millimetres into pixels. Positions must be worked
 * out after a zoom or scroll has settled, and boxes looked up again after a rebuild, since both go
 * stale. Fakes stand in for the printer and the main window and are removed after the window is
 * gone.
 */
#include "charts/books/GraphBook.h"
#include "charts/lists/ListRegistration.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/template/RenderSettings.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>
#include <QTest>
#include <gtest/gtest.h>

namespace tuvo {
namespace {

// The ancestors of Sam, whose great-grandmother Dora is also the mother of his
// great-grandmother Gwen: her husband Hal's line down to that family is a cross-link.
class GraphFormMouseTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<test::FakePrinter>());
        installMainWindowPort(&main);
        // The tables, readers and chart kinds are registered before the family file is read and
        // the chart is created from it.
        InstallRepFactory();
        InitEventCodeTables();
        InitGEDCOMtags();
        InstallRecordReaders();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = test::dataPath(QStringLiteral("chartwindow/crosslink.ged"));
        options.ExceptionsToNotesSetting = etnNoNotes;
        ASSERT_TRUE(READgedcomFile(options).ok());
        TIndividual* sam = person("Sam");
        ASSERT_TRUE(sam);
        // An array of one, because CreateGraphOutput takes a range of starting persons. It must
        // not contain null, hence the check before.
        TIndividual* const persons[] = {sam};
        QString diagnostic;
        std::unique_ptr<TGraphOutput> output =
            CreateGraphOutput(gtAncestors, persons, {}, nullptr, &diagnostic);
        ASSERT_TRUE(output) << diagnostic.toStdString();
        ASSERT_TRUE(output->LoadLayout(QStringLiteral("Standard"), QString()));
        // The window takes over the output and leaves the local pointer empty. From here on the
        // chart is reached through the window.
        window = std::make_unique<TGraphForm>(std::move(output));
        window->resize(1000, 700);
        window->show();
        window->Build();
        QCoreApplication::processEvents();
        // Borrowed from the window and valid only while it lives. The cast also confirms that an
        // ancestor chart is a tree, whose rows the helpers walk through.
        tree = dynamic_cast<TGraphTree*>(window->GraphOutput());
        ASSERT_TRUE(tree);
        // With the sheet fitted into the view, the boxes lie inside the viewport and can be
        // clicked without scrolling.
        window->pageCommands().PreviewZoomFitExecute();
    }
    void TearDown() override
    {
        // The window goes first, while the port, the printer and the family it works with still
        // exist.
        window.reset();
        installMainWindowPort(nullptr);
        installPrinterBackend(nullptr);
        // SetUp may have stopped at an early ASSERT, and TearDown runs all the same, so there may
        // be no tree to free.
        if (FAMtree)
            FreeFamTree();
        TuvoTest::TearDown();
    }

    // Gives the first person with that given name, or null. The names used in the tests have to be
    // unique in the file for this to be clear.
    static TIndividual* person(const char* given)
    {
        for (int i = 0; i < FAMtree->INDIviduals->count(); ++i)
            if ((*FAMtree->INDIviduals)[i]->GetFirstName() == QLatin1String(given))
                return (*FAMtree->INDIviduals)[i];
        return nullptr;
    }
    // Searches the generations from genmin to genmax, both included, and returns the first box of
    // that name. The pointer belongs to the chart and is lost when the chart is built again.
    TIndiRep* box(const char* given) const
    {
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            for (int i = 0; i < tree->row(g).Count(); ++i)
                if (auto* rep = dynamic_cast<TIndiRep*>(tree->row(g).GetItem(i));
                    rep && rep->indi && rep->indi->GetFirstName() == QLatin1String(given))
                    return rep;
        return nullptr;
    }
    // A point in millimetres on the tree as a pixel of the page view.
    QPoint pixel(double mmx, double mmy) const
    {
        const TWexoPrintPreview& view = *window->pageView();
        const QPoint o = view.ContentOffset(0);
        // Millimetres times zoom times pixels per millimetre, added to the page's origin in the
        // view. At zoom 0.5 and 4 pixels per millimetre, 30 mm lie 60 pixels right of that origin.
        return QPoint(o.x() + qRound(mmx * view.Zoom() * view.horzdpmm()),
                      o.y() + qRound(mmy * view.Zoom() * view.vertdpmm()));
    }
    QPoint centre(const TRep& rep) const { return pixel(rep.posx + rep.dx / 2, rep.posy + rep.dy / 2); }
    // A pixel of the box where no text line is (a click there picks the box, not a line).
    QPoint blank(const TRep& rep) const
    {
        const TWexoPrintPreview& view = *window->pageView();
        const QPoint from = pixel(rep.posx, rep.posy);
        const QPoint to = pixel(rep.posx + rep.dx, rep.posy + rep.dy);
        // Tries the pixels inside the box row by row, starting one pixel in from the edge. Each is
        // converted back to millimetres and accepted if this very box is hit there and no content
        // line is.
        for (int y = from.y() + 1; y < to.y(); ++y)
            for (int x = from.x() + 1; x < to.x(); ++x) {
                int page = 0;
                double mmx = 0, mmy = 0;
                bool outside = false;
                view.ScreenToPageMM(x, y, page, mmx, mmy, outside);
                if (tree->RepAt(page, mmx, mmy) == &rep && !ContentsAt(rep, mmx, mmy))
                    return QPoint(x, y);
            }
        // Records the failure but still returns a point, because the caller needs one to go on
        // with.
        ADD_FAILURE() << "no blank pixel in the box";
        return centre(rep);
    }
    // Several boxes can be drawn with one shared frame, and the selection holds frames and not
    // boxes. The tests therefore compare the frame in effect.
    TRenderFrame* frameOf(const TRep& rep) const { return FrameInEffect(*rep.contents, &rep); }
    // A pixel of the page view on the sheet where no box is.
    QPoint paperPixel() const
    {
        const TWexoPrintPreview& view = *window->pageView();
        const QRect port = view.viewport()->rect();
        // Searches in steps of 7 pixels and keeps 20 away from the border. That leaves some room
        // for the drag that starts at the point found.
        for (int y = port.top() + 20; y < port.bottom() - 20; y += 7)
            for (int x = port.left() + 20; x < port.right() - 20; x += 7) {
                int page = 0;
                double mmx = 0, mmy = 0;
                bool outside = false;
                view.ScreenToPageMM(x, y, page, mmx, mmy, outside);
                if (!outside && !tree->RepAt(page, mmx, mmy))
                    return QPoint(x, y);
            }
        ADD_FAILURE() << "no paper in sight";
        return port.center();
    }

    void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* port = window->pageView()->viewport();
        // Follows the platform's rules for mouse events: after a release no button is held, and a
        // move names no button of its own but carries the held ones. A move with NoButton is thus
        // plain hovering.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pos), port->mapToGlobal(QPointF(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
        QApplication::sendEvent(port, &event);
    }
    void click(QPoint pos, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, pos, modifiers);
        mouse(QEvent::MouseButtonRelease, pos, modifiers);
    }
    void rightClick(QPoint pos)
    {
        // The context menu event is sent separately after press and release, since a synthetic
        // right click does not produce it by itself.
        QWidget* port = window->pageView()->viewport();
        mouse(QEvent::MouseButtonPress, pos, {}, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, pos, {}, Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, port->mapToGlobal(pos));
        QApplication::sendEvent(port, &menu);
    }

    // Records what the window asks of the main window. It is declared before the window so that it
    // outlives it.
    test::RecordingMainWindow main;
    std::unique_ptr<TGraphForm> window;
    TGraphTree* tree = nullptr;
};

TEST_F(GraphFormMouseTest, AHandModeClickOpensThePersonADragDoesNot)
{
    window->pageCommands().PreviewToolHandExecute();
    ASSERT_TRUE(window->handMode());
    TIndiRep* abe = box("Abe");
    ASSERT_TRUE(abe);
    const QPoint at = centre(*abe);
    click(at);
    ASSERT_EQ(main.shown.size(), 1u);
    EXPECT_EQ(main.shown[0], static_cast<TRecord*>(abe->indi));
    // The pressed state must be dropped on release, or later mouse moves would still count as part
    // of this click.
    EXPECT_FALSE(window->pageMouse().hot.pushed);

    // Press, five pixels of movement and release on the same box count as a drag, so the number of
    // opened records stays at one.
    mouse(QEvent::MouseButtonPress, at);
    mouse(QEvent::MouseMove, at + QPoint(5, 0));
    mouse(QEvent::MouseButtonRelease, at + QPoint(5, 0));
    EXPECT_EQ(main.shown.size(), 1u);
    EXPECT_TRUE(window->selection().empty());
}

TEST_F(GraphFormMouseTest, ADoubleClickOnACrossLinksStartButtonScrollsToItsEnd)
{
    const TConnectorRep* link = nullptr;
    // The outer loop stops after the generation in which a cross-link was found. That one such
    // link exists is part of the test file's family.
    for (int g = tree->genmin; g <= tree->genmax && !link; ++g)
        for (int i = 0; i < tree->connectorrow(g).Count(); ++i)
            if (auto* c = dynamic_cast<TConnectorRep*>(tree->connectorrow(g).GetItem(i)); c && c->unusual)
                link = c;
    ASSERT_TRUE(link);
    const TConnectorPoint* start = nullptr;
    const TConnectorPoint* end = nullptr;
    for (const TConnectorPoint& point : link->pointlist) {
        // Keeps the first start point but the last end point of the line, as the list is passed
        // through once.
        if (point.xrefstart && !start)
            start = &point;
        if (point.xrefend)
            end = &point;
    }
    ASSERT_TRUE(start && end);
    window->pageCommands().PreviewToolHandExecute();
    TWexoPrintPreview& view = *window->pageView();
    // At this zoom the start is in view and the end is not, which is asserted below. If both were
    // visible, the test could not show that the double click scrolled.
    view.SetZoom(3.0);
    view.MoveTo(1, start->x, start->y);
    // The scrolling has to settle first, because pixel() reads the current offset of the page.
    QCoreApplication::processEvents();
    const QPoint button = pixel(start->x, start->y);
    ASSERT_TRUE(view.viewport()->rect().contains(button));
    ASSERT_FALSE(view.viewport()->rect().contains(pixel(end->x, end->y)));
    // A move without a button makes the window notice what lies under the mouse, and the start
    // button must be recognised before it is double-clicked.
    mouse(QEvent::MouseMove, button, {}, Qt::NoButton);
    EXPECT_EQ(window->pageMouse().hot.rep, link);
    EXPECT_TRUE(window->pageMouse().hot.xrefstart);
    mouse(QEvent::MouseButtonDblClick, button);
    mouse(QEvent::MouseButtonRelease, button);
    // The end is now in the middle of the view.
    const QPoint there = pixel(end->x, end->y);
    const QPoint middle = view.viewport()->rect().center();
    // Exact centring is not required, 40 pixels to either side are allowed. The end's pixel was
    // computed anew, since the old one belongs to the former scroll position.
    EXPECT_LE(std::abs(there.x() - middle.x()), 40) << there.x() << " " << middle.x();
    EXPECT_LE(std::abs(there.y() - middle.y()), 40) << there.y() << " " << middle.y();
    // The double click was used for the jump and must not open a record as well.
    EXPECT_TRUE(main.shown.empty());
}

TEST_F(GraphFormMouseTest, ClicksCtrlClicksRightClicksAndKeysSelect)
{
    TIndiRep* abe = box("Abe");
    ASSERT_TRUE(abe);
    // Another box drawn with another frame.
    std::vector<TRep*> all;
    // The rectangle is far larger than any sheet, so it returns what is drawn on page 1 wherever
    // it lies.
    tree->RepsIn(1, -1e6, -1e6, 2e6, 2e6, all);
    // Ends up as the last box that qualifies. The background is left out, and more than 3 mm each
    // way gives blank() enough area to find a free pixel.
    TRep* other = nullptr;
    for (TRep* rep : all)
        if (rep->contents && rep->contents != &tree->rendersettings->BackgroundContents()
            && frameOf(*rep) != frameOf(*abe) && rep->dx > 3 && rep->dy > 3)
            other = rep;
    ASSERT_TRUE(other);
    const TChartSelection& selection = window->selection();

    click(centre(*abe));
    EXPECT_TRUE(selection.hasFrame(frameOf(*abe)));
    EXPECT_EQ(main.selectionPages.back(), true);
    EXPECT_TRUE(window->action(QStringLiteral("FrameSelectNone"))->isVisible());

    // A click on a text line would pick the line and not the box, so a pixel without text is used
    // for adding the box.
    click(blank(*other), Qt::ControlModifier);
    EXPECT_TRUE(selection.hasFrame(frameOf(*abe)));
    EXPECT_TRUE(selection.hasFrame(frameOf(*other)));

    // A right click on a box of the selection keeps it whole.
    rightClick(centre(*other));
    ASSERT_TRUE(window->popupMenu());
    EXPECT_TRUE(window->popupMenu()->isVisible());
    EXPECT_EQ(selection.sel_frames().size(), 2u);
    // Going to a person makes sense on a person or family box, so the action has to be enabled for
    // exactly these two kinds, whichever box was found above.
    EXPECT_TRUE(window->action(QStringLiteral("GotoPerson"))->isEnabled()
                == (dynamic_cast<TIndiRep*>(other) || dynamic_cast<TFamRep*>(other)));
    window->popupMenu()->close();

    // The same click with Ctrl that added the box takes it out again and leaves the first one
    // selected.
    click(blank(*other), Qt::ControlModifier);
    EXPECT_FALSE(selection.hasFrame(frameOf(*other)));
    EXPECT_TRUE(selection.hasFrame(frameOf(*abe)));

    // On a box outside the selection it picks that box alone.
    rightClick(centre(*other));
    EXPECT_EQ(selection.sel_frames(), std::vector<TRenderFrame*>{frameOf(*other)});
    window->popupMenu()->close();

    // Empty paper: nothing, and the ribbon goes back to "Layout".
    click(QPoint(2, 2));
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(main.selectionPages.back(), false);
    EXPECT_FALSE(window->action(QStringLiteral("FrameSelectNone"))->isVisible());

    // Escape clears; the menu key opens the popup over the selected box and keeps it.
    click(centre(*abe));
    // Keys go to the page view itself and not to its viewport, where the mouse events are sent.
    QTest::keyClick(window->pageView(), Qt::Key_Escape);
    EXPECT_TRUE(selection.empty());
    click(centre(*abe));
    // A menu key event brings no useful position here, so the window has to choose the box from
    // the selection. menu_rep tells which one it took.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(window->pageView(), &key);
    EXPECT_TRUE(window->popupMenu()->isVisible());
    ASSERT_TRUE(window->pageMouse().menu_rep);
    EXPECT_TRUE(selection.hasFrame(frameOf(*window->pageMouse().menu_rep)));
    EXPECT_TRUE(selection.hasFrame(frameOf(*abe)));
    window->popupMenu()->close();
}

TEST_F(GraphFormMouseTest, TheSettersRestyleTheSelectionAndTheRibbonFollows)
{
    TIndiRep* abe = box("Abe");
    ASSERT_TRUE(abe);
    click(blank(*abe));
    const TChartSelection& selection = window->selection();
    ASSERT_FALSE(selection.sel_fonts().empty());
    TRenderFont* font = selection.sel_fonts()[0];
    const int size = font->size;
    // The number of layout passes so far. The differences show whether a setter caused a new
    // layout or was ignored.
    const int passes = window->layoutPasses();

    // A size of zero is no usable value and is dropped entirely: no font changes, no layout pass
    // runs and the layout does not count as modified.
    window->SetFontSize(0);
    EXPECT_EQ(font->size, size);
    EXPECT_EQ(window->layoutPasses(), passes);
    EXPECT_FALSE(window->GraphOutput()->LayoutModified);

    window->setup = true; // the window fills its toolbar
    // While setup is set, the setters do nothing. Filling the toolbar calls them too, and without
    // this guard showing the values would restyle the selection.
    window->SetFontColor(0x0000FF);
    window->setup = false;
    EXPECT_NE(font->color, 0x0000FFu);
    EXPECT_EQ(window->layoutPasses(), passes);

    window->SetFontSize(size + 3);
    window->SetFontColor(0x0000FF);
    for (TRenderFont* f : selection.sel_fonts())
        EXPECT_EQ(f->size, size + 3);
    EXPECT_EQ(window->selectionValues().FontSize, size + 3);
    EXPECT_EQ(window->selectionValues().FontColor, 0x0000FFu);
    EXPECT_TRUE(window->GraphOutput()->LayoutModified);
    // Two setters were called, each with its own layout pass. The ignored calls above added none.
    EXPECT_EQ(window->layoutPasses(), passes + 2);
    // The selection outlives the layout passes.
    EXPECT_TRUE(selection.hasFrame(frameOf(*box("Abe"))));

    window->SetFrameFillColor(0xFF0000);
    // Choosing a fill colour also switches the fill to solid. clNone works the other way: it makes
    // the fill transparent and turns the frames' fill flag off.
    EXPECT_EQ(window->selectionValues().FillMode, csmSolid);
    EXPECT_EQ(window->selectionValues().FillColor, 0xFF0000u);
    window->SetFrameFillColor(clNone);
    EXPECT_EQ(window->selectionValues().FillMode, csmTransparent);
    for (const TRenderFrame* f : selection.sel_frames())
        EXPECT_FALSE(f->fill);

    // An ancestor chart offers its person boxes, lines and generation headers; the person
    // area is not shown as chosen, the header area is once selected.
    EXPECT_TRUE(window->action(QStringLiteral("FrameSelectIndi"))->isVisible());
    EXPECT_TRUE(window->action(QStringLiteral("EditLines"))->isVisible());
    EXPECT_TRUE(window->action(QStringLiteral("EditGenerationHeaders"))->isVisible());
    EXPECT_FALSE(window->action(QStringLiteral("EditSortAndGroup"))->isVisible());
    // Selecting the area alone does not update the ribbon here, so SetPanels is called before the
    // checked states are read.
    window->SelectContents(&tree->rendersettings->HeaderContents(), false);
    window->SetPanels();
    EXPECT_TRUE(window->action(QStringLiteral("FrameSelectHeader"))->isChecked());
    EXPECT_FALSE(window->action(QStringLiteral("FrameSelectIndi"))->isChecked());
}

TEST_F(GraphFormMouseTest, AnAltDragBandSelectsTheBoxesInside)
{
    for (TLanguages language : {lngENGLISH, lngGERMAN}) {
        // A new language builds the chart again: its boxes are new ones.
        setLanguage(language);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(window.get(), &change);
        QCoreApplication::processEvents();
        TIndiRep* abe = box("Abe");
        TIndiRep* bea = box("Bea");
        ASSERT_TRUE(abe && bea);
        // The corners are the smallest and largest edges of both boxes, widened by 4 pixels, so
        // that the band encloses them and begins outside of them.
        const QPoint from =
            pixel(std::min(abe->posx, bea->posx), std::min(abe->posy, bea->posy)) - QPoint(4, 4);
        const QPoint to = pixel(std::max(abe->posx + abe->dx, bea->posx + bea->dx),
                                std::max(abe->posy + abe->dy, bea->posy + bea->dy))
                          + QPoint(4, 4);
        window->ClearSelection();
        mouse(QEvent::MouseButtonPress, from, Qt::AltModifier);
        // Two moves are sent, half-way and to the end, so the band has to be resized as well as
        // created.
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::AltModifier);
        mouse(QEvent::MouseMove, to, Qt::AltModifier);
        ASSERT_TRUE(window->pageMouse().rubberBand());
        EXPECT_TRUE(window->pageMouse().rubberBand()->isVisible());
        EXPECT_FALSE(window->pageView()->IsTracking()); // the paper did not move
        const QString suffix = language == lngGERMAN ? QStringLiteral("de") : QStringLiteral("en");
        test::saveScreenshot(window->grab().toImage(), QStringLiteral("chartwindow-band-") + suffix);
        mouse(QEvent::MouseButtonRelease, to, Qt::AltModifier);
        EXPECT_FALSE(window->pageMouse().rubberBand()->isVisible());
        // Each box is checked by its frame, which is the unit the selection keeps.
        EXPECT_TRUE(window->selection().hasFrame(frameOf(*abe)));
        EXPECT_TRUE(window->selection().hasFrame(frameOf(*bea)));
        EXPECT_TRUE(window->pageView()->TrackMargins);
        // The selection is drawn.
        test::saveScreenshot(window->grab().toImage(), QStringLiteral("chartwindow-band-selected-") + suffix);
    }
    setLanguage(lngENGLISH);
}

TEST_F(GraphFormMouseTest, TheHandToolDragsThePage)
{
    window->pageCommands().PreviewToolHandExecute();
    TWexoPrintPreview& view = *window->pageView();
    view.SetZoom(3.0);
    view.SetScrollVPosition(300);
    QCoreApplication::processEvents();
    // Makes sure the page is tall enough at this zoom to scroll to 300. The difference checked
    // after the drag depends on it.
    ASSERT_EQ(view.ScrollVPosition(), 300);
    const int across = view.ScrollHPosition();
    // Found after zooming and scrolling, since those shift the pixels. The drag starts on paper,
    // where no box can take the press.
    const QPoint from = paperPixel();
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    EXPECT_TRUE(view.IsTracking());
    mouse(QEvent::MouseMove, from + QPoint(0, 20));
    mouse(QEvent::MouseMove, from + QPoint(0, 40));
    QTest::mouseRelease(port, Qt::LeftButton, {}, from + QPoint(0, 40));
    // The sheet followed the hand.
    EXPECT_EQ(view.ScrollVPosition(), 260);
    EXPECT_EQ(view.ScrollHPosition(), across);
    EXPECT_FALSE(view.IsTracking());
    EXPECT_TRUE(main.shown.empty());
    EXPECT_TRUE(window->selection().empty());
}

TEST_F(GraphFormMouseTest, ADoubleClickOnABoxOpensItsRecord)
{
    TIndiRep* abe = box("Abe");
    ASSERT_TRUE(abe);
    QWidget* port = window->pageView()->viewport();
    // As the system sends it: a click, then the double click and its release.
    auto doubleClick = [port](QPoint at) {
        QTest::mouseClick(port, Qt::LeftButton, {}, at);
        QTest::mouseDClick(port, Qt::LeftButton, {}, at);
        QTest::mouseRelease(port, Qt::LeftButton, {}, at);
    };
    doubleClick(centre(*abe));
    // The first click and the double click together must open the record once, not twice.
    ASSERT_EQ(main.shown.size(), 1u);
    EXPECT_EQ(main.shown[0], static_cast<TRecord*>(abe->indi));
    // The double click selected the box as a click does.
    EXPECT_TRUE(window->selection().hasFrame(frameOf(*abe)));
    // Paper opens nothing.
    doubleClick(paperPixel());
    // Still the one record from before. The click part of the double click on paper has also
    // cleared the selection.
    EXPECT_EQ(main.shown.size(), 1u);
    EXPECT_TRUE(window->selection().empty());
}

} // namespace
} // namespace tuvo
