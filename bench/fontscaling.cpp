// Scaling of measuring text through the font service: ordinary names, one word without
// blanks, characters the face does not have, lone surrogates.
#include "bench/BenchMain.h"
#include "bench/Scaling.h"
#include "layout/fonts/FontMeasurer.h"
#include "layout/fonts/FontService.h"

namespace {

tuvo::bench::ScalingRun measureText(const QString& pattern, std::int64_t n)
{
    const QString text = pattern.repeated(std::max<std::int64_t>(1, n / pattern.size()));
    return [text] {
        const tuvo::FontMeasurer measurer(tuvo::fontService(), 300.0 / 72);
        const tuvo::FontSpec font{QStringLiteral("Arial"), 30, {}};
        benchmark::DoNotOptimize(measurer.textWidth(font, text));
    };
}

TUVO_SCALING("fonts/ordinary-names", 2000, 3, [](std::int64_t n) {
    return measureText(QStringLiteral("Jürgen Müller (1850), Αλέξανδρος Παπαδόπουλος; "), n);
});
TUVO_SCALING("fonts/one-word-without-blanks", 2000, 3,
             [](std::int64_t n) { return measureText(QStringLiteral("x"), n); });
TUVO_SCALING("fonts/characters-the-face-lacks", 2000, 3,
             [](std::int64_t n) { return measureText(QStringLiteral("漢字𝄞☃"), n); });
TUVO_SCALING("fonts/lone-surrogates", 2000, 3, [](std::int64_t n) {
    QString pattern;
    pattern += QChar(0xD800); // a high surrogate with no low one after it
    pattern += u'a';
    pattern += QChar(0xDC00); // a low one with no high one before it
    return measureText(pattern, n);
});

} // namespace

int main(int argc, char** argv)
{
    return tuvo::bench::runBenchmarks(argc, argv);
}
