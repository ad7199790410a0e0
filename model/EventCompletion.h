#pragma once

#include "model/EventCodes.h"

#include <QString>
#include <QStringList>

// Suggestions for the event editor's type, cause and attendee role fields, by the rule of
// the other type-ahead fields (model/Completion.h): from 3 characters typed, values that
// begin with the typed text regardless of case, sorted without case duplicates, offered
// only when 1 to 19 are found.
namespace tuvo {

class TRecord;

// The type texts of the events of that code: of every person's events when linkto is a
// person, of every family's when it is a family.
void EventTypeBuildItems(QStringList& items, TEventCode evcode, const TRecord* linkto,
                         const QString& SearchString);
// The causes of those events.
void CauseBuildItems(QStringList& items, TEventCode evcode, const TRecord* linkto,
                     const QString& SearchString);
// The roles in words of every attendee entry of every person.
void EditTypeBuildItems(QStringList& items, const QString& SearchString);

} // namespace tuvo
