#pragma once

#include "chartwindow/format/ConditionRows.h"
#include "chartwindow/format/OkDialog.h"

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The frame of both conditional format dialogs: a scrolling list of numbered rows, "If",
// "Else if" ... "Otherwise". Each condition row offers the saved conditions of the
// selection's kind, the code editor and a remove button, and the style controls the
// dialog puts into it; the Otherwise row has only the style controls. Every change is
// applied to the chart at once; there is no cancel.
namespace tuvo {

class TGraphForm;
class TLiveLayout;

// One row's widgets; index kOtherwiseRow for the Otherwise row.
struct TConditionRowWidgets {
    int index = kOtherwiseRow;
    QWidget* panel = nullptr;
    QLabel* number = nullptr;
    QLabel* caption = nullptr;
    QComboBox* saved = nullptr;
    QLineEdit* condition = nullptr; // hidden: holds the condition text
    QToolButton* edit = nullptr;
    QToolButton* remove = nullptr;
    QLabel* hint = nullptr;
    QWidget* style = nullptr;
};

class TConditionRowsForm : public TOkDialog {
    Q_OBJECT
public:
    ~TConditionRowsForm() override;

    // Gathers the rows from the window's selection and builds them.
    void gatherAndBuild();
    // The rows as shown, condition rows first, the Otherwise row last.
    const std::vector<std::unique_ptr<TConditionRowWidgets>>& rowWidgets() const { return m_rowWidgets; }
    TConditionRowWidgets& otherwiseRow() { return *m_otherwise; }
    QPushButton* MoreConditions = nullptr;
    QScrollArea* scrollArea() const { return m_scroll; }

    // Row commands, as the row's buttons run them.
    void addRow();
    void removeRow(int row);
    void setCondition(int row, const QString& text);
    void editCondition(int row);

protected:
    TConditionRowsForm(TGraphForm& window, int caption, QWidget* parent);

    // ---- what a dialog adds
    virtual void gatherRows() = 0;
    virtual int rowCount() const = 0;
    virtual QString rowCondition(int row) const = 0;
    virtual void renameRow(int row, const QString& text) = 0;
    virtual void addModelRow() = 0;
    virtual void removeModelRow(int row) = 0;
    virtual bool rowAppliesToAll(int /*row*/) const { return true; }
    // The style controls of a row, and their values from the row's targets.
    virtual QWidget* createStylePanel(int row) = 0;
    virtual void fillStylePanel(int row, QWidget* panel) = 0;
    // The hint's link: copies the row to every selected item.
    virtual void copyRow(int /*row*/) {}

    // Marks the layout modified and lays it out once the event loop is idle.
    void changed();
    // Builds missing row widgets, drops surplus ones, numbers and fills all.
    void buildRows();
    void fillRows();
    void fitRowsWidth();

    TGraphForm& m_window;
    TLiveLayout* m_live;
    TSelectionKind m_kind = TSelectionKind::None;
    std::unique_ptr<TParserObjects> m_catalogue;
    TStringObjectList* m_stored = nullptr;
    bool m_setup = false;

private:
    std::unique_ptr<TConditionRowWidgets> createRow(int index);
    void fillConditionRow(TConditionRowWidgets& row);

    QScrollArea* m_scroll = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    std::vector<std::unique_ptr<TConditionRowWidgets>> m_rowWidgets;
    std::unique_ptr<TConditionRowWidgets> m_otherwise;
};

} // namespace tuvo
