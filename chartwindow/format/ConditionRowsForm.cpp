/*
 * Shows condition rows as panels in a scroll area and passes edits on to the row model.
 * gatherAndBuild loads the model, the kind of selection and its saved conditions; buildRows then
 * matches the number of panels to the rows, and fillRows writes the current values into them.
 * Panel i stands for model row i, with the Otherwise panel kept apart and last. A new condition
 * text goes through a row's hidden line edit to setCondition, which renames the row and reports
 * the change to the live layout. m_setup silences that path while the form fills itself.
 */
#include "chartwindow/format/ConditionRowsForm.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/condition/CodeEditorDlg.h"
#include "chartwindow/format/LiveLayout.h"
#include "controls/FontScaling.h"
#include "controls/IconSet.h"
#include "settings/Language.h"
#include "settings/StringObjects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

namespace {

constexpr int kIfText = 5560;
constexpr int kElseIfText = 5561;
constexpr int kOtherwiseText = 5562;
constexpr int kDeleteConditionText = 4571;
constexpr int kConditionText = 5564;
constexpr int kCopyHintText = 5565;
constexpr int kEditConditionText = 30343;

// A picture of the program's 16-pixel icons.
QIcon programIcon16(int number)
{
    return QIcon(QPixmap::fromImage(IconSet::builtIn().render(16, number)));
}

// The code editor writes a condition over lines and ends it with a line break; the row's
// one-line box shows its lines joined, where a break would push the text out of sight.
QString conditionOnOneLine(const QString& code)
{
    // A CR LF pair counts as one break. Lines of blanks survive the split and become empty by
    // trimming, so they are removed afterwards: "A=1", "  AND" and " " on three lines become "A=1
    // AND".
    QStringList lines = code.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(u' ');
}

} // namespace

