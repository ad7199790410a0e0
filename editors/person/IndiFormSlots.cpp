/*
 * Turns the event code of a slot into the parts and text numbers of its row, and places the rows
 * of a Data page without a layout manager. The grid creates all widgets of a row once, whatever
 * its code, so a slot with another code needs only applyVisibility() again, which asks SlotParts()
 * what to show. The size hints add up the same widths that arrange() hands out, so a change to one
 * has to be made in the other. TSlotPager then uses the first page's hint for its own height.
 */
#include "editors/person/IndiFormSlots.h"

#include "controls/WexoSmartEdit.h"
#include "model/EventCodes.h"
#include "settings/ui/WidgetHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

constexpr int kGapBeforeDetail = 8;
constexpr double kDateShare = 80.0 / 203.0;
// The letters a place field asks room for: a town with its county and country.
constexpr int kPlaceLetters = 36;

bool isAttribute(int code)
{
    // The range test rests on the order of the codes in EventCodes.h: a code placed between evCAST
    // and evTITL counts as an attribute unless it is excluded here, as residence is.
    return code >= evCAST && code <= evTITL && code != evRESI;
}

} // namespace

TSlotParts SlotParts(int code)
{
    TSlotParts parts;
    if (code == 0)
        return parts;
    parts.caption = true;
    parts.in = !isAttribute(code);
    parts.dateAndPlace = code != evEVEN && !isAttribute(code);
    parts.type = code == evEVEN || isAttribute(code);
    return parts;
}

TSlotTexts SlotTexts(int code)
{
    struct Known {
        int code;
        TSlotTexts texts;
    };
    static const Known known[] = {
        {evBIRT, {5041, 6041, 6051, 4290}}, {evCHR, {5042, 6042, 6052, 4291}},
        {evDEAT, {5043, 6043, 6053, 4292}}, {evBURI, {5044, 6044, 6054, 4293}},
        {evMARR, {5045, 6045, 6055, 4294}}, {evDIV, {5046, 6046, 6056, 4295}},
    };
    for (const Known& k : known)
        if (k.code == code)
            return k.texts;
    // Other codes share the general date and place hints, and one text serves as caption and
    // detail hint: code 12 gives 9112 for both.
    return {9100 + code, 5411, 5101, 9100 + code};
}

void TEventSlot::applyVisibility()
{
    const TSlotParts parts = SlotParts(code);
    Label->setVisible(parts.caption);
    Detail->setVisible(parts.caption);
    LabelIn->setVisible(parts.in);
    Date->setVisible(parts.dateAndPlace);
    Field2->setVisible(parts.dateAndPlace);
    Type->setVisible(parts.type);
}

bool TEventSlot::owns(const QObject* field) const
{
    // The null test comes first because the members of a row start as nullptr and would otherwise
    // match a null field.
    return field && (field == Date || field == Field2 || field == Type);
}

