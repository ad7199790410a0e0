#pragma once

#include "formula/ParserObjects.h"
#include "layout/template/RenderSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The rows of the conditional format dialogs, without widgets: the selected boxes (or text
// fields) grouped by the conditions of their alternative styles. A row is one condition
// text and the entries that carry it, one per selected area or field (two when one holds
// the condition twice); conditions that differ only in letter case form one row. Row -1 is
// the Otherwise row: the basic styles of everything selected. The rows own nothing; the
// layout owns the entries, and adding or removing keeps the chart window's selection in
// step (new styles count as selected, freed ones leave it first).
namespace tuvo {

class TChartSelection;
class TStringObjectList;

inline constexpr int kOtherwiseRow = -1;

// Boxes: the areas of the selected frames, their basic and conditional frames.
struct TFrameRowTraits {
    using Owner = TRenderContents;
    using Entry = TConditionalRenderFrame;
    using List = TConditionalRenderFrames;
    using Style = TRenderFrame;
};
// Texts: the lines of the selected fonts, their basic and conditional fonts.
struct TFontRowTraits {
    using Owner = TRenderContent;
    using Entry = TConditionalRenderfont;
    using List = TConditionalRenderFonts;
    using Style = TRenderFont;
};

template <typename Traits> class TConditionRows {
public:
    using Owner = typename Traits::Owner;
    using Entry = typename Traits::Entry;
    using Style = typename Traits::Style;
    struct Row {
        QString condition;
        std::vector<Entry*> entries;
    };

    // The distinct owners of the selection in its order, and their conditions in the order
    // of first appearance.
    void Gather(const TChartSelection& selection);
    // A new row with an empty condition: every owner gets a copy of its basic style (a
    // missing list is created), which joins the selection. Returns the row's index.
    int Add(TChartSelection& selection);
    // Every owner that lacks the row gets a copy of its basic style under the row's
    // condition, which joins the selection.
    void CopyToAll(int row, TChartSelection& selection);
    // Frees the row's entries (the selection lets go of their styles first) and drops it.
    void Remove(int row, TChartSelection& selection);
    // The new condition text on every entry of the row.
    void Rename(int row, const QString& condition);

    // The styles a command of the row writes: the basic styles for the Otherwise row.
    std::vector<Style*> Targets(int row) const;
    // True when every selected owner holds an entry of the row.
    bool AppliesToAll(int row) const { return int(m_rows[std::size_t(row)].entries.size()) >= int(m_owners.size()); }

    const std::vector<Owner*>& Owners() const { return m_owners; }
    const std::vector<Row>& Rows() const { return m_rows; }
    int Count() const { return int(m_rows.size()); }

private:
    int find(const QString& condition) const;
    Entry* append(Owner& owner, const QString& condition, TChartSelection& selection);

    std::vector<Owner*> m_owners;
    std::vector<Row> m_rows;
};

using TFrameConditionRows = TConditionRows<TFrameRowTraits>;
using TFontConditionRows = TConditionRows<TFontRowTraits>;

// Conditions compare without regard to letter case in the user's locale.
bool SameCondition(const QString& a, const QString& b);

// What the selected areas show: its field catalogue and saved conditions. Mixed when the
// areas belong to more than one kind, none when nothing is selected.
enum class TSelectionKind {
    None,
    Mixed,
    Persons,
    Families,
    OutputPages,
    Subheaders,
    Events,
    Sources,
    Places,
    Tasks,
    TableOfContents
};
// isSelected answers for an area's name ("indi", "partnership", ...).
TSelectionKind SelectionKindOf(const std::function<bool(const QString&)>& isSelected);
// The saved conditions of the kind; null for none and mixed.
TStringObjectList* StoredConditionsOf(TSelectionKind kind);
// The kind's field catalogue; null for none and mixed.
std::unique_ptr<TParserObjects> CatalogueOf(TSelectionKind kind);

} // namespace tuvo
