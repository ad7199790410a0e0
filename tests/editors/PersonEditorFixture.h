#pragma once

#include "editors/EditorRegistration.h"
#include "editors/person/IndiForm.h"
#include "editors/NoteCommands.h"
#include "model/FamTree.h"
#include "settings/DateFormat.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "tests/model/TreeFixtures.h"
#include "tests/support/Screenshots.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordServices.h"
#include "uicore/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <memory>

// The person editor on a small tree: a couple with a child, the real window from the
// registry, a main window and record services that write down what they are asked, and
// dialogs answered from a script.
namespace tuvo::test {

class PersonEditorFixture : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        SetDateFormat(QStringLiteral("d.M.yyyy"));
        NewFamTree();
        karl = addPerson(QStringLiteral("Karl"), QStringLiteral("Berger"), male);
        addEvent(karl, evBIRT, QStringLiteral("1 AUG 1800"), QStringLiteral("Bern"));
        anna = addPerson(QStringLiteral("Anna Maria"), QStringLiteral("Berger"), female);
        addEvent(anna, evBIRT, QStringLiteral("10 JAN 1802"));
        family = addFamily(karl, anna);
        addEvent(family, evMARR, QStringLiteral("5 MAY 1825"), QStringLiteral("Thun"));
        paul = addPerson(QStringLiteral("Paul"), QStringLiteral("Berger"), male);
        addChild(family, paul);
        TreeUntouch();
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
        RegisterEditors(windows);
        RecordServices& services = recordServices();
        services.rebuildLocations = [this] { log.append(QStringLiteral("rebuildLocations")); };
        services.editLocation = [this](const QString& place) { log.append(QStringLiteral("editLocation ") + place); };
    }
    void TearDown() override
    {
        windows.close(TWindowKind::EditEventForm);
        windows.close(TWindowKind::EditNameForm);
        windows.close(TWindowKind::IndiForm);
        SetNoteEditorWindows(nullptr);
        resetRecordServices();
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        resetDateFormat();
        FreeFamTree();
        TuvoTest::TearDown();
    }

    // The registry's person editor showing a person, active and in front.
    TIndiForm* editor(TIndividual* person, TFamily* partnership = nullptr)
    {
        auto* form = dynamic_cast<TIndiForm*>(windows.open(TWindowKind::IndiForm));
        form->showPerson(person, partnership);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // Types into a field as a user does: focus, select all, type (or delete).
    static void replaceText(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }
    // Leaves a field the way a user does, by Tab.
    static void leave(QWidget* field) { QTest::keyClick(field, Qt::Key_Tab); }
    // Another window takes the activation from the window. The offscreen platform may have
    // moved the activation away before: the window hears that it lost it, as on a screen.
    static void activateAnotherWindow(QWidget* window)
    {
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!window->isActiveWindow());
        QEvent deactivated(QEvent::ActivationChange);
        QApplication::sendEvent(window, &deactivated);
    }

    WindowRegistry windows;
    RecordingMainWindow mainWindow;
    ScriptedUiServices* ui = nullptr;
    QStringList log;
    TIndividual* karl = nullptr;
    TIndividual* anna = nullptr;
    TIndividual* paul = nullptr;
    TFamily* family = nullptr;
};

} // namespace tuvo::test
