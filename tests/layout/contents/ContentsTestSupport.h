#pragma once

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderList.h"
#include "layout/template/RenderSettings.h"
#include "tests/layout/LayoutTestSupport.h"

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

// Widths that follow the size, as real fonts do: a character is as many pixels wide as the
// font has points, a line four times that high with the baseline at three times. At 10 dots
// per millimetre a 10 pt character is 1 mm wide both at the nominal size (line breaking)
// and at the threefold measuring size divided by three (content building).
class LinearMeasurer final : public TextMeasurer {
public:
    int textWidth(const FontSpec& font, QStringView text) const override
    {
        return int(text.size() * font.pointSize);
    }
    int textHeight(const FontSpec& font, QStringView) const override { return int(4 * font.pointSize); }
    int ascent(const FontSpec& font) const override { return int(3 * font.pointSize); }
};

struct LinearCanvas {
    LinearMeasurer measurer;
    TMeasureCanvas canvas{measurer, 254};
    static constexpr double dpmm = 10;
};

} // namespace tuvo::test
