#pragma once

#include "chartwindow/format/ConditionRowsForm.h"

#include <functional>

namespace tuvo {

// Restyles the text of the selected fields and gives them alternative text styles that
// apply where a condition holds: face, size, bold, italic, underline, sub- and
// superscript, case and colour per row. A row that not every selected field holds offers
// to copy itself to all of them.
class TFormatConditionalForm : public TConditionRowsForm {
    Q_OBJECT
public:
    explicit TFormatConditionalForm(TGraphForm& window, QWidget* parent = nullptr);
    const TFontConditionRows& rows() const { return m_rows; }

protected:
    void gatherRows() override;
    int rowCount() const override { return m_rows.Count(); }
    QString rowCondition(int row) const override { return m_rows.Rows()[std::size_t(row)].condition; }
    void renameRow(int row, const QString& text) override { m_rows.Rename(row, text); }
    void addModelRow() override;
    void removeModelRow(int row) override;
    bool rowAppliesToAll(int row) const override { return m_rows.AppliesToAll(row); }
    void copyRow(int row) override;
    QWidget* createStylePanel(int row) override;
    void fillStylePanel(int row, QWidget* panel) override;

private:
    void apply(int row, const std::function<void(TRenderFont&)>& change);

    TFontConditionRows m_rows;
};

} // namespace tuvo
