#pragma once

#include "charts/output/GraphOutput.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/fonts/FontService.h"
#include "layout/template/RenderSettings.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/uicore/ScriptedPicker.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/PersonPicker.h"

#include <QStringList>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

// Stand-ins for the shell's command tests: a small chart window that owns its output, writes
// down what the main window asks of it, and drives a real output through build and page
// preparation (the person picker is tests/uicore/ScriptedPicker.h).
namespace tuvo::test {

// A chart window reduced to what the main window asks of it. Building lays out the first
// page on the test's fixed measuring; each idle turn prepares one more page.
class TestChartWindow final : public QWidget, public ChartWindowPort {
public:
    explicit TestChartWindow(std::unique_ptr<TGraphOutput> output)
        : m_output(std::move(output)), m_measure(TMeasureCanvas::forFontService(fontService()))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        m_output->measurecanvas = m_measure.get();
    }

    QWidget* widget() override { return this; }
    void AppendLog(const QString& line) override { Log.append(line); }
    void SetContentCaptions() override { calls.append(QStringLiteral("SetContentCaptions")); }
    void EndSetup() override { calls.append(QStringLiteral("EndSetup")); }
    void PageCheck() override { calls.append(QStringLiteral("PageCheck")); }
    void Build() override
    {
        calls.append(QStringLiteral("Build"));
        build();
    }
    void RunBuilder() override
    {
        calls.append(QStringLiteral("RunBuilder"));
        build();
    }
    bool IdleHandler() override
    {
        if (!m_built || m_output->numpages >= 0)
            return true;
        ++idleTurns;
        m_output->PreparePage(m_output->preparedpages + 1);
        return m_output->numpages >= 0;
    }

    TGraphOutput& output() const { return *m_output; }
    QStringList Log;
    QStringList calls;
    int idleTurns = 0;

private:
    void build()
    {
        // Building clears the log, as the real window's does.
        Log.clear();
        TGraphOutput& output = *m_output;
        output.Throw();
        output.Build();
        const TRenderSettings& layout = *output.rendersettings;
        output.paperwidth = layout.PaperWidth;
        output.paperheight = layout.PaperHeight;
        output.printwidth = layout.PrintWidth;
        output.printheight = layout.PrintHeight;
        output.StartPagination();
        output.PreparePage(1);
        m_built = true;
    }

    std::unique_ptr<TGraphOutput> m_output;
    std::unique_ptr<TMeasureCanvas> m_measure;
    bool m_built = false;
};

// The main window's tests with the scripted person picker in force.
class PickingMainFormTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        installPersonPicker(&picker);
    }
    void TearDown() override
    {
        MainFormTest::TearDown();
        installPersonPicker(nullptr);
    }
    static TIndividual* person(int index) { return FAMtree->INDIviduals->Items(index); }

    ScriptedPicker picker;
};

} // namespace tuvo::test
