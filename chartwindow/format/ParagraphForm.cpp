/*
 * Edits the inner margins, the indent and the floating of the selected boxes, with a picture that
 * follows the fields. The constructor fills the fields from the window and remembers what it
 * showed in the m_shown members. While the dialog is open, change merely gathers the fields into a
 * TParagraphShape for the preview; the chart is untouched until accept compares the fields with
 * the remembered values and passes on the differences. The indent is kept with a sign in m_indent,
 * positive for hanging and negative for first line, while the spin box shows its size alone.
 */
#include "chartwindow/format/ParagraphForm.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "controls/MenuTextButton.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tuvo {

namespace {

constexpr int kHRuler = 21;    // height of the ruler above the picture
constexpr int kVRuler = 31;    // width of the ruler beside it
constexpr int kRulerLeft = 28; // the picture's left edge on the upper ruler
constexpr int kPictureWidth = 260;
constexpr int kIndentByText = 30344;

// Empty or non-numeric text gives the fallback, which lets callers choose its meaning: 0 for the
// preview, -1 in accept.
int numberIn(const QLineEdit* edit, int fallback)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString indentCaption(int indent)
{
    return getLNG(indent == 0 ? 1957 : indent < 0 ? 1959 : 1958);
}

} // namespace

// ---- the picture ----------------------------------------------------------------------------

TParagraphPreview::TParagraphPreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Preview"));
    setFixedWidth(kRulerLeft + kPictureWidth + 16);
    // Sets a first height, which would otherwise stay undefined until the dialog passes a shape.
    setShape({});
}

void TParagraphPreview::setShape(const TParagraphShape& shape)
{
    // The height follows the text: 100 pixels of text give 21 for the ruler, 106 for the picture
    // and 4 below it, 131 together. pictureRect adds the same 6 pixels and has to be kept in step.
    m_shape = shape;
    // The picture is 6 pixels taller than the text it shows.
    setFixedHeight(kHRuler + ParagraphPictureHeight(shape) + 6 + 4);
    update();
}

QRect TParagraphPreview::pictureRect() const
{
    return {kRulerLeft, kHRuler, kPictureWidth, ParagraphPictureHeight(m_shape) + 6};
}

void TParagraphPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect picture = pictureRect();
    QLinearGradient background(picture.topLeft(), picture.bottomLeft());
    background.setColorAt(0, Qt::white);
    background.setColorAt(0.5, QColor(0xF4, 0xF4, 0xF4));
    background.setColorAt(1, QColor(0xE8, 0xE8, 0xE8));
    p.fillRect(picture, background);
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The count is fixed here, so the ruler function must return at least four lines. Its
    // temporary result lives until the end of the statement, long enough for the pointer.
    p.drawLines(HorizontalRulerLines(m_shape, width()).data(), 4);
    p.save();
    p.translate(0, kHRuler - 18);
    const std::vector<QLine> vertical = VerticalRulerLines(m_shape, ParagraphPictureHeight(m_shape));
    // Line ends are cut at x 23, which keeps the side ruler clear of the picture starting at 28.
    for (const QLine& line : vertical)
        p.drawLine(QLine(line.x1(), line.y1(), std::min(line.x2(), kVRuler - 8), line.y2()));
    p.restore();
    // From here on coordinates count from the picture's corner; the restore before it keeps the
    // ruler's own shift from being added.
    p.translate(picture.topLeft());
    p.setPen(Qt::black);
    for (const QLine& line : ParagraphLines(m_shape, picture.width()))
        p.drawLine(line);
}

// ---- the dialog -----------------------------------------------------------------------------

