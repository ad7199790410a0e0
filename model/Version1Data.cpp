#include "model/Version1Data.h"

#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/SourceCit.h"

namespace tuvo {

namespace {

void ConvertQUAY(TSourceCit* cit)
{
    if (!cit)
        return;
    if (cit->Quality == 1)
        cit->Quality = 3;
    else if (cit->Quality == 3)
        cit->Quality = 1;
}

void convertCitations(const TRecordWithMMandNotesAndSources& holder)
{
    for (int i = 0; i < holder.SourceCitsCount(); ++i)
        ConvertQUAY(holder.SourceCit(i));
}

} // namespace

bool IsTuvo1xdata(const TGedSourceInfo& producer)
{
    return producer.Software == QStringLiteral("TUVO") && producer.Version.startsWith(QStringLiteral("1."))
           && (producer.hasQUAY1or3 || producer.hasMARC || producer.hasMARS);
}

void ConvertTuvo1xdata(TFamTree& tree, const QString& newmarrtype)
{
    for (TIndividual* person : *tree.INDIviduals) {
        convertCitations(*person);
        for (int name = 0; name < person->NameCount(); ++name)
            for (int i = 0; i < person->NameSourceCitsCount(name); ++i)
                ConvertQUAY(person->NameSourceCit(name, i));
        for (int e = 0; e < person->EventCount(); ++e)
            convertCitations(*person->GetEvent(e));
    }
    for (TFamily* family : *tree.FAMilies) {
        convertCitations(*family);
        for (int e = 0; e < family->EventCount(); ++e) {
            TEvent* event = family->GetEvent(e);
            convertCitations(*event);
            // One test after the other: a MARS event made MARC here stays MARC.
            if (event->code == evMARC) {
                event->code = evMARR;
                event->eventtype = newmarrtype;
            } else if (event->code == evMARS) {
                event->code = evMARC;
            }
        }
    }
    for (TLocation* place : *tree.Locations)
        convertCitations(*place);
}

} // namespace tuvo
