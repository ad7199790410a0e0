#pragma once

#include "model/EventCodes.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Asks for one call number of a source: its text and its media type. Its one button ends
// it with OK, Enter and Escape included; only the close box ends it without.
namespace tuvo {

class TEditCallNumberForm final : public QDialog {
    Q_OBJECT
public:
    explicit TEditCallNumberForm(QWidget* parent = nullptr);

    // For editing: the number's text and type shown first.
    void setCallNumber(const QString& number, TSourceMediaType type);
    TSourceMediaType mediaType() const;

    QLineEdit* Title = nullptr;
    QComboBox* MediaType = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tuvo
