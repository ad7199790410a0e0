// The mouse and the keys in the chart window's page view: pointing, selecting by click, by
// Ctrl+click and by an Alt+drag band, the hand tool's buttons, and the popup with its
// go-to commands.

#include "chartwindow/GraphForm.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/template/RenderSettings.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "uicore/MainWindowPort.h"
#include "uicore/WindowRegistry.h"

#include <QAction>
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

// Sorts the events of the preview and its viewport. True means the event is used up. The mouse
// buttons and moves return false even after they were handled, so the preview still gets them for
// its own scrolling.
bool TGraphForm::pageViewEvent(QObject* watched, QEvent* event)
{
    if (watched == WexoPrintPreview1) {
        // Keys reach the view, not its viewport.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape
            && !setup) {
            ClearSelection();
            m_selectionCommands.afterSelectionChange();
            return true;
        }
        // A menu opened with the mouse is handled further down, at the viewport, where the pointer
        // gives the box.
        if (event->type() == QEvent::ContextMenu
            && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            // The menu key: the popup opens over the selected box on the current page.
            if (setup || busy())
                return true;
            TRep* rep = selectedRepOnPage();
            QPoint at = WexoPrintPreview1->viewport()->rect().center();
            if (rep) {
                // Pages count from 1, offsets from 0. The centre of the box goes from millimetres
                // to pixels: with posx 20, dx 10, zoom 1.5 and 4 pixels per millimetre, it lies 25
                // * 1.5 * 4 = 150 pixels right of the page's offset.
                const QPoint o = WexoPrintPreview1->ContentOffset(curpage - 1);
                const double zoom = WexoPrintPreview1->Zoom();
                at = QPoint(o.x() + int((rep->posx + rep->dx / 2) * zoom * WexoPrintPreview1->horzdpmm()),
                            o.y() + int((rep->posy + rep->dy / 2) * zoom * WexoPrintPreview1->vertdpmm()));
            }
            // The popup takes its box from mouse_rep, so the selected box stands in for the one
            // under the pointer. Without a selected box it is null and the menu opens in the
            // middle of the view.
            mouse_rep = rep;
            mouse_content = nullptr;
            showPopup(WexoPrintPreview1->viewport()->mapToGlobal(at));
            return true;
        }
        return false;
    }
    if (watched != WexoPrintPreview1->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pageMouseDown(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        pageMouseMove(mouse->position().toPoint(), mouse->buttons() & Qt::LeftButton, mouse->modifiers());
        break;
    }
    case QEvent::MouseButtonRelease:
        pageMouseUp(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonDblClick:
        // A double click is a press as well.
        pageDblClick();
        pageMouseDown(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // Brings mouse_rep up to date for the place of the click before the popup reads it.
        pageMouseMove(menu->pos(), false, menu->modifiers());
        showPopup(menu->globalPos());
        return true;
    }
    default:
        break;
    }
    return false;
}

