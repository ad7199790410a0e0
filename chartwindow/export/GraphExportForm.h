#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The resolution of a picture export: the picture's size in pixels and bytes and the free
// space where it goes, width and height in the output's proportion, and the resolution
// lowered by itself where the picture would be too large.
namespace tuvo {

class TGraphExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TGraphExportForm(QWidget* parent = nullptr);

    // Set by the opener before showing.
    double widthmm = 0;
    double heightmm = 0;
    QString filename;
    // The result: the resolution after OK, and the picture's size at it.
    double dpi = 96;
    int w = 0;
    int h = 0;

    // The resolution text changed (also on showing).
    void ComboDPIChange();
    // A pixel width or height typed.
    void EditPixWidthExit();
    void EditPixHeightExit();

    QComboBox* ComboDPI = nullptr;
    QLineEdit* EditPixWidth = nullptr;
    QLineEdit* EditPixHeight = nullptr;
    QLabel* Label7 = nullptr;       // uncompressed size
    QLabel* Label8 = nullptr;       // free space caption
    QLabel* Label9 = nullptr;       // free space
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void calc();
    void setPixelTexts(bool width, bool height);
    void setResolutionText();
};

} // namespace tuvo
