/*
 * Chooses the persons an export covers by putting them in export mode, then turns the chosen
 * options into instructions for the writer. The selection lives in the persons themselves, so
 * successive calls add to one another. PrepareExport comes last, because it takes living persons
 * out again if asked and counts the marks to decide whether the whole tree is written.
 */
#include "model/ExportSelection.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/LifeSpan.h"

#include <QHash>

#include <utility>

namespace tuvo {

namespace {

void mark(TIndividual* person)
{
    // The walks reach the same person by several paths; the test keeps PrepareForExport from
    // running again on someone already in export mode.
    if (!person->IsExporting())
        person->PrepareForExport();
}

// The descendant walk of one selection. A person is expanded again only when reached with
// more generations left than on every earlier visit: that marks the same persons as
// walking every path, without the exponential time of families that marry among cousins.
class DescendantWalk {
public:
    void run(TIndividual* start)
    {
        std::vector<std::pair<TIndividual*, int>> work{{start, 0}};
        while (!work.empty()) {
            // The pair is copied, not referenced, because pop_back destroys the element on the
            // next line.
            const auto [person, generation] = work.back();
            work.pop_back();
            mark(person);
            // Marking comes before this test, so a person at generation 100 is still selected, but
            // without partners or children.
            if (generation >= kExportGenerations)
                continue;
            // Someone expanded at generation 5 is skipped when met again at 7, but expanded again
            // at 3, since two more generations below now fall within the limit.
            const auto seen = m_expandedAt.constFind(person);
            if (seen != m_expandedAt.constEnd() && *seen <= generation)
                continue;
            m_expandedAt.insert(person, generation);
            for (int i = 0; i < person->MarriageCount(); ++i) {
                const TFamily* family = person->GetMarriage(i);
                if (TIndividual* partner = family->PartnerOf(person))
                    mark(partner);
                for (const TChildRecord& child : family->Children.records())
                    if (child.indi)
                        work.emplace_back(child.indi, generation + 1);
            }
        }
    }

private:
    // Kept between calls of run, so that ExportRelatives does not repeat expansions made from an
    // earlier start.
    QHash<const TIndividual*, int> m_expandedAt; // the generation of the earliest expansion
};

} // namespace

void ExportAll(TFamTree& tree)
{
    for (TIndividual* person : *tree.INDIviduals)
        mark(person);
}

void ExportAncestors(TIndividual* indi)
{
    mark(indi);
    std::vector<TIndividual*> work{indi};
    while (!work.empty()) {
        const TIndividual* person = work.back();
        work.pop_back();
        for (const TFamily* family : person->ChildOfFamilies) {
            for (TIndividual* parent : {family->Husband, family->Wife}) {
                // Marking a parent before queueing it means each one enters the list once, even
                // when two lines of descent meet in it.
                if (parent && !parent->IsExporting()) {
                    mark(parent);
                    work.push_back(parent);
                }
            }
        }
    }
}

void ExportDescendents(TIndividual* indi)
{
    DescendantWalk().run(indi);
}

void ExportRelatives(TIndividual* indi)
{
    // Must come first: the pass below finds its starting persons by their marks.
    ExportAncestors(indi);
    const TIndividuals& persons = *FAMtree->INDIviduals;
    DescendantWalk walk;
    // Persons marked during the pass are walked when the pass reaches them.
    for (int i = 0; i < persons.count(); ++i)
        if (persons[i]->IsExporting())
            walk.run(persons[i]);
}

std::vector<TIndividual*> ExportingPersons(const TFamTree& tree)
{
    std::vector<TIndividual*> result;
    for (TIndividual* person : *tree.INDIviduals)
        if (person->IsExporting())
            result.push_back(person);
    return result;
}

TExportWriteArguments PrepareExport(TFamTree& tree, const TExportOptions& options)
{
    // Has to precede tree.PrepareForExport, so that it works from the reduced selection.
    if (options.OptionsLiving == olRemoveIndi)
        for (TIndividual* person : *tree.INDIviduals)
            if (person->IsExporting() && living(person))
                person->FinishExport();
    tree.PrepareForExport(options.OptionsLiving == olAll, options.OptionsWithSources,
                          options.OptionsWithNotes, options.OptionsWithMedia,
                          options.OptionsWithConfidentialData);
    TExportWriteArguments arguments;
    // Set before the early return, so a full export carries it too.
    arguments.exportfilename = options.OptionsINcludeMedia;
    const bool nothingFiltered = options.OptionsLiving == olAll && options.OptionsWithConfidentialData
                                 && options.OptionsWithSources && options.OptionsWithNotes
                                 && options.OptionsWithMedia == meoAll;
    // Both tests are needed: with no filter set, 499 marked persons out of 500 still make a
    // partial export.
    if (nothingFiltered && tree.INDIviduals->CountExportTags() == tree.INDIviduals->count()) {
        arguments.full = true;
        return arguments;
    }
    // olRemoveData sets both flags and olRemoveDataAndName only this one. olRemoveIndi sets
    // neither, as its living persons have already left the selection.
    arguments.reduceliving =
        options.OptionsLiving == olRemoveData || options.OptionsLiving == olRemoveDataAndName;
    arguments.keepfirstnameandsex = options.OptionsLiving == olRemoveData;
    return arguments;
}

} // namespace tuvo