TFormatParagraphForm::TFormatParagraphForm(TGraphForm& window, QWidget* parent)
    : TOkDialog(parent)
    , m_window(window)
{
    setObjectName(QStringLiteral("FormatParagraphForm"));
    setWindowTitle(getLNG(1956));
    auto* top = new QVBoxLayout(this);
    auto* heading = new QLabel(getLNG(1955), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    top->addWidget(heading);
    auto* margins = new QGridLayout;
    top->addLayout(margins);
    // Adds caption, field and unit in three neighbouring grid columns, which is why the second
    // pair of margins starts at column 3.
    const auto padding = [&](const char* name, int label, int row, int column) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setValidator(new QIntValidator(0, 200, edit));
        edit->setMaximumWidth(60);
        auto* caption = new QLabel(getLNG(label), this);
        caption->setBuddy(edit);
        margins->addWidget(caption, row, column);
        margins->addWidget(edit, row, column + 1);
        margins->addWidget(new QLabel(QStringLiteral("mm"), this), row, column + 2);
        // Text set by code fires this signal too, so the fields may be filled only after the
        // preview and the indent controls exist.
        connect(edit, &QLineEdit::textChanged, this, &TFormatParagraphForm::change);
        return edit;
    };
    TopBorder = padding("TopBorder", 5971, 0, 0);
    BottomBorder = padding("BottomBorder", 5972, 1, 0);
    LeftBorder = padding("LeftBorder", 5973, 0, 3);
    RightBorder = padding("RightBorder", 5974, 1, 3);

    Preview = new TParagraphPreview(this);
    top->addWidget(Preview, 0, Qt::AlignHCenter);

    auto* indentRow = new QHBoxLayout;
    top->addLayout(indentRow);
    indentRow->addWidget(new QLabel(getLNG(1954), this));
    IndentButton = new TMenuTextButton(this);
    IndentButton->setObjectName(QStringLiteral("IndentButton"));
    IndentButton->setPopupMode(QToolButton::InstantPopup);
    QMenu* menu = NewFormatMenu(IndentButton, false);
    const std::pair<int, TIndentKind> kinds[] = {
        {1957, TIndentKind::None}, {1958, TIndentKind::Hanging}, {1959, TIndentKind::FirstLine}};
    for (const auto& [text, kind] : kinds)
        menu->addAction(getLNG(text), this, [this, kind] { chooseIndent(kind); });
    IndentButton->setMenu(menu);
    indentRow->addWidget(IndentButton);
    IndentBy = new QLabel(getLNG(kIndentByText), this);
    indentRow->addWidget(IndentBy);
    Indent = new QSpinBox(this);
    Indent->setObjectName(QStringLiteral("Indent"));
    Indent->setRange(0, 200);
    indentRow->addWidget(Indent);
    IndentUnit = new QLabel(QStringLiteral("mm"), this);
    indentRow->addWidget(IndentUnit);
    indentRow->addStretch(1);
    connect(Indent, &QSpinBox::valueChanged, this, [this](int size) {
        // The spin box knows no sign, so the present kind supplies it: 5 becomes -5 for a first
        // line indent. At 0 the kind is lost, and change hides the field until a kind is chosen
        // again.
        m_indent = m_indent < 0 ? -size : size;
        change();
    });

    auto* floats = new QHBoxLayout;
    top->addLayout(floats);
    const auto floatButton = [&](const char* name, const char* text) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(text));
        button->setCheckable(true);
        floats->addWidget(button);
        return button;
    };
    AlignFloatLeft = floatButton("AlignFloatLeft", "L");
    AlignFloatRight = floatButton("AlignFloatRight", "R");
    floats->addStretch(1);
    // Pressing one button releases the other, but both may be up, meaning no float. The release
    // fires toggled with false, which does nothing, so the two handlers cannot chase each other.
    connect(AlignFloatLeft, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            AlignFloatRight->setChecked(false);
    });
    connect(AlignFloatRight, &QToolButton::toggled, this, [this](bool down) {
        if (down)
            AlignFloatLeft->setChecked(false);
    });
    addOKButton(top);

    // The values the selected boxes share; a field stays empty where they differ.
    int paddings[4];
    window.formatCommands().GetBorderState(paddings[0], paddings[1], paddings[2], paddings[3]);
    QLineEdit* edits[4] = {TopBorder, BottomBorder, LeftBorder, RightBorder};
    for (int i = 0; i < 4; ++i) {
        edits[i]->setText(paddings[i] < 0 ? QString() : QString::number(paddings[i]));
        // The text is read back from the field, because accept compares texts: an empty field left
        // empty counts as unchanged.
        m_shownPaddings[i] = edits[i]->text();
    }
    const auto& lines = window.selection().sel_fontc();
    const bool allFramed = std::all_of(lines.begin(), lines.end(),
                                       [](const TRenderContent* line) { return line && line->frame; });
    AlignFloatLeft->setVisible(allFramed);
    AlignFloatRight->setVisible(allFramed);
    // An action the window does not have counts as not checked.
    const auto checked = [&window](const char* name) {
        const QAction* action = window.action(QLatin1String(name));
        return action && action->isChecked();
    };
    AlignFloatLeft->setChecked(checked("FontLeftFloat"));
    AlignFloatRight->setChecked(checked("FontRightFloat"));
    m_shownFloatLeft = AlignFloatLeft->isChecked();
    m_shownFloatRight = AlignFloatRight->isChecked();
    m_align = checked("FontCenterJustify")  ? TParagraphShape::Center
              : checked("FontRightJustify") ? TParagraphShape::Right
                                            : TParagraphShape::Left;
    const double indent = window.formatCommands().GetIndent();
    // Values below -999 are taken as no indent to show and become 0; others are rounded, -4.6 to
    // -5. The rounded number is also the one remembered, so rounding alone never counts as a
    // change.
    m_indent = indent < -999 ? 0 : int(std::lround(indent));
    m_shownIndent = m_indent;
    {
        // Without the blocker the handler would copy the spin box's limited value back: an indent
        // of 250 is shown as 200 but must stay 250 in m_indent unless the user edits it.
        const QSignalBlocker blocker(Indent);
        Indent->setValue(std::abs(m_indent));
    }
    change();
}

