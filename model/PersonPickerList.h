#pragma once

#include "model/PickerOrder.h"

#include <QCollator>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

// The rows of the person picker without the window: the persons a condition lets through,
// in the picker's order (PickerOrder.h), filled in slices so that a window stays alive
// while a large tree is listed; the type-ahead search; and the marking of whole branches.
namespace tuvo {

class TFamTree;
class TIndividual;
class TParserTree;

// Whether the condition lets the person through: its value is the Boolean true.
bool PersonMatches(TParserTree& condition, TIndividual* person);

// A person's row in the pickers: "Last, Given (dates)", or for a person without any name
// "(no name)" and the dates, so that the row can be seen and chosen; and the same row in
// the records' small markup, the surname bold.
QString PersonRowText(const TIndividual* person);
QString PersonRowHtml(const TIndividual* person);

class TPersonPickerList {
public:
    TPersonPickerList();

    int count() const { return int(m_rows.size()); }
    TIndividual* person(int row) const
    {
        return row >= 0 && row < count() ? m_rows[std::size_t(row)].person : nullptr;
    }
    // The person's row, or -1.
    int IndexOfObject(const TIndividual* person) const;

    // Starts listing the tree's persons that the condition (nullptr: everybody) lets
    // through; the rows stay as they were until the fill is done. The condition must live
    // until then.
    void beginFill(const TFamTree* tree, TParserTree* condition);
    // Looks at up to `persons` more persons; once every person was looked at, sorts and
    // makes the result the rows. True when the fill is done (also when none runs).
    bool fillSome(int persons);
    // beginFill and fillSome until done.
    void fill(const TFamTree* tree, TParserTree* condition);
    bool filling() const { return m_tree != nullptr; }
    // How much of the running fill is done, 0 to 100.
    int progressPercent() const;
    void clear();

    // Type-ahead: the first row from `start` whose sort name begins with the text (compared
    // in upper case), then from the top when wrap is set; -1 when there is none.
    int find(const QString& text, int start, bool wrap) const;

private:
    struct Row {
        TIndividual* person;
    };
    void finishFill();

    std::vector<Row> m_rows;
    mutable std::unordered_map<const TIndividual*, int> m_rowOf; // built on first lookup
    // The running fill.
    const TFamTree* m_tree = nullptr;
    TParserTree* m_condition = nullptr;
    int m_next = 0;
    std::vector<TPickerEntry> m_entries;
    QCollator m_collator;
};

// The marking commands over the picker's rows.
enum TTagFlag : std::uint8_t {
    tagAncestors = 1,
    tagDescendants = 2,
    tagFullTree = 4,
    tagAttendants = 8,
};

// The rows to select after a branch command started at the persons of startRows: the
// start persons with their ancestors (tagAncestors), their descendants with the partners of
// everybody marked (tagDescendants, tagFullTree for the descendants of every ancestor too)
// and the attendants of the events of everybody marked (tagAttendants). Persons the list
// does not show are passed by. Walks with a stack of its own: lines of descent may be
// longer than the call stack is deep.
std::vector<bool> TagRows(const TPersonPickerList& list, const std::vector<int>& startRows, unsigned flags);

// The rows of persons with an event of their own (attendances not counted) whose place is
// the name, compared without regard to case.
std::vector<int> RowsByLocation(const TPersonPickerList& list, const QString& place);

} // namespace tuvo
