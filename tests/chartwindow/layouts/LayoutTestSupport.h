#pragma once

#include "charts/lists/ListRegistration.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "layout/contents/RecordReps.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/SampleRecords.h"
#include "model/TreeObserver.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FormLanguage.h"
#include "tests/uicore/UiFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <memory>

// What the tests of the layout dialogs share: the engine's kinds, a layout folder of their
// own, scripted dialogs, a recording main window and a user's tree of one person whose
// observer counts what it hears.
namespace tuvo::test {

struct HeardObserver final : TreeObserver {
    int calls = 0;
    void treeFirstModified() override { ++calls; }
};

class LayoutDialogTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        InstallRepFactory();
        InitEventCodeTables();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        folder = freshFolder(QStringLiteral("layouts"));
        LayoutDir = folder;
        DefaultChartLayout = DefaultReportLayout = QStringLiteral("Standard");
        auto services = std::make_unique<ScriptedUiServices>();
        ui = services.get();
        installUiServices(std::move(services));
        installMainWindowPort(&main);
        NewFamTree();
        NewSamplePerson("Anna", "Weber", female);
        TreeUntouch();
        FAMtree->FormNotification = &heard;
    }
    void TearDown() override
    {
        installMainWindowPort(nullptr);
        installUiServices(nullptr);
        if (FAMtree)
            FAMtree->FormNotification = nullptr;
        FreeFamTree();
        TuvoTest::TearDown();
    }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // The user's tree is the open one again, as it was: one person, unmodified, unheard.
    void expectUsersTreeUntouched(TFamTree* user) const
    {
        EXPECT_EQ(FAMtree, user);
        EXPECT_EQ(user->INDIviduals->count(), 1);
        EXPECT_EQ(user->FAMilies->count(), 0);
        EXPECT_FALSE(user->Touched());
        EXPECT_EQ(heard.calls, 0);
    }

    // A picture of the window in English and German when pictures are asked for.
    static void pictures(QWidget& window, const QString& name)
    {
        for (TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            SetFormLanguage(&window);
            QCoreApplication::processEvents();
            saveScreenshot(window.grab().toImage(),
                           name + (language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en")));
        }
        setLanguage(lngENGLISH);
        SetFormLanguage(&window);
    }

    QString folder;
    ScriptedUiServices* ui = nullptr;
    RecordingMainWindow main;
    HeardObserver heard;
};

// Files written meanwhile may grow to a few bytes only (root may write anywhere, but not
// past this limit): a write that fails without touching permissions.
class SmallFileLimit {
public:
    explicit SmallFileLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    SmallFileLimit(const SmallFileLimit&) = delete;
    SmallFileLimit& operator=(const SmallFileLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

} // namespace tuvo::test

#include <QApplication>
#include <QTimer>

#include <functional>

namespace tuvo::test {

// Runs act once on the modal dialog of that class as soon as it is open (from inside its
// exec), for as long as the answer lives.
template <typename Dialog> [[nodiscard]] std::unique_ptr<QTimer> whenDialogOpens(std::function<void(Dialog&)> act)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, [raw, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            raw->stop();
            act(*dialog);
        }
    });
    timer->start();
    return timer;
}

} // namespace tuvo::test
