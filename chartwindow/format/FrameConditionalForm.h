#pragma once

#include "chartwindow/format/ConditionRowsForm.h"

#include <functional>

class QMenu;

namespace tuvo {

// Restyles the boxes of the selected areas and gives them alternative box styles that
// apply where a condition holds. Each row's Design, Border and Shadow buttons open menus
// of colours, gradients, border widths and shadows for that row's boxes.
class TFormatFrameConditionalForm : public TConditionRowsForm {
    Q_OBJECT
public:
    explicit TFormatFrameConditionalForm(TGraphForm& window, QWidget* parent = nullptr);

    // The three menus of a row (kOtherwiseRow: the basic boxes), as its buttons open them.
    QMenu* designMenu(int row);
    QMenu* borderMenu(int row);
    QMenu* shadowMenu(int row);
    // Every box a command of the row writes.
    std::vector<TRenderFrame*> targets(int row) const { return m_rows.Targets(row); }
    const TFrameConditionRows& rows() const { return m_rows; }

protected:
    void gatherRows() override;
    int rowCount() const override { return m_rows.Count(); }
    QString rowCondition(int row) const override { return m_rows.Rows()[std::size_t(row)].condition; }
    void renameRow(int row, const QString& text) override { m_rows.Rename(row, text); }
    void addModelRow() override;
    void removeModelRow(int row) override;
    QWidget* createStylePanel(int row) override;
    void fillStylePanel(int, QWidget*) override {}

private:
    // Runs the change on every target of the row, then lays the chart out.
    void apply(int row, const std::function<void(TRenderFrame&)>& change);
    void gradientDetails(int row);
    void shadowDetails(int row);

    TFrameConditionRows m_rows;
};

} // namespace tuvo
