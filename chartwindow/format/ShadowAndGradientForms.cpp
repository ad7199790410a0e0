/*
 * Runs two dialogs that treat the user's edits in opposite ways. The shadow dialog writes each
 * edit straight into its target boxes through one common function, which then tells the live
 * layout once. The gradient dialog touches no box: its edits lead to a redrawn preview, and the
 * caller gets the values back after OK. Both fill their widgets before connecting the signals, so
 * showing the starting values does not count as an edit.
 */
#include "chartwindow/format/ShadowAndGradientForms.h"

#include "chartwindow/GraphForm.h"
#include "chartwindow/format/FormatMenus.h"
#include "chartwindow/format/LiveLayout.h"
#include "chartwindow/format/StyleCommands.h"
#include "layout/draw/FrameDrawing.h"
#include "layout/draw/QPainterCanvas.h"
#include "settings/Language.h"
#include "settings/ui/TranslationTexts.h"
#include "uicore/FormatPresets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tuvo {


// ---- shadow ---------------------------------------------------------------------------------

TGraphShadowForm::TGraphShadowForm(TGraphForm& window, std::vector<TRenderFrame*> targets, bool conditional,
                                   QWidget* parent)
    : TOkDialog(parent)
    , m_window(window)
    , m_targets(std::move(targets))
    , m_conditional(conditional)
    , m_live(new TLiveLayout(window, this))
{
    setObjectName(QStringLiteral("GraphShadowForm"));
    setWindowTitle(getLNG(3690));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto field = [&](const char* name, int label) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        form->addRow(getLNG(label), edit);
        return edit;
    };
    ShadowXmm = field("ShadowXmm", 5661);
    ShadowYmm = field("ShadowYmm", 5662);
    ShadowGaussMM = field("ShadowGaussMM", 5664);
    Opacity = new QSlider(Qt::Horizontal, this);
    Opacity->setObjectName(QStringLiteral("Opacity"));
    // The slider counts whole percent while a box stores opacity as a fraction, so 0.5 stands at
    // 50 here.
    Opacity->setRange(0, 100);
    Opacity->setTickInterval(50);
    Opacity->setTickPosition(QSlider::TicksBelow);
    form->addRow(getLNG(5663), Opacity);
    ShadowColor = new TColorPickerButton(this);
    ShadowColor->setObjectName(QStringLiteral("ShadowColor"));
    form->addRow(getLNG(5670), ShadowColor);
    OKButton = addOKButton(layout);

    // The first shadowed target shows its values; a shadow cast left or up shows its
    // negative offset.
    const TShadowValues start = ShadowStart(this->targets());
    // The values come from the method targets(), called through this because the constructor's
    // parameter hides it and has already been moved from.
    ShadowXmm->setText(ShadowFieldText(start.xmm));
    ShadowYmm->setText(ShadowFieldText(start.ymm));
    // A negative blur leaves the field empty instead of showing a number.
    ShadowGaussMM->setText(start.gaussmm >= 0 ? ShadowFieldText(start.gaussmm) : QString());
    // Rounding keeps a product that falls just under a whole percent, through float error, from
    // showing one percent too low.
    Opacity->setValue(start.alpha < 0 ? 0 : int(std::lround(start.alpha * 100)));
    ShadowColor->setColor(start.color);
    // From here on write() lets changes through; the connections below come after the starting
    // values for the same reason.
    m_setup = false;

    const std::pair<QLineEdit*, TShadowField> fields[] = {
        {ShadowXmm, TShadowField::X}, {ShadowYmm, TShadowField::Y}, {ShadowGaussMM, TShadowField::Blur}};
    // textChanged fires at each keystroke, so half-typed input is written too: a lone minus sign
    // counts as 0 until a digit follows. The slot copies which, since the loop variable is gone
    // when the user types.
    for (const auto& [edit, which] : fields)
        connect(edit, &QLineEdit::textChanged, this, [this, which](const QString& text) {
            write([&](TRenderFrame& f) { SetShadowField(f, which, text, Opacity->value()); });
        });
    connect(Opacity, &QSlider::valueChanged, this,
            [this](int value) { write([&](TRenderFrame& f) { SetShadowOpacity(f, value); }); });
    // The slider's value goes along because a box without a shadow needs an opacity when the
    // colour switches its shadow on.
    connect(ShadowColor, &TColorPickerButton::colorChosen, this, [this](TColor color) {
        write([&](TRenderFrame& f) { SetShadowDetailColor(f, color, Opacity->value()); });
    });
}

