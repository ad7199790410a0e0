/*
 * Runs a row of numbered panels between the user and the host: clicks, slider moves and typed page
 * numbers go out to the host, and showPage, showZoom and showFields bring its state back. A panel
 * index finds a button or a label in two parallel arrays. While the bar moves the slider itself,
 * m_sliderFollows mutes it, and m_writtenNote holds a passing message for the fields panel until
 * its timer runs out.
 */
#include "chartwindow/ChartStatusBar.h"

#include "chartwindow/ChartPageCommands.h"
#include "controls/ElidingLabel.h"
#include "controls/IconSet.h"
#include "controls/WexoOfficeZoom.h"
#include "settings/Language.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kTextFileWritten = 30336;
constexpr int kWrittenNoteMs = 20000;
// Panel indices follow the order in the bar. The slider takes the place of 8, so that index has
// neither a button nor a label.
constexpr int kPageText = 2;
constexpr int kFields = 6;
constexpr int kZoom = 7;

} // namespace

TChartStatusBar::TChartStatusBar(ChartStatusHost& host, QWidget* window) : QWidget(window), m_host(host)
{
    setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    setAutoFillBackground(true);
    // Must exist before the first addButton or addLabel, which put their widgets into layout() in
    // the order of the calls.
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(4, 1, 4, 1);
    bar->setSpacing(2);
    QStyle* s = style();
    addButton(0)->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    addButton(1)->setIcon(s->standardIcon(QStyle::SP_ArrowLeft));
    addButton(kPageText)->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton(3)->setIcon(s->standardIcon(QStyle::SP_ArrowRight));
    addButton(4)->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));
    addLabel(5, 0)->setMinimumWidth(90);
    addLabel(kFields, 1);
    addLabel(kZoom, 0)->setMinimumWidth(40);
    m_labels[kZoom]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider = new TWexoOfficeZoom(this);
    m_slider->useStandardPictures();
    m_slider->setFixedSize(m_slider->sizeHint());
    bar->addWidget(m_slider);
    const QImage fit = IconSet::builtIn().render(16, QStringLiteral("MapZoomFit"), IconSet::Look::Normal,
                                                 devicePixelRatioF());
    addButton(9)->setIcon(QIcon(QPixmap::fromImage(fit)));
    // Set before the connection below, so the starting value does not reach the host as a zoom by
    // the user.
    m_slider->SetPosition(100);
    setPanel(kZoom, QStringLiteral("100%"));
    connect(m_slider, &TWexoOfficeZoom::OnPositionChanged, this, [this] { sliderMoved(); });

    // The page-number box opens over the status bar's left end.
    m_pageBox = new QFrame(window);
    // The box is a child of the window because a child of this bar would be clipped to it.
    m_pageBox->setFrameShape(QFrame::StyledPanel);
    m_pageBox->setAutoFillBackground(true);
    auto* box = new QHBoxLayout(m_pageBox);
    box->setContentsMargins(2, 2, 2, 2);
    m_pageEdit = new QLineEdit(m_pageBox);
    m_pageEdit->setFixedWidth(60);
    m_pageEdit->installEventFilter(this);
    box->addWidget(m_pageEdit);
    m_pageBox->adjustSize();
    m_pageBox->hide();
}

QToolButton* TChartStatusBar::addButton(int index)
{
    auto* b = new QToolButton(this);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it is, so it does not by itself end typing in the
    // page box.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, index] { panelClick(index); });
    m_buttons[std::size_t(index)] = b;
    layout()->addWidget(b);
    return b;
}

QLabel* TChartStatusBar::addLabel(int index, int stretch)
{
    // The stretching panel (fields, the file just written) gives up its room first and cuts
    // its text in the middle; the others always show theirs whole.
    QLabel* l = stretch > 0 ? new TElidingLabel(this) : new QLabel(this);
    l->setContentsMargins(6, 0, 6, 0); // neighbouring panels' texts never touch
    m_labels[std::size_t(index)] = l;
    // The cast is for the stretch argument, which QLayout::addWidget lacks.
    static_cast<QHBoxLayout*>(layout())->addWidget(l, stretch);
    return l;
}

void TChartStatusBar::retranslate()
{
    m_pageEdit->setToolTip(getLNG(5975));
    // The text numbers run on while the indices skip the page text: 0, 1, 3 and 4 take 3143, 3144,
    // 3145 and 3146.
    for (int index : {0, 1, 3, 4})
        m_buttons[std::size_t(index)]->setToolTip(getLNG(3143 + (index < 2 ? index : index - 1)));
    m_buttons[9]->setToolTip(getLNG(3122));
}

QString TChartStatusBar::panelText(int index) const
{
    if (QToolButton* b = m_buttons[std::size_t(index)])
        return b->text();
    if (QLabel* l = m_labels[std::size_t(index)])
        return l->text();
    return {};
}

bool TChartStatusBar::panelEnabled(int index) const
{
    if (QToolButton* b = m_buttons[std::size_t(index)])
        return b->isEnabled();
    return true;
}

