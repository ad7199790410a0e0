#include "layout/contents/MeasureCanvas.h"

#include "layout/fonts/FontMeasurer.h"

namespace tuvo {

namespace {
bool g_cachesEnabled = true;
// A layout prints a bounded set of texts per font, but a long run over many records could
// still grow a cache without end; past this it starts again.
constexpr qsizetype kCacheLimit = 200000;
} // namespace

void setContentCachesEnabled(bool enabled)
{
    g_cachesEnabled = enabled;
}

bool contentCachesEnabled()
{
    return g_cachesEnabled;
}

TMeasureCanvas::TMeasureCanvas(const TextMeasurer& measurer, double dpi) : measurer_(measurer), dpi_(dpi) {}

TMeasureCanvas::~TMeasureCanvas() = default;

std::unique_ptr<TMeasureCanvas> TMeasureCanvas::forFontService(FontService& service)
{
    auto measurer = std::make_unique<FontMeasurer>(service, kMeasuringDpi / 72.0);
    auto canvas = std::make_unique<TMeasureCanvas>(*measurer);
    canvas->owned_ = std::move(measurer);
    return canvas;
}

TMeasureCanvas::Key TMeasureCanvas::keyOf(QStringView text) const
{
    return Key{font_.name, font_.pointSize, int(font_.style.toInt()), text.toString()};
}

int TMeasureCanvas::TextWidth(QStringView text)
{
    if (!g_cachesEnabled)
        return measurer_.textWidth(font_, text);
    Key key = keyOf(text);
    auto found = widths_.constFind(key);
    if (found != widths_.constEnd())
        return *found;
    if (widths_.size() > kCacheLimit)
        widths_.clear();
    const int width = measurer_.textWidth(font_, text);
    widths_.insert(std::move(key), width);
    return width;
}

const std::vector<int>& TMeasureCanvas::PrefixWidths(const QString& text)
{
    if (!g_cachesEnabled) {
        scratch_ = measurer_.prefixWidths(font_, text);
        return scratch_;
    }
    Key key = keyOf(text);
    auto found = prefixWidths_.constFind(key);
    if (found != prefixWidths_.constEnd())
        return *found;
    if (prefixWidths_.size() > kCacheLimit / 8)
        prefixWidths_.clear();
    return *prefixWidths_.insert(std::move(key), measurer_.prefixWidths(font_, text));
}

TTextSize ExTextSize(TMeasureCanvas* canvas, const QString& fname, int fsize, std::uint8_t fstyles,
                     const QString& s)
{
    TTextSize size;
    if (!canvas)
        return size;
    canvas->SetFontName(fname);
    canvas->SetFontSize(3.0 * fsize);
    canvas->SetFontStyle(fstyles);
    size.width = canvas->TextWidth(s) / 3.0;
    size.height = canvas->TextHeight(u"Xg") / 3.0;
    size.ascent = canvas->Ascent() / 3.0;
    if (canvas->IsSymbolic())
        canvas->SetFontName(QStringLiteral("Arial"));
    size.space = canvas->TextWidth(u" ") / 3;
    return size;
}

} // namespace tuvo
