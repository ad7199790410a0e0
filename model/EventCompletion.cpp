#include "model/EventCompletion.h"

namespace tuvo {

void EventTypeBuildItems(QStringList& /*items*/, TEventCode /*evcode*/, const TRecord* /*linkto*/,
                         const QString& /*SearchString*/)
{
}

void CauseBuildItems(QStringList& /*items*/, TEventCode /*evcode*/, const TRecord* /*linkto*/,
                     const QString& /*SearchString*/)
{
}

void EditTypeBuildItems(QStringList& /*items*/, const QString& /*SearchString*/) {}

} // namespace tuvo