// Builds the empty frame of the dialog; no rows exist until gatherAndBuild is called.
TConditionRowsForm::TConditionRowsForm(TGraphForm& window, int caption, QWidget* parent)
    : TOkDialog(parent)
    , m_window(window)
    , m_live(new TLiveLayout(window, this))
{
    setWindowTitle(getLNG(caption));
    setMinimumSize(540, 400);
    auto* top = new QVBoxLayout(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ScrollBox"));
    m_scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setSpacing(10);
    // This stretch stays the last item and keeps the rows at the top. Panels are therefore
    // inserted at count() - 1, just above it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    top->addWidget(m_scroll, 1);
    auto* buttons = new QHBoxLayout;
    MoreConditions = new QPushButton(getLNG(3570), this);
    MoreConditions->setObjectName(QStringLiteral("MoreConditions"));
    // Push buttons in a dialog are auto-default, so without this Enter could add a row.
    MoreConditions->setAutoDefault(false);
    connect(MoreConditions, &QPushButton::clicked, this, &TConditionRowsForm::addRow);
    buttons->addWidget(MoreConditions);
    buttons->addStretch(1);
    top->addLayout(buttons);
    addOKButton(top);
}

TConditionRowsForm::~TConditionRowsForm() = default;

void TConditionRowsForm::gatherAndBuild()
{
    // The order matters: buildRows asks for the row count and fills the saved lists, so the rows
    // and m_stored must be up to date by then.
    gatherRows();
    m_kind = SelectionKindOf([this](const QString& name) { return m_window.IsContentSelected(name); });
    m_catalogue = CatalogueOf(m_kind);
    m_stored = StoredConditionsOf(m_kind);
    buildRows();
}

void TConditionRowsForm::changed()
{
    m_live->changed();
}

std::unique_ptr<TConditionRowWidgets> TConditionRowsForm::createRow(int index)
{
    auto row = std::make_unique<TConditionRowWidgets>();
    row->index = index;
    row->panel = new QFrame(m_rowsHost);
    static_cast<QFrame*>(row->panel)->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(row->panel);
    row->number = new QLabel(row->panel);
    QFont big = ScaledFont(row->number->font(), 1.6);
    big.setBold(true);
    row->number->setFont(big);
    row->number->setMinimumWidth(28);
    layout->addWidget(row->number, 0, 0, 2, 1, Qt::AlignTop);
    row->caption = new QLabel(row->panel);
    layout->addWidget(row->caption, 0, 1);
    // The Otherwise row gets a number, a caption and a style panel but none of these controls, so
    // code that handles it must not reach for them. fillRows treats it separately for that reason.
    if (index != kOtherwiseRow) {
        // Never shown: it is the single channel for a new condition. The saved list and the code
        // editor both set its text, and textChanged fires just when the text differs, so choosing
        // the same condition again does not trigger a new layout.
        row->condition = new QLineEdit(row->panel);
        row->condition->hide();
        row->saved = new QComboBox(row->panel);
        row->saved->setMinimumWidth(260);
        row->saved->setAccessibleName(getLNG(kConditionText));
        layout->addWidget(row->saved, 0, 2);
        row->edit = new QToolButton(row->panel);
        row->edit->setIcon(programIcon16(20));
        row->edit->setToolTip(getLNG(kEditConditionText));
        layout->addWidget(row->edit, 0, 3);
        row->remove = new QToolButton(row->panel);
        row->remove->setIcon(programIcon16(233));
        row->remove->setToolTip(getLNG(kDeleteConditionText));
        layout->addWidget(row->remove, 0, 4);
        row->hint = new QLabel(row->panel);
        row->hint->setWordWrap(true);
        row->hint->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        layout->addWidget(row->hint, 1, 1, 1, 4);
        // Row widgets stand for one index for their whole life: rows go from the end.
        QLineEdit* condition = row->condition;
        connect(row->condition, &QLineEdit::textChanged, this, [this, index](const QString& text) {
            if (!m_setup)
                setCondition(index, text);
        });
        // activated comes from the user's choice and not from setCurrentIndex, so filling the list
        // does not write a condition back.
        connect(row->saved, &QComboBox::activated, this, [this, condition](int item) {
            if (m_stored && item >= 0 && item < m_stored->Count() && m_stored->Objects(item))
                condition->setText(m_stored->Objects(item)->Astring);
        });
        connect(row->edit, &QToolButton::clicked, this, [this, index] { editCondition(index); });
        connect(row->remove, &QToolButton::clicked, this, [this, index] { removeRow(index); });
        // Copying changes which owners hold the row but not the number of rows, so refilling is
        // enough and no panels are built.
        connect(row->hint, &QLabel::linkActivated, this, [this, index] {
            copyRow(index);
            fillRows();
        });
    }
    row->style = createStylePanel(index);
    layout->addWidget(row->style, 2, 1, 1, 4);
    layout->setColumnStretch(2, 1);
    m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row->panel);
    return row;
}

void TConditionRowsForm::buildRows()
{
    if (!m_otherwise)
        m_otherwise = createRow(kOtherwiseRow);
    while (int(m_rowWidgets.size()) < rowCount())
        m_rowWidgets.push_back(createRow(int(m_rowWidgets.size())));
    // The last panel goes whichever row was removed, and fillRows moves the contents up. Removing
    // the first of three rows drops panel 2, and panels 0 and 1 then show what were rows 1 and 2.
    while (int(m_rowWidgets.size()) > rowCount()) {
        // The row's own remove button may be the one that is running.
        QWidget* panel = m_rowWidgets.back()->panel;
        m_rowsLayout->removeWidget(panel);
        // Hidden at once, because the panel itself lives on until control returns to the event
        // loop.
        panel->hide();
        panel->deleteLater();
        m_rowWidgets.pop_back();
    }
    // The Otherwise row stays last.
    m_rowsLayout->removeWidget(m_otherwise->panel);
    // Taken out and put back just above the stretch, since newly created panels were inserted
    // below it.
    m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, m_otherwise->panel);
    // Tab order down the rows.
    QWidget* previous = nullptr;
    // Links each control to the one before it, so the calls have to come in the order the Tab key
    // should follow. Null widgets are passed over without breaking the chain.
    const auto chain = [&previous](QWidget* w) {
        if (previous && w)
            setTabOrder(previous, w);
        if (w)
            previous = w;
    };
    for (const auto& row : m_rowWidgets) {
        chain(row->saved);
        chain(row->edit);
        chain(row->remove);
        for (QWidget* w : row->style->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->focusPolicy() != Qt::NoFocus)
                chain(w);
    }
    fillRows();
}

