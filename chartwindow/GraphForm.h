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
#include "chartwindow/ContentDialogHost.h"
#include "chartwindow/format/ChartFormatCommands.h"
#include "chartwindow/layouts/ChartLayoutCommands.h"
#include "chartwindow/selection/ChartSelectionCommands.h"
#include "layout/template/LayoutTypes.h"
#include "uicore/ChartWindowPort.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <climits>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMouseEvent;
class QRubberBand;
class QSplitter;
class QToolButton;

// The chart window: one chart, report or book, shown page by page in a page view and a
// strip of thumbnails over one print document. It builds its output from the tree, lays it
// out for the printer's paper (turning the paper of a tree that needs fewer sheets the
// other way), prepares ten pages at once and then one per idle turn (the build pipeline,
// ChartBuild.cpp), and offers zoom, page navigation and margins dragged with the mouse
// (the page commands, ChartPageCommands.cpp). The window keeps the wiring of its actions,
// events and the mouse; its commands are objects that reach it through narrow hosts.
namespace tuvo {

class TGraphOutput;
class TMeasureCanvas;
class WindowRegistry;
class TWexoOfficeZoom;
class TWexoPrintPreview;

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
                   private ChartBuildHost {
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

    // A click on status panel index (0 first, 1 previous, 2 page text, 3 next, 4 last, 9 fit).
    void AdvOfficeStatusBar1PanelClick(int index);
    // Hand tool (expand and collapse) instead of the arrow tool.
    void SetHandMode(bool on) override;

    // ---- printing and export (their own object, ChartOutputCommands.cpp)
    TChartOutputCommands& outputCommands() { return m_outputCommands; }
    bool SaveAsPDF(const QString& fileName) override { return m_outputCommands.SaveAsPDF(fileName); }

    // The window's actions by name (the ribbon shows them), or nullptr.
    QAction* action(const QString& name) const;
    // Status panel text by index (0 to 7, 9).
    QString panelText(int index) const;
    bool panelEnabled(int index) const;
    bool panelIsButton(int index) const;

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
    // own object, selection/ChartSelectionCommands.cpp); editing by mouse (GraphFormMouse.cpp)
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
    QMenu* PopupMenu1Popup();
    QMenu* popupMenu() const { return AdvPopupMenu1; }
    QRubberBand* rubberBand() const { return m_band; }

    // 0 no button down, 1 down, 2 moved more than 4 pixels while down (a grab or a band).
    int downmode = 0;
    int downx = -1, downy = -1;
    int lastx = INT_MAX, lasty = -1; // the band's far corner; lastx INT_MAX: none drawn
    TRep* mouse_rep = nullptr;
    const TRenderContent* mouse_content = nullptr;
    TRep* menu_rep = nullptr;

    TGraphOutput* GraphOutput() const override { return m_output.get(); }
    // Puts another output in the window's place and hands the old one back, after the
    // selection and the placed boxes have let go of it; run the builder afterwards
    // (book/GraphFormBook.cpp).
    std::unique_ptr<TGraphOutput> ReplaceOutput(std::unique_ptr<TGraphOutput> output);
    TWexoPrintDocument& printDocument() { return m_document; }
    TWexoPrintPreview* pageView() const { return WexoPrintPreview1; }
    TWexoPrintPreview* thumbnails() const { return WexoPrintPreview2; }
    TWexoOfficeZoom* zoomSlider() const { return WexoOfficeZoom1; }
    QWidget* leftPanel() const { return LeftPanel; }
    // The status bar's buttons: 0 first page, 1 previous, 2 the page text, 3 next, 4 last.
    QToolButton* panelButton(int index) const { return m_panelButtons[std::size_t(index)]; }
    QFrame* pageEditBox() const { return PageEditBox; }
    QLineEdit* pageEdit() const { return EditPage; }
    // Layout passes of this window so far (each pass of an automatic orientation counts).
    int layoutPasses() const { return m_build.layoutPasses(); }
    // True while the engine works for this window (and may yield).
    bool busy() const { return m_build.busy(); }

    int curpage = 1;
    bool HandMode = false;
    // The hand tool's button under the mouse (a person or a cross-link connector), whether
    // it is held down, and for a connector which of its ends.
    TRep* hotlinkrep = nullptr;
    bool hotlinkpushed = false;
    bool hotlinkxrefstart = false;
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
                           double vertdpmm) override;
    EngineHost& workHost() override { return m_build.engineHost(); }
    void workDone() override { m_build.workDone(); }
    void repaintPageView() override;
    // ---- ContentDialogHost: what the content dialog uses of the window.
    const TChartSelection& chartSelection() const override { return selection(); }
    // ---- ChartLayoutHost: what the layout commands use of the window.
    QWidget* layoutWindow() override { return this; }
    void setSettingUp(bool on) override { setup = on; }
    void focusPageView() override;
    // ---- ChartFormatHost: what the paragraph formats use of the window.
    bool settingUp() const override { return setup; }
    // ---- ChartContentHost: what the content commands use of the window.
    QWidget* contentWindow() override { return this; }
    ContentDialogHost& contentDialogHost() override { return *this; }
    TRep* popupRep() const override { return menu_rep; }
    WindowRegistry* windowRegistry() const override { return windows; }
    // ---- ChartSelectionHost: what the selection commands use of the window.
    bool handMode() const override { return HandMode; }
    int pageOrientation() const override { return m_pageCommands.GetPageOrientation(); }
    void pageViewForTool(bool hand) override;
    bool actionChecked(const char* name) const override;
    void checkAction(const char* name, bool on) override;
    void enableAction(const char* name, bool on) override;
    void showAction(const char* name, bool on) override;
    void showSelectionPage(bool any) override;
    void updateMainMenus() override;
    // ---- ChartPageHost: what the page commands use of the window.
    void setShownPage(int page) override { curpage = page; }
    void showPageState(const TPageState& state, TPageSource from) override;
    double pageZoom() const override;
    double pageFitZoom() const override;
    // Every zoom of the page view goes through here, so that the zoom box shows it.
    void setPageZoom(double zoom) override;
    void scrollPageView(int pixels) override;
    void showMargins(bool on) override;
    void setPageGrab(bool on) override;
    // ---- ChartGotoHost: what the go-to commands use of the window.
    void showRecord(TRecord* record) override;
    // ---- ChartBuildHost: what the build pipeline uses of the window.
    void forgetPointedBoxes() override;
    bool pageViewTracking() const override;
    bool marginTracking() const override;
    void repaintWindow() override { update(); }
    void repaintViews() override;
    void pagesChanged(bool pageViewToo) override;
    void showThumbnails(bool on) override;
    void showStatus(int panel, const QString& text) override { setPanel(panel, text); }
    void reportCancelled() override;
    void lastPageKnown() override;
    void later(const std::function<void()>& work) override;
    void closeWindow() override { close(); }
    void createControls();
    void createActions();
    void createStatusBar();
    void translate();
    // The texts of the window and of its chart follow a new user-interface language.
    void languageSwitched();
    bool deferWhileBusy(bool rebuild) override { return m_build.deferWhileBusy(rebuild); }
    void zoomThumbnails() override;
    void setZoomPanel(int percent);
    // Scrolls the page view of a tree to the box of its start person.
    void showStartPerson() override;
    void renderPage(QObject* sender, QPainter& painter, int render_page, QPoint offset, double horzdpmm,
                    double vertdpmm, double zoom);
    void renderButtons(QPainter& painter, int render_page, QPoint offset, double horzdpmm, double vertdpmm,
                       double zoom, const QRect& client);
    void previewPageChange(TWexoPrintPreview* preview);
    void zoomSliderChanged();
    void editPageDone();
    void setPanel(int index, const QString& text);
    // Says in the status bar that a file was written (printed to PDF, exported); the note
    // gives way to selected fields and goes by itself after a while.
    void noteWritten(const QString& file) override;
    // Selection and mouse.
    void createSelectionActions();
    void createStyleActions();
    void createFormatDialogActions();
    void createBookActions();
    // The placed boxes go (they point at layout items): no pointer of the window keeps one.
    void throwPlacedBoxes() override;
    bool pageViewEvent(QObject* watched, QEvent* event);
    void pageMouseMove(QPoint pos, bool leftDown, Qt::KeyboardModifiers modifiers);
    void pageMouseDown(QMouseEvent* event);
    void pageMouseUp(QMouseEvent* event);
    void pageDblClick();
    void selectByRectangle(QPoint corner, bool ctrl);
    void showPopup(QPoint globalPos);
    TRep* selectedRepOnPage();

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
    bool m_languageRebuildQueued = false; // a rebuild after a language change is on its way
    // The slider follows a zoom made elsewhere; its change zooms nothing then.
    bool m_sliderFollows = false;
    // The page view opened on the start person once.
    bool m_startShown = false;

    QWidget* LeftPanel = nullptr;
    QSplitter* Splitter1 = nullptr;
    TWexoPrintPreview* WexoPrintPreview1 = nullptr;
    TWexoPrintPreview* WexoPrintPreview2 = nullptr;
    QWidget* AdvOfficeStatusBar1 = nullptr;
    std::array<QToolButton*, 10> m_panelButtons{};
    std::array<QLabel*, 10> m_panelLabels{};
    QString m_writtenNote;
    TWexoOfficeZoom* WexoOfficeZoom1 = nullptr;
    QFrame* PageEditBox = nullptr;
    QLineEdit* EditPage = nullptr;
    QList<QAction*> m_actions;

    QMenu* AdvPopupMenu1 = nullptr;
    QRubberBand* m_band = nullptr;
};

} // namespace tuvo
