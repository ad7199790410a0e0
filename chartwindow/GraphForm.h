#pragma once

#include "charts/output/EngineHost.h"
#include "charts/output/OutputExport.h"
#include "charts/print/ChartPrinter.h"
#include "charts/print/WexoPrintDocument.h"
#include "charts/selection/Selection.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/ChartBuild.h"
#include "chartwindow/ChartContentCommands.h"
#include "chartwindow/ChartGotoCommands.h"
#include "chartwindow/ChartOutputCommands.h"
#include "chartwindow/ChartPageCommands.h"
#include "chartwindow/ChartPageMouse.h"
#include "chartwindow/ChartPageView.h"
#include "chartwindow/ChartStatusBar.h"
#include "chartwindow/ContentDialogHost.h"
#include "chartwindow/format/ChartFormatCommands.h"
#include "chartwindow/layouts/ChartLayoutCommands.h"
#include "chartwindow/selection/ChartSelectionCommands.h"
#include "layout/template/LayoutTypes.h"
#include "uicore/ChartWindowPort.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;

// The chart window: one chart, report or book, shown page by page in a page view and a
// strip of thumbnails over one print document. It builds its output from the tree, lays it
// out for the printer's paper (turning the paper of a tree that needs fewer sheets the
// other way), prepares ten pages at once and then one per idle turn (the build pipeline,
// ChartBuild.cpp), and offers zoom, page navigation and margins dragged with the mouse
// (the page commands, ChartPageCommands.cpp). The views and their drawing
// (ChartPageView.cpp), the mouse on the page (ChartPageMouse.cpp) and the status bar
// (ChartStatusBar.cpp) are parts of their own. The window keeps the wiring of its actions
// and its events; its commands and parts are objects that reach it through narrow hosts.
namespace tuvo {

class TGraphOutput;
class TMeasureCanvas;
class WindowRegistry;

class TGraphForm : public QWidget,
                   public ChartWindowPort,
                   private ChartOutputHost,
                   private ContentDialogHost,
                   private ChartLayoutHost,
                   private ChartFormatHost,
                   private ChartContentHost,
                   private ChartSelectionHost,
                   private ChartPageHost,
                   private ChartGotoHost,
                   private ChartBuildHost,
                   private ChartPageViewHost,
                   private ChartPageMouseHost,
                   private ChartStatusHost {
    Q_OBJECT
public:
    // host: where builds and layout passes report and yield (nullptr: a silent one).
    explicit TGraphForm(std::unique_ptr<TGraphOutput> output, EngineHost* host = nullptr,
                        QWidget* parent = nullptr);
    ~TGraphForm() override;

    // ---- ChartWindowPort
    QWidget* widget() override { return this; }
    bool IdleHandler() override { return m_build.IdleHandler(); }
    void ApplyChanges() override { RunBuilder(); }
    void SelectIndi(TIndividual* person) override;
    void Build() override;
    void RunBuilder() override { m_build.RunBuilder(); }
    void RunLayouter() override { m_build.RunLayouter(); }
    void PrepareAllPages() override { m_build.PrepareAllPages(); }
    void JumpToSection(int sectionno) override { m_pageCommands.JumpToSection(sectionno); }
    void LoadLayoutFromFile(const QString& name) override { m_layoutCommands.LoadLayoutFromFile(name); }
    void LoadLayoutFromResource(const QString& name) override
    {
        m_layoutCommands.LoadLayoutFromResource(name);
    }
    void AppendLog(const QString& line) override { m_build.log(line); }
    void SetContentCaptions() override;
    void EndSetup() override
    {
        setup = false;
        keepoutput = false;
    }
    void PageCheck() override { m_pageCommands.PageCheck(TPageSource::Elsewhere); }

    // ---- pages, zoom, margins, paper and the page view's tools (their own object,
    // ChartPageCommands.cpp)
    TChartPageCommands& pageCommands() { return m_pageCommands; }
    bool IsTreeGraph() const;
    // The mouse and the keys on the page view (ChartPageMouse.cpp).
    TChartPageMouse& pageMouse() { return m_mouse; }
    // The status bar: page buttons, extent, fields, zoom (ChartStatusBar.cpp).
    TChartStatusBar& statusBar() const { return *m_statusBar; }

    // Hand tool (expand and collapse) instead of the arrow tool.
    bool handMode() const override { return m_mouse.handMode(); }
    void SetHandMode(bool on) override { m_mouse.SetHandMode(on); }

    // ---- printing and export (their own object, ChartOutputCommands.cpp)
    TChartOutputCommands& outputCommands() { return m_outputCommands; }
    bool SaveAsPDF(const QString& fileName) override { return m_outputCommands.SaveAsPDF(fileName); }

    // The window's actions by name (the ribbon shows them), or nullptr.
    QAction* action(const QString& name) const;

    // ---- content areas by name, presets, the content dialog and the structure switches
    // (their own object, ChartContentCommands.cpp)
    TChartContentCommands& contentCommands() { return m_contentCommands; }
    // The output the layout commands act on: in a book window the section that holds the
    // current page (nullptr when the page lies in no section), else the window's output.
    TGraphOutput* TargetOutput() const override;
    bool HasContent(const QString& name) const override { return m_contentCommands.HasContent(name); }
    bool HasAncestorNumbers() const override;
    bool IsContentSelected(const QString& name) const override
    {
        return m_contentCommands.IsContentSelected(name);
    }
    void SelectFrameByName(const QString& name, bool add) override
    {
        m_contentCommands.SelectFrameByName(name, add);
    }
    void ContentPresetByName(const QString& area, const QString& preset) override
    {
        m_contentCommands.ContentPresetByName(area, preset);
    }
    void EditContentsByName(const QString& name) override { m_contentCommands.EditContentsByName(name); }
    void ChangeContents() override { m_contentCommands.ChangeContents(nullptr); }
    void ForgetContentLine(const TRenderContent* line) override { m_contentCommands.ForgetContentLine(line); }
    // The options dialog on the target output, and saving the output as a favourite
    // (options/OptionDialogs.cpp).
    void EditGenerationLimitsExecute();
    void AddBookmarkExecute();
    // Loading and saving layouts, and the layout gallery (their own object,
    // layouts/ChartLayoutCommands.cpp).
    TChartLayoutCommands& layoutCommands() { return m_layoutCommands; }
    // Where the single shared windows are (the merge window); set by the registration.
    WindowRegistry* windows = nullptr;

    // ---- text, paragraph and box styles
    void SetFrameStylePreset(const TFrameStylePreset& preset) override
    {
        m_selectionCommands.SetFrameStylePreset(preset);
    }
    void SetFrameConditionalPreset(const TFrameConditionalPreset& preset) override
    {
        m_selectionCommands.SetFrameConditionalPreset(preset);
    }
    void SetFontConditionalPreset(const TFontConditionalPreset& preset) override
    {
        m_selectionCommands.SetFontConditionalPreset(preset);
    }
    // Alignment, paddings, page break and indent of the selected paragraphs and boxes
    // (their own object, format/ChartFormatCommands.cpp).
    TChartFormatCommands& formatCommands() { return m_formatCommands; }
    const TChartFormatCommands& formatCommands() const { return m_formatCommands; }
    // The format dialogs of the window's commands (format/FormatDialogs.cpp).
    void FrameShadowDetailExecute();
    void EditLinesExecute();
    void EditDistancesExecute();

    // ---- the selection, the toolbar state and the setters on the selected elements (their
    // own object, selection/ChartSelectionCommands.cpp); editing by mouse (ChartPageMouse.cpp)
    TChartSelectionCommands& selectionCommands() { return m_selectionCommands; }
    // Code that frees a layout element tells the selection first.
    TChartSelection& selection() override { return m_selectionCommands.selection(); }
    const TChartSelection& selection() const { return m_selectionCommands.selection(); }
    void ClearSelection() override { m_selectionCommands.ClearSelection(); }
    void SelectFrame(TRenderFrame* f, TRenderContents* c, TToggleMode mode) override
    {
        m_selectionCommands.SelectFrame(f, c, mode);
    }
    void SelectFont(TRenderFont* f, TRenderContent* c, TToggleMode mode) override
    {
        m_selectionCommands.SelectFont(f, c, mode);
    }
    // Selects an area's boxes; add: the area joins the selection, or leaves it when selected.
    void SelectContents(TRenderContents* area, bool add) override
    {
        m_selectionCommands.SelectContents(area, add);
    }
    TSelectionValues selectionValues() const override { return m_selectionCommands.values(); }
    bool hasSelectedFrames() const override { return !selection().sel_frames().empty(); }
    QString selectedFramesCaption() const override { return m_selectionCommands.selectedFramesCaption(); }
    // The toolbar state from output, layout and selection.
    void SetPanels() override { m_selectionCommands.SetPanels(); }
    void SetFontName(const QString& name) override { m_selectionCommands.SetFontName(name); }
    void SetFontSize(int size) override { m_selectionCommands.SetFontSize(size); }
    void SetFontColor(TColor color) override { m_selectionCommands.SetFontColor(color); }
    void SetFrameFillColor(TColor color) override { m_selectionCommands.SetFrameFillColor(color); }
    void SetFrameGradient(TColor color, double angle) override
    {
        m_selectionCommands.SetFrameGradient(color, angle);
    }
    void SetFrameBorderColor(TColor color) override { m_selectionCommands.SetFrameBorderColor(color); }
    void SetFrameBorderWidth(double width) override { m_selectionCommands.SetFrameBorderWidth(width); }
    void SetFrameShadowColor(TColor color) override { m_selectionCommands.SetFrameShadowColor(color); }
    void SetFrameShadowPreset(TColor color, double xmm, double ymm, double gaussmm, double alpha) override
    {
        m_selectionCommands.SetFrameShadowPreset(color, xmm, ymm, gaussmm, alpha);
    }
    void SetFrameBackgroundImage(const QString& file) override
    {
        m_selectionCommands.SetFrameBackgroundImage(file);
    }
    // The popup's go-to commands on the record the popup was opened over (their own object,
    // ChartGotoCommands.cpp).
    TChartGotoCommands& gotoCommands() { return m_gotoCommands; }
    // Prepares the popup over the record under the pointer (or the selected box, from the
    // keyboard) and returns it.
    QMenu* PopupMenu1Popup() { return m_mouse.popup(); }
    QMenu* popupMenu() const { return AdvPopupMenu1; }

    TGraphOutput* GraphOutput() const override { return m_output.get(); }
    // Puts another output in the window's place and hands the old one back, after the
    // selection and the placed boxes have let go of it; run the builder afterwards
    // (book/GraphFormBook.cpp).
    std::unique_ptr<TGraphOutput> ReplaceOutput(std::unique_ptr<TGraphOutput> output);
    TWexoPrintDocument& printDocument() { return m_document; }
    TWexoPrintPreview* pageView() const { return m_pageView.page(); }
    TWexoPrintPreview* thumbnails() const { return m_pageView.thumbnails(); }
    QWidget* leftPanel() const { return m_pageView.leftPanel(); }
    // Layout passes of this window so far (each pass of an automatic orientation counts).
    int layoutPasses() const { return m_build.layoutPasses(); }
    // True while the engine works for this window (and may yield).
    bool busy() const { return m_build.busy(); }

    int curpage = 1;
    bool setup = true;
    // The output stays with its owner when the window closes.
    bool keepoutput = false;
    // Diagnostic timing lines of the last build and layout (not shown).
    QStringList Log;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs work of the engine for this window: idle turns wait, and nothing changes or frees
    // the output meanwhile.
    void runEngineWork(const std::function<void()>& work) override { m_build.runEngineWork(work); }
    // ---- ChartOutputHost: what the print and export commands use of the window.
    QWidget* outputWindow() override { return this; }
    TGraphOutput* shownOutput() const override { return m_output.get(); }
    bool engineBusy() const override { return busy(); }
    TWexoPrintDocument& pageDocument() override { return m_document; }
    bool askPrintChoice(TPrintChoice& choice) override;
    int shownPage() const override { return curpage; }
    bool showsTree() const override { return IsTreeGraph(); }
    void clearSelection() override { ClearSelection(); }
    void prepareAllPages() override { PrepareAllPages(); }
    void prepareDisplayLists(int first, int last) override { m_build.PrepareAllDisplayLists(first, last); }
    void renderPrintedPage(QPainter& painter, int page, const QRect& visible, QPoint offset, double horzdpmm,
                           double vertdpmm) override
    {
        m_build.RenderTree(painter, page, visible, offset, horzdpmm, vertdpmm, 1, false, false);
    }
    EngineHost& workHost() override { return m_build.engineHost(); }
    void workDone() override { m_build.workDone(); }
    void repaintPageView() override { m_pageView.repaintPage(); }
    // Says in the status bar that a file was written (printed to PDF, exported).
    void noteWritten(const QString& file) override { m_statusBar->noteWritten(file); }
    // ---- ContentDialogHost: what the content dialog uses of the window.
    const TChartSelection& chartSelection() const override { return selection(); }
    // ---- ChartLayoutHost: what the layout commands use of the window.
    QWidget* layoutWindow() override { return this; }
    void setSettingUp(bool on) override { setup = on; }
    void focusPageView() override { m_pageView.focus(); }
    // ---- ChartFormatHost: what the paragraph formats use of the window.
    bool settingUp() const override { return setup; }
    // ---- ChartContentHost: what the content commands use of the window.
    QWidget* contentWindow() override { return this; }
    ContentDialogHost& contentDialogHost() override { return *this; }
    TRep* popupRep() const override { return m_mouse.menu_rep; }
    WindowRegistry* windowRegistry() const override { return windows; }
    // ---- ChartSelectionHost: what the selection commands use of the window.
    int pageOrientation() const override { return m_pageCommands.GetPageOrientation(); }
    void pageViewForTool(bool hand) override { m_pageView.forTool(hand); }
    bool actionChecked(const char* name) const override;
    void checkAction(const char* name, bool on) override;
    void enableAction(const char* name, bool on) override;
    void showAction(const char* name, bool on) override;
    void showSelectionPage(bool any) override;
    void updateMainMenus() override;
    // ---- ChartPageHost: what the page commands use of the window.
    void setShownPage(int page) override { curpage = page; }
    void showPageState(const TPageState& state, TPageSource from) override;
    double pageZoom() const override { return m_pageView.pageZoom(); }
    double pageFitZoom() const override { return m_pageView.pageFitZoom(); }
    void setPageZoom(double zoom) override { m_pageView.setPageZoom(zoom); }
    void scrollPageView(int pixels) override { m_pageView.scrollPageView(pixels); }
    void showMargins(bool on) override { m_pageView.showMargins(on); }
    void setPageGrab(bool on) override { m_mouse.setPageGrab(on); }
    // ---- ChartGotoHost (and the mouse): what the go-to commands use of the window.
    void showRecord(TRecord* record) override;
    // ---- ChartBuildHost: what the build pipeline uses of the window.
    void throwPlacedBoxes() override;
    void forgetPointedBoxes() override { m_mouse.forgetPointedBoxes(); }
    bool pageViewTracking() const override { return m_pageView.tracking(); }
    bool marginTracking() const override { return m_pageView.marginTracking(); }
    void repaintWindow() override { update(); }
    void repaintViews() override { m_pageView.repaintViews(); }
    void pagesChanged(bool pageViewToo) override { m_pageView.pagesChanged(pageViewToo); }
    void showThumbnails(bool on) override { m_pageView.showThumbnails(on); }
    void zoomThumbnails() override { m_pageView.zoomThumbnails(); }
    void showStatus(int panel, const QString& text) override { m_statusBar->setPanel(panel, text); }
    void showStartPerson() override { m_pageView.showStartPerson(); }
    void reportCancelled() override;
    void lastPageKnown() override;
    void later(const std::function<void()>& work) override;
    void closeWindow() override { close(); }
    bool deferWhileBusy(bool rebuild) override { return m_build.deferWhileBusy(rebuild); }
    // ---- ChartPageViewHost: what the page view uses of the window.
    bool contentsDrawable() const override;
    void renderTree(QPainter& painter, int page, const QRect& visible, QPoint offset, double horzdpmm,
                    double vertdpmm, double zoom, bool showselection, bool hideshadows) override
    {
        m_build.RenderTree(painter, page, visible, offset, horzdpmm, vertdpmm, zoom, showselection, hideshadows);
    }
    THotButton hotButton() const override { return m_mouse.hot; }
    bool anyFrameSelected() const override { return !selection().sel_frames().empty(); }
    void showSelectedFields() override;
    void pageChosen(int page, TPageSource from) override;
    void zoomShown(int percent) override { m_statusBar->showZoom(percent); }
    bool buildCancelled() const override { return m_build.cancelled(); }
    // ---- ChartPageMouseHost: what the mouse on the page view uses of the window.
    void pressedOnPage(int page) override;
    void selectMouse(TRep* rep, const TRenderContent* content, bool toggle) override
    {
        m_selectionCommands.SelectMouse(rep, content, toggle);
    }
    void afterSelectionChange() override { m_selectionCommands.afterSelectionChange(); }
    QMenu* popupMenuFor(const TRep* rep) override;
    // ---- ChartStatusHost: what the status bar uses of the window.
    void panelClicked(int index) override;
    void sliderZoomed(double zoom) override { m_pageView.setPageZoom(zoom); }
    int pageCount() const override;
    void goToPage(int page) override;

    void createControls();
    void createActions();
    void createStatusBar();
    void translate();
    // The texts of the window and of its chart follow a new user-interface language.
    void languageSwitched();
    void createSelectionActions();
    void createStyleActions();
    void createFormatDialogActions();
    void createBookActions();

    std::unique_ptr<TGraphOutput> m_output;
    std::unique_ptr<TMeasureCanvas> m_measure;
    TWexoPrintDocument m_document;
    TChartOutputCommands m_outputCommands{*this};
    TChartLayoutCommands m_layoutCommands{*this};
    TChartFormatCommands m_formatCommands{*this};
    TChartContentCommands m_contentCommands{*this};
    TChartSelectionCommands m_selectionCommands{*this};
    TChartPageCommands m_pageCommands{*this};
    TChartGotoCommands m_gotoCommands{*this};
    TChartBuild m_build;
    // The views are made on the document as prepared above.
    TChartPageView m_pageView{*this, m_document, *this};
    TChartPageMouse m_mouse{*this, *m_pageView.page()};
    TChartStatusBar* m_statusBar = nullptr;
    bool m_languageRebuildQueued = false; // a rebuild after a language change is on its way
    QList<QAction*> m_actions;
    QMenu* AdvPopupMenu1 = nullptr;
};

} // namespace tuvo
