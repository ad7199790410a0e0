/*
 * Empties the task list, answers NoPair through the optional refusal pointer and returns false;
 * ProcessMerge returns an empty report.
 */
#include "editors/merge/MergePlan.h"

namespace tuvo {

bool PrepareMerge(TMergeTasks& tasks, TIndividual* /*keepindi*/, TIndividual* /*mergeindi*/,
                  MergeRefusal* refusal)
{
    tasks.clear();
    if (refusal)
        *refusal = MergeRefusal::NoPair;
    return false;
}

QStringList ProcessMerge(TMergeTasks& /*tasks*/, TIndividual* /*keepindi*/, TIndividual* /*mergeindi*/)
{
    return {};
}

} // namespace tuvo
