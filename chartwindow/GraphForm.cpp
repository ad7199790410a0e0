#include "chartwindow/GraphForm.h"

#include "charts/books/GraphBook.h"
#include "charts/lists/GraphList.h"
#include "charts/output/GraphOutput.h"
#include "charts/print/ChartPages.h"
#include "chartwindow/preview/WexoPrintPreview.h"
#include "chartwindow/print/PrintLayoutForm.h"
#include "controls/ElidingLabel.h"
#include "controls/IconSet.h"
#include "controls/WexoOfficeZoom.h"
#include "layout/contents/ConnectorDrawing.h"
#include "layout/contents/ConnectorRep.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RecordReps.h"
#include "layout/contents/RenderContents.h"
#include "layout/draw/QPainterCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "model/NameTexts.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PrinterBackend.h"
#include "uicore/UiServices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>

namespace tuvo {

namespace {

int round(double value)
{
    return int(RoundHalfEven(static_cast<long double>(value)));
}

constexpr int kTextFileWritten = 30336;
constexpr int kWrittenNoteMs = 20000;

} // namespace

TGraphForm::TGraphForm(std::unique_ptr<TGraphOutput> output, EngineHost* host, QWidget* parent)
    : QWidget(parent), m_output(std::move(output)), m_measure(TMeasureCanvas::forFontService(fontService())),
      m_build(*this, m_pageCommands, host, Log)
{
    setup = true;
    m_document.Width = 210.0;
    m_document.Height = 297.0;
    m_document.PageOverlap = 5.0;
    m_document.NumPages = 1;
    m_document.PaperWidth = 210.0;
    m_document.PaperHeight = 297.0;
    m_document.SetLeftMargin(10.0);
    m_document.SetRightMargin(10.0);
    m_document.SetTopMargin(10.0);
    m_document.SetBottomMargin(10.0);
    m_document.OnRender = [this](QObject* sender, QPainter& painter, int page, QPoint offset, double h,
                                 double v,
                                 double zoom) { renderPage(sender, painter, page, offset, h, v, zoom); };
    m_document.OnMarginChange = [this] { m_pageCommands.marginChange(); };
    if (m_output) {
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

TGraphForm::~TGraphForm()
{
    // A kept output leaves with no element marked as selected.
    selection().Clear();
    m_document.OnRender = nullptr;
    m_document.OnMarginChange = nullptr;
    if (keepoutput)
        (void)m_output.release();
}

void TGraphForm::createControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    outer->addWidget(Splitter1, 1);

    LeftPanel = new QWidget(Splitter1);
    auto* left = new QVBoxLayout(LeftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    WexoPrintPreview2 = new TWexoPrintPreview(LeftPanel);
    WexoPrintPreview2->setObjectName(QStringLiteral("WexoPrintPreview2"));
    left->addWidget(WexoPrintPreview2);
    WexoPrintPreview2->setDocument(&m_document);
    WexoPrintPreview2->SetShowCurrentPageBorder(true);
    WexoPrintPreview2->SetShowBottomPageNumbers(true);
    WexoPrintPreview2->SetShowBottomPageNumberPrefix(ThumbnailPrefix());
    WexoPrintPreview2->SetTileVertical(true);
    WexoPrintPreview2->TrackGrab = true;
    WexoPrintPreview2->TrackMargins = false;
    WexoPrintPreview2->RibbonStyle = true;
    WexoPrintPreview2->SetZoom(0.14);
    LeftPanel->setMinimumWidth(80);

    WexoPrintPreview1 = new TWexoPrintPreview(Splitter1);
    WexoPrintPreview1->setObjectName(QStringLiteral("WexoPrintPreview1"));
    WexoPrintPreview1->setDocument(&m_document);
    QFont big = WexoPrintPreview1->font();
    big.setBold(true);
    big.setPixelSize(48);
    WexoPrintPreview1->setFont(big);
    WexoPrintPreview1->SetShowFullPages(true);
    WexoPrintPreview1->SetShowShadow(true);
    WexoPrintPreview1->SetShowMarginArrows(true);
    WexoPrintPreview1->SetTileVertical(true);
    WexoPrintPreview1->TrackGrab = true;
    WexoPrintPreview1->TrackMargins = true;
    WexoPrintPreview1->viewport()->installEventFilter(this);
    Splitter1->addWidget(LeftPanel);
    Splitter1->addWidget(WexoPrintPreview1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({160, 640});

    connect(WexoPrintPreview1, &TWexoPrintPreview::OnPageChange, this,
            [this] { previewPageChange(WexoPrintPreview1); });
    connect(WexoPrintPreview2, &TWexoPrintPreview::OnPageChange, this,
            [this] { previewPageChange(WexoPrintPreview2); });

    // The page-number box opens over the status bar's left end.
    PageEditBox = new QFrame(this);
    PageEditBox->setFrameShape(QFrame::StyledPanel);
    PageEditBox->setAutoFillBackground(true);
    auto* box = new QHBoxLayout(PageEditBox);
    box->setContentsMargins(2, 2, 2, 2);
    EditPage = new QLineEdit(PageEditBox);
    EditPage->setFixedWidth(60);
    EditPage->installEventFilter(this);
    box->addWidget(EditPage);
    PageEditBox->adjustSize();
    PageEditBox->hide();
}

void TGraphForm::createActions()
{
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
            if (row.keys == QKeySequence(Qt::CTRL | Qt::Key_Plus))
                keys.append(QKeySequence(Qt::CTRL | Qt::Key_Equal));
            act->setShortcuts(keys);
            act->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        if (row.run) {
            auto run = row.run;
            connect(act, &QAction::triggered, this, [this, run] { (m_pageCommands.*run)(); });
        }
        addAction(act);
        m_actions.append(act);
    }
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
    AdvOfficeStatusBar1 = new QWidget(this);
    AdvOfficeStatusBar1->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    AdvOfficeStatusBar1->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(AdvOfficeStatusBar1);
    bar->setContentsMargins(4, 1, 4, 1);
    bar->setSpacing(2);
    auto button = [&](int index, const QIcon& icon) {
        auto* b = new QToolButton(AdvOfficeStatusBar1);
        b->setAutoRaise(true);
        b->setIcon(icon);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, index] { AdvOfficeStatusBar1PanelClick(index); });
        m_panelButtons[std::size_t(index)] = b;
        bar->addWidget(b);
        return b;
    };
    auto label = [&](int index, int stretch) {
        // The stretching panel (fields, the file just written) gives up its room first and
        // cuts its text in the middle; the others always show theirs whole.
        QLabel* l = stretch > 0 ? new TElidingLabel(AdvOfficeStatusBar1) : new QLabel(AdvOfficeStatusBar1);
        l->setContentsMargins(6, 0, 6, 0); // neighbouring panels' texts never touch
        m_panelLabels[std::size_t(index)] = l;
        bar->addWidget(l, stretch);
        return l;
    };
    QStyle* s = style();
    button(0, s->standardIcon(QStyle::SP_MediaSkipBackward));
    button(1, s->standardIcon(QStyle::SP_ArrowLeft));
    QToolButton* pageText = button(2, QIcon());
    pageText->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button(3, s->standardIcon(QStyle::SP_ArrowRight));
    button(4, s->standardIcon(QStyle::SP_MediaSkipForward));
    label(5, 0)->setMinimumWidth(90);
    label(6, 1);
    label(7, 0)->setMinimumWidth(40);
    m_panelLabels[7]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    WexoOfficeZoom1 = new TWexoOfficeZoom(AdvOfficeStatusBar1);
    WexoOfficeZoom1->useStandardPictures();
    WexoOfficeZoom1->setFixedSize(WexoOfficeZoom1->sizeHint());
    bar->addWidget(WexoOfficeZoom1);
    QImage fit = IconSet::builtIn().render(16, QStringLiteral("MapZoomFit"), IconSet::Look::Normal,
                                           devicePixelRatioF());
    button(9, QIcon(QPixmap::fromImage(fit)));
    WexoOfficeZoom1->SetPosition(100);
    setZoomPanel(100);
    connect(WexoOfficeZoom1, &TWexoOfficeZoom::OnPositionChanged, this, [this] { zoomSliderChanged(); });
    static_cast<QVBoxLayout*>(layout())->addWidget(AdvOfficeStatusBar1);
}

void TGraphForm::translate()
{
    for (QAction* act : std::as_const(m_actions)) {
        const int text = act->data().toInt();
        act->setText(text > 0 ? getLNG(text) : act->objectName());
    }
    WexoPrintPreview2->SetShowBottomPageNumberPrefix(ThumbnailPrefix());
    EditPage->setToolTip(getLNG(5975));
    for (int index : {0, 1, 3, 4})
        m_panelButtons[std::size_t(index)]->setToolTip(getLNG(3143 + (index < 2 ? index : index - 1)));
    m_panelButtons[9]->setToolTip(getLNG(3122));
}

QAction* TGraphForm::action(const QString& name) const
{
    for (QAction* act : m_actions)
        if (act->objectName() == name)
            return act;
    return nullptr;
}

QString TGraphForm::panelText(int index) const
{
    if (QToolButton* b = m_panelButtons[std::size_t(index)])
        return b->text();
    if (QLabel* l = m_panelLabels[std::size_t(index)])
        return l->text();
    return {};
}

bool TGraphForm::panelEnabled(int index) const
{
    if (QToolButton* b = m_panelButtons[std::size_t(index)])
        return b->isEnabled();
    return true;
}

bool TGraphForm::panelIsButton(int index) const
{
    QToolButton* b = m_panelButtons[std::size_t(index)];
    return b && !b->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TGraphForm::setPanel(int index, const QString& text)
{
    if (QToolButton* b = m_panelButtons[std::size_t(index)]) {
        b->setText(text);
        if (index == 2) // the page text keeps room for its longest form
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 12);
    } else if (QLabel* l = m_panelLabels[std::size_t(index)])
        l->setText(text);
}

void TGraphForm::noteWritten(const QString& file)
{
    m_writtenNote = getLNG(kTextFileWritten).arg(QDir::toNativeSeparators(file));
    setPanel(6, m_writtenNote);
    m_panelLabels[6]->setToolTip(m_writtenNote);
    QTimer::singleShot(kWrittenNoteMs, this, [this, note = m_writtenNote] {
        if (m_writtenNote != note)
            return;
        m_writtenNote.clear();
        m_panelLabels[6]->setToolTip(QString());
        if (m_panelLabels[6]->text() == note)
            setPanel(6, QString());
    });
}

void TGraphForm::setZoomPanel(int percent)
{
    setPanel(7, QString::number(percent) + u'%');
}

// ---- building and laying out ------------------------------------------------------------

void TGraphForm::SetContentCaptions()
{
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
    curpage = 1;
    // As a click on empty paper: nothing stays selected.
    if (!HandMode)
        ClearSelection();
    SetPanels();
}

void TGraphForm::throwPlacedBoxes()
{
    // No button may stay hot on a box, no pointer keep one.
    hotlinkrep = nullptr;
    hotlinkpushed = false;
    mouse_rep = menu_rep = nullptr;
    mouse_content = nullptr;
    m_output->Throw();
}

void TGraphForm::forgetPointedBoxes()
{
    mouse_rep = menu_rep = hotlinkrep = nullptr;
    mouse_content = nullptr;
}

bool TGraphForm::pageViewTracking() const
{
    return WexoPrintPreview1->IsTracking();
}

bool TGraphForm::marginTracking() const
{
    return WexoPrintPreview1->IsMarginTracking();
}

void TGraphForm::repaintViews()
{
    WexoPrintPreview1->viewport()->update();
    WexoPrintPreview2->viewport()->update();
}

void TGraphForm::pagesChanged(bool pageViewToo)
{
    if (pageViewToo)
        WexoPrintPreview1->documentChanged();
    WexoPrintPreview2->documentChanged();
}

void TGraphForm::showThumbnails(bool on)
{
    LeftPanel->setVisible(on);
}

void TGraphForm::reportCancelled()
{
    uiServices().messageBox(getLNG(30301), windowTitle(), MB_OK | MB_ICONASTERISK);
}

void TGraphForm::lastPageKnown()
{
    if (auto* dialog = findChild<TPrintLayoutForm*>())
        dialog->SetMaxPage();
}

void TGraphForm::later(const std::function<void()>& work)
{
    QTimer::singleShot(0, this, work);
}

void TGraphForm::showStartPerson()
{
    // A tree opens on the person it was made for, wherever the box lies on the sheets
    // (a descendant chart's start is at the top of its middle).
    auto* tree = dynamic_cast<TGraphTree*>(m_output.get());
    if (m_startShown || !tree || !IsTreeGraph() || m_build.cancelled() || !WexoPrintPreview1->isVisible())
        return;
    const TIndiRep* box = tree->startindi ? tree->findintree(tree->startindi) : nullptr;
    if (!box)
        return;
    m_startShown = true;
    WexoPrintPreview1->MoveTo(1, box->posx + box->dx / 2, box->posy + box->dy / 2);
}

TGraphOutput* TGraphForm::TargetOutput() const
{
    auto* book = dynamic_cast<TGraphBook*>(m_output.get());
    if (!book)
        return m_output.get();
    const int section = book->PageToSection(curpage).first;
    TGraphOutputList& sections = *book->BookSections();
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

// ---- pages ---------------------------------------------------------------------------

void TGraphForm::showPageState(const TPageState& state, TPageSource from)
{
    if (windowTitle() != state.caption)
        setWindowTitle(state.caption);
    for (const char* name : {"PreviewPageFirst", "PreviewPagePrev", "PreviewPageNext", "PreviewPageLast"})
        action(QLatin1String(name))->setVisible(!state.tree);
    action(QStringLiteral("PreviewPageFirst"))->setEnabled(state.back);
    action(QStringLiteral("PreviewPagePrev"))->setEnabled(state.back);
    action(QStringLiteral("PreviewPageNext"))->setEnabled(state.forward);
    action(QStringLiteral("PreviewPageLast"))->setEnabled(state.forward);
    m_panelButtons[0]->setEnabled(state.back);
    m_panelButtons[1]->setEnabled(state.back);
    m_panelButtons[3]->setEnabled(state.forward);
    m_panelButtons[4]->setEnabled(state.forward);
    setPanel(2, state.status);
    m_panelButtons[2]->setAttribute(Qt::WA_TransparentForMouseEvents, state.count == 1);
    EditPage->setVisible(!state.tree);
    EditPage->setText(QString::number(state.page));
    action(QStringLiteral("SaveToWord"))->setVisible(!state.tree);
    WexoPrintPreview1->SetCurrentPage(state.page);
    WexoPrintPreview2->SetCurrentPage(state.page);
    if (from != TPageSource::Thumbnails)
        WexoPrintPreview2->ScrollToViewFullPage(state.page);
    if (from != TPageSource::PageView && !WexoPrintPreview1->PartialPageVisible(state.page))
        WexoPrintPreview1->ScrollToViewFullPage(state.page);
}

void TGraphForm::previewPageChange(TWexoPrintPreview* preview)
{
    if (preview->CurrentPage() == curpage || preview->CurrentPage() < 1)
        return;
    curpage = preview->CurrentPage();
    m_pageCommands.pageChanged(preview == WexoPrintPreview1 ? TPageSource::PageView
                                                            : TPageSource::Thumbnails);
}

// ---- drawing -------------------------------------------------------------------------

void TGraphForm::renderPrintedPage(QPainter& painter, int page, const QRect& visible, QPoint offset,
                                   double horzdpmm, double vertdpmm)
{
    m_build.RenderTree(painter, page, visible, offset, horzdpmm, vertdpmm, 1, false, false);
}

bool TGraphForm::askPrintChoice(TPrintChoice& choice)
{
    TPrintLayoutForm dialog(this);
    if (dialog.exec() != TPrintLayoutForm::kPrintNow)
        return false;
    choice = dialog.choice();
    return true;
}

void TGraphForm::repaintPageView()
{
    WexoPrintPreview1->viewport()->update();
}

void TGraphForm::renderPage(QObject* sender, QPainter& painter, int render_page, QPoint offset,
                            double horzdpmm, double vertdpmm, double zoom)
{
    auto* preview = qobject_cast<TWexoPrintPreview*>(sender);
    // While the engine works for this window (and yields), the placement may be half
    // built or thrown away: the views paint their pages without contents meanwhile.
    if (!m_outputCommands.printing() && !setup && m_output && !busy()) {
        QRect visible(-offset.x(), -offset.y(), INT_MAX / 2, INT_MAX / 2);
        if (preview)
            visible.setSize(preview->viewport()->size());
        const bool showselection =
            preview == WexoPrintPreview1 && !HandMode && !selection().sel_frames().empty();
        m_build.RenderTree(painter, render_page, visible, offset, horzdpmm, vertdpmm, zoom, showselection,
                           HandMode);
        if (preview == WexoPrintPreview1) {
            const int before = curpage;
            if (curpage < preview->drawpagemin + 1) {
                curpage = preview->drawpagemin + 1;
                PageCheck();
            } else if (curpage > preview->drawpagemax + 1) {
                curpage = preview->drawpagemax + 1;
                PageCheck();
            }
            // The commands follow the page once the painting is done.
            if (curpage != before)
                QMetaObject::invokeMethod(
                    this, [this] { SetPanels(); }, Qt::QueuedConnection);
        }
        if (HandMode && preview)
            renderButtons(painter, render_page, offset, horzdpmm, vertdpmm, zoom,
                          QRect(QPoint(0, 0), preview->viewport()->size()));
    }
    const auto& fonts = selection().sel_fontc();
    const QString fields =
        SelectedFieldsText(int(fonts.size()), fonts.size() == 1 && fonts[0] ? fonts[0]->infostr : QString());
    setPanel(6, fields.isEmpty() && !m_writtenNote.isEmpty() ? m_writtenNote : fields);
}

void TGraphForm::renderButtons(QPainter& painter, int render_page, QPoint offset, double horzdpmm,
                               double vertdpmm, double zoom, const QRect& client)
{
    TGraphOutput& output = *m_output;
    QPainterCanvas canvas(&painter, client);
    const TDevicePlace place{horzdpmm, vertdpmm, zoom, offset.x(), offset.y()};
    QStyleOptionButton option;
    option.initFrom(this);
    auto face = [&](const QRect& rect, bool hot) {
        option.rect = rect;
        option.state = QStyle::State_Enabled;
        if (hot)
            option.state |= QStyle::State_MouseOver;
        option.state |= hot && hotlinkpushed ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
    };
    auto person = [&](TRep* rep) {
        if (!dynamic_cast<TIndiRep*>(rep) || !rep->contents)
            return;
        const QRect button(QPoint(offset.x() + round(zoom * horzdpmm * rep->posx) - 2,
                                  offset.y() + round(zoom * vertdpmm * rep->posy) - 2),
                           QPoint(offset.x() + round(zoom * horzdpmm * (rep->posx + rep->dx)) + 2,
                                  offset.y() + round(zoom * vertdpmm * (rep->posy + rep->dy)) + 2));
        if (!button.intersects(client))
            return;
        face(button, rep == hotlinkrep);
        RenderDisplayList(canvas, output.measurecanvas, place, *rep, true, false, false);
    };
    if (auto* tree = dynamic_cast<TGraphTree*>(&output)) {
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            for (int i = 0; i < tree->row(g).Count(); ++i)
                person(tree->row(g).GetItem(i));
        for (int g = tree->genmin; g <= tree->genmax; ++g)
            for (int i = 0; i < tree->connectorrow(g).Count(); ++i) {
                auto* line = dynamic_cast<TConnectorRep*>(tree->connectorrow(g).GetItem(i));
                if (!line || !line->unusual)
                    continue;
                for (const TConnectorPoint& point : line->pointlist) {
                    if (!point.xrefstart && !point.xrefend)
                        continue;
                    const bool hot = line == hotlinkrep && hotlinkxrefstart == point.xrefstart;
                    face(QRect(QPoint(round(zoom * horzdpmm * (point.x - 2) + offset.x() - 2),
                                      round(zoom * vertdpmm * (point.y - 2) + offset.y() - 2)),
                               QPoint(round(offset.x() + zoom * horzdpmm * (point.x + 2) + 2),
                                      round(offset.y() + zoom * vertdpmm * (point.y + 2) + 2))),
                         hot);
                    // The line and its number stay readable over the button.
                    RenderConnector(output.rendersettings->ConnectorStyle, canvas, output.measurecanvas,
                                    place, *line, false, true);
                }
            }
    } else if (auto* list = dynamic_cast<TGraphList*>(&output)) {
        for (int i = 0; i < list->replist.Count(); ++i) {
            TRep* rep = list->replist.GetItem(i);
            if (rep->page == render_page)
                person(rep);
        }
    }
}

// ---- zoom ----------------------------------------------------------------------------

void TGraphForm::zoomThumbnails()
{
    const double fit = 0.95 * WexoPrintPreview2->ZoomFactorPageWidthFit(1);
    if (fit > 0)
        WexoPrintPreview2->SetZoom(fit);
}

void TGraphForm::setPageZoom(double zoom)
{
    WexoPrintPreview1->SetZoom(zoom);
    const int percent = round(WexoPrintPreview1->Zoom() * 100);
    setZoomPanel(percent);
    // The slider shows the zoom within its own range.
    m_sliderFollows = true;
    WexoOfficeZoom1->SetPosition(std::clamp(percent, ZoomGeometry::kMinimum, ZoomGeometry::kMaximum));
    m_sliderFollows = false;
}

double TGraphForm::pageZoom() const
{
    return WexoPrintPreview1->Zoom();
}

double TGraphForm::pageFitZoom() const
{
    return WexoPrintPreview1->ZoomFactorPageFit(1, 1);
}

void TGraphForm::zoomSliderChanged()
{
    if (m_sliderFollows)
        return;
    int position = WexoOfficeZoom1->Position();
    if (position < ZoomGeometry::kMinimum || position > ZoomGeometry::kMaximum) {
        // Setting the slider again comes back here with the limited value.
        WexoOfficeZoom1->SetPosition(std::clamp(position, ZoomGeometry::kMinimum, ZoomGeometry::kMaximum));
        return;
    }
    setPageZoom(position / 100.0);
}

void TGraphForm::scrollPageView(int pixels)
{
    WexoPrintPreview1->SetScrollVPosition(WexoPrintPreview1->ScrollVPosition() + pixels);
}

void TGraphForm::showMargins(bool on)
{
    WexoPrintPreview1->SetShowMargins(on);
    WexoPrintPreview1->SetShowBackgroundPageNumbers(on);
}

void TGraphForm::SetHandMode(bool on)
{
    if (HandMode == on)
        return;
    HandMode = on;
    if (QAction* hand = action(QStringLiteral("PreviewToolHand")))
        hand->setChecked(on);
    WexoPrintPreview1->viewport()->update();
}

// ---- status bar and page box ------------------------------------------------------------

void TGraphForm::AdvOfficeStatusBar1PanelClick(int index)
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
    case 2:
        if (m_output && m_output->numpages >= 2) {
            PageEditBox->adjustSize();
            PageEditBox->move(0, height() - PageEditBox->height() - AdvOfficeStatusBar1->height());
            PageEditBox->show();
            PageEditBox->raise();
            EditPage->setText(QString::number(curpage));
            EditPage->selectAll();
            EditPage->setFocus();
        }
        break;
    default:
        break;
    }
}

