#pragma once

#include "chartwindow/ChartPageView.h"

#include <QPoint>
#include <Qt>

#include <climits>

class QEvent;
class QMenu;
class QMouseEvent;
class QRubberBand;

namespace tuvo {

class TChartSelection;
class TGraphOutput;
class TRecord;
class TRenderContent;
class TRep;
class TWexoPrintPreview;

// What the mouse on the page view needs of the chart window.
class ChartPageMouseHost {
public:
    virtual ~ChartPageMouseHost() = default;
    // The window's output, nullptr while it has none.
    virtual TGraphOutput* shownOutput() const = 0;
    // Nothing is pointed at while the window is set up or the engine works for it.
    virtual bool settingUp() const = 0;
    virtual bool engineBusy() const = 0;
    virtual int shownPage() const = 0;
    // A press on another page makes it the current page, which both views mark.
    virtual void pressedOnPage(int page) = 0;
    virtual TChartSelection& selection() = 0;
    virtual void ClearSelection() = 0;
    // A click on a record and the line under the pointer in it (toggle: Ctrl was down).
    virtual void selectMouse(TRep* rep, const TRenderContent* content, bool toggle) = 0;
    // The toolbar and the ribbon follow a change of the selection.
    virtual void afterSelectionChange() = 0;
    virtual void SetPanels() = 0;
    // The window's actions by name; a name the window lacks is left alone.
    virtual bool actionChecked(const char* name) const = 0;
    virtual void checkAction(const char* name, bool on) = 0;
    // Opens the record's own window (nothing for nullptr).
    virtual void showRecord(TRecord* record) = 0;
    // The popup with its commands set for the record it opens over (nullptr: none).
    virtual QMenu* popupMenuFor(const TRep* rep) = 0;
};

// The mouse and the keys on the chart window's page view: pointing, selecting by click, by
// Ctrl+click and by an Alt+drag band, dragging the page, the hand tool's buttons (a person's
// window, the other end of a cross-link), a double click opening a record, and the popup.
class TChartPageMouse {
public:
    TChartPageMouse(ChartPageMouseHost& host, TWexoPrintPreview& view) : m_host(host), m_view(view) {}

    // An event of the page view or its viewport; true when it is used up.
    bool viewEvent(QObject* watched, QEvent* event);

    // The hand tool (expand and collapse) instead of the arrow tool.
    bool handMode() const { return m_handMode; }
    void SetHandMode(bool on);
    // Whether a drag on the page view scrolls the page.
    void setPageGrab(bool on);

    // Sets the record the popup opens over (the one under the pointer) and the selection
    // (a box outside it is selected alone), and returns the popup.
    QMenu* popup();
    // The selected box on the current page (nullptr: none).
    TRep* selectedRepOnPage() const;

    // A new layout pass may make the boxes anew: no pointer to one stays.
    void forgetPointedBoxes();
    // The placed boxes go: as forgetPointedBoxes, and a hand-tool button held down lets go.
    void dropPlacedBoxes();

    QRubberBand* rubberBand() const { return m_band; }

    // The box under the pointer and the line in it, the box the popup was opened over, and
    // the hand tool's button under the pointer.
    TRep* mouse_rep = nullptr;
    const TRenderContent* mouse_content = nullptr;
    TRep* menu_rep = nullptr;
    THotButton hot;

private:
    void move(QPoint pos, Qt::KeyboardModifiers modifiers);
    void press(QMouseEvent* event);
    void release(QMouseEvent* event);
    void doubleClick();
    void selectByRectangle(QPoint corner, bool ctrl);
    void showPopup(QPoint globalPos);
    bool keyboardPopup();
    bool pointable() const;

    ChartPageMouseHost& m_host;
    TWexoPrintPreview& m_view;
    bool m_handMode = false;
    // 0 no button down, 1 down, 2 moved more than 4 pixels while down (a grab or a band).
    int m_downmode = 0;
    QPoint m_down{-1, -1};
    // The band's far corner; x INT_MAX: none drawn.
    QPoint m_last{INT_MAX, -1};
    QRubberBand* m_band = nullptr;
};

} // namespace tuvo
