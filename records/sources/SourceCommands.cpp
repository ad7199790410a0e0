/*
 * Deletes sources and merges them, either a given list into its first entry or all those sharing a
 * name. Both kinds of merge are reduced to pairs of a vanishing source and the one that stays,
 * which mergeInto works through. It first points the citations at the survivor, then carries the
 * contents over, and only then deletes the other source. Single values that clash with the
 * survivor's are kept as text in a note on it. Affected sources are announced as changed and the
 * tree is marked.
 */
#include "records/sources/SourceCommands.h"
#include "model/RecordChanges.h"

#include "model/CitationWalk.h"
#include "model/FamTree.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "uicore/MainWindowPort.h"
#include "uicore/SharedNumbers.h"

#include <QHash>

#include <unordered_map>

namespace tuvo {

namespace {

constexpr int kTextMergedFrom = 30564;
constexpr int kTextAbbreviation = 30565;
constexpr int kTextAgency = 30566;
constexpr int kTextFullTitle = 5166;
constexpr int kTextAuthor = 5167;
constexpr int kTextPublication = 5165;
constexpr int kTextSourceText = 5156;

void reportSourceChanged(TSource* source)
{
    AnnounceChanged(source);
}

// What a merged source held that the kept one has no room for, as lines of a note.
class LeftOver {
public:
    // Keeps a reference, so the merged source must outlive this object; attachTo still asks it for
    // its name.
    explicit LeftOver(const TSource& gone) : m_gone(gone) {}

    void text(int label, const QString& value)
    {
        if (!value.isEmpty())
            lines(label, QStringList{value});
    }
    void lines(int label, const QStringList& values)
    {
        if (values.isEmpty())
            return;
        m_lines << getLNG(label) + QStringLiteral(":");
        for (const QString& value : values)
            m_lines << QStringLiteral("  ") + value;
    }
    // The note on the kept source, when anything was left over.
    void attachTo(TSource& keep) const
    {
        if (m_lines.isEmpty())
            return;
        auto* note = new TNote();
        // The note opens with the name of the merged source, followed by a label line and indented
        // values for each clash, such as "Author:" and then "  Ann Lee".
        note->Text = QStringList{getLNG(kTextMergedFrom).arg(m_gone.Name())} + m_lines;
        keep.AddNote(note);
    }

private:
    const TSource& m_gone;
    QStringList m_lines;
};

// A field of the kept source: filled from the merged one when empty, else what differs is
// left over.
void fill(QString& keep, const QString& gone, int label, LeftOver& left)
{
    // Empty against "X" becomes "X"; "X" against "X" changes nothing; "X" against "Y" keeps "X"
    // and leaves "Y" for the note. An empty value on the merged side also counts as different
    // here, but LeftOver ignores it.
    if (keep.isEmpty())
        keep = gone;
    else if (gone != keep)
        left.text(label, gone);
}

void fill(QStringList& keep, const QStringList& gone, int label, LeftOver& left)
{
    // Lists are compared and taken whole: if one line differs, all lines of the merged source go
    // into the note.
    if (keep.isEmpty())
        keep = gone;
    else if (gone != keep)
        left.lines(label, gone);
}

void moveCallNumbers(TSourceCallNumbers& from, TSource& keep)
{
    TSourceCallNumbers& to = keep.NeedCallNumbers();
    for (auto& item : from.items)
        to.items.push_back(std::move(item));
    from.items.clear();
    for (QStringList& note : from.notes)
        to.notes.push_back(std::move(note));
    from.notes.clear();
}

QStringList callNumberLines(const TSourceCallNumbers* numbers)
{
    QStringList lines;
    if (numbers)
        for (const auto& item : numbers->items) {
            const QString type = SourceMediaTypeText(item->mediatype);
            // Number "B 12" with type "Book" becomes "B 12 (Book)"; without a type text the number
            // stands alone.
            lines << (type.isEmpty() ? item->number : item->number + QStringLiteral(" (") + type + u')');
        }
    return lines;
}

// Lists such as notes, media and recorded events are joined, while single fields can keep only one
// value and go through fill. The merged source must still be alive here, and its moved contents
// are cleared so that they belong to the survivor alone.
void absorb(TSource& keep, TSource& gone)
{
    LeftOver left(gone);
    for (int i = 0; i < gone.NotesCount(); ++i)
        keep.AddNote(gone.Note(i));
    for (int i = 0; i < gone.MediaCount(); ++i)
        keep.AddMedium(gone.Medium(i));
    for (auto& event : gone.DataEvents.items)
        keep.DataEvents.items.push_back(std::move(event));
    gone.DataEvents.items.clear();
    for (QStringList& note : gone.DataNotes)
        keep.DataNotes.push_back(std::move(note));
    gone.DataNotes.clear();
    for (int i = 0; i < gone.UIDCount(); ++i)
        if (!keep.HasUID(gone.UID(i)))
            keep.AddUID(gone.UID(i));
    for (int i = 0; i < gone.GetUserReferenceCount(); ++i) {
        const QString number = gone.UserReferenceNumber(i);
        const QString type = gone.UserReferenceType(i);
        bool known = false;
        // Number and type must both match to count as known: 7 of type A and 7 of type B are both
        // kept. References added in this loop are compared too, so repeats within the merged
        // source collapse.
        for (int k = 0; k < keep.GetUserReferenceCount() && !known; ++k)
            known = keep.UserReferenceNumber(k) == number && keep.UserReferenceType(k) == type;
        if (!known)
            keep.AddUserReferenceNumber(number, type);
    }

    // Taking over a missing repository makes the next comparison come out equal, so the call
    // numbers move along with it. They also move when the merged source has no repository. If both
    // have different ones, the numbers would end up under the wrong repository, so they become
    // note text instead.
    if (!keep.Repository)
        keep.Repository = gone.Repository;
    if (!gone.Repository || gone.Repository == keep.Repository) {
        if (gone.CallNumbers)
            moveCallNumbers(*gone.CallNumbers, keep);
    } else {
        left.text(kTextRepository, gone.Repository->name);
        left.lines(kTextCallNumber, callNumberLines(gone.CallNumbers.get()));
    }
    if (gone.MoreRepositories) {
        if (!keep.MoreRepositories)
            keep.MoreRepositories = std::make_unique<std::vector<TSourceRepositoryLink>>();
        for (TSourceRepositoryLink& link : *gone.MoreRepositories)
            keep.MoreRepositories->push_back(std::move(link));
        gone.MoreRepositories.reset();
    }

    fill(keep.Abbr, gone.Abbr, kTextAbbreviation, left);
    fill(keep.DataAgency, gone.DataAgency, kTextAgency, left);
    fill(keep.title, gone.title, kTextFullTitle, left);
    fill(keep.Author, gone.Author, kTextAuthor, left);
    fill(keep.PublicationFacts, gone.PublicationFacts, kTextPublication, left);
    fill(keep.Text, gone.Text, kTextSourceText, left);
    left.attachTo(keep);
    keep.Touch();
}

// Merges each source of the map into the source it names: one walk over the citations
// for all of them.
void mergeInto(TFamTree& tree, const std::vector<std::pair<TSource*, TSource*>>& goneToKeep,
               const std::function<void(int done)>& merged = {})
{
    if (goneToKeep.empty())
        return;
    // Each citation is looked up once and chains are not followed, so a source that is to stay
    // must not itself be listed as going.
    std::unordered_map<const TSource*, TSource*> survivor(goneToKeep.begin(), goneToKeep.end());
    ForEachSourceCit(tree, [&survivor](TSourceCit& cit) {
        if (const auto found = survivor.find(cit.source()); found != survivor.end())
            cit.SetSource(found->second);
    });
    int done = 0;
    // The citations were redirected above, before this loop frees the first source; later they
    // would point to deleted objects.
    for (const auto& [gone, keep] : goneToKeep) {
        absorb(*keep, *gone);
        DoDeleteUnusedSource(gone);
        if (merged)
            merged(++done);
    }
    TreeTouch();
}

} // namespace

void DoDeleteSource(TSource* src)
{
    if (!src || !FAMtree)
        return;
    // Announced before the drop, while the pointer is still valid.
    reportSourceChanged(src);
    FAMtree->DropSource(src);
    TreeTouch();
}

// Deletes the object directly, where DoDeleteSource goes through the tree's DropSource. Call it
// only once no citation points to the source any more, as after the walk in mergeInto.
void DoDeleteUnusedSource(TSource* src)
{
    if (!src)
        return;
    reportSourceChanged(src);
    delete src;
    TreeTouch();
}

void DoSourceMerge(std::vector<TSource*> list)
{
    if (list.size() < 2 || !FAMtree)
        return;
    // The first entry stays and decides clashes, so the order of the list matters. Null entries
    // and repeats of the first one are left out below.
    TSource* keep = list.front();
    std::vector<std::pair<TSource*, TSource*>> goneToKeep;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] && list[i] != keep)
            goneToKeep.emplace_back(list[i], keep);
    mergeInto(*FAMtree, goneToKeep);
    reportSourceChanged(keep);
}

