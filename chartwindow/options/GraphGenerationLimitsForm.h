#pragma once

#include "charts/output/GraphOutput.h"
#include "layout/template/LayoutTypes.h"
#include "model/EventCodes.h"

#include <QDialog>
#include <QHash>
#include <QTimer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

// The options of one chart, report or book section: who it starts from, how many
// generations it covers, the options of its kind and an additional condition. Only the rows
// that matter for the kind show, stacked without gaps, and the window's height follows.
// Opened on a chart window, every change is written into the output at once and the window
// rebuilds when the event loop is next idle (one rebuild for a burst of changes). Opened for
// a new list of events, it edits the event kind and the persons, taken back after OK.
namespace tuvo {

class TGraphForm;
class THtmlRowLabel;

class TGraphGenerationLimitsForm : public QDialog {
    Q_OBJECT
public:
    // On a chart window: the output (a book's section on the current page) is edited in place.
    explicit TGraphGenerationLimitsForm(TGraphForm* window, QWidget* parent = nullptr);
    // For a new output of the kind that will belong to the book (nullptr for none).
    TGraphGenerationLimitsForm(TGraphType kind, TEventCodeSet events, TGraphOutput* book,
                               QWidget* parent = nullptr);

    // The choice of the section an index list takes its persons from, or of all persons
    // (indexto and all set on a choice, kept otherwise): the book's index dialog; tests
    // replace it.
    using TSelectIndexToBookSection =
        std::function<void(TGraphOutput* book, TGraphOutput* go, TGraphOutput*& indexto, bool& all)>;
    static TSelectIndexToBookSection SelectIndexToBookSection;

    // Shows, fills and arranges the rows for the kind.
    void Build();
    // Chooses the start: the section to index, the start person or the persons.
    void StartIndividualClick();
    // The condition in the code editor with the catalogue of the kind.
    void ConditionButtonClick();

    // What the event-list use takes back after OK: the event kinds, and the persons chosen
    // (none: every person).
    TEventCodeSet grapheventcodes;
    std::optional<TPersonList> graphlist;

    // Whether the condition's text did not parse (the last text that parsed stays in force).
    bool conditionFaulty() const { return m_conditionFaulty; }

    QLabel* LabelStartIndi = nullptr;
    THtmlRowLabel* StartIndividual = nullptr;
    QCheckBox* Generation0Siblings = nullptr;
    QLineEdit* Generation0Kekule = nullptr;
    QComboBox* SelectEvent = nullptr;
    QComboBox* CreateAssociatedElementsSelect = nullptr;
    QLabel* LabelGenerations = nullptr;
    QSpinBox* GenerationLimitAnc = nullptr;
    QSpinBox* GenerationLimitDesc = nullptr;
    QSpinBox* GenerationLimit = nullptr;
    QSpinBox* GenerationIndent = nullptr;
    QCheckBox* CreateFamilyFrames = nullptr;
    QComboBox* Implexhandling = nullptr;
    QLabel* LabelHeaders = nullptr;
    QCheckBox* GenerationHeaders = nullptr;
    QLabel* LabelTOC = nullptr;
    QListWidget* TOCsections = nullptr;
    QLabel* LabelCondition = nullptr;
    QLineEdit* EditCondition = nullptr;
    QToolButton* ConditionButton = nullptr;
    QPushButton* OKButton = nullptr;

    // Closing applies a rebuild still waiting for the idle loop.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    // Each control's row, so that a hidden control takes its label's room with it.
    QWidget* row(QWidget* control, int captionText = 0);
    void showRow(QWidget* control, bool visible);
    QString startText() const;
    bool indexes() const;
    void fillEvents();
    void fillSections();
    // The settings the controls edit.
    TRenderSettings* limitsLayout() const { return graphoutput ? graphoutput->rendersettings.get() : nullptr; }
    void spinChanged(QSpinBox* spin, std::int32_t TRenderSettings::*setting);
    void kekuleChanged();
    void eventChanged();
    void conditionChanged();
    void sectionClicked(int row);
    // Marks the layout modified and has the window rebuild once the event loop is idle.
    void applyChanges();
    // The start persons of the output, edited by the person pickers.
    void pickStart();
    void pickPersons(TPersonList& persons);

    TGraphForm* graphform = nullptr;
    TGraphOutput* graphoutput = nullptr;
    TGraphType graphtype = gtNone;
    TGraphOutput* graphindexto = nullptr;
    TGraphOutput* graphbook = nullptr;
    bool setup = false;
    bool m_conditionFaulty = false;
    QTimer m_rebuild;
    QHash<QWidget*, QWidget*> m_rows;
};

} // namespace tuvo