void TFormatParagraphForm::chooseIndent(TIndentKind kind)
{
    // The new signed indent is worked out from the choice and the old value, then its size is
    // shown with signals blocked, so change runs once.
    m_indent = IndentAfterChoice(kind, m_indent);
    const QSignalBlocker blocker(Indent);
    Indent->setValue(std::abs(m_indent));
    change();
}

// Brings the picture, the indent caption and the visibility of the size field in line with the
// current values. Empty margins are drawn as 0, though accept does not write them as 0.
void TFormatParagraphForm::change()
{
    TParagraphShape shape;
    shape.top = numberIn(TopBorder, 0);
    shape.bottom = numberIn(BottomBorder, 0);
    shape.left = numberIn(LeftBorder, 0);
    shape.right = numberIn(RightBorder, 0);
    shape.indent = m_indent;
    shape.align = m_align;
    Preview->setShape(shape);
    IndentButton->setText(indentCaption(m_indent));
    for (QWidget* w : {static_cast<QWidget*>(IndentBy), static_cast<QWidget*>(Indent), static_cast<QWidget*>(IndentUnit)})
        w->setVisible(m_indent != 0);
}

void TFormatParagraphForm::accept()
{
    // Only what the user changed: a field left as shown (empty for differing boxes) keeps
    // each box's own value, and page breaks and alignments have no control here.
    const QLineEdit* edits[4] = {TopBorder, BottomBorder, LeftBorder, RightBorder};
    // -1 marks a margin to leave alone. With 5 shown, typing 8 passes 8; an untouched field passes
    // -1, and so does one the user has emptied.
    int paddings[4];
    for (int i = 0; i < 4; ++i)
        paddings[i] = edits[i]->text() == m_shownPaddings[i] ? -1 : numberIn(edits[i], -1);
    // The window lays out once, at the end.
    const bool setup = m_window.setup;
    m_window.setup = true;
    m_window.formatCommands().SetBorders(paddings[0], paddings[1], paddings[2], paddings[3]);
    if (m_indent != m_shownIndent)
        m_window.formatCommands().SetIndent(m_indent);
    // The former value is put back instead of false, so a caller that had already set it keeps it.
    // This comes before the float command and ApplyChanges, which run with the window in its
    // earlier state.
    m_window.setup = setup;
    // A changed float runs the window's own float command, as its button on the ribbon does.
    const bool floatLeft = AlignFloatLeft->isChecked(), floatRight = AlignFloatRight->isChecked();
    if (floatLeft != m_shownFloatLeft || floatRight != m_shownFloatRight) {
        // With both buttons released the left justify command runs instead: a box shown as
        // floating left whose button is let go ends up here.
        const char* command = floatLeft ? "FontLeftFloat" : floatRight ? "FontRightFloat" : "FontLeftJustify";
        if (QAction* action = m_window.action(QLatin1String(command)))
            action->trigger();
    }
    m_window.ApplyChanges();
    TOkDialog::accept();
}

} // namespace tuvo
