#pragma once

#include "model/FamTree.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "uicore/MainWindowPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

namespace tuvo::test {

// Saves the window in English and in German (name-en.png, name-de.png) when screenshots are
// asked for, and leaves it in English.
inline void saveScreenshotsInBothLanguages(QWidget& window, const QString& name)
{
    if (qEnvironmentVariableIsEmpty("TUVO_SCREENSHOTS"))
        return;
    for (const TLanguages lng : {lngENGLISH, lngGERMAN}) {
        setLanguage(lng);
        SetFormLanguage(&window);
        // The layouts take the new texts' sizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        saveScreenshot(window.grab().toImage(), name + (lng == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en")));
    }
    setLanguage(lngENGLISH);
    SetFormLanguage(&window);
}

inline void writeTestFile(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// The world of the media dialogs' tests: an empty tree in English, a fresh folder for
// files, a recording main window and scripted dialogs.
class MediaDialogTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        NewFamTree();
        folder = freshFolder(QStringLiteral("media-dialog"));
        installMainWindowPort(&mainWindow);
        auto fake = std::make_unique<ScriptedUiServices>();
        ui = fake.get();
        installUiServices(std::move(fake));
    }
    void TearDown() override
    {
        installUiServices(nullptr);
        installMainWindowPort(nullptr);
        FreeFamTree();
        TuvoTest::TearDown();
    }
    QString path(const QString& relative) const { return folder + QLatin1Char('/') + relative; }

    QString folder;
    RecordingMainWindow mainWindow;
    ScriptedUiServices* ui = nullptr;
};

} // namespace tuvo::test
