/*
 * Starts the real main window against a throwaway folder and puts the program's global state back
 * after each test. SetUp() redirects the program's locations and installs scripted dialogs; a test
 * may then write settings or set adjustOptions, and start() builds the window and runs events
 * until its launch is over. The order matters: settings and options changed after start() come too
 * late for the launch. The tree, lock, language and settings are globals shared by all tests of
 * the process, so TearDown() resets them one by one.
 */
#pragma once

#include "shell/MainForm.h"

#include "controls/ribbon/RibbonButton.h"
#include "gedcom/GedcomReader.h"
#include "layout/fonts/FontService.h"
#include "layout/template/FramePicture.h"
#include "model/FamTree.h"
#include "model/TaskCheck.h"
#include "platform/FileLock.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/RegistryFuncs.h"
#include "settings/ShellServices.h"
#include "settings/WindowGeometry.h"
#include "settings/ui/TranslationTexts.h"
#include "shell/FamilyFileLoader.h"
#include "shell/MainRibbon.h"
#include "shell/ProgramCaption.h"
#include "shell/ProgramStart.h"
#include "shell/WelcomePanel.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The main window started in a fresh settings folder, with scripted dialogs, shared by the
// window's tests.
namespace tuvo::test {

// Every test starts the program as it starts for a new user: an empty settings folder.
class MainFormTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        folder = freshFolder(QStringLiteral("mainform"));
        ProgramLocations places = programLocations();
        places.programFile = folder + QStringLiteral("/program/tuvo");
        places.configFolder = folder + QStringLiteral("/config");
        places.machineFolders.clear();
        setProgramLocations(places);
        auto scripted = std::make_unique<ScriptedUiServices>();
        ui = scripted.get();
        installUiServices(std::move(scripted));
        family = folder + QStringLiteral("/family.ged");
        QFile::copy(sourcePath(QStringLiteral("resources/samples/family.ged")), family);
    }
    void TearDown() override
    {
        // The window goes first, while the tree, dialogs, fonts and settings it may still use are
        // there; the calls below take these away.
        form.reset();
        installUiServices(nullptr);
        ClearLock();
        FreeFamTree();
        FreeTaskChecks();
        ClearBuiltInFrames();
        resetWindowDimensions();
        ResetProgramSettings();
        resetProgramSettingsHooks();
        resetFontService();
        resetLanguage();
        ResetSettingsStore();
        resetProgramLocations();
        resetShellServices();
        TuvoTest::TearDown();
    }
    // Starts the program up to the end of its launch.
    void start(TCommandLine cmd = {})
    {
        shellServices().HandsOffMySystem = cmd.HandsOffMySystem;
        InitProgram();
        TMainFormOptions options;
        options.commandLine = cmd;
        options.version = QStringLiteral("0.1.0");
        options.splash = false;
        // Runs after the defaults above are set, so a test can override them too.
        if (adjustOptions)
            adjustOptions(options);
        form = std::make_unique<TMainForm>(options);
        ASSERT_TRUE(form->FormCreate());
        // The spy has to listen before show(), or a launch signal sent early would be missed.
        QSignalSpy launched(form.get(), &TMainForm::launched);
        form->show();
        // At most 50 turns, so a launch that does not finish fails at the check below and does not
        // hang the test.
        for (int turn = 0; turn < 50 && launched.isEmpty(); ++turn)
            QApplication::processEvents();
        ASSERT_EQ(launched.size(), 1);
        QApplication::processEvents(); // the layouts the launch asked for
    }
    QString storedSettings() const
    {
        QFile file(folder + QStringLiteral("/config/tuvo.ini"));
        // A settings file that does not exist reads as an empty string, which is how a test sees
        // that nothing was stored.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeSettings(const QByteArray& text)
    {
        // The config folder is not there yet in a fresh folder, and QFile does not create folders.
        QDir().mkpath(folder + QStringLiteral("/config"));
        QFile file(folder + QStringLiteral("/config/tuvo.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    TCommandLine withFile(const QString& file)
    {
        TCommandLine cmd;
        cmd.ParamGedCom = file;
        return cmd;
    }

    QString folder;
    QString family;
    // Changes the options start() gives the window (loaders, the installer).
    std::function<void(TMainFormOptions&)> adjustOptions;
    // Owned by the installed services, not by the fixture; valid until TearDown() installs
    // nullptr.
    ScriptedUiServices* ui = nullptr;
    std::unique_ptr<TMainForm> form;
};

// The ribbon's button of the command, as a user clicks it; nullptr when it has none.
inline TRibbonButton* ribbonButton(TMainForm& form, const char* action)
{
    // A button belongs to a command when its default action has the command's object name; buttons
    // without a default action are skipped.
    for (TRibbonButton* button : form.ribbon()->findChildren<TRibbonButton*>())
        if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String(action))
            return button;
    return nullptr;
}

} // namespace tuvo::test
