// Scaling of the readers of help texts (task descriptions) and of link lines (the task list
// draws each task's description with them): ordinary texts, and the inputs that used to
// cost their size squared or worse ("&" runs, one word without blanks, many tags, a
// paragraph of many links).
#include "bench/BenchMain.h"
#include "bench/Scaling.h"
#include "controls/HTMLdisplay.h"
#include "controls/HelpText.h"

#include <QApplication>
#include <QFont>
#include <QTextDocument>

namespace {

namespace help = tuvo::HelpPanel;
namespace lines = tuvo::HTMLdisplay;

QFont textFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return font;
}

// About n characters of the pattern.
QString repeatedTo(const QString& pattern, std::int64_t n)
{
    return pattern.repeated(std::max<std::int64_t>(1, n / pattern.size()));
}

tuvo::bench::ScalingRun readHelp(const QString& text, bool writeBack = false)
{
    return [text, writeBack] {
        QTextDocument document;
        help::TLinkList links;
        help::HelpToRichEdit(text, textFont(), Qt::black, document, links, {});
        if (writeBack)
            benchmark::DoNotOptimize(help::RichEditToHelp(document, links).size());
    };
}

tuvo::bench::ScalingRun measureLinkLines(const QString& description)
{
    const QStringList list{QStringLiteral("Task title"), description};
    return [list] {
        benchmark::DoNotOptimize(lines::HTMLtextheight(textFont(), QRect(0, 0, 300, 100), 12, list));
    };
}

const QString kOrdinaryHelp = QStringLiteral("Ask the <A HREF=\"parish:12\">parish of St. Marien</A> for "
                                             "<B>the register</B> of 1850 &amp; later.<br>");

TUVO_SCALING("help/ordinary", 2000, 3, [](std::int64_t n) { return readHelp(repeatedTo(kOrdinaryHelp, n)); });
TUVO_SCALING("help/ampersand-runs", 20000, 3,
             [](std::int64_t n) { return readHelp(repeatedTo(QStringLiteral("&"), n)); });
TUVO_SCALING("help/open-bracket-runs", 2000, 3,
             [](std::int64_t n) { return readHelp(repeatedTo(QStringLiteral("<"), n)); });
TUVO_SCALING("help/deep-nesting", 2000, 3,
             [](std::int64_t n) { return readHelp(repeatedTo(QStringLiteral("<B><I>"), n)); });
TUVO_SCALING("help/links-read-and-written", 2000, 3, [](std::int64_t n) {
    return readHelp(repeatedTo(QStringLiteral("<A HREF=\"t:1\">x</A> y "), n), true);
});

TUVO_SCALING("linklines/ordinary", 2000, 3, [](std::int64_t n) {
    return measureLinkLines(
        repeatedTo(QStringLiteral("Ask the <A HREF=\"p:12\">parish</A> for the register. "), n));
});
TUVO_SCALING("linklines/one-word-without-blanks", 2000, 3,
             [](std::int64_t n) { return measureLinkLines(repeatedTo(QStringLiteral("x"), n)); });
TUVO_SCALING("linklines/blank-runs", 2000, 3,
             [](std::int64_t n) { return measureLinkLines(repeatedTo(QStringLiteral("a        "), n)); });
TUVO_SCALING("linklines/many-tags", 2000, 3, [](std::int64_t n) {
    return measureLinkLines(repeatedTo(QStringLiteral("<B>a</B><a>b</a>"), n));
});

// Drawing what fits into one list item: the walk stops at the item's last line.
TUVO_SCALING("linklines/drawn-into-an-item", 2000, 3, [](std::int64_t n) {
    const QStringList list{QStringLiteral("Task title"), repeatedTo(QStringLiteral("word "), n)};
    return [list] {
        lines::TLinkList links;
        const auto width = [](const QString& text, lines::PieceStyle) { return int(text.size()) * 7; };
        benchmark::DoNotOptimize(lines::layoutLines(list, 12, QSize(300, 60), 15, width).runs.size());
    };
});

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
