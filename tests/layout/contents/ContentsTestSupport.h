#pragma once

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderList.h"
#include "layout/template/RenderSettings.h"

#include <QString>
#include <QStringList>

#include <memory>

// Blocks built in code and readable descriptions of runs, for the contents tests.
namespace tuvo::test {

inline TRenderContent* addItem(TRenderContents& block, const QString& path, bool newline = false,
                               TRenderAlignment alignment = raLeft)
{
    auto item = std::make_unique<TRenderContent>(path, alignment);
    item->newline = newline;
    return block.Add(std::move(item));
}

// Text, position, size, "nl" when the run begins a line, item and underline range.
inline QString describeRun(const TRenderListEntry& run)
{
    QString text =
        QStringLiteral("%1 @%2,%3 %4x%5").arg(run.s).arg(run.xmm).arg(run.ymm).arg(run.wmm).arg(run.hmm);
    if (run.newline)
        text += QStringLiteral(" nl");
    text += QStringLiteral(" i%1").arg(run.idx);
    if (run.u_start || run.u_end)
        text += QStringLiteral(" u%1-%2").arg(run.u_start).arg(run.u_end);
    return text;
}

inline QStringList describeRuns(const TRenderList& list)
{
    QStringList lines;
    for (const auto& run : list.items)
        lines << describeRun(*run);
    return lines;
}

// Each character 1 mm wide, lines 4 mm high with the baseline at 3 mm and 1 mm spaces, when
// measured at 1 dot per millimetre (three pixels a character at the threefold size).
struct FixedCanvas {
    FixedWidthMeasurer measurer{3, 12};
    TMeasureCanvas canvas{measurer, 25.4};
};

} // namespace tuvo::test
