/*
 * Lists pairs of persons who may be one and the same, and lets the user merge a pair, merge the
 * whole list or declare a pair distinct. Search fills m_mergelist, looking for equal UIDs first
 * and for similar persons only when there are none, and the result decides whether MergeAll or
 * Hide is shown. The model reads the list by reference, so changes to it have to be announced
 * through the model's reset or its remove calls. The couples hold plain pointers, so rows go when
 * a person is removed and the list is emptied when the tree closes.
 */
#include "editors/merge/MergeAutoForm.h"

#include "charts/output/EngineHost.h"
#include "controls/FontScaling.h"
#include "controls/IconSet.h"
#include "editors/merge/MergeForm.h"
#include "model/merge/MergePlan.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/merge/SimilarSearch.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/WindowOwnership.h"
#include "uicore/MergeWindowPort.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

// Leaves room for the two lines of names, at 5 and 20 pixels, and for the similarity bar, whose
// frame reaches 41 pixels down.
constexpr int kRowHeight = 44;
constexpr int kPictureSameUid = 81;
constexpr int kPictureSimilar = 82;
constexpr int kPictureSimilarSiblings = 83;

// Each row: the pair's picture, for a similar pair a bar of its similarity under it, and the
// kept person's name and dates above the merged person's.
class TMergeCoupleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No width of its own: a row is as wide as the list shows, and longer names are elided.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kRowHeight}; }

    // Draws a row from the couple that the model hands out under Qt::UserRole. The pointer leads
    // into the window's list, so it is fetched anew for each painting and not kept.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* couple = static_cast<const TMergeCouple*>(index.data(Qt::UserRole).value<const void*>());
        if (!couple)
            return;
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // The style paints only the panel with its selection; picture, bar and names are placed by
        // hand on top of it.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

        painter->save();
        const QRect r = option.rect;
        const int picture = couple->method == methodGUID ? kPictureSameUid
                            : couple->siblings         ? kPictureSimilarSiblings
                                                       : kPictureSimilar;
        painter->drawImage(QPoint(r.left() + 2, r.top() + 2), picture32(picture, painter->device()->devicePixelRatioF()));
        if (couple->method == methodSIM) {
            painter->setPen(Qt::white);
            painter->setBrush(QColor(192, 192, 192));
            painter->drawRect(QRect(r.left() + 1, r.top() + 35, 35, 6));
            // A similarity of 100 gives 32 pixels, the width of the picture above; 75 gives 24.
            const int length = int(std::nearbyint(couple->similarity * 0.32));
            painter->fillRect(QRect(r.left() + 2, r.top() + 36, length, 5), QColor(0, 160, 0));
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        const int lineHeight = option.fontMetrics.height();
        // The names start 41 pixels in, to the right of the picture, and end 4 pixels before the
        // edge. In a very narrow list the width stops at 0.
        const int width = std::max(0, r.width() - 45);
        const auto line = [&](int top, const TIndividual* person) {
            const QRect box(r.left() + 41, r.top() + top, width, lineHeight);
            painter->drawText(box, Qt::AlignLeft | Qt::AlignTop,
                              option.fontMetrics.elidedText(getnameanddates(person), Qt::ElideRight, width));
        };
        line(5, couple->keepindi);
        line(20, couple->mergeindi);
        painter->restore();
    }

private:
    // Renders a picture once and keeps it by its number. On a screen of another scale the kept
    // image no longer matches and is rendered again. The ratio set on the image makes it come out
    // 32 units wide and is what the next call compares.
    QImage picture32(int number, qreal scale) const
    {
        QImage& cached = m_pictures[number];
        if (cached.isNull() || !qFuzzyCompare(cached.devicePixelRatioF(), scale)) {
            cached = IconSet::builtIn().render(32, number, IconSet::Look::Normal, scale);
            cached.setDevicePixelRatio(scale);
        }
        return cached;
    }
    // Mutable because painting is const yet fills this cache.
    mutable QHash<int, QImage> m_pictures;
};

// The list shows a line of text where there is no row.
class TMergeListView final : public QListView {
public:
    using QListView::QListView;
    QString emptyText;

protected:
    // The text goes onto the viewport, where a scroll area shows its content, and after the base
    // class has painted, whose background would otherwise cover it.
    void paintEvent(QPaintEvent* event) override
    {
        QListView::paintEvent(event);
        if (model() && model()->rowCount() > 0)
            return;
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         emptyText);
    }
};

} // namespace

