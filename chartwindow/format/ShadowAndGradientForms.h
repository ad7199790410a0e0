#pragma once

#include "platform/Color.h"

#include "chartwindow/format/OkDialog.h"
#include <QImage>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;
class QPushButton;
class QSpinBox;

// The detailed values behind the shadow and gradient presets.
namespace tuvo {

class TColorPickerButton;
class TGraphForm;
class TLiveLayout;
class TRenderFrame;

// Edits the shadow of a set of boxes live: offsets, blur, opacity and colour. The targets
// are the boxes the opener gives (a row of the conditional box dialog), or else the chart
// window's selected boxes as they stand at each change.
class TGraphShadowForm : public TOkDialog {
    Q_OBJECT
public:
    TGraphShadowForm(TGraphForm& window, std::vector<TRenderFrame*> targets, bool conditional,
                     QWidget* parent = nullptr);
    ~TGraphShadowForm() override;

    QLineEdit* ShadowXmm;
    QLineEdit* ShadowYmm;
    QLineEdit* ShadowGaussMM;
    QSlider* Opacity;
    TColorPickerButton* ShadowColor;
    QPushButton* OKButton;

private:
    std::vector<TRenderFrame*> targets() const;
    void write(const std::function<void(TRenderFrame&)>& change);

    TGraphForm& m_window;
    std::vector<TRenderFrame*> m_targets;
    bool m_conditional;
    bool m_setup = true;
    TLiveLayout* m_live;
};

// Asks for the two colours and the angle of a gradient, with a preview drawn as the chart
// draws a box; writes nothing itself.
class TFormatGradientForm : public TOkDialog {
    Q_OBJECT
public:
    explicit TFormatGradientForm(QWidget* parent = nullptr);
    // clNone as a colour gives the default (#4F81BD, white).
    void setValues(TColor color1, TColor color2, int angle);
    TColor color1() const;
    TColor color2() const;
    int angle() const;
    // The preview as drawn now.
    QImage preview() const { return m_preview; }

    TColorPickerButton* FillColor;
    TColorPickerButton* GradientColor;
    QSpinBox* Angle;
    QLabel* Image6;
    QPushButton* OKButton;

private:
    void redraw();
    QImage m_preview;
};

// The dialog on values, and the values on OK (none when cancelled).
struct TGradientChoice {
    TColor color1, color2;
    int angle;
};
std::optional<TGradientChoice> AskGradient(QWidget* parent, TColor color1, TColor color2, int angle);

} // namespace tuvo
