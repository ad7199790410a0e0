/*
 * Finds the citations of one source by walking the persons, families and places of the global
 * tree, and takes a chosen one out again. Collecting yields rows that pair a citation with its
 * holder; removing starts from such a row and searches the holder afresh, since the row does not
 * say where in the holder the citation stands. Listing and dropping both descend into the
 * romanized and phonetic variants of a name, so whatever can be listed can also be dropped. Rows
 * carry plain pointers and go stale once the citation or record is freed.
 */
#include "records/sources/SourceCitations.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Name.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "settings/LanguageOrder.h"
#include "uicore/SharedNumbers.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace tuvo {

namespace {

constexpr int kTextAdditionalName = 5520;

QString withPart(const QString& holder, const QString& part)
{
    return holder + QStringLiteral(" - ") + part;
}

// Calls visit(citation) for each citation of the list that cites src.
template <typename Visit> void eachCiting(const TSourceCits* cits, const TSource* src, Visit&& visit)
{
    if (!cits)
        return;
    for (int i = 0; i < cits->count(); ++i)
        if (TSourceCit* cit = cits->Items(i); cit && cit->source() == src)
            visit(cit);
}

// Calls itself for the variants because they are names too and may carry citations of their own.
// The first test gives up only when the name has neither citations nor variants, so an uncited
// name with a cited romanized form is still followed.
template <typename Visit> void eachNameCiting(const TName* name, const TSource* src, Visit&& visit)
{
    if (!name || (!name->HasSources() && !name->HasRomanized() && !name->HasPhonetic()))
        return;
    for (int i = 0; i < name->SourceCitsCount(); ++i)
        if (TSourceCit* cit = name->SourceCit(i); cit && cit->source() == src)
            visit(cit);
    if (!name->rare())
        return;
    for (const TNames* variants : {name->rare()->FRomanized.get(), name->rare()->FPhonetic.get()})
        if (variants)
            for (const auto& variant : *variants)
                eachNameCiting(variant.get(), src, visit);
}

// Whether the name or one of its variants holds the citation; it is dropped there.
bool dropFromName(TName* name, TSourceCit* cit)
{
    if (!name)
        return false;
    for (int i = 0; i < name->SourceCitsCount(); ++i)
        if (name->SourceCit(i) == cit) {
            // The search must end with the drop: the list has just changed under the loop index,
            // and cit must not be used again.
            name->DropSourceCit(cit);
            return true;
        }
    if (!name->rare())
        return false;
    for (TNames* variants : {name->rare()->FRomanized.get(), name->rare()->FPhonetic.get()})
        if (variants)
            for (auto& variant : *variants)
                if (dropFromName(variant.get(), cit))
                    return true;
    return false;
}

// Asking contains first turns a miss into a plain false, so callers can try one possible place
// after another until one reports true.
bool dropFromRecord(TRecordWithMMandNotesAndSources* record, TSourceCit* cit)
{
    if (!record || !record->SourceCits() || !record->SourceCits()->contains(cit))
        return false;
    record->DropSourceCit(cit);
    return true;
}

bool dropCitationFromEvents(TRecordWithEvents* record, TSourceCit* cit)
{
    for (int i = 0; i < record->EventCount(); ++i)
        if (dropFromRecord(record->GetEvent(i), cit))
            return true;
    return false;
}

} // namespace

std::vector<TSourceCitRef> CollectSourceCits(const TSource* src)
{
    std::vector<TSourceCitRef> rows;
    if (!src || !FAMtree)
        return rows;
    // Without a citer argument the holder itself has the citation. With a person "Ann Lee", an
    // event "Birth" and page "12" the row reads "Ann Lee - Birth (12)"; an empty page adds no
    // parentheses.
    const auto add = [&rows](TSourceCit* cit, TRecord* holder, QString text, TRecord* citer = nullptr) {
        if (!cit->page.isEmpty())
            text += QStringLiteral(" (") + cit->page + u')';
        rows.push_back({cit, holder, citer ? citer : holder, std::move(text)});
    };
    for (int p = 0; p < FAMtree->INDIviduals->count(); ++p) {
        TIndividual* person = FAMtree->INDIviduals->Items(p);
        // The name is built only for persons that cite the source.
        QString name;
        // A separate flag, so that a person whose name comes out empty is not looked up again for
        // each citation.
        bool named = false;
        const auto holderText = [&]() -> const QString& {
            if (!named) {
                name = getname(person);
                named = true;
            }
            return name;
        };
        eachCiting(person->SourceCits(), src, [&](TSourceCit* cit) { add(cit, person, holderText()); });
        for (int n = 0; n < person->NameCount(); ++n)
            eachNameCiting(person->NameGet(n), src, [&](TSourceCit* cit) {
                add(cit, person, withPart(holderText(), getLNG(kTextAdditionalName)));
            });
        for (int e = 0; e < person->EventCount(); ++e) {
            TEvent* event = person->GetEvent(e);
            eachCiting(event->SourceCits(), src, [&](TSourceCit* cit) {
                // Event names are looked up by offset: code 3 reads text kTextFirstEvent + 3. The
                // event is passed as citer while the person stays the holder.
                add(cit, person, withPart(holderText(), getLNG(kTextFirstEvent + event->code)), event);
            });
        }
    }
    for (int f = 0; f < FAMtree->FAMilies->count(); ++f) {
        TFamily* family = FAMtree->FAMilies->Items(f);
        eachCiting(family->SourceCits(), src,
                   [&](TSourceCit* cit) { add(cit, family, FamilyNames(family)); });
        for (int e = 0; e < family->EventCount(); ++e) {
            TEvent* event = family->GetEvent(e);
            eachCiting(event->SourceCits(), src, [&](TSourceCit* cit) {
                add(cit, family, withPart(FamilyNames(family), getLNG(kTextFirstEvent + event->code)), event);
            });
        }
    }
    for (int l = 0; l < FAMtree->Locations->count(); ++l) {
        TLocation* place = FAMtree->Locations->Items(l);
        eachCiting(place->SourceCits(), src, [&](TSourceCit* cit) { add(cit, place, place->name()); });
    }

    // Alphabetical by the user's collation; sort keys make the comparisons cheap.
    const QCollator collator = LanguageCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const TSourceCitRef& row : rows)
        keys.push_back(collator.sortKey(row.text));
    // Positions are sorted instead of rows, because keys[i] belongs to rows[i] and moving rows
    // during the sort would break that link. Texts C, A, B give the order 1, 2, 0. Equal texts
    // keep the order of collection: persons, families, places.
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<TSourceCitRef> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    return sorted;
}

// Searches through row.obj, the holder, and ignores row.citer. After true the citation is freed,
// so the row must not be used to reach it again. A null or other kind of holder fails each cast
// and gives false.
bool DropCitationFromHolder(const TSourceCitRef& row)
{
    TSourceCit* cit = row.scit;
    if (auto* person = dynamic_cast<TIndividual*>(row.obj)) {
        if (dropFromRecord(person, cit) || dropCitationFromEvents(person, cit))
            return true;
        for (int n = 0; n < person->NameCount(); ++n)
            if (dropFromName(person->NameGet(n), cit)) {
                // The citation was taken from a name, not from the person's own list, so the
                // person is stamped here explicitly.
                person->Touch();
                return true;
            }
        return false;
    }
    if (auto* family = dynamic_cast<TFamily*>(row.obj))
        return dropFromRecord(family, cit) || dropCitationFromEvents(family, cit);
    if (auto* place = dynamic_cast<TLocation*>(row.obj))
        return dropFromRecord(place, cit);
    return false;
}

} // namespace tuvo