// Tells whether the panel takes clicks, not just whether it is a QToolButton: with a single page,
// showPage turns the page text into plain text for the mouse.
bool TChartStatusBar::panelIsButton(int index) const
{
    QToolButton* b = m_buttons[std::size_t(index)];
    return b && !b->testAttribute(Qt::WA_TransparentForMouseEvents);
}

void TChartStatusBar::setPanel(int index, const QString& text)
{
    if (QToolButton* b = m_buttons[std::size_t(index)]) {
        b->setText(text);
        if (index == kPageText) // the page text keeps room for its longest form
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 12);
    } else if (QLabel* l = m_labels[std::size_t(index)])
        l->setText(text);
}

void TChartStatusBar::panelClick(int index)
{
    if (index == kPageText)
        openPageBox();
    else if (m_buttons[std::size_t(index)])
        m_host.panelClicked(index);
}

void TChartStatusBar::showPage(const TPageState& state)
{
    for (int index : {0, 1})
        m_buttons[std::size_t(index)]->setEnabled(state.back);
    for (int index : {3, 4})
        m_buttons[std::size_t(index)]->setEnabled(state.forward);
    setPanel(kPageText, state.status);
    m_buttons[kPageText]->setAttribute(Qt::WA_TransparentForMouseEvents, state.count == 1);
    m_pageEdit->setVisible(!state.tree);
    m_pageEdit->setText(QString::number(state.page));
}

void TChartStatusBar::showZoom(int percent)
{
    setPanel(kZoom, QString::number(percent) + u'%');
    // Without the flag a position change made here could return through sliderMoved as a zoom by
    // the user, and a percent beyond the slider's range would come back as its limit. The panel
    // keeps the true percent.
    m_sliderFollows = true;
    m_slider->SetPosition(std::clamp(percent, ZoomGeometry::kMinimum, ZoomGeometry::kMaximum));
    m_sliderFollows = false;
}

void TChartStatusBar::sliderMoved()
{
    if (m_sliderFollows)
        return;
    const int position = m_slider->Position();
    if (position < ZoomGeometry::kMinimum || position > ZoomGeometry::kMaximum) {
        // Setting the slider again comes back here with the limited value.
        m_slider->SetPosition(std::clamp(position, ZoomGeometry::kMinimum, ZoomGeometry::kMaximum));
        return;
    }
    m_host.sliderZoomed(position / 100.0);
}

void TChartStatusBar::showFields(const QString& fields)
{
    // Selected fields take precedence over the note, which comes back when they are empty for as
    // long as it lasts.
    setPanel(kFields, fields.isEmpty() && !m_writtenNote.isEmpty() ? m_writtenNote : fields);
}

void TChartStatusBar::noteWritten(const QString& file)
{
    m_writtenNote = getLNG(kTextFileWritten).arg(QDir::toNativeSeparators(file));
    setPanel(kFields, m_writtenNote);
    m_labels[kFields]->setToolTip(m_writtenNote);
    // The timer keeps its own copy of the note to recognise it later. With one file noted at 0 s
    // and another at 5 s, the first timer finds a different note at 20 s and leaves it; the second
    // clears it at 25 s. Passing this drops the timer if the bar is destroyed.
    QTimer::singleShot(kWrittenNoteMs, this, [this, note = m_writtenNote] {
        if (m_writtenNote != note)
            return;
        m_writtenNote.clear();
        m_labels[kFields]->setToolTip(QString());
        // Selected fields may have replaced the note by now, and they stay.
        if (m_labels[kFields]->text() == note)
            setPanel(kFields, QString());
    });
}

void TChartStatusBar::openPageBox()
{
    if (m_host.pageCount() < 2)
        return;
    QWidget* window = parentWidget();
    m_pageBox->adjustSize();
    // Rests the box on top of a bar at the window's bottom: heights of 600, 30 and 24 give y 546.
    // The box's height counts, so adjustSize comes first.
    m_pageBox->move(0, window->height() - m_pageBox->height() - height());
    m_pageBox->show();
    m_pageBox->raise();
    m_pageEdit->setText(QString::number(m_host.shownPage()));
    m_pageEdit->selectAll();
    m_pageEdit->setFocus();
}

void TChartStatusBar::pageTyped()
{
    bool ok = false;
    const int typed = m_pageEdit->text().trimmed().toInt(&ok);
    // Text that is no number counts as the shown page. On page 3, "7" goes to page 7 and closes
    // the box, while "x" or "3" leaves it open.
    const int page = ok ? typed : m_host.shownPage();
    if (page == m_host.shownPage())
        return; // the box stays open
    m_host.goToPage(page);
    m_pageBox->hide();
}

bool TChartStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pageEdit) {
        // Hiding the box also takes the focus from the edit; the visibility check keeps that from
        // counting as another entry.
        if (event->type() == QEvent::FocusOut && m_pageBox->isVisible())
            pageTyped();
        else if (event->type() == QEvent::KeyRelease
                 && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                     || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter))
            pageTyped();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tuvo
