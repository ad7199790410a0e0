/*
 * Groups the conditional styles of the selected boxes or texts into rows by condition, and maps a
 * selection to its kind. Small overloads hide the differences between frames and fonts, so that
 * one template serves both. Gather must run first: it fills m_owners and m_rows, which the other
 * row methods work on. Rows hold plain pointers to entries owned by the layout's lists, so a
 * change to those lists made elsewhere calls for a new Gather. The second half is a table that
 * ties area names to a kind, its saved conditions and its field catalogue.
 */
#include "chartwindow/format/ConditionRows.h"

#include "charts/selection/Selection.h"
#include "chartwindow/ContentFields.h"
#include "settings/ProgramSettings.h"

#include <QLocale>

#include <algorithm>

namespace tuvo {

namespace {

// What differs between boxes and texts: where the lists are, how a style is copied and
// how it joins or leaves the selection.
std::vector<TRenderContents*> selectedOwners(const TChartSelection& s, const TFrameRowTraits*)
{
    return s.sel_framec();
}
std::vector<TRenderContent*> selectedOwners(const TChartSelection& s, const TFontRowTraits*)
{
    return s.sel_fontc();
}
std::unique_ptr<TConditionalRenderFrames>& listOf(TRenderContents& area) { return area.conditionalframes; }
std::unique_ptr<TConditionalRenderFonts>& listOf(TRenderContent& line) { return line.conditionalfonts; }
TRenderFrame& basicOf(TRenderContents& area) { return area.basicframe; }
TRenderFont& basicOf(TRenderContent& line) { return line.basicfont; }
TRenderFrame* styleOf(const TConditionalRenderFrame& e) { return e.renderframe.get(); }
TRenderFont* styleOf(const TConditionalRenderfont& e) { return e.renderfont.get(); }

std::unique_ptr<TRenderFrame> copyOf(const TRenderFrame& basic)
{
    auto frame = std::make_unique<TRenderFrame>();
    frame->Assign(basic);
    // The copy starts unmarked whatever the mark on the basic frame; append then puts it into the
    // selection through SelectFrame.
    frame->selected = false;
    return frame;
}
// Everything but the selection mark.
std::unique_ptr<TRenderFont> copyOf(const TRenderFont& basic)
{
    // The fields are copied one by one, so a new field of TRenderFont that belongs to the style
    // has to be added here as well.
    auto font = std::make_unique<TRenderFont>();
    font->name = basic.name;
    font->size = basic.size;
    font->color = basic.color;
    font->style = basic.style;
    font->caseconversion = basic.caseconversion;
    font->script = basic.script;
    return font;
}
void select(TChartSelection& s, TRenderFrame* f, TRenderContents& area) { s.SelectFrame(f, &area, tmOn); }
void select(TChartSelection& s, TRenderFont* f, TRenderContent& line) { s.SelectFont(f, &line, tmOn); }

} // namespace

bool SameCondition(const QString& a, const QString& b)
{
    // Both texts are lowered in the default locale and then compared by its collation, so name="x"
    // and NAME="X" count as one condition.
    const QLocale locale;
    return QString::localeAwareCompare(locale.toLower(a), locale.toLower(b)) == 0;
}

template <typename Traits> int TConditionRows<Traits>::find(const QString& condition) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameCondition(m_rows[std::size_t(i)].condition, condition))
            return i;
    return -1;
}

template <typename Traits> void TConditionRows<Traits>::Gather(const TChartSelection& selection)
{
    m_owners.clear();
    m_rows.clear();
    // The null pointer is not read; its type picks the overload for boxes or for texts. An area
    // with several selected frames can turn up more than once in the list, and a duplicate owner
    // would later get two copies of each added style.
    for (Owner* owner : selectedOwners(selection, static_cast<const Traits*>(nullptr)))
        if (owner && std::find(m_owners.begin(), m_owners.end(), owner) == m_owners.end())
            m_owners.push_back(owner);
    for (Owner* owner : m_owners) {
        const auto& list = listOf(*owner);
        if (!list)
            continue;
        for (const auto& entry : list->items) {
            // If one owner holds A and B and a second holds b, the rows are A with one entry and B
            // with two. The row shows the spelling met first, while the second entry keeps its own
            // b until Rename writes one text to both.
            int row = find(entry->condition);
            if (row < 0) {
                m_rows.push_back({entry->condition, {}});
                row = Count() - 1;
            }
            m_rows[std::size_t(row)].entries.push_back(entry.get());
        }
    }
}

template <typename Traits>
typename Traits::Entry* TConditionRows<Traits>::append(Owner& owner, const QString& condition,
                                                       TChartSelection& selection)
{
    // A reference to the owner's own pointer, so a list created here belongs to the layout and not
    // to this function.
    auto& list = listOf(owner);
    if (!list)
        list = std::make_unique<typename Traits::List>();
    Entry* entry = list->Add(condition, copyOf(basicOf(owner)));
    select(selection, styleOf(*entry), owner);
    return entry;
}

// No search for an existing empty condition takes place, so adding twice gives two separate empty
// rows. The next Gather would merge them into one.
template <typename Traits> int TConditionRows<Traits>::Add(TChartSelection& selection)
{
    Row row;
    for (Owner* owner : m_owners)
        row.entries.push_back(append(*owner, QString(), selection));
    m_rows.push_back(std::move(row));
    return Count() - 1;
}

