#pragma once

#include "editors/PersonEditorLink.h"

#include <QStringList>
#include <QWidget>

// A person editor for the editor tests: registered as the registry's person editor, it
// shows a person and writes down what the other editors ask of it.
namespace tuvo::test {

class FakePersonEditor final : public QWidget, public PersonEditorLink {
public:
    explicit FakePersonEditor(QStringList& log) : m_log(log) { setAttribute(Qt::WA_DeleteOnClose); }

    TIndividual* shownPerson() const override { return person; }
    void writeBack() override { m_log.append(QStringLiteral("writeBack")); }
    void showPersonAgain() override { m_log.append(QStringLiteral("showPersonAgain")); }
    void showPerson(TIndividual* shown, TFamily* partnership) override
    {
        person = shown;
        family = partnership;
        m_log.append(QStringLiteral("showPerson"));
    }

    TIndividual* person = nullptr;
    TFamily* family = nullptr;

private:
    QStringList& m_log;
};

} // namespace tuvo::test