// Keeps mouse_rep, mouse_content and the hot link in step with the pointer. Press, release and
// popup call it first with their own position and then act on what it found. It also drives
// downmode: 0 is no press, 1 a press that may still be a click, 2 a drag.
void TGraphForm::pageMouseMove(QPoint pos, bool leftDown, Qt::KeyboardModifiers modifiers)
{
    (void)leftDown;
    if (setup || !m_output || busy())
        return;
    int page = 0;
    double mmx = 0, mmy = 0;
    bool outside = false;
    WexoPrintPreview1->ScreenToPageMM(pos.x(), pos.y(), page, mmx, mmy, outside);
    mouse_rep = m_output->RepAt(page, mmx, mmy);
    mouse_content = mouse_rep ? ContentsAt(*mouse_rep, mmx, mmy) : nullptr;

    // One direction is enough, and the distance must be exceeded: from a press at x 100, x 104 is
    // still a click and x 105 a drag. Alt is read at this moment alone, so letting go of it later
    // doesn't turn a band into scrolling.
    if (downmode == 1
        && (std::abs(pos.x() - downx) > kDragDistance || std::abs(pos.y() - downy) > kDragDistance)) {
        downmode = 2;
        // The drag scrolls the page, unless Alt draws a band.
        if (!(modifiers & Qt::AltModifier))
            WexoPrintPreview1->TrackGrab = true;
    }
    // Neither a running scroll nor one about to start: this drag draws the band. The rubber band
    // is made once and reused.
    if (downmode == 2 && !WexoPrintPreview1->IsTracking() && !WexoPrintPreview1->TrackGrab) {
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, WexoPrintPreview1->viewport());
        // Dragging up or to the left gives a negative size, which normalized() turns round.
        m_band->setGeometry(QRect(QPoint(downx, downy), pos).normalized());
        m_band->show();
        // Any value but INT_MAX tells pageMouseUp that a band was drawn.
        lastx = pos.x();
        lasty = pos.y();
        WexoPrintPreview1->TrackMargins = false;
    }

    if (!HandMode)
        return;
    // With the hand tool, person boxes and connector lines act as links. For a line,
    // hotlinkxrefstart also records whether the pointer is at its start, which pageDblClick uses
    // to choose the other end.
    TRep* candidate = nullptr;
    const bool wasStart = hotlinkxrefstart;
    if (auto* line = dynamic_cast<TConnectorRep*>(mouse_rep)) {
        candidate = line;
        hotlinkxrefstart = line->PtInXrefStart(page, mmx, mmy);
    } else if (dynamic_cast<TIndiRep*>(mouse_rep)) {
        candidate = mouse_rep;
    }
    bool repaint = false;
    if (hotlinkrep && (hotlinkrep != mouse_rep || !candidate)) {
        hotlinkrep = nullptr;
        hotlinkpushed = false;
        repaint = true;
    }
    if (candidate && candidate != hotlinkrep) {
        hotlinkrep = candidate;
        repaint = true;
    }
    // Repaints when the link or the end of the line changes, not on every move within the same
    // box.
    if (repaint || (hotlinkrep && wasStart != hotlinkxrefstart))
        WexoPrintPreview1->viewport()->update();
}

