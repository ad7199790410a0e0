/*
 * Wires one chart window together: it builds the page views, actions and status bar, and forwards
 * what the user does to command objects that reach back through the host interfaces the window
 * implements. A page choice arrives from the views, the status bar or the mouse, is stored in
 * curpage and then goes to the page commands, whose result comes back through showPageState(). The
 * setup flag and busy() are shared guards: drawing, selecting, closing and rebuilding check one or
 * both before they touch the output. Work that must not run inside the current event is put off to
 * a later turn of the event loop.
 */
#include "chartwindow/GraphForm.h"

#include "charts/books/GraphBook.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "chartwindow/print/PrintLayoutForm.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderContents.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace tuvo {

namespace {

// One A4 page with 10 mm margins, until the first layout says otherwise.
TWexoPrintDocument initialDocument()
{
    // The document and its paper have the same size, so a single page holds it all; the margins
    // leave 210 - 10 - 10 = 190 mm by 297 - 10 - 10 = 277 mm.
    TWexoPrintDocument document;
    document.Width = 210.0;
    document.Height = 297.0;
    document.PageOverlap = 5.0;
    document.NumPages = 1;
    document.PaperWidth = 210.0;
    document.PaperHeight = 297.0;
    document.SetLeftMargin(10.0);
    document.SetRightMargin(10.0);
    document.SetTopMargin(10.0);
    document.SetBottomMargin(10.0);
    return document;
}

} // namespace

// Members are initialised in the order the header declares them, not in the order written here:
// the document exists before the build and the views, which are made on it. The create calls in
// the body depend on their order too: createStatusBar() adds to the layout made by
// createControls(), and translate() walks the actions and the status bar, so it comes after both.
TGraphForm::TGraphForm(std::unique_ptr<TGraphOutput> output, EngineHost* host, QWidget* parent)
    : QWidget(parent), m_output(std::move(output)), m_measure(TMeasureCanvas::forFontService(fontService())),
      m_document(initialDocument()), m_build(*this, m_pageCommands, host, Log)
{
    // Stays set until EndSetup() or a layout command clears it; contentsDrawable() refuses to draw
    // meanwhile.
    setup = true;
    m_document.OnRender = [this](QObject* sender, QPainter& painter, int page, QPoint offset, double h,
                                 double v, double zoom) {
        m_pageView.renderPage(sender, painter, page, offset, h, v, zoom);
    };
    m_document.OnMarginChange = [this] { m_pageCommands.marginChange(); };
    if (m_output) {
        // The output only borrows these three pointers; the window owns the objects behind them.
        m_output->enginehost = &m_build.engineHost();
        m_output->measurecanvas = m_measure.get();
        m_output->hints = &m_build.hints();
    }
    createControls();
    createActions();
    createSelectionActions();
    createStyleActions();
    createFormatDialogActions();
    createBookActions();
    createStatusBar();
    translate();
    zoomThumbnails();
}

// The callbacks capture this and use the page view and the page commands, which are destroyed
// before the document because they are declared after it. Emptying them first means a late call
// from the document cannot reach a destroyed member.
TGraphForm::~TGraphForm()
{
    // A kept output leaves with no element marked as selected.
    selection().Clear();
    m_document.OnRender = nullptr;
    m_document.OnMarginChange = nullptr;
    // Releasing the pointer leaves the output to its other owner instead of deleting it here.
    // EndSetup() resets keepoutput, so a caller that wants the output kept must set the flag after
    // that call.
    if (keepoutput)
        (void)m_output.release();
}

void TGraphForm::createControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stretch of 1 gives the splitter all spare height; the status bar, added later without
    // stretch, keeps its own.
    outer->addWidget(m_pageView.splitter(), 1);
    // The mouse, the wheel and the keys on the page view.
    pageView()->viewport()->installEventFilter(this);
    pageView()->installEventFilter(this);
}