template <typename Traits> void TConditionRows<Traits>::CopyToAll(int index, TChartSelection& selection)
{
    Row& row = m_rows[std::size_t(index)];
    for (Owner* owner : m_owners) {
        const auto& list = listOf(*owner);
        // Compares entries by address and not by condition text, since after Add or Rename two
        // rows can carry the same text and each must be judged by its own entries.
        const bool holds = list && std::any_of(list->items.begin(), list->items.end(), [&](const auto& e) {
                               return std::find(row.entries.begin(), row.entries.end(), e.get()) != row.entries.end();
                           });
        if (!holds)
            row.entries.push_back(append(*owner, row.condition, selection));
    }
}

template <typename Traits> void TConditionRows<Traits>::Remove(int index, TChartSelection& selection)
{
    Row& row = m_rows[std::size_t(index)];
    for (Owner* owner : m_owners) {
        auto& list = listOf(*owner);
        if (!list)
            continue;
        // Runs from the end so that erasing item i does not shift the ones still to be visited.
        // The selection has to forget the style before the erase, which destroys it along with the
        // entry. An owner's list stays in place even when it becomes empty.
        for (int i = list->Count() - 1; i >= 0; --i) {
            Entry* entry = list->GetItem(i);
            const auto held = std::find(row.entries.begin(), row.entries.end(), entry);
            if (held == row.entries.end())
                continue;
            row.entries.erase(held);
            selection.forget(styleOf(*entry));
            list->items.erase(list->items.begin() + i);
        }
    }
    // Later rows move down by one index here, so indices held by a caller are out of date after a
    // removal.
    m_rows.erase(m_rows.begin() + index);
}

template <typename Traits> void TConditionRows<Traits>::Rename(int index, const QString& condition)
{
    Row& row = m_rows[std::size_t(index)];
    row.condition = condition;
    for (Entry* entry : row.entries)
        entry->condition = condition;
}

template <typename Traits>
std::vector<typename Traits::Style*> TConditionRows<Traits>::Targets(int index) const
{
    std::vector<Style*> targets;
    // An index outside the rows gives an empty list, so a command on it writes nothing. The
    // pointers returned for a condition row last until its entries are removed.
    if (index == kOtherwiseRow) {
        for (Owner* owner : m_owners)
            targets.push_back(&basicOf(*owner));
    } else if (index >= 0 && index < Count()) {
        for (Entry* entry : m_rows[std::size_t(index)].entries)
            targets.push_back(styleOf(*entry));
    }
    return targets;
}

// The member functions are defined in this source file, so a further traits type needs its own
// instantiation here or its users will not link.
template class TConditionRows<TFrameRowTraits>;
template class TConditionRows<TFontRowTraits>;

// ---- the kind of the selection ------------------------------------------------------------

namespace {

// One kind with the names of the areas that belong to it. The stored list is pointed to, not
// owned, and mode chooses the catalogue that ContentCatalogue builds.
struct TKindAreas {
    TSelectionKind kind;
    std::vector<const char*> areas;
    TStringObjectList* stored;
    TDataMode mode;
};

const std::vector<TKindAreas>& kindAreas()
{
    static const std::vector<TKindAreas> table = {
        {TSelectionKind::Persons, {"indi", "indi2"}, &IndiConditions, cmIndi},
        {TSelectionKind::Families, {"partnership"}, &FamConditions, cmFam},
        {TSelectionKind::OutputPages, {"header", "footer", "background", "user"}, &OutputConditions, cmBackground},
        {TSelectionKind::Subheaders,
         {"subheader", "subheader2", "subheader3", "subheader4"},
         &SubheaderConditions,
         cmSubheader},
        {TSelectionKind::Events, {"event"}, &EventConditions, cmEvent},
        {TSelectionKind::Sources, {"source"}, &SourceConditions, cmSource},
        {TSelectionKind::Places, {"location"}, &LocationConditions, cmLocation},
        {TSelectionKind::Tasks, {"task"}, &TaskConditions, cmTask},
        {TSelectionKind::TableOfContents, {"toc"}, &TocConditions, cmTOC},
    };
    return table;
}

// None and Mixed have no entry in the table, which is how both lookups below come to return null
// for them.
const TKindAreas* entryOf(TSelectionKind kind)
{
    for (const TKindAreas& entry : kindAreas())
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

} // namespace

TSelectionKind SelectionKindOf(const std::function<bool(const QString&)>& isSelected)
{
    TSelectionKind found = TSelectionKind::None;
    // Several areas of one entry still count as one kind: indi with indi2 gives Persons. Adding
    // event finds a second entry and returns Mixed at once. Selected areas that the table does not
    // name leave the result as it is.
    for (const TKindAreas& entry : kindAreas()) {
        const bool any = std::any_of(entry.areas.begin(), entry.areas.end(),
                                     [&](const char* area) { return isSelected(QLatin1String(area)); });
        if (!any)
            continue;
        if (found != TSelectionKind::None)
            return TSelectionKind::Mixed;
        found = entry.kind;
    }
    return found;
}

TStringObjectList* StoredConditionsOf(TSelectionKind kind)
{
    const TKindAreas* entry = entryOf(kind);
    return entry ? entry->stored : nullptr;
}

// Builds a new catalogue on each call, and the caller owns it.
std::unique_ptr<TParserObjects> CatalogueOf(TSelectionKind kind)
{
    const TKindAreas* entry = entryOf(kind);
    if (!entry)
        return nullptr;
    const TEventKinds kinds = AllEventKinds();
    return ContentCatalogue(entry->mode, {}, kinds, kinds.IndiSingleEvents);
}

} // namespace tuvo