void TGraphForm::editPageDone()
{
    bool ok = false;
    const int typed = EditPage->text().trimmed().toInt(&ok);
    const int page = ok ? typed : curpage;
    if (page == curpage)
        return; // the box stays open
    curpage = page;
    m_pageCommands.pageChanged(TPageSource::Elsewhere);
    WexoPrintPreview1->viewport()->update();
    PageEditBox->hide();
}

bool TGraphForm::eventFilter(QObject* watched, QEvent* event)
{
    if (pageViewEvent(watched, event))
        return true;
    if (watched == WexoPrintPreview1->viewport() && event->type() == QEvent::Wheel) {
        m_pageCommands.FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    if (watched == EditPage) {
        if (event->type() == QEvent::FocusOut && PageEditBox->isVisible())
            editPageDone();
        else if (event->type() == QEvent::KeyRelease
                 && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                     || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))
            editPageDone();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- layouts, persons, life cycle --------------------------------------------------------

void TGraphForm::SelectIndi(TIndividual* person)
{
    if (!m_output || m_output->selectedindi == person || busy())
        return;
    m_output->SelectIndi(person);
    WexoPrintPreview1->viewport()->update();
}

void TGraphForm::focusPageView()
{
    WexoPrintPreview1->setFocus();
}

void TGraphForm::closeEvent(QCloseEvent* event)
{
    if (busy()) {
        // The engine is inside a pass of this window: close once it is out.
        m_build.closeWhenDone();
        event->ignore();
        return;
    }
    if (m_output && m_output->LayoutModified && uiServices().confirm(8527))
        m_layoutCommands.SaveLayoutExecute();
    event->accept();
    QWidget::closeEvent(event);
}

void TGraphForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    WexoPrintPreview1->setVisible(width() > (LeftPanel->isVisible() ? LeftPanel->width() : 0) + 20);
    zoomThumbnails();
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
        m_languageRebuildQueued = false;
        if (m_output && !busy()) {
            RunBuilder();
            PageCheck();
        }
    });
}

} // namespace tuvo
