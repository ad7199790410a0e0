/*
 * Finds the record behind the box the popup was opened over and hands it to the window to show.
 * The kind of box is tested by a cast, so a command over a box of another kind, or over none, does
 * nothing.
 */
#include "chartwindow/ChartGotoCommands.h"

#include "layout/contents/RecordReps.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Source.h"
#include "model/Task.h"

namespace tuvo {

TRecord* PlaceOf(const TLocationRep& rep)
{
    if (rep.location)
        return rep.location;
    // The name is looked up only when a tree is loaded and the name is not empty; otherwise the
    // box has no place to show.
    return FAMtree && !rep.locationname.isEmpty() ? FAMtree->Locations->GetItemByName(rep.locationname)
                                                  : nullptr;
}

void TChartGotoCommands::GotoPersonExecute()
{
    TRep* rep = m_window.popupRep();
    if (auto* person = dynamic_cast<TIndiRep*>(rep))
        m_window.showRecord(person->indi);
    else if (auto* family = dynamic_cast<TFamRep*>(rep))
        m_window.showRecord(family->fam);
    else if (auto* event = dynamic_cast<TEventRep*>(rep))
        m_window.showRecord(event->belongsto);
}

void TChartGotoCommands::GotoLocationExecute()
{
    // A box that has only a name still opens its place if the tree knows that name.
    if (auto* place = dynamic_cast<TLocationRep*>(m_window.popupRep()))
        m_window.showRecord(PlaceOf(*place));
}

void TChartGotoCommands::GotoSourceExecute()
{
    if (auto* source = dynamic_cast<TSourceRep*>(m_window.popupRep()))
        m_window.showRecord(source->source);
}

void TChartGotoCommands::GotoTaskExecute()
{
    if (auto* task = dynamic_cast<TTaskRep*>(m_window.popupRep()))
        m_window.showRecord(task->task);
}

} // namespace tuvo
