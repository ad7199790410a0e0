/*
 * A page widget that keeps the event and the owner record given to setEvent as plain pointers,
 * replaces both on each call, and then runs BuildWitnesses.
 */
#include "editors/EventAttendeesPage.h"

namespace tuvo {

TEventAttendeesPage::TEventAttendeesPage(QWidget* parent) : QWidget(parent) {}

TEventAttendeesPage::~TEventAttendeesPage() = default;

void TEventAttendeesPage::setWindows(WindowRegistry* /*windows*/) {}

void TEventAttendeesPage::setEvent(TEvent* event, TRecord* owner, const QString& /*editorTitle*/)
{
    m_event = event;
    m_owner = owner;
    BuildWitnesses();
}

void TEventAttendeesPage::setEventCode(TEventCode /*code*/) {}

void TEventAttendeesPage::setDateText(const QString& /*text*/) {}

void TEventAttendeesPage::BuildWitnesses() {}

} // namespace tuvo
