// Scaling of the layout file reader and its style sheets: ordinary templates and sheets,
// and the inputs that used to cost their size squared (unterminated comments, many rules
// for many elements, a flag defined again and again).
#include "bench/BenchMain.h"
#include "bench/Scaling.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"

#include <QGuiApplication>

namespace {

using tuvo::TCSSstylesheet;
using tuvo::TRenderSettings;

QByteArray layoutDocument(const QString& styles, const QString& body)
{
    return (QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title>"
                           "<style type=\"text/css\"><![CDATA[")
            + styles + QStringLiteral("]]></style></head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

tuvo::bench::ScalingRun readLayout(const QByteArray& document)
{
    return [document] {
        TRenderSettings settings;
        settings.graphtype = tuvo::gtIndiList;
        benchmark::DoNotOptimize(settings.LoadFromXML(document));
    };
}

tuvo::bench::ScalingRun parseSheet(const QString& text)
{
    return [text] { benchmark::DoNotOptimize(TCSSstylesheet::CreateFromString(text).rules.size()); };
}

QString spans(std::int64_t count, const char* classPrefix, int classes)
{
    QString body;
    for (std::int64_t i = 0; i < count; ++i)
        body += QStringLiteral("<span class=\"%1%2\">NAME</span>")
                    .arg(QLatin1String(classPrefix))
                    .arg(i % classes);
    return body;
}

// n rule sets of ordinary declarations.
TUVO_SCALING("css/ordinary-rules", 1000, 3, [](std::int64_t n) {
    QString text;
    for (std::int64_t i = 0; i < n; ++i)
        text +=
            QStringLiteral("/* rule %1 */\n.indi[flag%1] .C%1:before { font-family:\"Arial\"; font-size:9pt; "
                           "color:rgb(1, 2, 3); padding:1mm 2mm; content:\"x; {y}\" }\n")
                .arg(i);
    return parseSheet(text);
});

// n characters of "/*" without any "*/".
TUVO_SCALING("css/unterminated-comments", 20000, 3, [](std::int64_t n) {
    return parseSheet(QStringLiteral("/*").repeated(n / 2) + QStringLiteral("b{x:1}"));
});

// A string that never ends, full of braces and comment markers.
TUVO_SCALING("css/unterminated-string", 20000, 3, [](std::int64_t n) {
    return parseSheet(QStringLiteral("a{x:\"") + QStringLiteral("{/*;}").repeated(n / 5));
});

// One value of n opening parentheses and semicolons.
TUVO_SCALING("css/nested-parentheses", 20000, 3, [](std::int64_t n) {
    return parseSheet(QStringLiteral("a{x:") + QStringLiteral("(;").repeated(n / 2) + u'}');
});

// n items of a dozen classes under a sheet of a dozen rules: the shape of real templates.
TUVO_SCALING("layout/ordinary-template", 200, 3, [](std::int64_t n) {
    QString styles =
        QStringLiteral("body { font-family:\"Tahoma\"; font-size:9pt }\n"
                       ".indi { -tuvo-define:male \"SEX=&quot;M&quot;\"; background-color:#DBE5F1 }\n"
                       ".indi[male] { border-color:#0000a0; color:#0000a0 }\n");
    for (int c = 0; c < 12; ++c)
        styles +=
            QStringLiteral(".C%1 { font-weight:bold; padding:1mm }\n.C%1:before { content:\", \" }\n").arg(c);
    return readLayout(layoutDocument(styles, QStringLiteral("<div class=\"layoutblock indi\"><div>")
                                                 + spans(n, "C", 12) + QStringLiteral("</div></div>")));
});

// n rule sets of n classes for n elements: each element has one rule of its own.
TUVO_SCALING("layout/rules-times-elements", 500, 3, [](std::int64_t n) {
    QString styles;
    for (std::int64_t i = 0; i < n; ++i)
        styles += QStringLiteral(".C%1 { color:#102030; font-size:8pt }\n").arg(i);
    return readLayout(layoutDocument(styles, QStringLiteral("<div class=\"layoutblock indi\"><div>")
                                                 + spans(n, "C", int(n)) + QStringLiteral("</div></div>")));
});

// One flag defined n times, each definition followed by a rule for it.
TUVO_SCALING("layout/flag-defined-repeatedly", 200, 3, [](std::int64_t n) {
    QString styles;
    for (std::int64_t i = 0; i < n; ++i)
        styles += QStringLiteral(".indi { -tuvo-define:f \"X=%1\" }\n.indi[f] { padding-top:%2mm }\n")
                      .arg(i)
                      .arg(i % 7);
    return readLayout(layoutDocument(styles, QStringLiteral("<div class=\"layoutblock indi\"><div>")
                                                 + spans(4, "C", 4) + QStringLiteral("</div></div>")));
});

// A sort list of n entries that each make a subheader.
TUVO_SCALING("layout/long-sort-list", 1000, 3, [](std::int64_t n) {
    const QString options =
        QStringLiteral("<div class=\"options\" id=\"%1\"><div class=\"sort\">")
            .arg(tuvo::GraphTypeName(tuvo::gtIndiList))
        + QStringLiteral("<span class=\"createsubheader descending\">LASTNAME</span>").repeated(n)
        + QStringLiteral("</div></div>");
    return readLayout(layoutDocument(QString(), options));
});

// Elements nested n deep inside an area.
TUVO_SCALING("layout/deep-nesting", 1000, 3, [](std::int64_t n) {
    return readLayout(layoutDocument(QStringLiteral("span { color:red }"),
                                     QStringLiteral("<div class=\"layoutblock indi\">")
                                         + QStringLiteral("<div>").repeated(n)
                                         + QStringLiteral("</div>").repeated(n) + QStringLiteral("</div>")));
});

} // namespace

int main(int argc, char** argv)
{
    tuvo::bench::offscreenUnlessSet();
    QGuiApplication app(argc, argv);
    tuvo::setLanguage(tuvo::lngENGLISH);
    return tuvo::bench::runBenchmarks(argc, argv);
}