void TConditionRowsForm::fitRowsWidth()
{
    // The rows scroll down, never sideways: the dialog is as wide as its widest row, in
    // whatever language and font its controls are.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll);
    // The scroll bar's width is counted even while no bar is shown, so its appearance does not
    // cover the rows. A hint of 520 with a frame of 1 and a bar of 16 gives 538.
    m_scroll->setMinimumWidth(m_rowsHost->minimumSizeHint().width() + 2 * m_scroll->frameWidth() + bar);
}

void TConditionRowsForm::fillRows()
{
    // Setting the hidden line edits below emits textChanged; without this flag each refill would
    // rename the rows and start a layout.
    m_setup = true;
    for (std::size_t i = 0; i < m_rowWidgets.size(); ++i) {
        TConditionRowWidgets& row = *m_rowWidgets[i];
        // Numbers shown start at 1, and the Otherwise row takes the next one: with two conditions
        // it is number 3.
        row.number->setText(QString::number(i + 1));
        row.caption->setText(getLNG(i == 0 ? kIfText : kElseIfText));
        fillConditionRow(row);
    }
    m_otherwise->number->setText(QString::number(m_rowWidgets.size() + 1));
    m_otherwise->caption->setText(getLNG(kOtherwiseText));
    fillStylePanel(kOtherwiseRow, m_otherwise->style);
    m_setup = false;
    fitRowsWidth();
}

void TConditionRowsForm::fillConditionRow(TConditionRowWidgets& row)
{
    const QString text = rowCondition(row.index);
    row.saved->clear();
    int chosen = -1;
    if (m_stored)
        for (int i = 0; i < m_stored->Count(); ++i) {
            row.saved->addItem(m_stored->Strings(i));
            // The last saved condition with exactly this code.
            if (m_stored->Objects(i) && m_stored->Objects(i)->Astring == text)
                chosen = i;
        }
    // Set even when nothing matched, because adding the first item can make it current. At -1 the
    // box shows the placeholder, which carries the condition text itself or a bracketed caption
    // when it is empty.
    row.saved->setCurrentIndex(chosen);
    row.saved->setPlaceholderText(text.isEmpty() ? QLatin1Char('(') + getLNG(kConditionText) + QLatin1Char(')')
                                                 : conditionOnOneLine(text));
    row.saved->setToolTip(text.trimmed());
    row.condition->setText(text);
    const bool all = rowAppliesToAll(row.index);
    // A row that some selected owners lack cannot be edited: its style panel is hidden and the
    // hint's link takes its place until the row has been copied to them.
    row.saved->setEnabled(all);
    row.edit->setEnabled(all);
    row.hint->setText(all ? QString() : getLNG(kCopyHintText));
    row.hint->setVisible(!all);
    row.style->setVisible(all);
    fillStylePanel(row.index, row.style);
}

void TConditionRowsForm::addRow()
{
    addModelRow();
    buildRows();
}

void TConditionRowsForm::removeRow(int row)
{
    // The model row goes first, so that buildRows sees the smaller count, and the live layout
    // hears of the change once the panels match again.
    removeModelRow(row);
    buildRows();
    changed();
}

// Runs from the hidden line edit's textChanged. It updates just the placeholder and tooltip of its
// own row and leaves the current item of the saved list alone, so a choice just made there stays
// visible.
void TConditionRowsForm::setCondition(int row, const QString& text)
{
    renameRow(row, text);
    TConditionRowWidgets& widgets = *m_rowWidgets[std::size_t(row)];
    widgets.saved->setPlaceholderText(conditionOnOneLine(text));
    widgets.saved->setToolTip(text.trimmed());
    changed();
}

void TConditionRowsForm::editCondition(int row)
{
    QString code = rowCondition(row);
    if (code.isEmpty())
        code = QStringLiteral("FIELD=\" \"");
    // The editor works on the local copy in code, so when it returns false the row keeps its old
    // condition.
    if (!CodeEditorDlg(0, code, m_catalogue.get(), m_stored, this))
        return;
    // Setting the text renames the row through setCondition. The refill after it then selects a
    // saved condition whose code equals the new text, or clears the choice when there is none.
    m_rowWidgets[std::size_t(row)]->condition->setText(code);
    fillRows();
}

} // namespace tuvo
