/*
 * Builds a family as GEDCOM text in memory, reads it into the global FAMtree through a temporary
 * file, and opens chart windows on outputs made by the real factory. SetUp installs the tables,
 * readers and kinds first, then reads the family and picks a start person; open() and pictures()
 * work on what it leaves behind. One window is held at a time, and it owns the output it shows.
 * The scripted variant puts its UI services around the same steps, so its teardown undoes them in
 * the opposite order.
 */
#pragma once

#include "charts/books/GraphBook.h"
#include "charts/lists/ListRegistration.h"
#include "charts/lists/OutlineKinds.h"
#include "charts/output/OutputFactory.h"
#include "charts/output/PageReps.h"
#include "charts/trees/GraphTree.h"
#include "chartwindow/GraphForm.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/RecordReps.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "tests/chartwindow/ChartWindowFakes.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TestSupport.h"
#include "tests/uicore/UiFakes.h"
#include "tools/generator/GedcomGenerator.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

namespace tuvo::test {

// Windows on real outputs of a generated family, with pictures of them when asked for.
class GeneratedFamilyTest : public TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        setLanguage(lngENGLISH);
        installPrinterBackend(std::make_unique<FakePrinter>());
        InstallRepFactory();
        InitEventCodeTables();
        InitGEDCOMtags();
        InstallRecordReaders();
        InstallOutputPageReader();
        RegisterTreeKinds();
        RegisterListKinds();
        RegisterOutlineKinds();
        RegisterBookKinds();
        // SetUp runs after construction, so this virtual call reaches the override of a derived
        // test.
        readFamily(generatedFamily());
        // Searches from the last person back and stops at the first with a known father, father's
        // father and that man's father, so that a chart has three generations above the start.
        // Without such a line start stays null and the assertion below fails.
        for (int i = FAMtree->INDIviduals->count() - 1; i >= 0 && !start; --i) {
            TIndividual* p = (*FAMtree->INDIviduals)[i];
            if (p->father() && p->father()->father() && p->father()->father()->father())
                start = p;
        }
        ASSERT_TRUE(start);
    }
    // The family file the windows show: 400 generated persons unless a test gives its own.
    virtual QByteArray generatedFamily()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        tools::GeneratorOptions options;
        options.persons = 400;
        EXPECT_TRUE(tools::generateGedcomInto(options, buffer));
        return buffer.data();
    }
    void readFamily(const QByteArray& gedcom)
    {
        const QString file = CreateTempFile();
        {
            // The inner block closes the file, and so flushes it, before the reader opens it by
            // name.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            ASSERT_EQ(out.write(gedcom), gedcom.size());
        }
        NewFamTree();
        TGedcomReadOptions options;
        options.filename = file;
        options.ExceptionsToNotesSetting = etnNoNotes;
        ASSERT_TRUE(READgedcomFile(options).ok());
        QFile::remove(file);
    }
    void TearDown() override
    {
        // The window goes first, while the tree whose persons its output was made from still
        // exists.
        window.reset();
        installPrinterBackend(nullptr);
        if (FAMtree)
            FreeFamTree();
        TuvoTest::TearDown();
    }
    // A chart of the start person; a list of every person.
    TGraphForm& open(TGraphType kind, EngineHost* host = nullptr,
                     const std::function<void(TGraphOutput&)>& prepare = nullptr)
    {
        TIndividual* const persons[] = {start};
        std::span<TIndividual* const> chosen(persons);
        if (IsReportKind(kind))
            chosen = {};
        QString diagnostic;
        std::unique_ptr<TGraphOutput> output = CreateGraphOutput(kind, chosen, {}, nullptr, &diagnostic);
        EXPECT_TRUE(output) << diagnostic.toStdString();
        EXPECT_TRUE(output->LoadLayout(QStringLiteral("Standard"), QString()));
        // Runs after the layout is loaded, so its changes are not overwritten by it, and before
        // the window takes the output over and builds it.
        if (prepare)
            prepare(*output);
        window = std::make_unique<TGraphForm>(std::move(output), host);
        window->resize(1100, 760);
        window->show();
        window->RunBuilder();
        QCoreApplication::processEvents();
        return *window;
    }
    // Pictures at scale 1 and 2, in English and in German.
    void pictures(const QString& name)
    {
        for (TLanguages language : {lngENGLISH, lngGERMAN}) {
            setLanguage(language);
            QEvent change(QEvent::LanguageChange);
            // sendEvent delivers at once and takes no ownership, which is why the event may live
            // on the stack.
            QApplication::sendEvent(window.get(), &change);
            QCoreApplication::processEvents();
            const QString suffix = language == lngGERMAN ? QStringLiteral("-de") : QStringLiteral("-en");
            for (int scale : {1, 2}) {
                // A window of 1100 by 760 gives 2200 by 1520 pixels at scale 2; the pixel ratio
                // set next keeps the painting coordinates at 1100 by 760.
                QImage image(window->size() * scale, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::white);
                window->render(&image);
                saveScreenshot(image, QStringLiteral("chartwindow-%1%2-x%3").arg(name, suffix).arg(scale));
            }
        }
        setLanguage(lngENGLISH);
    }

    TIndividual* start = nullptr;
    std::unique_ptr<TGraphForm> window;
};

// The same with scripted answers to the windows' questions and file dialogs.
class ScriptedFamilyTest : public GeneratedFamilyTest {
protected:
    void SetUp() override
    {
        GeneratedFamilyTest::SetUp();
        auto services = std::make_unique<ScriptedUiServices>();
        // Taken before the move, because the installed services own the object afterwards.
        ui = services.get();
        installUiServices(std::move(services));
    }
    void TearDown() override
    {
        window.reset();
        installUiServices(nullptr);
        GeneratedFamilyTest::TearDown();
    }
    // Needs a window from open(), and the reference ends with that window.
    TRenderSettings& layout() { return *window->TargetOutput()->rendersettings; }

    ScriptedUiServices* ui = nullptr;
};

} // namespace tuvo::test