// The couples as rows; the window owns the list and tells the model when it changes.
class TMergeListModel final : public QAbstractListModel {
public:
    // Keeps a reference and no copy, so rowCount and data see a change to the list at once, even
    // before the views have been told of it.
    TMergeListModel(const TMergeList& list, QObject* parent) : QAbstractListModel(parent), m_list(list) {}

    // The list is flat, so a row reports no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_list.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(m_list.size()))
            return {};
        const TMergeListEntry& entry = m_list[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return getnameanddates(entry.couple.keepindi) + QStringLiteral(" \u2190 ")
                   + getnameanddates(entry.couple.mergeindi);
        case Qt::ToolTipRole:
            // The row cuts long names: the hint shows both in full under the kind of match.
            return (entry.couple.method == methodGUID ? getLNG(5084)
                                                      : getLNG(30548).arg(entry.couple.similarity))
                   + QLatin1Char('\n') + getnameanddates(entry.couple.keepindi) + QLatin1Char('\n')
                   + getnameanddates(entry.couple.mergeindi);
        case Qt::UserRole:
            // The address of the couple inside the list's own element. Adding, erasing or sorting
            // entries may make it invalid.
            return QVariant::fromValue(static_cast<const void*>(&entry.couple));
        default:
            return {};
        }
    }

    // Makes the views forget their rows, including the current one, so the caller has to choose a
    // row again.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    // Belongs before the erasing, with endRemove after it, so that the views can move their
    // current row along.
    void beginRemove(int row) { beginRemoveRows({}, row, row); }
    void endRemove() { endRemoveRows(); }

private:
    const TMergeList& m_list;
};

// Builds the window with an empty list; the search waits for the first showing. The registry is
// kept by reference and must outlive the window. The host may be null, in which case Search uses
// the silent one.
TMergeAutoForm::TMergeAutoForm(WindowRegistry& windows, EngineHost* host, QWidget* parent)
    : QWidget(parent, Qt::Window), m_windows(windows), m_host(host)
{
    observeChanges();
    setObjectName(QStringLiteral("MergeAutoForm"));
    OwnWindow(this);
    m_model = new TMergeListModel(m_mergelist, this);

    Heading = new QLabel(this);
    QFont headingFont = ScaledFont(Heading->font(), 1.4);
    headingFont.setBold(true);
    Heading->setFont(headingFont);

    auto* view = new TMergeListView(this);
    MergeList = view;
    MergeList->setModel(m_model);
    MergeList->setItemDelegate(new TMergeCoupleDelegate(MergeList));
    // Rows share one fixed height, so the view need not measure each of them.
    MergeList->setUniformItemSizes(true);
    MergeList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MergeList->setSelectionMode(QAbstractItemView::SingleSelection);
    MergeList->setEditTriggers(QAbstractItemView::NoEditTriggers);

    EditMerge = new QPushButton(this);
    Hide = new QPushButton(this);
    MergeAll = new QPushButton(this);
    Cancel = new QPushButton(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->hide();
    ProgressBar->setTextVisible(false);

    auto* side = new QVBoxLayout;
    side->addWidget(EditMerge);
    side->addWidget(Hide);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(MergeList, 1);
    middle->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar, 1);
    bottom->addStretch();
    bottom->addWidget(MergeAll);
    bottom->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    connect(EditMerge, &QPushButton::clicked, this, &TMergeAutoForm::EditMergeClick);
    connect(Hide, &QPushButton::clicked, this, &TMergeAutoForm::HideClick);
    connect(MergeAll, &QPushButton::clicked, this, &TMergeAutoForm::MergeAllClick);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(MergeList, &QAbstractItemView::activated, this, &TMergeAutoForm::EditMergeClick);
    // The selection model exists only once setModel has run. Setting another model later would
    // bring a new selection model, without this connection.
    connect(MergeList->selectionModel(), &QItemSelectionModel::currentChanged, this, &TMergeAutoForm::setButtons);

    translate(5087);
    setButtons();
    // Wide enough that a usual pair, two names with their dates of birth and death, shows
    // whole; only longer names are elided.
    // Placed when first shown, over the main window below its ribbon (OwnWindow).
    resize(720, 440);
}

TMergeAutoForm::~TMergeAutoForm() = default;

