/*
 * Builds the two dialogs that edit a layout's connector lines and box distances while the chart is
 * on view, and paints the picture behind the distance fields. A control writes its value straight
 * into the layout, which is held by reference and must outlive the dialog, and then calls changed
 * on the dialog's TLiveLayout; OK just closes. Colour buttons, width entries and distance fields
 * are created by looping over the tables of LineAndDistanceValues, so a control's index is also
 * its table row. The distance fields are children of the painted diagram, placed by fieldPlace
 * beside the arrows that paintEvent draws.
 */
#include "chartwindow/format/LinesAndDistancesForms.h"

#include "charts/output/GraphOutput.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "chartwindow/format/LineAndDistanceValues.h"
#include "chartwindow/format/LiveLayout.h"
#include "controls/WexoSpeedButton.h"
#include "settings/Language.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tuvo {

// ---- lines ----------------------------------------------------------------------------------

TGraphLinesForm::TGraphLinesForm(TGraphForm& window, TRenderSettings& layout, QWidget* parent)
    : TOkDialog(parent)
    , m_layout(layout)
    , m_live(new TLiveLayout(window, this))
{
    setObjectName(QStringLiteral("GraphLinesForm"));
    setWindowTitle(getLNG(5630));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    const auto heading = [&](int text, int row) {
        auto* label = new QLabel(getLNG(text), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        grid->addWidget(label, row, 0, 1, 2);
        return label;
    };
    // Partnership lines only matter where the chart shows partnership boxes.
    const QAction* fam = window.action(QStringLiteral("FrameSelectFam"));
    // A window without this action is treated like one that hides it: the partnership heading and
    // the first three colour labels are greyed.
    const bool partnerships = fam && fam->isVisible();
    PartnershipHeading = heading(5020, 0);
    PartnershipHeading->setEnabled(partnerships);
    int row = 1;
    TRenderConnector& style = layout.ConnectorStyle;
    for (std::size_t i = 0; i < connectorColors().size(); ++i) {
        // Index 5 is the first of the children's colours, and their heading takes a grid row of
        // its own. The partnership colours fill rows 1 to 5, the heading row 6, the children's
        // colours rows 7 to 9, which leaves row 10 for the line width.
        const TConnectorColorDef& def = connectorColors()[i];
        if (i == 5)
            heading(5030, row++);
        ColorLabels[i] = new QLabel(getLNG(def.caption), this);
        ColorButtons[i] = new TColorPickerButton(this);
        ColorButtons[i]->setObjectName(QStringLiteral("LineColor%1").arg(i));
        // The colour is set before the signal is connected, so filling the dialog neither writes
        // to the layout nor starts a layout pass.
        ColorButtons[i]->setColor(style.*def.color);
        ColorLabels[i]->setBuddy(ColorButtons[i]);
        // Married, divorced and not married lines are drawn only between partners.
        if (i < 3)
            ColorLabels[i]->setEnabled(partnerships);
        grid->addWidget(ColorLabels[i], row, 0);
        grid->addWidget(ColorButtons[i], row++, 1);
        connect(ColorButtons[i], &TColorPickerButton::colorChosen, this, [this, i](TColor color) {
            m_layout.ConnectorStyle.*connectorColors()[i].color = color;
            m_live->changed();
        });
    }
    grid->addWidget(new QLabel(getLNG(5604), this), row, 0);
    LineWidthButton = new TWexoSpeedButton(this);
    LineWidthButton->setObjectName(QStringLiteral("LineWidthButton"));
    LineWidthButton->SetHasDropdownArrow(true);
    // As wide as its longest caption ("1.6 mm  1/16 in") with room for the arrow.
    int widest = 0;
    // Hidden entries are measured too, since showWidth can put their captions on the button when
    // the layout already holds such a width.
    for (const TLineWidthEntry& entry : lineWidthEntries())
        widest =
            std::max(widest, LineWidthButton->fontMetrics().horizontalAdvance(QLatin1String(entry.caption)));
    LineWidthButton->setMinimumWidth(std::max(120, widest + 40));
    LineWidthMenu = NewFormatMenu(this, false);
    for (int i = 0; i < int(lineWidthEntries().size()); ++i) {
        const TLineWidthEntry& entry = lineWidthEntries()[std::size_t(i)];
        QAction* item = LineWidthMenu->addAction(QLatin1String(entry.caption));
        // Unlisted widths are added and then hidden, not skipped, which keeps i equal to the table
        // index that lineWidthOfEntry expects.
        item->setVisible(entry.shown);
        connect(item, &QAction::triggered, this, [this, i] {
            m_layout.ConnectorStyle.linewidth = lineWidthOfEntry(i);
            showWidth();
            m_live->changed();
        });
    }
    connect(LineWidthButton, &TWexoSpeedButton::OnClick, this,
            [this] { LineWidthMenu->popup(LineWidthButton->mapToGlobal(LineWidthButton->rect().bottomLeft())); });
    grid->addWidget(LineWidthButton, row++, 1);
    grid->addWidget(new QLabel(getLNG(5631), this), row, 0);
    RadiusEdit = new QSpinBox(this);
    RadiusEdit->setObjectName(QStringLiteral("RadiusEdit"));
    RadiusEdit->setRange(0, 20);
    // Filled before valueChanged is connected, so opening the dialog changes nothing: a stored
    // radius of 25 is shown as 20 but stays 25 in the layout until the user edits the field.
    RadiusEdit->setValue(int(std::lround(style.lineradius)));
    grid->addWidget(RadiusEdit, row++, 1);
    // The field keeps to 0 to 20; a negative radius can only come from the layout file.
    connect(RadiusEdit, &QSpinBox::valueChanged, this, [this](int value) {
        m_layout.ConnectorStyle.lineradius = float(std::max(value, 0));
        m_live->changed();
    });
    showWidth();
    addOKButton(top);
}

// Captions the button from the stored width, so callers must write the layout first. A width of 8
// gives entry 7 and its table caption; 20 gives entry 19, beyond the table, and is written out as
// "2 mm". A width of 0 gives -1 and falls back likewise.
void TGraphLinesForm::showWidth()
{
    const float width = m_layout.ConnectorStyle.linewidth;
    const auto& entries = lineWidthEntries();
    const int entry = int(std::lround(width)) - 1;
    LineWidthButton->SetCaption(entry >= 0 && entry < int(entries.size())
                                 ? QLatin1String(entries[std::size_t(entry)].caption)
                                 : QStringLiteral("%1 mm").arg(double(width) / 10));
}

// ---- distances ------------------------------------------------------------------------------

TGraphDistancesForm::TGraphDistancesForm(TGraphForm& window, TRenderSettings& layout, QWidget* parent)
    : TOkDialog(parent)
    , m_layout(layout)
    , m_live(new TLiveLayout(window, this))
{
    setObjectName(QStringLiteral("GraphDistancesForm"));
    setWindowTitle(getLNG(5640));
    auto* top = new QVBoxLayout(this);
    auto* diagram = new TDistanceDiagram(this);
    // The fields are placed at fixed pixel positions, so the diagram must not stretch with the
    // dialog.
    diagram->setFixedSize(diagram->sizeHint());
    top->addWidget(diagram);
    for (std::size_t i = 0; i < distanceFields().size(); ++i) {
        const TDistanceFieldDef& def = distanceFields()[i];
        auto* field = new QSpinBox(diagram);
        field->setObjectName(QLatin1String(def.name));
        field->setRange(def.minimum, def.maximum);
        field->setSuffix(QStringLiteral(" mm"));
        // Set before the connection below, so a stored value outside the range is limited in the
        // field without being written back.
        field->setValue(DistanceValue(layout, def.field));
        field->setFixedWidth(72);
        field->move(TDistanceDiagram::fieldPlace(int(i)));
        Fields[i] = field;
        // A distance changes the layout like any other format: it is saved with the chart.
        connect(field, &QSpinBox::valueChanged, this, [this, i](int value) {
            SetDistance(m_layout, distanceFields()[i].field, value);
            m_live->changed();
        });
    }
    addOKButton(top);
}

namespace {

// The diagram's boxes: two parents, their partnership box, a child.
constexpr QRect kFather(30, 40, 130, 50);
// Mirrors kFather about x = 220, the middle of the 440 pixel wide diagram; kCouple (170 to 270)
// and kChild (155 to 285) are centred on the same line.
constexpr QRect kMother(280, 40, 130, 50);
constexpr QRect kCouple(170, 130, 100, 34);
constexpr QRect kChild(155, 220, 130, 50);

} // namespace

TDistanceDiagram::TDistanceDiagram(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GRAPHDISTANCES"));
}

// The index is the row in distanceFields() and the result the top left corner of the 72 pixel wide
// field. Field 0, for example, covers x 184 to 256, inside the gap between the parents. Reordering
// the table means reordering these cases.
QPoint TDistanceDiagram::fieldPlace(int index)
{
    switch (index) {
    case 0: // between the parents: left and right of every person box
        return {184, 52};
    case 1: // above a person box
        return {60, 6};
    case 2: // below a person box
        return {60, 98};
    case 3: // above the partnership box
        return {282, 104};
    default: // below the partnership box
        return {282, 174};
    }
}

void TDistanceDiagram::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QColor person = palette().color(QPalette::AlternateBase);
    const QColor line = palette().color(QPalette::Text);
    for (const QRect& box : {kFather, kMother, kChild}) {
        p.setPen(line);
        p.setBrush(person);
        p.drawRoundedRect(box, 4, 4);
    }
    // Only the brush changes; the outline keeps the text colour set in the loop.
    p.setBrush(palette().color(QPalette::Highlight).lighter(170));
    p.drawRoundedRect(kCouple, 4, 4);
    // Connectors: parents to the partnership box, it to the child.
    p.setPen(QPen(line, 1.5));
    p.drawLine(kFather.center().x(), kFather.bottom(), kCouple.left(), kCouple.center().y());
    p.drawLine(kMother.center().x(), kMother.bottom(), kCouple.right(), kCouple.center().y());
    p.drawLine(kCouple.center().x(), kCouple.bottom(), kChild.center().x(), kChild.top());
    // The distances: dashed marks with arrows at both ends.
    QPen mark(palette().color(QPalette::Highlight), 1, Qt::DashLine);
    // The barbs run 4 pixels inwards from both ends, so a must lie left of or above b. Equal x
    // values mean a vertical mark. The first call runs from (159, 48) to (280, 48): the barbs at a
    // end at x 163, those at b at x 276.
    const auto arrow = [&](QPoint a, QPoint b) {
        p.setPen(mark);
        p.drawLine(a, b);
        // The barbs get a solid pen, since a dash pattern would break up strokes this short.
        p.setPen(QPen(mark.color(), 1));
        const bool vertical = a.x() == b.x();
        for (const auto& [end, dir] : {std::pair{a, 1}, std::pair{b, -1}}) {
            if (vertical) {
                p.drawLine(end, end + QPoint(-3, 4 * dir));
                p.drawLine(end, end + QPoint(3, 4 * dir));
            } else {
                p.drawLine(end, end + QPoint(4 * dir, -3));
                p.drawLine(end, end + QPoint(4 * dir, 3));
            }
        }
    };
    // The five marks follow the order of fieldPlace: between the parents, above and below a person
    // box, above and below the partnership box.
    arrow({kFather.right(), kFather.top() + 8}, {kMother.left(), kMother.top() + 8});
    arrow({kFather.left() + 20, 0}, {kFather.left() + 20, kFather.top()});
    arrow({kFather.left() + 20, kFather.bottom()}, {kFather.left() + 20, kFather.bottom() + 36});
    arrow({kCouple.right() - 6, kMother.bottom()}, {kCouple.right() - 6, kCouple.top()});
    arrow({kCouple.right() - 6, kCouple.bottom()}, {kCouple.right() - 6, kChild.top()});
}

} // namespace tuvo
