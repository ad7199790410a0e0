#pragma once

#include "charts/layouts/LayoutPreview.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Saves the layout of a chart or report as the user's own layout: asks for its name, draws
// the two previews of its sample and writes the layout file with them into the layout
// folder. On OK layoutname holds the name saved under; Cancel, Esc and the title bar's close
// button empty it, so the chart keeps its name and its unsaved changes.
namespace tuvo {

class TRenderSettings;

class TSaveLayoutForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveLayoutForm(QWidget* parent = nullptr);

    // Not owned; set before showing.
    TRenderSettings* rendersettings = nullptr;
    QString layoutsection;
    QString layoutname;
    TLayoutPreviews previews;

    // The name may be saved under: not empty after trimming and none of the three built-in
    // names the program keeps for itself, in any case.
    static bool NameAccepted(const QString& name);

    QLineEdit* nameEdit() const { return NameEdit; }
    QPushButton* okButton() const { return OKButton; }
    QLabel* previewLabel() const { return Image48x48; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NameEditChange();
    // Writes the layout file; false (after saying why) when nothing was saved.
    bool writeLayout(const QString& name);

    QLineEdit* NameEdit = nullptr;
    QLabel* Image48x48 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    bool m_shown = false;
};

} // namespace tuvo
