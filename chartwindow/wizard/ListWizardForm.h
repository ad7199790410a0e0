#pragma once

#include "charts/output/GraphOutput.h"
#include "controls/ImageList.h"
#include "layout/template/LayoutTypes.h"
#include "chartwindow/wizard/WizardItems.h"
#include "model/EventCodes.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The two-page wizard that starts a chart, report or book: page one chooses the kind from a
// carousel (with the start person or persons and a few options of the kind), page two the
// layout from a grid of previews. Finishing makes the output in a new chart window that the
// opener takes over. The book composer uses page two alone to give a section another layout.
namespace tuvo {

class ChartWindowPort;
class TAeroWizardButton;
class TWexoCarousel;
class WindowRegistry;

class TListWizardForm : public QDialog {
    Q_OBJECT
public:
    // windows makes the new chart window; nullptr for page two alone.
    explicit TListWizardForm(WindowRegistry* windows, QWidget* parent = nullptr);
    ~TListWizardForm() override;

    // A new output of the category (0 charts, 1 reports, 2 books), modal; the chart window
    // made (built, not yet shown or listed) or nullptr.
    ChartWindowPort* NewOutput(int acategory);
    // Page two alone: the chosen layout goes into the section (or output) shown by the
    // window, which is built again.
    void SelectLayoutOnly(ChartWindowPort* AGraphForm, TGraphOutput* AGraphOutput);

    int category = 0;
    TGraphType gtype = gtNone;
    TPersonList startindis;
    TEventCode evcode = evOCCU;
    TCreateAssociatedElements OptionAssociatedElements = caeIndividuals;
    ChartWindowPort* graphform = nullptr;
    TGraphOutput* graphoutput = nullptr;

    // ---- for the tests and the pictures
    TWexoCarousel* carousel() const { return WexoCarousel1; }
    QListWidget* layoutList() const { return SelectLayout; }
    QPushButton* continueButton() const { return ButtonContinue; }
    TAeroWizardButton* wizardButton() const { return WizardButton; }
    bool onPageTwo() const;
    QString question() const;
    // The description of the current item as page one shows it.
    QString currentDescription() const;
    // What the start person and persons buttons and the options do.
    void ChangeStartPersonClick();
    void ChangeStartPersonsClick();
    void ContinueClick();
    void BackClick();
    // Builds the carousel and the captions; NewOutput and SelectLayoutOnly do it first.
    void Prepare();

protected:
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void MakeItems();
    void MakeDescriptions();
    void MakeCaption();
    void WexoCarousel1Change();
    void FillLayouts();
    void ShowPageTwo();
    void Finish();
    bool startKnown() const;
    TIndividual* homePerson() const;
    const TWizardItem* chosenItem() const;

    WindowRegistry* m_windows = nullptr;
    bool m_created = false;
    TImageList Layouts{QSize(96, 96)};
    QLabel* GlowLabel1 = nullptr;
    TWexoCarousel* WexoCarousel1 = nullptr;
    QWidget* m_options = nullptr;
    QPushButton* ButtonChangeStartPerson = nullptr;
    QPushButton* ButtonChangeStartPersons = nullptr;
    QComboBox* OptionEventType = nullptr;
    QCheckBox* OptionLivingOnly = nullptr;
    QCheckBox* OptionActiveTasksOnly = nullptr;
    QLabel* OptionAssociatedElementsLabel = nullptr;
    QComboBox* OptionAssociatedElementsSelect = nullptr;
    QWidget* Panel2 = nullptr;
    QListWidget* SelectLayout = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButtonContinue = nullptr;
    TAeroWizardButton* WizardButton = nullptr;
};

} // namespace tuvo