TGraphShadowForm::~TGraphShadowForm() = default;

std::vector<TRenderFrame*> TGraphShadowForm::targets() const
{
    // The conditional targets are plain pointers kept from the opening, so those boxes must
    // outlive the dialog's last edit. The selection is read afresh and may differ from one edit to
    // the next.
    return m_conditional ? m_targets : m_window.selection().sel_frames();
}

void TGraphShadowForm::write(const std::function<void(TRenderFrame&)>& change)
{
    if (m_setup)
        return;
    for (TRenderFrame* f : targets())
        change(*f);
    // One notice after the loop covers all boxes, so the layout does not follow a half-changed
    // set.
    m_live->changed();
}

// ---- gradient -------------------------------------------------------------------------------

TFormatGradientForm::TFormatGradientForm(QWidget* parent)
    : TOkDialog(parent)
{
    setObjectName(QStringLiteral("FormatGradientForm"));
    setWindowTitle(getLNG(5668));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    FillColor = new TColorPickerButton(this);
    FillColor->setObjectName(QStringLiteral("FillColor"));
    form->addRow(getLNG(3673), FillColor);
    GradientColor = new TColorPickerButton(this);
    GradientColor->setObjectName(QStringLiteral("GradientColor"));
    form->addRow(getLNG(3674), GradientColor);
    Angle = new QSpinBox(this);
    Angle->setObjectName(QStringLiteral("Angle"));
    Angle->setRange(-360, 360);
    Angle->setSingleStep(5);
    form->addRow(getLNG(5669), Angle);
    Image6 = new QLabel(this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setFixedSize(160, 90);
    Image6->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(Image6, 0, Qt::AlignHCenter);
    OKButton = addOKButton(layout);
    // No signal is connected yet; the redraw inside setValues gives the preview its first picture.
    setValues(clNone, clNone, 0);
    connect(FillColor, &TColorPickerButton::colorChosen, this, &TFormatGradientForm::redraw);
    connect(GradientColor, &TColorPickerButton::colorChosen, this, &TFormatGradientForm::redraw);
    connect(Angle, &QSpinBox::valueChanged, this, &TFormatGradientForm::redraw);
}

void TFormatGradientForm::setValues(TColor color1, TColor color2, int angle)
{
    FillColor->setColor(color1 == clNone ? kGradientBlue : color1);
    GradientColor->setColor(color2 == clNone ? htmlColor(0xFFFFFF) : color2);
    // Without the blocker a new angle would draw the preview once by signal and again below. The
    // spin box still holds the angle to its range, so 400 becomes 360.
    const QSignalBlocker blocker(Angle);
    Angle->setValue(angle);
    redraw();
}

TColor TFormatGradientForm::color1() const
{
    return FillColor->color();
}

TColor TFormatGradientForm::color2() const
{
    return GradientColor->color();
}

int TFormatGradientForm::angle() const
{
    return Angle->value();
}

void TFormatGradientForm::redraw()
{
    // Exactly as the chart draws a box with these values.
    m_preview = QImage(Image6->size(), QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    {
        // The inner block ends the canvas before the image is turned into a pixmap, so no painter
        // is still open on it.
        QPainterCanvas canvas(&m_preview);
        DrawGradient(canvas, 0, 0, m_preview.width(), m_preview.height(), angle(), color1(), color2());
    }
    Image6->setPixmap(QPixmap::fromImage(m_preview));
}

// Defaults come back as real colours: clNone passed in and confirmed unchanged returns blue or
// white, not clNone. Cancel gives no value, which the caller can tell from an unchanged choice.
std::optional<TGradientChoice> AskGradient(QWidget* parent, TColor color1, TColor color2, int angle)
{
    TFormatGradientForm dialog(parent);
    dialog.setValues(color1, color2, angle);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TGradientChoice{dialog.color1(), dialog.color2(), dialog.angle()};
}

} // namespace tuvo
