/*
 * Keeps, for each relatives panel, the editor it was built with and the person or family last set.
 * The panels hold these as bare pointers and references and delete none of them.
 */
#include "editors/RelativesPanels.h"

namespace tuvo {

TParentsStrip::TParentsStrip(PersonEditorLink& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {}
TParentsStrip::~TParentsStrip() = default;
void TParentsStrip::setPerson(TIndividual* person) { m_person = person; }
void TParentsStrip::retranslate() {}

// Editor and registry are held by reference, so both must outlive the panel.
TPartnersPanel::TPartnersPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_windows(windows)
{
}
TPartnersPanel::~TPartnersPanel() = default;
void TPartnersPanel::setPerson(TIndividual* person, TFamily*) { m_person = person; }
TFamily* TPartnersPanel::currentMarr() const { return nullptr; }
void TPartnersPanel::retranslate() {}

TChildrenPanel::TChildrenPanel(PersonEditorLink& editor, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_windows(windows)
{
}
TChildrenPanel::~TChildrenPanel() = default;
// Person and family are replaced together, so the panel does not pair a new family with the
// previous person.
void TChildrenPanel::setFamily(TIndividual* person, TFamily* family, TIndividual*)
{
    m_person = person;
    m_family = family;
}
void TChildrenPanel::retranslate() {}

TMarriageStatusButton::TMarriageStatusButton(QWidget* parent) : QToolButton(parent) {}
void TMarriageStatusButton::setFamily(TFamily* family) { m_family = family; }
void TMarriageStatusButton::showStatus() {}
void TMarriageStatusButton::retranslate() {}

} // namespace tuvo
