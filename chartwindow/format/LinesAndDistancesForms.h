#pragma once

#include "chartwindow/format/OkDialog.h"

#include <array>

class QLabel;
class QMenu;
class QSpinBox;

// The layout-wide values of a tree, edited live in the layout of the page shown: the
// connector lines, and the distances between the boxes.
namespace tuvo {

class TColorPickerButton;
class TGraphForm;
class TLiveLayout;
class TRenderSettings;
class TWexoSpeedButton;

class TGraphLinesForm : public TOkDialog {
    Q_OBJECT
public:
    TGraphLinesForm(TGraphForm& window, TRenderSettings& layout, QWidget* parent = nullptr);

    // In the order of the connector colour table.
    std::array<TColorPickerButton*, 8> ColorButtons{};
    std::array<QLabel*, 8> ColorLabels{};
    QLabel* PartnershipHeading;
    TWexoSpeedButton* LineWidthButton;
    QMenu* LineWidthMenu;
    QSpinBox* RadiusEdit;

private:
    void showWidth();
    TRenderSettings& m_layout;
    TLiveLayout* m_live;
};

class TGraphDistancesForm : public TOkDialog {
    Q_OBJECT
public:
    TGraphDistancesForm(TGraphForm& window, TRenderSettings& layout, QWidget* parent = nullptr);
    // In the order of the distance field table.
    std::array<QSpinBox*, 5> Fields{};

private:
    TRenderSettings& m_layout;
    TLiveLayout* m_live;
};

// The drawing behind the distance fields: two generations of person boxes and a couple's
// partnership box, each distance marked where its field stands.
class TDistanceDiagram : public QWidget {
    Q_OBJECT
public:
    explicit TDistanceDiagram(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {440, 300}; }
    // Where each field of the distance table stands.
    static QPoint fieldPlace(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tuvo
