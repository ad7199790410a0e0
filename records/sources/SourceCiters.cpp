/*
 * Answers which persons and places cite any of several sources, and adds or removes citations of a
 * single source on given records. Listing puts the sources into a set and tests each citation
 * against it, so one pass over the tree serves the whole selection. A citing family is represented
 * by its partners, and removal from a person therefore reaches into the person's partnerships as
 * well. Adding and removing work on one record type after another by dynamic casts, and records
 * that cannot hold citations are passed over.
 */
#include "records/sources/SourceCiters.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Location.h"
#include "model/Name.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"
#include "uicore/SharedNumbers.h"

#include <algorithm>
#include <unordered_set>

namespace tuvo {

namespace {

bool citesAny(const TSourceCits* cits, const std::unordered_set<const TSource*>& sources)
{
    if (cits)
        for (const TSourceCit* cit : *cits)
            if (sources.count(cit->source()))
                return true;
    return false;
}

bool citesItselfOrByEvent(const TRecordWithEvents& record, const std::unordered_set<const TSource*>& sources)
{
    if (citesAny(record.SourceCits(), sources))
        return true;
    for (int i = 0; i < record.EventCount(); ++i)
        if (citesAny(record.GetEvent(i)->SourceCits(), sources))
            return true;
    return false;
}

// Looks only at the citations of the names themselves and does not descend into their variants.
bool citesByName(const TIndividual& person, const std::unordered_set<const TSource*>& sources)
{
    for (int i = 0; i < person.NameCount(); ++i) {
        const TName* name = person.NameGet(i);
        for (int c = 0; c < name->SourceCitsCount(); ++c)
            if (sources.count(name->SourceCit(c)->source()))
                return true;
    }
    return false;
}

int dropFrom(TRecordWithMMandNotesAndSources& record, const TSource* source)
{
    int dropped = 0;
    // Runs from the end because dropping shifts later entries down: with three citations the loop
    // visits 2, 1, 0, and removing number 1 leaves number 0 in place.
    for (int i = record.SourceCitsCount(); i-- > 0;)
        if (TSourceCit* cit = record.SourceCit(i); cit->source() == source) {
            record.DropSourceCit(cit);
            ++dropped;
        }
    return dropped;
}

int dropFromWithEvents(TRecordWithEvents& record, const TSource* source)
{
    int dropped = dropFrom(record, source);
    for (int i = 0; i < record.EventCount(); ++i)
        dropped += dropFrom(*record.GetEvent(i), source);
    return dropped;
}

} // namespace

std::vector<TCiterRow> CitingRows(const TFamTree& tree, const std::vector<TSource*>& sources)
{
    std::vector<TCiterRow> rows;
    if (sources.empty())
        return rows;
    const std::unordered_set<const TSource*> wanted(sources.begin(), sources.end());
    // A person can qualify directly and again as a partner in one or more families. The insert
    // succeeds only the first time, which keeps the person to one row; a missing partner is
    // skipped.
    std::unordered_set<const TIndividual*> listed;
    const auto addPerson = [&](TIndividual* person) {
        if (person && listed.insert(person).second)
            rows.push_back({getname(person), person});
    };
    for (TIndividual* person : *tree.INDIviduals)
        if (citesItselfOrByEvent(*person, wanted) || citesByName(*person, wanted))
            addPerson(person);
    for (TFamily* family : *tree.FAMilies)
        if (citesItselfOrByEvent(*family, wanted)) {
            addPerson(family->Husband);
            addPerson(family->Wife);
        }
    for (TLocation* place : *tree.Locations)
        if (citesAny(place->SourceCits(), wanted))
            rows.push_back({getLNG(kTextLocation) + QStringLiteral(": ") + place->name(), place});
    // Plain case-insensitive comparison without the user's collation. Rows with equal text stay in
    // the order they were added, persons before places.
    std::stable_sort(rows.begin(), rows.end(), [](const TCiterRow& a, const TCiterRow& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

bool CanAddCitationOf(const TRecord* record, const TSource* source)
{
    const auto* holder = dynamic_cast<const TRecordWithMMandNotesAndSources*>(record);
    return holder && !holder->HasSource(source);
}

// Does not check for an existing citation, so a record that already cites the source gets another
// one. Callers who want to prevent that ask CanAddCitationOf first.
int AddCitationsOf(const std::vector<TRecord*>& records, TSource* source)
{
    int added = 0;
    for (TRecord* record : records)
        if (auto* holder = dynamic_cast<TRecordWithMMandNotesAndSources*>(record)) {
            auto* cit = new TSourceCit();
            cit->SetSource(source);
            holder->AddSourceCit(cit);
            ++added;
        }
    return added;
}

bool RemoveCitationsOf(TRecord* record, const TSource* source)
{
    int dropped = 0;
    if (auto* person = dynamic_cast<TIndividual*>(record)) {
        dropped += dropFromWithEvents(*person, source);
        bool namesCite = false;
        // HasSource stands first so that it is asked of each name, whatever the earlier names
        // answered.
        for (int i = 0; i < person->NameCount(); ++i)
            namesCite = person->NameGet(i)->HasSource(source) || namesCite;
        if (namesCite) {
            for (int i = 0; i < person->NameCount(); ++i)
                person->NameGet(i)->DropSource(source);
            // Names hold their citations without marking the tree themselves.
            TreeTouch();
            // Counts once for all names together; the total only has to tell zero from more than
            // zero for the return value.
            ++dropped;
        }
        // CitingRows lists a person also when only the family cites the source. Without this loop
        // such a person would still be listed after the removal. The other partner loses the
        // family's citations too.
        for (int i = 0; i < person->MarriageCount(); ++i)
            dropped += dropFromWithEvents(*person->GetMarriage(i), source);
    } else if (auto* family = dynamic_cast<TFamily*>(record)) {
        dropped += dropFromWithEvents(*family, source);
    } else if (auto* holder = dynamic_cast<TRecordWithMMandNotesAndSources*>(record)) {
        dropped += dropFrom(*holder, source);
    }
    return dropped > 0;
}

} // namespace tuvo
