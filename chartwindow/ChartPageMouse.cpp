/*
 * Turns the mouse and keyboard events of the page view into selecting, dragging, opening records
 * and the popup menu. viewEvent() sorts the events; move() leaves the box under the pointer in
 * mouse_rep and mouse_content, which the click, double click and popup code work on, so it has to
 * run before them unless keyboardPopup() fills them itself. m_downmode carries a press through to
 * its release: 0 for none, 1 for pressed, 2 once it is a drag. The box pointers come from the
 * output and are not checked again, so they must be forgotten when its boxes go.
 */
#include "chartwindow/ChartPageMouse.h"

#include "charts/output/GraphOutput.h"
#include "charts/print/WexoPrintDocument.h"
#include "charts/selection/Selection.h"
#include "chartwindow/ChartGotoCommands.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "model/Family.h"
#include "model/Individual.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRubberBand>

#include <cstdlib>

namespace tuvo {

namespace {

// Farther than this from where the button went down, the press becomes a drag.
constexpr int kDragDistance = 4;

} // namespace

// Besides the two states, this vouches for an output: move() dereferences it without a test of its
// own.
bool TChartPageMouse::pointable() const
{
    return !m_host.settingUp() && m_host.shownOutput() && !m_host.engineBusy();
}

// True is returned for the events used up here: Escape, the menu key and the viewport's context
// menu. Presses, moves and releases are acted on but still answered with false.
bool TChartPageMouse::viewEvent(QObject* watched, QEvent* event)
{
    if (watched == &m_view) {
        // Keys reach the view, not its viewport.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !m_host.settingUp()) {
            m_host.ClearSelection();
            m_host.afterSelectionChange();
            return true;
        }
        // A context menu asked for with the mouse is left alone here and taken from the viewport
        // below, where the box under the pointer is looked up first.
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            return keyboardPopup();
        return false;
    }
    if (watched != m_view.viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        move(mouse->position().toPoint(), mouse->modifiers());
        break;
    }
    case QEvent::MouseButtonRelease:
        release(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonDblClick:
        // A double click is a press as well.
        doubleClick();
        // Qt sends the double click in place of the second press. Without this call the release
        // that follows would find m_downmode at 0 and, with the arrow tool, clear the selection
        // without selecting the box again.
        press(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // The box is looked up at the menu's position first, since popup() works on mouse_rep.
        move(menu->pos(), menu->modifiers());
        showPopup(menu->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

bool TChartPageMouse::keyboardPopup()
{
    // The menu key: the popup opens over the selected box on the current page.
    if (m_host.settingUp() || m_host.engineBusy())
        return true;
    TRep* rep = selectedRepOnPage();
    // The middle of the viewport serves when no box on the page is selected.
    QPoint at = m_view.viewport()->rect().center();
    if (rep) {
        // ContentOffset() counts pages from 0, shownPage() from 1. A box at 50 mm and 30 mm wide,
        // at zoom 0.5 and 4 dots per mm, has its middle (50 + 15) * 0.5 * 4 = 130 pixels right of
        // the offset.
        const QPoint o = m_view.ContentOffset(m_host.shownPage() - 1);
        const double zoom = m_view.Zoom();
        at = QPoint(o.x() + int((rep->posx + rep->dx / 2) * zoom * m_view.horzdpmm()),
                    o.y() + int((rep->posy + rep->dy / 2) * zoom * m_view.vertdpmm()));
    }
    // Replaces whatever the pointer last found, so that popup() works on the selected box wherever
    // the mouse rests.
    mouse_rep = rep;
    mouse_content = nullptr;
    showPopup(m_view.viewport()->mapToGlobal(at));
    return true;
}

void TChartPageMouse::move(QPoint pos, Qt::KeyboardModifiers modifiers)
{
    if (!pointable())
        return;
    int page = 0;
    double mmx = 0, mmy = 0;
    bool outside = false;
    m_view.ScreenToPageMM(pos.x(), pos.y(), page, mmx, mmy, outside);
    mouse_rep = m_host.shownOutput()->RepAt(page, mmx, mmy);
    mouse_content = mouse_rep ? ContentsAt(*mouse_rep, mmx, mmy) : nullptr;

    // Being 4 pixels off in both directions is still a click; 5 in either one makes it a drag.
    if (m_downmode == 1
        && (std::abs(pos.x() - m_down.x()) > kDragDistance || std::abs(pos.y() - m_down.y()) > kDragDistance)) {
        m_downmode = 2;
        // The drag scrolls the page, unless Alt draws a band.
        if (!(modifiers & Qt::AltModifier))
            m_view.TrackGrab = true;
    }
    // A band is drawn when the view neither scrolls nor tracks a drag of its own. It is created on
    // first use and then shown again for later drags.
    if (m_downmode == 2 && !m_view.IsTracking() && !m_view.TrackGrab) {
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, m_view.viewport());
        // normalized() puts the corners in order, so a drag up or to the left works too.
        m_band->setGeometry(QRect(m_down, pos).normalized());
        m_band->show();
        // A real position here tells release() that a band was drawn.
        m_last = pos;
        m_view.TrackMargins = false;
    }

    if (!m_handMode)
        return;
    TRep* candidate = nullptr;
    // Kept for the comparison at the end: going from one end of a line to the other changes no
    // box, yet needs a repaint.
    const bool wasStart = hot.xrefstart;
    if (auto* line = dynamic_cast<TConnectorRep*>(mouse_rep)) {
        candidate = line;
        hot.xrefstart = line->PtInXrefStart(page, mmx, mmy);
    } else if (dynamic_cast<TIndiRep*>(mouse_rep)) {
        candidate = mouse_rep;
    }
    bool repaint = false;
    // The old hot box is let go first, and its pushed state with it, so that a move straight from
    // one box to the next does not show the new one as pushed.
    if (hot.rep && (hot.rep != mouse_rep || !candidate)) {
        hot.rep = nullptr;
        hot.pushed = false;
        repaint = true;
    }
    if (candidate && candidate != hot.rep) {
        hot.rep = candidate;
        repaint = true;
    }
    if (repaint || (hot.rep && wasStart != hot.xrefstart))
        m_view.viewport()->update();
}

void TChartPageMouse::press(QMouseEvent* event)
{
    // Only the left button points, selects and drags; the right one opens the popup. While
    // the engine works for the window its boxes may be half placed: nothing is picked.
    if (!pointable() || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // Both the drag distance in move() and the first corner of the band are measured from here.
    m_down = pos;
    int page = 0;
    double mmx = 0, mmy = 0;
    bool outside = false;
    m_view.ScreenToPageMM(pos.x(), pos.y(), page, mmx, mmy, outside);
    if (!outside && page >= 1 && page != m_host.shownPage() && page <= m_view.Document()->NumPages)
        m_host.pressedOnPage(page);
    // INT_MAX stands for no band drawn so far; move() replaces it as soon as there is one.
    m_last = QPoint(INT_MAX, -1);
    move(pos, event->modifiers());
    if (hot.rep) {
        hot.pushed = true;
        m_view.viewport()->update();
    }
    // With Alt a drag will draw a band rather than scroll, and the cursor shows it from the press
    // on.
    if (!m_handMode && (event->modifiers() & Qt::AltModifier))
        m_view.viewport()->setCursor(Qt::ArrowCursor);
    // From here on move() may turn the press into a drag.
    m_downmode = 1;
}

void TChartPageMouse::release(QMouseEvent* event)
{
    if (m_host.settingUp() || !m_host.shownOutput() || event->button() == Qt::RightButton)
        return;
    // The engine may have started since the press; the press is then given up and nothing is
    // selected.
    if (m_host.engineBusy()) {
        if (m_band)
            m_band->hide();
        m_downmode = 0;
        m_last.setX(INT_MAX);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The last stretch may arrive with the release itself, so move() runs once more: it can still
    // make a drag of the press, and it finds the box the button was let go on.
    move(pos, event->modifiers());
    if (m_handMode) {
        if (m_downmode > 0) {
            m_downmode = 0;
            // A single click with the hand does what a double click does, provided a box is hot
            // and the pointer moved less than 4 pixels either way.
            if (hot.rep && std::abs(pos.x() - m_down.x()) < kDragDistance
                && std::abs(pos.y() - m_down.y()) < kDragDistance)
                doubleClick();
            if (hot.pushed) {
                hot.pushed = false;
                m_view.viewport()->update();
            }
        }
    } else {
        const bool tracking = m_view.IsTracking();
        // Ctrl keeps the earlier selection for the click or the band to work on, and a drag the
        // view tracked itself leaves it alone.
        if (!ctrl && !tracking)
            m_host.ClearSelection();
        if (m_downmode == 1) {
            m_host.selectMouse(mouse_rep, mouse_content, ctrl);
        } else if (m_downmode == 2 && tracking) {
            m_view.TrackMargins = true;
        } else if (m_downmode == 2) {
            if (m_band)
                m_band->hide();
            m_view.TrackMargins = true;
            // Without a band there is no rectangle to select by.
            if (m_last.x() != INT_MAX)
                selectByRectangle(pos, ctrl);
        }
    }
    m_host.SetPanels();
    // Back to the resting values, so that later moves start no drag before the next press.
    m_downmode = 0;
    m_last = QPoint(INT_MAX, -1);
    m_down = QPoint(-1, -1);
}

void TChartPageMouse::selectByRectangle(QPoint corner, bool ctrl)
{
    int page1 = 0, page2 = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool outside = false;
    m_view.ScreenToPageMM(m_down.x(), m_down.y(), page1, x1, y1, outside);
    m_view.ScreenToPageMM(corner.x(), corner.y(), page2, x2, y2, outside);
    std::vector<TRep*> reps;
    std::vector<TFontInRect> fonts;
    // The corners may come in any order: x values of 120 and 80 give a left edge of 80 and a width
    // of 40.
    m_host.shownOutput()->RepsAndFontsIn(m_host.shownPage(), std::min(x1, x2), std::min(y1, y2),
                                         std::abs(x2 - x1), std::abs(y2 - y1), reps, fonts);
    m_host.selection().SelectRect(reps, fonts, ctrl, m_host.actionChecked("PreviewSexSelect"));
    mouse_content = nullptr;
    m_view.viewport()->update();
    m_host.afterSelectionChange();
}

void TChartPageMouse::doubleClick()
{
    if (m_host.settingUp() || m_host.engineBusy() || !mouse_rep)
        return;
    // The kind of box decides what opens, and the first cast that fits wins. A line that is not
    // marked unusual does nothing.
    if (auto* person = dynamic_cast<TIndiRep*>(mouse_rep)) {
        m_host.showRecord(person->indi);
    } else if (auto* family = dynamic_cast<TFamRep*>(mouse_rep)) {
        m_host.showRecord(family->fam);
    } else if (auto* place = dynamic_cast<TLocationRep*>(mouse_rep)) {
        m_host.showRecord(PlaceOf(*place));
    } else if (auto* line = dynamic_cast<TConnectorRep*>(mouse_rep); line && line->unusual) {
        // To the other end of the cross-link.
        const TConnectorPoint* target = nullptr;
        // A line hot at its start leads to a point marked xrefend, otherwise to one marked
        // xrefstart. The loop runs to the end, so the last match counts; without a match the view
        // stays where it is.
        for (const TConnectorPoint& point : line->pointlist)
            if (hot.xrefstart ? point.xrefend : point.xrefstart)
                target = &point;
        if (target)
            m_view.MoveTo(line->page, target->x, target->y);
    }
}

// ---- tools -----------------------------------------------------------------------------------

void TChartPageMouse::SetHandMode(bool on)
{
    // This test and setting m_handMode before checkAction() end the round if the action's toggle
    // leads back here.
    if (m_handMode == on)
        return;
    m_handMode = on;
    m_host.checkAction("PreviewToolHand", on);
    m_view.viewport()->update();
}

void TChartPageMouse::setPageGrab(bool on)
{
    // move() turns the same flag on when a press becomes a drag without Alt.
    m_view.TrackGrab = on;
}

// Clears the pointers alone; hot.pushed stays as it is, which is why dropPlacedBoxes() resets it
// separately.
void TChartPageMouse::forgetPointedBoxes()
{
    mouse_rep = menu_rep = hot.rep = nullptr;
    mouse_content = nullptr;
}

void TChartPageMouse::dropPlacedBoxes()
{
    // No button may stay hot on a box, no pointer keep one.
    forgetPointedBoxes();
    hot.pushed = false;
}

// ---- popup -------------------------------------------------------------------------------------

TRep* TChartPageMouse::selectedRepOnPage() const
{
    TGraphOutput* output = m_host.shownOutput();
    if (!output || m_host.selection().sel_frames().empty())
        return nullptr;
    std::vector<TRep*> reps;
    // A rectangle from -1e9 to 1e9 both ways takes in the whole page, whatever its size.
    const double huge = 1e9;
    output->RepsIn(m_host.shownPage(), -huge, -huge, 2 * huge, 2 * huge, reps);
    // The first box whose frame is selected wins, in the order RepsIn() gives them. A selection on
    // other pages yields nullptr.
    for (TRep* rep : reps)
        if (rep->contents && m_host.selection().hasFrame(Frame(*rep->contents, rep)))
            return rep;
    return nullptr;
}

QMenu* TChartPageMouse::popup()
{
    // Kept apart from mouse_rep, which later moves overwrite, so the menu's box stays known.
    menu_rep = mouse_rep;
    const TRenderFrame* inEffect =
        mouse_rep && mouse_rep->contents ? Frame(*mouse_rep->contents, mouse_rep) : nullptr;
    // A box that is already selected keeps the whole selection, so the menu can serve several
    // boxes; another box, or none, replaces it.
    if (!mouse_rep || !m_host.selection().hasFrame(inEffect)) {
        m_host.ClearSelection();
        m_host.selectMouse(mouse_rep, mouse_content, false);
    }
    // A press still pending is given up, or the next move could turn it into a drag.
    m_downmode = 0;
    return m_host.popupMenuFor(menu_rep);
}

void TChartPageMouse::showPopup(QPoint globalPos)
{
    if (!pointable())
        return;
    // QMenu::popup() returns at once, so code placed after it cannot count on a choice having been
    // made.
    popup()->popup(globalPos);
}

} // namespace tuvo