void TGraphForm::pageMouseDown(QMouseEvent* event)
{
    // Only the left button points, selects and drags; the right one opens the popup. While
    // the engine works for the window its boxes may be half placed: nothing is picked.
    if (setup || !m_output || busy() || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    downx = pos.x();
    downy = pos.y();
    int page = 0;
    double mmx = 0, mmy = 0;
    bool outside = false;
    WexoPrintPreview1->ScreenToPageMM(pos.x(), pos.y(), page, mmx, mmy, outside);
    // The page pressed becomes the current one in both previews. The band selection relies on
    // this, since it searches curpage. A press outside the pages or past the last one changes
    // nothing.
    if (!outside && page >= 1 && page != curpage && page <= m_document.NumPages) {
        curpage = page;
        WexoPrintPreview1->SetCurrentPage(page);
        WexoPrintPreview2->SetCurrentPage(page);
    }
    // No band drawn yet for this press.
    lastx = INT_MAX;
    lasty = -1;
    // Finds the box under the press, so that the test for hotlinkrep below sees the current one
    // even if no move came before.
    pageMouseMove(pos, false, event->modifiers());
    if (hotlinkrep) {
        hotlinkpushed = true;
        WexoPrintPreview1->viewport()->update();
    }
    if (!HandMode && (event->modifiers() & Qt::AltModifier))
        WexoPrintPreview1->viewport()->setCursor(Qt::ArrowCursor);
    downmode = 1;
}

// Ends a press. The hand tool follows a link, while the arrow tool selects by click or by band or
// finishes a scroll. The press state is reset at the end for the next one.
void TGraphForm::pageMouseUp(QMouseEvent* event)
{
    if (setup || !m_output || event->button() == Qt::RightButton)
        return;
    // If the engine started work during the press, the press is dropped without selecting, and a
    // band still on screen is hidden.
    if (busy()) {
        if (m_band)
            m_band->hide();
        downmode = 0;
        lastx = INT_MAX;
        return;
    }
    const QPoint pos = event->position().toPoint();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Besides finding the box under the pointer, this can still turn the press into a drag, so
    // downmode is read after it.
    pageMouseMove(pos, false, event->modifiers());
    if (HandMode) {
        if (downmode > 0) {
            downmode = 0;
            // A click on a link does what a double click does, provided the pointer moved at most
            // 3 pixels each way.
            if (hotlinkrep && std::abs(pos.x() - downx) < kDragDistance
                && std::abs(pos.y() - downy) < kDragDistance)
                pageDblClick();
            if (hotlinkpushed) {
                hotlinkpushed = false;
                WexoPrintPreview1->viewport()->update();
            }
        }
    } else {
        const bool tracking = WexoPrintPreview1->IsTracking();
        // A plain click or band replaces the selection. Ctrl adds to it, and scrolling leaves it
        // alone.
        if (!ctrl && !tracking)
            ClearSelection();
        if (downmode == 1) {
            m_selectionCommands.SelectMouse(mouse_rep, mouse_content, ctrl);
        } else if (downmode == 2 && tracking) {
            WexoPrintPreview1->TrackMargins = true;
        } else if (downmode == 2) {
            if (m_band)
                m_band->hide();
            WexoPrintPreview1->TrackMargins = true;
            if (lastx != INT_MAX)
                selectByRectangle(pos, ctrl);
        }
    }
    SetPanels();
    downmode = 0;
    lastx = INT_MAX;
    lasty = -1;
    downx = downy = -1;
}

// Selects what lies in the band between the press at downx, downy and the given corner. Both
// corners are converted to millimetres; the page numbers that come back aren't used, as the search
// runs on curpage.
void TGraphForm::selectByRectangle(QPoint corner, bool ctrl)
{
    int page1 = 0, page2 = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool outside = false;
    WexoPrintPreview1->ScreenToPageMM(downx, downy, page1, x1, y1, outside);
    WexoPrintPreview1->ScreenToPageMM(corner.x(), corner.y(), page2, x2, y2, outside);
    std::vector<TRep*> reps;
    std::vector<TFontInRect> fonts;
    // The smaller coordinate and the absolute distance make the drag's direction irrelevant: from
    // x 80 to x 30 gives a left edge of 30 and a width of 50.
    m_output->RepsAndFontsIn(curpage, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1),
                             std::abs(y2 - y1), reps, fonts);
    selection().SelectRect(reps, fonts, ctrl, action(QStringLiteral("PreviewSexSelect"))->isChecked());
    mouse_content = nullptr;
    WexoPrintPreview1->viewport()->update();
    m_selectionCommands.afterSelectionChange();
}

// Opens the record behind the box under the pointer, or jumps along a cross-link. pageMouseUp
// calls it too, for a single click with the hand tool.
void TGraphForm::pageDblClick()
{
    if (setup || busy() || !mouse_rep)
        return;
    if (auto* person = dynamic_cast<TIndiRep*>(mouse_rep)) {
        showRecord(person->indi);
    } else if (auto* family = dynamic_cast<TFamRep*>(mouse_rep)) {
        showRecord(family->fam);
    } else if (auto* place = dynamic_cast<TLocationRep*>(mouse_rep)) {
        showRecord(PlaceOf(*place));
    } else if (auto* line = dynamic_cast<TConnectorRep*>(mouse_rep); line && line->unusual) {
        // To the other end of the cross-link.
        const TConnectorPoint* target = nullptr;
        // At the start of the line the end point is wanted, and the other way round. If several
        // points match, the last one wins.
        for (const TConnectorPoint& point : line->pointlist)
            if (hotlinkxrefstart ? point.xrefend : point.xrefstart)
                target = &point;
        if (target)
            WexoPrintPreview1->MoveTo(line->page, target->x, target->y);
    }
}

// ---- popup -------------------------------------------------------------------------------

