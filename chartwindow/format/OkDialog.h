#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace tuvo {

// A dialog whose one button is OK: Enter and Esc both press it.
class TOkDialog : public QDialog {
    Q_OBJECT
public:
    explicit TOkDialog(QWidget* parent = nullptr);

protected:
    // The OK button under the content.
    QPushButton* addOKButton(QVBoxLayout* layout);
    void keyPressEvent(QKeyEvent* event) override;
    // Wide enough for its caption in the title bar.
    void showEvent(QShowEvent* event) override;
};

} // namespace tuvo