namespace {

// The display name comes from the source itself, not from the "no title" stand-in; a
// name of blanks is none either.
bool HasOwnName(const TSource& source)
{
    // The first filled field decides alone: an abbreviation of blanks means no name, even if a
    // title follows. A call number counts only when abbreviation and title are both empty.
    if (!source.Abbr.isEmpty())
        return !source.Abbr.trimmed().isEmpty();
    if (!source.title.isEmpty())
        return !source.title.first().trimmed().isEmpty();
    return source.CallNumbers && source.CallNumbers->Items(0);
}

std::vector<std::pair<TSource*, TSource*>> sameNameGroups(const TFamTree& tree)
{
    QHash<QString, TSource*> first;
    std::vector<std::pair<TSource*, TSource*>> goneToKeep;
    for (TSource* source : *tree.SOURces) {
        // A source without a title shows "no title"; such sources only look alike, they
        // are not the same.
        if (!HasOwnName(*source))
            continue;
        const QString name = source->Name();
        // Names must match exactly, including case. For A, B, A, A the third and fourth sources
        // are paired with the first. Because only first occurrences enter the hash, a source that
        // stays is never one that goes, as mergeInto needs.
        if (TSource* keep = first.value(name))
            goneToKeep.emplace_back(source, keep);
        else
            first.insert(name, source);
    }
    return goneToKeep;
}

} // namespace

int SameNameMergeCount(const TFamTree& tree)
{
    return int(sameNameGroups(tree).size());
}

int MergeAllWithSameName(TFamTree& tree, const std::function<void(int percent)>& progress)
{
    const auto goneToKeep = sameNameGroups(tree);
    const int total = int(goneToKeep.size());
    // Called after each merge, so three merges report 33, 66 and 100. With no pairs mergeInto
    // returns before any call, and the division by total is never reached.
    mergeInto(tree, goneToKeep, [&](int done) {
        if (progress)
            progress(done * 100 / total);
    });
    // The survivors are announced only after all merges, when their contents are final.
    std::vector<TSource*> kept;
    for (const auto& pair : goneToKeep)
        if (kept.empty() || kept.back() != pair.second)
            kept.push_back(pair.second);
    for (TSource* keep : kept)
        reportSourceChanged(keep);
    return total;
}

} // namespace tuvo