TRep* TGraphForm::selectedRepOnPage()
{
    if (!m_output || selection().sel_frames().empty())
        return nullptr;
    std::vector<TRep*> reps;
    // A rectangle far larger than a page, from -1e9 to 1e9 millimetres, catches the boxes wherever
    // they lie on it.
    const double huge = 1e9;
    m_output->RepsIn(curpage, -huge, -huge, 2 * huge, 2 * huge, reps);
    // A box counts as selected if the frame in effect for it is in the selection; the first such
    // box is returned.
    for (TRep* rep : reps)
        if (rep->contents && selection().hasFrame(Frame(*rep->contents, rep)))
            return rep;
    return nullptr;
}

// Builds the menu on the first call and reuses it. The actions are brought up to date on each
// call, to suit the box under the pointer and the selection.
QMenu* TGraphForm::PopupMenu1Popup()
{
    if (!AdvPopupMenu1) {
        AdvPopupMenu1 = new QMenu(this);
        for (const char* name : {"GotoPerson", "GotoLocation", "GotoSource", "GotoTask"})
            AdvPopupMenu1->addAction(action(QLatin1String(name)));
        AdvPopupMenu1->addSeparator();
        AdvPopupMenu1->addAction(action(QStringLiteral("ChangeContents")));
        AdvPopupMenu1->addSeparator();
        for (const char* name : {"mark1", "mark2"})
            AdvPopupMenu1->addAction(action(QLatin1String(name)));
    }
    // Kept apart because mouse_rep follows the pointer, while the menu's commands must stay with
    // the box the menu was opened for.
    menu_rep = mouse_rep;
    const TRenderFrame* inEffect =
        mouse_rep && mouse_rep->contents ? Frame(*mouse_rep->contents, mouse_rep) : nullptr;
    // A box whose frame is already selected keeps the whole selection, so a command can work on
    // several areas. Any other place replaces the selection first.
    if (!mouse_rep || !selection().hasFrame(inEffect)) {
        ClearSelection();
        m_selectionCommands.SelectMouse(mouse_rep, mouse_content, false);
    }
    // A press still open when the menu appears must not go on as a click or a drag.
    downmode = 0;
    const TRep* rep = menu_rep;
    const bool person = dynamic_cast<const TIndiRep*>(rep);
    action(QStringLiteral("GotoPerson"))
        ->setEnabled(person || dynamic_cast<const TFamRep*>(rep) || dynamic_cast<const TEventRep*>(rep));
    // Commands that don't suit the box are hidden, unlike GotoPerson, which stays visible and is
    // greyed out.
    auto offer = [this](const char* name, bool on) {
        QAction* act = action(QLatin1String(name));
        act->setEnabled(on);
        act->setVisible(on);
    };
    offer("GotoLocation", dynamic_cast<const TLocationRep*>(rep));
    offer("GotoSource", dynamic_cast<const TSourceRep*>(rep));
    offer("GotoTask", dynamic_cast<const TTaskRep*>(rep));
    // Read after the selection was brought up to date above, so a fresh right click on an area
    // already counts.
    action(QStringLiteral("ChangeContents"))->setEnabled(!selection().sel_framec().empty());
    // The marks lead to the merge window: hidden while the program has none.
    const bool merging = windows && windows->hasFactory(TWindowKind::MergeForm);
    for (const char* mark : {"mark1", "mark2"}) {
        QAction* act = action(QLatin1String(mark));
        act->setVisible(merging);
        act->setEnabled(merging && person);
    }
    return AdvPopupMenu1;
}

void TGraphForm::showPopup(QPoint globalPos)
{
    if (setup || !m_output || busy())
        return;
    // popup() returns at once, without waiting for a choice, so the commands run later and rely on
    // menu_rep.
    PopupMenu1Popup()->popup(globalPos);
}

// Does nothing for a box without a record or while there is no main window.
void TGraphForm::showRecord(TRecord* record)
{
    if (record)
        if (MainWindowPort* main = mainWindowPort())
            main->ShowObject(record);
}

} // namespace tuvo
