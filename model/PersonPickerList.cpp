/*
 * Builds the sorted rows of a person picker, searches them, and finds rows by kinship or place. A
 * fill starts with beginFill and goes on with fillSome until that returns true; finishFill then
 * sorts the collected entries and replaces the rows. Until then the rows of an earlier fill stay
 * in use, unless there is no tree to fill from. TagRows and RowsByLocation answer in row numbers,
 * which hold only until the next fill ends or the list is cleared.
 */
#include "model/PersonPickerList.h"

#include "formula/ParserTree.h"
#include "model/DateDays.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualPaths.h"
#include "model/IndividualTexts.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"

#include <QCollator>

#include <algorithm>

#include <cmath>

namespace tuvo {

namespace {

// The date equal names sort by: birth, else christening, else marriage.
std::optional<TPickerDate> pickerDate(const TIndividual* person)
{
    // An event without a known day is passed over, so a person with an undated birth sorts by the
    // christening.
    for (TEventCode code : {evBIRT, evCHR, evMARR}) {
        if (const TEvent* event = person->FindPrimary(code)) {
            const TDayRange days = FirstValueDays(event->date());
            if (days.known())
                return TPickerDate{days.first, days.last};
        }
    }
    return std::nullopt;
}

} // namespace

// The hooks tie the condition's paths and methods to this person for one evaluation. The result
// stays in the tree node and is overwritten by the next person, so it is read at once; a result
// that is not boolean counts as no match.
bool PersonMatches(TParserTree& condition, TIndividual* person)
{
    TEvalHooks hooks;
    hooks.info = [person](const QString& path) { return IndividualGetInfo(person, path); };
    hooks.perform = [person](TParserTree& node) { IndividualPerformMethod(person, node); };
    condition.Evaluate(hooks);
    return condition.value_type == vtBoolean && condition.value_boolean;
}

QString PersonRowText(const TIndividual* person)
{
    return hasnoname(person) ? NoNameText() + getlifedates(person) : getnameanddates(person);
}

QString PersonRowHtml(const TIndividual* person)
{
    if (!hasnoname(person))
        return getnameanddateslastfirsthtml(person);
    return QStringLiteral("<i>") + NoNameText().toHtmlEscaped() + QStringLiteral("</i>")
           + getlifedates(person).toHtmlEscaped();
}

TPersonPickerList::TPersonPickerList() : m_collator(LanguageCollator())
{
}

int TPersonPickerList::IndexOfObject(const TIndividual* person) const
{
    // The map from person to row is built at the first lookup after a fill. finishFill and clear
    // empty it, because old row numbers would point to other persons.
    if (m_rowOf.empty() && !m_rows.empty()) {
        m_rowOf.reserve(m_rows.size());
        for (std::size_t row = 0; row < m_rows.size(); ++row)
            m_rowOf.emplace(m_rows[row].person, int(row));
    }
    const auto found = m_rowOf.find(person);
    return found == m_rowOf.end() ? -1 : found->second;
}

void TPersonPickerList::beginFill(const TFamTree* tree, TParserTree* condition)
{
    // The tree and the condition are kept as plain pointers, so both must live until the fill has
    // ended or clear() is called.
    m_tree = tree && tree->INDIviduals ? tree : nullptr;
    m_condition = condition;
    m_next = 0;
    m_entries.clear();
    if (!m_tree)
        clear();
}

bool TPersonPickerList::fillSome(int persons)
{
    if (!m_tree)
        return true;
    const TIndividuals& all = *m_tree->INDIviduals;
    // At least one person is taken per call, so repeated calls come to an end. With 250 persons
    // and steps of 100 the calls stop at 100, 200 and 250, and the third returns true. Persons the
    // condition rejects count towards the step.
    const int end = std::min(all.count(), m_next + std::max(persons, 1));
    for (; m_next < end; ++m_next) {
        TIndividual* person = all.Items(m_next);
        if (m_condition && !PersonMatches(*m_condition, person))
            continue;
        // Sort key, date and place in the tree are taken now, so that the final sort has them at
        // hand.
        m_entries.push_back({person, m_collator.sortKey(getname(person)), pickerDate(person), m_next});
    }
    if (m_next < all.count())
        return false;
    finishFill();
    return true;
}

void TPersonPickerList::fill(const TFamTree* tree, TParserTree* condition)
{
    beginFill(tree, condition);
    while (!fillSome(1 << 20)) {
    }
}

int TPersonPickerList::progressPercent() const
{
    if (!m_tree || m_tree->INDIviduals->count() == 0)
        return 0;
    // 50 of 200 persons give 25. Once the fill has ended m_tree is null, and the result is 0
    // again, not 100.
    return int(std::nearbyint(double(m_next) * 100.0 / m_tree->INDIviduals->count()));
}

void TPersonPickerList::finishFill()
{
    SortPickerEntries(m_entries);
    m_rows.clear();
    m_rows.reserve(m_entries.size());
    for (const TPickerEntry& entry : m_entries)
        m_rows.push_back({entry.person});
    m_rowOf.clear();
    m_entries = {};
    // Without a tree, a further fillSome returns true at once and leaves the finished rows alone.
    m_tree = nullptr;
    m_condition = nullptr;
}

void TPersonPickerList::clear()
{
    m_rows.clear();
    m_rowOf.clear();
    m_entries = {};
    m_tree = nullptr;
    m_condition = nullptr;
}

// Compares the start of each name with the text, both in upper case. With wrap, a search from row
// 5 of 8 tries 5 to 7 and then 0 to 4; a negative start counts as 0.
int TPersonPickerList::find(const QString& text, int start, bool wrap) const
{
    const QString wanted = UpperCaseEx(text);
    const auto matches = [&](int row) {
        const QString name = getname(person(row));
        return UpperCaseEx(QStringView(name).left(wanted.size())) == wanted;
    };
    start = std::max(start, 0);
    for (int row = start; row < count(); ++row)
        if (matches(row))
            return row;
    if (wrap)
        for (int row = 0; row < std::min(start, count()); ++row)
            if (matches(row))
                return row;
    return -1;
}

// Walks the relations with a stack of its own instead of recursion. Each row keeps bits for the
// directions already followed, which ends the walk even where lines of descent meet again. Persons
// without a row are skipped, and the walk does not go on through them.
std::vector<bool> TagRows(const TPersonPickerList& list, const std::vector<int>& startRows, unsigned flags)
{
    enum : std::uint8_t { doneAncestors = 1, doneDescendants = 2, marked = 4 };
    std::vector<std::uint8_t> words(std::size_t(list.count()), 0);
    struct Visit {
        TIndividual* person;
        unsigned flags;
    };
    std::vector<Visit> stack;
    const unsigned attendants = flags & tagAttendants;
    for (int row : startRows)
        stack.push_back({list.person(row), flags});
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        const int row = visit.person ? list.IndexOfObject(visit.person) : -1;
        if (row < 0)
            continue;
        std::uint8_t& word = words[std::size_t(row)];
        TIndividual* person = visit.person;
        if (visit.flags & tagAttendants) {
            for (int e = 0; e < person->EventCount(); ++e) {
                const TEvent* event = person->GetEvent(e);
                // Attendants are pushed without flags: they get tagged, but their own relatives
                // are not followed.
                for (int a = 0; a < event->AttendantsCount(); ++a)
                    if (TIndividual* attendant = event->attendants()->Items(a)->indi)
                        stack.push_back({attendant, 0});
            }
        }
        if ((visit.flags & tagAncestors) && !(word & doneAncestors)) {
            word |= doneAncestors;
            // Parents inherit the full-tree flag, so their descendants are followed as well; that
            // is how siblings and their children are reached.
            for (TFamily* parents : person->ChildOfFamilies)
                for (TIndividual* parent : {parents->Husband, parents->Wife})
                    if (parent)
                        stack.push_back({parent, visit.flags & (tagAncestors | tagFullTree | tagAttendants)});
        }
        if ((visit.flags & (tagFullTree | tagDescendants)) && !(word & doneDescendants)) {
            word |= doneDescendants;
            for (int m = 0; m < person->MarriageCount(); ++m) {
                const TFamily* family = person->GetMarriage(m);
                // A partner gets no kinship flag and is tagged without following the partner's
                // parents or other marriages. Children go on downwards only.
                if (TIndividual* partner = family->PartnerOf(person))
                    stack.push_back({partner, attendants});
                for (int c = 0; c < family->Children.count(); ++c)
                    if (TIndividual* child = family->Children.Items(c))
                        stack.push_back({child, tagDescendants | attendants});
            }
        }
        // A visit without a kinship flag sets neither done bit, so it needs this one for its row
        // to count.
        if (!(visit.flags & (tagAncestors | tagDescendants | tagFullTree)))
            word |= marked;
    }
    std::vector<bool> rows(words.size());
    // Any bit tags the row, so start persons are tagged too.
    for (std::size_t row = 0; row < words.size(); ++row)
        rows[row] = words[row] != 0;
    return rows;
}

// Names are compared whole, letter case apart: "berlin" finds "Berlin" but not "Berlin, Mitte". A
// blank place finds nothing.
std::vector<int> RowsByLocation(const TPersonPickerList& list, const QString& place)
{
    std::vector<int> rows;
    const QString wanted = place.trimmed();
    if (wanted.isEmpty())
        return rows;
    for (int row = 0; row < list.count(); ++row) {
        const TIndividual* person = list.person(row);
        for (int e = 0; e < person->EventCount(); ++e) {
            const TEvent* event = person->GetEvent(e);
            if (event->code != evWITN && event->place.name.text().compare(wanted, Qt::CaseInsensitive) == 0) {
                rows.push_back(row);
                // One matching event is enough, so a row appears once even if several events share
                // the place.
                break;
            }
        }
    }
    return rows;
}

} // namespace tuvo