void TGraphForm::createActions()
{
    // One row per action. A text of 0 makes translate() show the object name instead of a language
    // text, and a null run means the loop makes no connection; actions of other command objects
    // are connected by name after it.
    struct Row {
        const char* name;
        int text;
        QKeySequence keys;
        void (TChartPageCommands::*run)();
        bool checkable;
    };
    const Row rows[] = {
        {"PreviewZoomIn", 3120, QKeySequence(Qt::CTRL | Qt::Key_Plus),
         &TChartPageCommands::PreviewZoomInExecute, false},
        {"PreviewZoomOut", 3121, QKeySequence(Qt::CTRL | Qt::Key_Minus),
         &TChartPageCommands::PreviewZoomOutExecute, false},
        {"PreviewZoomFit", 3122, QKeySequence(Qt::CTRL | Qt::Key_0),
         &TChartPageCommands::PreviewZoomFitExecute, false},
        {"PreviewShowBorders", 3140, {}, &TChartPageCommands::PreviewShowBordersExecute, true},
        {"PreviewBordersMinimize", 0, {}, &TChartPageCommands::PreviewBordersMinimizeExecute, false},
        {"PreviewPageFirst", 3143, QKeySequence(Qt::CTRL | Qt::Key_Home),
         &TChartPageCommands::PreviewPageFirstExecute, false},
        {"PreviewPagePrev", 3144, QKeySequence(Qt::Key_PageUp), &TChartPageCommands::PreviewPagePrevExecute,
         false},
        {"PreviewPageNext", 3145, QKeySequence(Qt::Key_PageDown), &TChartPageCommands::PreviewPageNextExecute,
         false},
        {"PreviewPageLast", 3146, QKeySequence(Qt::CTRL | Qt::Key_End),
         &TChartPageCommands::PreviewPageLastExecute, false},
        {"PagePortrait", 0, {}, &TChartPageCommands::PagePortraitExecute, false},
        {"PageLandscape", 0, {}, &TChartPageCommands::PageLandscapeExecute, false},
        {"SaveToWord", 3167, {}, nullptr, false},
        {"SaveToPDF", 3168, {}, nullptr, false},
        {"mark1", 3400, {}, nullptr, false},
        {"mark2", 3401, {}, nullptr, false},
        {"Print", 3141, QKeySequence(Qt::CTRL | Qt::Key_P), nullptr, false},
        {"SavePrintout", 3160, {}, nullptr, false},
        {"PreviewToolHand", 0, {}, nullptr, true},
        {"SaveLayout", 3161, {}, nullptr, false},
        {"ManageLayouts", 3170, {}, nullptr, false},
    };
    for (const Row& row : rows) {
        auto* act = new QAction(this);
        act->setObjectName(QLatin1String(row.name));
        act->setData(row.text);
        act->setCheckable(row.checkable);
        if (!row.keys.isEmpty()) {
            QList<QKeySequence> keys{row.keys};
            // On many keyboards plus is Shift and the equals key, so Ctrl+= is accepted as well
            // and zooming in needs no Shift.
            if (row.keys == QKeySequence(Qt::CTRL | Qt::Key_Plus))
                keys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
            act->setShortcuts(keys);
            // The keys work only while the focus is in this window or one of its children, so
            // several chart windows in one main window do not compete for them. This also needs
            // the addAction() call below, which ties the action to the window.
            act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        if (row.run) {
            // The lambda takes a copy of the member pointer, because the table is local and gone
            // when the action is triggered.
            auto run = row.run;
            connect(act, &QAction::triggered, this, [this, run] { (m_pageCommands.*run)(); });
        }
        addAction(act);
        m_actions.append(act);
    }
    // Uses toggled, not triggered, so the tool also changes when code sets the check mark, and
    // setting the same state again does nothing.
    connect(action(QStringLiteral("PreviewToolHand")), &QAction::toggled, this,
            [this](bool on) { SetHandMode(on); });
    connect(action(QStringLiteral("Print")), &QAction::triggered, this,
            [this] { m_outputCommands.PrintExecute(); });
    connect(action(QStringLiteral("SavePrintout")), &QAction::triggered, this,
            [this] { m_outputCommands.SavePrintoutExecute(); });
    connect(action(QStringLiteral("SaveToWord")), &QAction::triggered, this,
            [this] { m_outputCommands.SaveToWordExecute(); });
    connect(action(QStringLiteral("mark1")), &QAction::triggered, this,
            [this] { m_contentCommands.mark1Execute(); });
    connect(action(QStringLiteral("mark2")), &QAction::triggered, this,
            [this] { m_contentCommands.mark2Execute(); });
    connect(action(QStringLiteral("SaveLayout")), &QAction::triggered, this,
            [this] { m_layoutCommands.SaveLayoutExecute(); });
    connect(action(QStringLiteral("ManageLayouts")), &QAction::triggered, this,
            [this] { m_layoutCommands.ManageLayoutsExecute(); });
}

void TGraphForm::createStatusBar()
{
    m_statusBar = new TChartStatusBar(*this, this);
    // The cast relies on createControls() having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_statusBar);
}

void TGraphForm::translate()
{
    for (QAction* act : std::as_const(m_actions)) {
        // The action's data holds its text number: 3120 is looked up with getLNG(), while 0, as
        // for PagePortrait, shows the object name. An action without data also yields 0.
        const int text = act->data().toInt();
        act->setText(text > 0 ? getLNG(text) : act->objectName());
    }
    m_pageView.retranslate();
    m_statusBar->retranslate();
}

// Compares names exactly, including case, and returns the first match. Several callers in this
// class use the result without a null check, so renaming a table row means changing those names
// too.
QAction* TGraphForm::action(const QString& name) const
{
    for (QAction* act : m_actions)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

// ---- building and laying out ------------------------------------------------------------

void TGraphForm::SetContentCaptions()
{
    // The qualified name reaches the free function; without it the call would find this method,
    // which takes no argument.
    if (m_output)
        tuvo::SetContentCaptions(*m_output);
}

void TGraphForm::Build()
{
    setup = true;
    RunBuilder();
    if (!m_output)
        return;
    const QString caption = NameToPlain(m_output->caption(1));
    if (windowTitle() != caption)
        setWindowTitle(caption);
    // A full build starts over at the first page, unlike the rebuild after a language switch,
    // which does not reset curpage.
    curpage = 1;
    // As a click on empty paper: nothing stays selected.
    if (!handMode())
        ClearSelection();
    SetPanels();
}

// Needs an output. The mouse drops its boxes before the output throws them, so it is not left
// pointing at boxes that are gone.
void TGraphForm::throwPlacedBoxes()
{
    m_mouse.dropPlacedBoxes();
    m_output->Throw();
}

void TGraphForm::reportCancelled()
{
    uiServices().messageBox(getLNG(30301), windowTitle(), MB_OK | MB_ICONASTERISK);
}

void TGraphForm::lastPageKnown()
{
    // The dialog is found because askPrintChoice() makes it a child of this window; when none is
    // open there is nothing to update.
    if (auto* dialog = findChild<TPrintLayoutForm*>())
        dialog->SetMaxPage();
}

// Runs the work on a later turn of the event loop. Having the window as context drops the work if
// the window is destroyed first.
void TGraphForm::later(const std::function<void()>& work)
{
    QTimer::singleShot(0, this, work);
}

TGraphOutput* TGraphForm::TargetOutput() const
{
    // The cast gives null both for an output that is no book and for no output at all, so the
    // second case returns nullptr as well.
    auto* book = dynamic_cast<TGraphBook*>(m_output.get());
    if (!book)
        return m_output.get();
    const int section = book->PageToSection(curpage).first;
    TGraphOutputList& sections = *book->BookSections();
    // With three sections the valid indexes are 0 to 2; -1 or 3 gives nullptr. The returned
    // pointer stays owned by the book.
    if (section < 0 || section >= int(sections.size()))
        return nullptr;
    return sections[std::size_t(section)].get();
}

bool TGraphForm::HasAncestorNumbers() const
{
    return m_output && m_output->optionalfields.contains(ofKekule);
}

bool TGraphForm::IsTreeGraph() const
{
    return m_output && tuvo::IsTreeGraph(*m_output);
}

// ---- pages and drawing --------------------------------------------------------------------

void TGraphForm::showPageState(const TPageState& state, TPageSource from)
{
    if (windowTitle() != state.caption)
        setWindowTitle(state.caption);
    // A tree has no page buttons and no export to Word, so these actions are hidden rather than
    // disabled; for other charts, back and forward decide which buttons are enabled.
    for (const char* name : {"PreviewPageFirst", "PreviewPagePrev", "PreviewPageNext", "PreviewPageLast"})
        action(QLatin1String(name))->setVisible(!state.tree);
    action(QStringLiteral("PreviewPageFirst"))->setEnabled(state.back);
    action(QStringLiteral("PreviewPagePrev"))->setEnabled(state.back);
    action(QStringLiteral("PreviewPageNext"))->setEnabled(state.forward);
    action(QStringLiteral("PreviewPageLast"))->setEnabled(state.forward);
    m_statusBar->showPage(state);
    action(QStringLiteral("SaveToWord"))->setVisible(!state.tree);
    m_pageView.showPage(state.page, from);
}

void TGraphForm::pageChosen(int page, TPageSource from)
{
    // pageChanged() is told only where the change came from, not the page, so curpage must be set
    // first.
    curpage = page;
    m_pageCommands.pageChanged(from);
}

// Only marks the page; unlike pageChosen() and goToPage(), it does not run the page commands'
// change handling.
void TGraphForm::pressedOnPage(int page)
{
    curpage = page;
    m_pageView.markPage(page);
}

void TGraphForm::goToPage(int page)
{
    curpage = page;
    m_pageCommands.pageChanged(TPageSource::Elsewhere);
    m_pageView.repaintPage();
}

int TGraphForm::pageCount() const
{
    return m_output ? m_output->numpages : 0;
}

// Refuses drawing while printing, during setup, without an output and while the engine works, when
// the layout may be half built.
bool TGraphForm::contentsDrawable() const
{
    return !m_outputCommands.printing() && !setup && m_output && !busy();
}

void TGraphForm::showSelectedFields()
{
    const auto& fonts = selection().sel_fontc();
    // The field's own text is passed only when exactly one font is selected; with three selected
    // the call gets 3 and an empty string.
    m_statusBar->showFields(
        SelectedFieldsText(int(fonts.size()), fonts.size() == 1 && fonts[0] ? fonts[0]->infostr : QString()));
}

bool TGraphForm::askPrintChoice(TPrintChoice& choice)
{
    TPrintLayoutForm dialog(this);
    // Any other way out of the dialog returns false and leaves the caller's choice untouched.
    if (dialog.exec() != TPrintLayoutForm::kPrintNow)
        return false;
    choice = dialog.choice();
    return true;
}

// ---- status bar ---------------------------------------------------------------------------

void TGraphForm::panelClicked(int index)
{
    switch (index) {
    case 0:
        m_pageCommands.PreviewPageFirstExecute();
        break;
    case 1:
        m_pageCommands.PreviewPagePrevExecute();
        break;
    case 3:
        m_pageCommands.PreviewPageNextExecute();
        break;
    case 4:
        m_pageCommands.PreviewPageLastExecute();
        break;
    case 9:
        m_pageCommands.PreviewZoomFitExecute();
        break;
    // Clicks on other panels, such as 2 or 5 to 8, do nothing.
    default:
        break;
    }
}

// ---- events, persons, life cycle -----------------------------------------------------------

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse object sees each event first; what it handles goes no further. The wheel is
    // consumed too, so the view does not scroll by itself on top of the page command. One notch of
    // a common wheel arrives as 120 or -120.
    if (m_mouse.viewEvent(watched, event))
        return true;
    if (watched == pageView()->viewport() && event->type() == QEvent::Wheel) {
        m_pageCommands.FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGraphForm::SelectIndi(TIndividual* person)
{
    // The same person again costs no repaint, and a request during engine work is dropped, not
    // queued.
    if (!m_output || m_output->selectedindi == person || busy())
        return;
    m_output->SelectIndi(person);
    m_pageView.repaintPage();
}

void TGraphForm::closeEvent(QCloseEvent* event)
{
    if (busy()) {
        // The engine is inside a pass of this window: close once it is out.
        m_build.closeWhenDone();
        event->ignore();
        return;
    }
    // The question appears only for a changed layout, and both answers go on to close the window;
    // declining just skips the save.
    if (m_output && m_output->LayoutModified && uiServices().confirm(8527))
        m_layoutCommands.SaveLayoutExecute();
    event->accept();
    QWidget::closeEvent(event);
}

void TGraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pageView.fitToWindow(width());
}

void TGraphForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A chart built before its window showed (from a saved output) opens on its start now.
    if (!busy())
        showStartPerson();
}

void TGraphForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // One switch of language may arrive both here and through event(); the texts are then set
    // twice, but the queued flag allows only one rebuild.
    if (event->type() == QEvent::LanguageChange)
        languageSwitched();
}

bool TGraphForm::event(QEvent* event)
{
    // The program's own switch of language reaches the window also where Qt has no texts
    // of that language to install (and so sends no LanguageChange).
    if (event->type() == kAfterTranslationEvent)
        languageSwitched();
    return QWidget::event(event);
}

void TGraphForm::languageSwitched()
{
    translate();
    // The chart's captions (the content areas' names, the titles) are made by the build; the
    // content areas are named at once, so that a dialog opened before the rebuild shows
    // them in the new language.
    SetContentCaptions();
    // The chart is built anew once the change has reached every widget: the rebuild
    // replaces widgets the change may still be on its way to.
    if (m_languageRebuildQueued)
        return;
    m_languageRebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a further switch that arrives while the engine yields can
        // queue another one.
        m_languageRebuildQueued = false;
        // Checked again here because the output or the engine's state may have changed since the
        // timer was started.
        if (m_output && !busy()) {
            RunBuilder();
            PageCheck();
        }
    });
}

} // namespace tuvo
