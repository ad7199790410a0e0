#pragma once

#include "layout/template/RenderSettings.h"

#include <QDialog>
#include <QFontDatabase>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The symbol picker of the content dialog: the text of a prefix or suffix and, when wanted,
// a font of its own for it. The fonts are listed once per dialog, each family once, sorted
// without regard to case; a family of symbols is listed in the list's own font with
// " (Symbol)" after it, every other in its own face.
namespace tuvo {

class TGraphSymbolForm : public QDialog {
    Q_OBJECT
public:
    // The font families of one writing system (tests pass their own).
    using FamilySource = std::function<QStringList(QFontDatabase::WritingSystem)>;

    explicit TGraphSymbolForm(QWidget* parent = nullptr, FamilySource families = {});

    // Filled by the caller before showing; holds the choice after OK (its enabled flag is
    // left alone).
    TRenderPrefix setting;

    // How often the fonts were enumerated.
    int enumerations() const { return m_enumerations; }

    QLabel* Label1 = nullptr;
    QLineEdit* TextEdit = nullptr;
    QCheckBox* DifferentFont = nullptr;
    QComboBox* FontName = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void enumerateFonts();
    void differentFontClicked();
    void Button1Click();
    void showFontState();

    FamilySource m_families;
    int m_enumerations = 0;
};

} // namespace tuvo
