#include "model/SampleRecords.h"

#include "model/Event.h"
#include "model/Individual.h"
#include "model/Name.h"

namespace tuvo {

TIndividual* NewSamplePerson(const char* given, const char* last, TGender sex)
{
    auto* person = new TIndividual();
    auto* name = new TName();
    name->FFirstName = given;
    name->FLastName = last;
    person->NameAdd(name);
    person->Fsex = sex;
    return person;
}

void AddSampleEvent(TRecordWithEvents* owner, TEventCode code, const char* date, const char* place)
{
    if (!*date)
        return;
    auto* event = new TEvent(code);
    event->FDate.SetGEDstr(QString::fromLatin1(date));
    event->place.name = QString::fromLatin1(place);
    event->entrynum = owner->EventCount() + 1;
    owner->AddEvent(event);
}

} // namespace tuvo
