#include "settings/ui/AboutPage.h"

#include "settings/Language.h"

#include <QSysInfo>

namespace tuvo {

namespace {

constexpr int kTextPortableMode = 3714;
constexpr int kTextMakerLine = 31000;
constexpr int kTextMakerName = 31006;

} // namespace

QString MakerName()
{
    return getLNG(kTextMakerName);
}

QString PluginLine(const PluginFacts& plugin)
{
    if (plugin.fileDescription.isEmpty())
        return plugin.fileName.toHtmlEscaped() + QStringLiteral("<br>");
    // The description may carry links of its own, so it stays HTML.
    return plugin.fileDescription + u' ' + QString::number(plugin.major) + u'.'
           + QString::number(plugin.minor) + QString::number(plugin.subMinor) + u' '
           + plugin.releaseComment.toHtmlEscaped() + QStringLiteral("<br>");
}

QString SystemLines()
{
    return QSysInfo::prettyProductName().toHtmlEscaped() + QStringLiteral(" (")
           + QSysInfo::kernelType().toHtmlEscaped() + u' ' + QSysInfo::kernelVersion().toHtmlEscaped()
           + QStringLiteral(")<br>") + QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

QString AboutPageHtml(const QList<PluginFacts>& plugins, bool portable)
{
    QString html = QStringLiteral("<b>V") + TuvoVersion.toHtmlEscaped();
    if (portable)
        html += u' ' + getLNG(kTextPortableMode);
    html += QStringLiteral("</b><br>");
    html += QStringLiteral("<font color=\"#444444\">") + getLNG(kTextMakerLine)
            + QStringLiteral("</font><br><br>");
    for (const PluginFacts& plugin : plugins)
        html += PluginLine(plugin);
    html += SystemLines();
    return html;
}

} // namespace tuvo