// Uses one text for both the window title and the heading. The line for an empty list stays blank
// until m_searchDone is set, so that a search still running does not look like one that found
// nothing. For this reason Search calls it before and after searching.
void TMergeAutoForm::translate(int headingId)
{
    setWindowTitle(getLNG(headingId));
    Heading->setText(getLNG(headingId));
    EditMerge->setText(getLNG(3484));
    Hide->setText(getLNG(3485));
    MergeAll->setText(getLNG(3483));
    Cancel->setText(getLNG(3001));
    static_cast<TMergeListView*>(MergeList)->emptyText =
        m_searchDone ? getLNG(headingId == 5084 ? 30546 : 30547) : QString();
}

QString TMergeAutoForm::emptyListText() const
{
    return static_cast<const TMergeListView*>(MergeList)->emptyText;
}

// Gives -1 when no row is chosen. The index is also checked against the list itself, which may
// already be shorter than the view believes.
int TMergeAutoForm::currentRow() const
{
    const QModelIndex index = MergeList->currentIndex();
    return index.isValid() && index.row() < int(m_mergelist.size()) ? index.row() : -1;
}

// Editing and hiding need a chosen row, merging everything only a list that is not empty. It has
// to run after changes to the list as well as to the current row.
void TMergeAutoForm::setButtons()
{
    const bool chosen = currentRow() >= 0;
    EditMerge->setEnabled(chosen);
    Hide->setEnabled(chosen);
    MergeAll->setEnabled(!m_mergelist.empty());
}

void TMergeAutoForm::clearList()
{
    m_mergelist.clear();
    m_model->reset();
    setButtons();
}

// Ignores a row outside the list. The erasing ends the life of the row's couple and shifts the
// later ones, so a caller that still needs the couple must copy it beforehand.
void TMergeAutoForm::removeRow(int row)
{
    if (row < 0 || row >= int(m_mergelist.size()))
        return;
    m_model->beginRemove(row);
    m_mergelist.erase(m_mergelist.begin() + row);
    m_model->endRemove();
    setButtons();
}

// Builds the list anew each time. As long as one pair shares a UID, similar persons are not
// searched for, and MergeAll is offered in place of Hide. Without such a pair the similarity
// search runs and the two buttons change places. With no tree open the list stays empty and the
// buttons keep their visibility.
void TMergeAutoForm::Search()
{
    TWaitCursor wait;
    m_searchDone = false;
    translate(5087);
    clearList();
    int heading = 5087;
    if (FAMtree) {
        CreateIDMergeList(*FAMtree, m_mergelist);
        const bool sameUids = !m_mergelist.empty();
        heading = sameUids ? 5084 : 5087;
        MergeAll->setVisible(sameUids);
        Hide->setVisible(!sameUids);
        if (!sameUids) {
            EngineHost& host = m_host ? *m_host : silentEngineHost();
            host.status(getLNG(30545));
            TSimilarSearch(*FAMtree).run(m_mergelist, host);
        }
    }
    m_searchDone = true;
    translate(heading);
    // The searches filled the list without telling the model, so the reset comes only when the
    // order is final. The first row is chosen after that, because a reset drops the current row.
    SortMergeList(m_mergelist);
    m_model->reset();
    if (!m_mergelist.empty())
        MergeList->setCurrentIndex(m_model->index(0));
    setButtons();
}

// Qt also sends this when a minimised window is restored, so m_searched limits the automatic
// search to the first showing.
void TMergeAutoForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_searched)
        return;
    m_searched = true;
    // Once the window is on the screen, so that the progress has something to stand on.
    QMetaObject::invokeMethod(this, &TMergeAutoForm::Search, Qt::QueuedConnection);
}

void TMergeAutoForm::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget does not close on Escape by itself, as a QDialog would.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Serves the button as well as the activation of a row. It leaves the list untouched: should the
// merged person then be removed from the tree, recordRemoved takes out the row.
void TMergeAutoForm::EditMergeClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // A copy, so that it stays valid if the list changes while the merge window is being opened.
    const TMergeCouple couple = m_mergelist[size_t(row)].couple;
    QWidget* window = m_windows.open(TWindowKind::MergeForm);
    auto* merge = dynamic_cast<MergeWindowPort*>(window);
    if (!merge)
        return;
    // Both persons are set before Prepare runs, and the window is shown only after that.
    merge->setKeepindi(couple.keepindi);
    merge->setMergeindi(couple.mergeindi);
    merge->Prepare();
    window->show();
    window->raise();
    window->activateWindow();
}

