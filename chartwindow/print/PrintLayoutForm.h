#pragma once

#include "charts/print/PrintPlan.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The chart window's page set-up and print dialog: printer, paper, orientation, margins,
// the overlap of poster sheets, the page range, copies and collation. Every change of
// printer, paper, orientation or margins applies at once (the chart is laid out again);
// "Print Now" ends with kPrintNow, "Close" keeps the changes and prints nothing.
namespace tuvo {

class TGraphForm;

class TPrintLayoutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPrintNow = 6;

    // Without a parent it belongs to the chart window, whose idle turns fill in the last page.
    explicit TPrintLayoutForm(TGraphForm* graphForm, QWidget* parent = nullptr);

    // Fills every control from the printer and the layout.
    void Build();
    // Takes the typed margins and overlap into the layout; applies when one changed.
    void Check();
    // Lays the chart out again and fills the dialog anew.
    void Apply();
    // The last page: the sheets of a poster, else the page count.
    void SetMaxPage();

    // What to print, as the dialog stands.
    TPrintChoice choice() const;

    double minLeftMargin = 0, minTopMargin = 0, minRightMargin = 0, minBottomMargin = 0;
    double LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    double PaperWidth = 210, PaperHeight = 297;
    double PrintWidth = 0, PrintHeight = 0;
    double Overlap = 0;
    bool setup = false;

    QComboBox* PrinterSelect = nullptr;
    QLabel* NoPrinterLabel = nullptr;
    QPushButton* Button1 = nullptr; // the printer's own set-up
    QComboBox* PageSizes = nullptr;
    QCheckBox* OrientationAutoCheckbox = nullptr;
    QRadioButton* OrientationPortraitButton = nullptr;
    QRadioButton* OrientationLandscapeButton = nullptr;
    QCheckBox* MarginsAutoCheckbox = nullptr;
    QLineEdit* TopMarginMM = nullptr;
    QLineEdit* LeftMarginMM = nullptr;
    QLineEdit* RightMarginMM = nullptr;
    QLineEdit* BottomMarginMM = nullptr;
    QGroupBox* OverlapGroup = nullptr;
    QLineEdit* OverlapMM = nullptr;
    QRadioButton* PrintAll = nullptr;
    QRadioButton* PrintRange = nullptr;
    QLineEdit* FromPage = nullptr;
    QLineEdit* ToPage = nullptr;
    QSpinBox* Copies = nullptr;
    QCheckBox* Collate = nullptr;
    QPushButton* ButtonOK = nullptr; // Close
    QPushButton* PrintButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void PrinterSelectChange();
    void PageSizesChange();
    void orientationClick(int orient);
    void OrientationAutoCheckboxClick();
    void MarginsAutoCheckboxClick();
    void Button1Click();
    void markEntry(QLineEdit* edit);

    TGraphForm* m_graphForm;
    QString lastprinter;
};

} // namespace tuvo