TEventSlotGrid::TEventSlotGrid(int rows, QWidget* parent) : QWidget(parent), m_slots(size_t(rows))
{
    for (TEventSlot& row : m_slots) {
        row.Label = new QLabel(this);
        row.Date = new QLineEdit(this);
        row.LabelIn = new QLabel(this);
        row.Field2 = new TWexoSmartEdit(this);
        row.Type = new TWexoSmartEdit(this);
        row.Detail = new QToolButton(this);
        row.Detail->setAutoRaise(true);
        // Tab keeps to the fields; the details are in each field's menu too.
        row.Detail->setFocusPolicy(Qt::NoFocus);
        // The code is still 0 here, so the row starts with all its parts hidden.
        row.applyVisibility();
    }
    SetTabChain(tabChain());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TEventSlotGrid::setCaptionWidth(int width)
{
    m_captionWidth = width;
    arrange();
}

void TEventSlotGrid::setDateMinimum(int width)
{
    m_dateMinimum = std::max(0, width);
    updateGeometry();
    arrange();
}

QList<QWidget*> TEventSlotGrid::tabChain() const
{
    QList<QWidget*> chain;
    for (const TEventSlot& row : m_slots)
        chain << row.Date << row.Field2 << row.Type;
    return chain;
}

void TEventSlotGrid::setShownRows(int rows)
{
    // This changes only the height asked for: arrange() still places every row, the later ones
    // below that height.
    m_shownRows = std::clamp(rows, 0, count());
    updateGeometry();
    arrange();
}

int TEventSlotGrid::rowStep() const
{
    // The 4 pixels are the gap between two fields, 2 above and 2 below each. The first row stands
    // for all, so the grid needs at least one.
    return m_slots.front().Date->sizeHint().height() + 4;
}

QSize TEventSlotGrid::sizeHint() const
{
    // Room for a whole place beside the date where the screen allows (a narrower window
    // shows the place's beginning and an ellipsis).
    const TEventSlot& row = m_slots.front();
    const int place = row.Field2->fontMetrics().horizontalAdvance(QString(kPlaceLetters, u'n'))
                      + row.Field2->minimumSizeHint().width();
    // The place gets 123/203 of the shared width, so a place of 246 asks for 406. With a date
    // minimum of 200 the second term, 446, is larger and wins.
    const int shared = std::max(int(std::lround(place / (1 - kDateShare))), place + m_dateMinimum);
    const int inWidth = row.LabelIn->sizeHint().width() + 4;
    const int wanted = m_captionWidth + shared + inWidth + kGapBeforeDetail + rowStep();
    return {std::max(wanted, minimumSizeHint().width()), rowStep() * m_shownRows};
}

QSize TEventSlotGrid::minimumSizeHint() const
{
    // The date at its minimum and a place field two thirds as wide.
    const TEventSlot& row = m_slots.front();
    const int inWidth = row.LabelIn->sizeHint().width() + 4;
    // Mirrors the 3/5 limit in arrange(): a date minimum of 90 needs 150 shared pixels, 90 for the
    // date and 60 for the place.
    const int fields =
        m_dateMinimum > 0 ? m_dateMinimum * 5 / 3 + inWidth + kGapBeforeDetail + rowStep() : 160;
    return {m_captionWidth + std::max(160, fields), rowStep() * m_shownRows};
}

void TEventSlotGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TEventSlotGrid::arrange()
{
    const int step = rowStep();
    const int fieldHeight = step - 4;
    const int detailSize = fieldHeight;
    const int detailLeft = width() - detailSize;
    const int fieldLeft = m_captionWidth;
    for (int i = 0; i < count(); ++i) {
        TEventSlot& row = m_slots[size_t(i)];
        const int top = i * step + 2;
        const int inWidth = row.LabelIn->sizeHint().width() + 4;
        const int shared = detailLeft - kGapBeforeDetail - inWidth - fieldLeft;
        // The date takes its share, is raised to the minimum and then cut at 3/5, so that the
        // place keeps some room. With a minimum of 100, a shared width of 203 gives 100 (share 80,
        // limit 121) and one of 150 gives 90.
        const int dateWidth = std::max(
            0, std::min(std::max(int(std::lround(shared * kDateShare)), m_dateMinimum), shared * 3 / 5));
        row.Date->setGeometry(fieldLeft, top, dateWidth, fieldHeight);
        row.LabelIn->setGeometry(fieldLeft + dateWidth, top, inWidth, fieldHeight);
        row.LabelIn->setAlignment(Qt::AlignCenter);
        const int placeLeft = fieldLeft + dateWidth + inWidth;
        row.Field2->setGeometry(placeLeft, top, std::max(0, detailLeft - kGapBeforeDetail - placeLeft), fieldHeight);
        // The type field covers the area of date, "in" and place together, since SlotParts() never
        // shows it beside the date and place fields.
        row.Type->setGeometry(fieldLeft, top, std::max(0, detailLeft - kGapBeforeDetail - fieldLeft), fieldHeight);
        row.Detail->setGeometry(detailLeft, top, detailSize, fieldHeight);
        // The caption centred on the date field, in the shared width.
        const int labelHeight = std::min(row.Label->heightForWidth(m_captionWidth - 2) > 0
                                             ? row.Label->heightForWidth(m_captionWidth - 2)
                                             : row.Label->sizeHint().height(),
                                         step + fieldHeight);
        row.Label->setGeometry(0, top + fieldHeight / 2 - labelHeight / 2, m_captionWidth - 2, labelHeight);
    }
}

QSize TSlotPager::sizeHint() const
{
    // The tab widget asks for its tallest page; the slot page takes that one's place.
    QSize hint = QTabWidget::sizeHint();
    const QWidget* rows = widget(0);
    if (!rows)
        return hint;
    int tallest = 0;
    for (int i = 0; i < count(); ++i)
        tallest = std::max(tallest, widget(i)->sizeHint().height());
    // Without the tallest page only the tab bar and frame remain: a hint of 330 with a tallest
    // page of 300 and slot rows of 120 becomes 150.
    hint.setHeight(hint.height() - tallest + rows->sizeHint().height());
    return hint;
}

} // namespace tuvo