// Puts the mark on both persons, so that it can be read from either one. The list is then searched
// anew instead of losing just this row, which also moves the choice back to the first row.
void TMergeAutoForm::HideClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    const TMergeCouple couple = m_mergelist[size_t(row)].couple;
    couple.keepindi->SetDistinctFrom(couple.mergeindi);
    couple.mergeindi->SetDistinctFrom(couple.keepindi);
    couple.keepindi->Touch();
    couple.mergeindi->Touch();
    Search();
}

// Merges one pair; row must lie within the list. The row is taken out first, so a pair that
// PrepareMerge turns down is gone as well and is not tried again, and false tells the caller to
// count it as skipped.
bool TMergeAutoForm::mergeCouple(int row)
{
    const TMergeCouple couple = m_mergelist[size_t(row)].couple;
    removeRow(row);
    TIndividual* keep = couple.keepindi;
    TIndividual* merge = couple.mergeindi;
    TMergeTasks tasks;
    if (!PrepareMerge(tasks, keep, merge))
        return false;
    // The merged person is gone afterwards: the rows that name it name the kept person, who
    // now holds its UIDs, so that several copies of one person end as one.
    for (TMergeListEntry& entry : m_mergelist) {
        // When C is merged into B, a row with A and C becomes A and B. Another row with B and C
        // would name B twice, which MergeAllClick recognises and drops.
        if (entry.couple.keepindi == merge)
            entry.couple.keepindi = keep;
        if (entry.couple.mergeindi == merge)
            entry.couple.mergeindi = keep;
    }
    // Has to follow the renaming: if the removal of the merged person is reported while this runs,
    // recordRemoved drops the rows still naming it, and the further copies would stay unmerged.
    ProcessMerge(tasks, keep, merge, AnnouncingMergeHooks());
    return true;
}

void TMergeAutoForm::MergeAllClick()
{
    if (m_mergelist.empty() || !uiServices().confirm(8509))
        return;
    int merged = 0;
    int skipped = 0;
    {
        // Lives only within this block, so the wait cursor ends before the message box opens.
        TWaitCursor wait;
        MergeList->hide();
        ProgressBar->setRange(0, int(m_mergelist.size()));
        ProgressBar->setValue(0);
        ProgressBar->show();
        int done = 0;
        // Runs from the last row upwards, so that taking out a row leaves the numbers of those
        // still to come unchanged.
        for (int row = int(m_mergelist.size()) - 1; row >= 0; --row) {
            // A merge can cost the list more than its own row, since recordRemoved may run
            // meanwhile. If row 5 is next but only 3 rows are left, the loop goes on with row 2;
            // with none left it ends.
            row = std::min(row, int(m_mergelist.size()) - 1);
            if (row < 0)
                break;
            // A reference into the list, read only before removeRow or mergeCouple ends the life
            // of its element.
            const TMergeCouple& couple = m_mergelist[size_t(row)].couple;
            if (couple.keepindi == couple.mergeindi)
                removeRow(row); // an earlier merge made the two one person already
            else if (mergeCouple(row))
                ++merged;
            else
                ++skipped;
            // Counts the rows handled here, whether merged, skipped or dropped. Rows that vanish
            // by another way are not counted, so the bar may stop short of its end.
            ProgressBar->setValue(++done);
            // Paints at once, because the loop does not return to the event loop between the
            // merges.
            ProgressBar->repaint();
        }
        ProgressBar->hide();
        clearList();
    }
    uiServices().messageBox(getLNG(8521) + QStringLiteral("\n\n") + getLNG(30549).arg(merged).arg(skipped),
                            getLNG(8522), MB_OK);
    close();
}

// Takes out the rows that name the record, of which there may be several. It compares addresses
// without looking into the record, and goes backwards so that a removal does not shift rows still
// to be checked.
void TMergeAutoForm::recordRemoved(const void* record)
{
    for (int row = int(m_mergelist.size()) - 1; row >= 0; --row) {
        const TMergeCouple& couple = m_mergelist[size_t(row)].couple;
        if (couple.keepindi == record || couple.mergeindi == record)
            removeRow(row);
    }
}

// The couples point to persons of the tree being closed, so none of them may remain in the list.
void TMergeAutoForm::treeClosing()
{
    clearList();
}

} // namespace tuvo
