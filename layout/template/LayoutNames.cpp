/*
 * Decides whether a text may serve as a template's file name, lists the built-in templates of a
 * family, and strips the stars that mark them. The functions share no state beyond constant
 * tables, built on first use.
 */
#include "layout/template/LayoutNames.h"

namespace tuvo {

TLayoutNameFault CheckLayoutName(const QString& name, const QString& extension)
{
    // The first fault found is returned, so "../a" reports Separator and not DotDot.
    if (name.trimmed().isEmpty())
        return TLayoutNameFault::Empty;
    if (name.contains(u'/') || name.contains(u'\\'))
        return TLayoutNameFault::Separator;
    if (name.contains(QStringLiteral("..")))
        return TLayoutNameFault::DotDot;
    if (name.startsWith(u'.'))
        return TLayoutNameFault::LeadingDot;
    if (name.startsWith(u'*'))
        return TLayoutNameFault::LeadingStar;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return TLayoutNameFault::ControlCharacter;
    const QString fileName = name + u'.' + extension;
    // Bytes count, not characters: ".TuvoChartLayout" takes 16 of the 255, leaving 239 for the
    // name, and a letter such as "ä" uses two.
    if (fileName.toUtf8().size() > kMaxFileNameBytes)
        return TLayoutNameFault::TooLong;
    return TLayoutNameFault::None;
}

const std::vector<TBuiltInLayout>& builtInLayouts(const QString& family)
{
    static const std::vector<TBuiltInLayout> reports = {
        {"**Standard", "Standard_TuvoReportLayout"},
        {"*Color", "Color_TuvoReportLayout"},
        {"*Hamburg by Night", "Hamburg_by_Night_TuvoReportLayout"},
        {"*Standard V1.0", "Standard_V1_0_TuvoReportLayout"},
    };
    static const std::vector<TBuiltInLayout> charts = {
        {"**Standard", "Standard_TuvoChartLayout"},
        {"*Color", "Color_TuvoChartLayout"},
        {"*Condensed", "Condensed_TuvoChartLayout"},
        {"*Glow", "Glow_TuvoChartLayout"},
        {"*Hamburg by Night", "Hamburg_by_Night_TuvoChartLayout"},
        {"*Pinned", "Pinned_TuvoChartLayout"},
        {"*Standard V1.0", "Standard_V1_0_TuvoChartLayout"},
        {"*Tahiti", "Tahiti_TuvoChartLayout"},
    };
    // An unknown family gets this empty list; being static, it keeps the returned reference valid.
    static const std::vector<TBuiltInLayout> none;
    if (family == kReportLayoutFamily)
        return reports;
    if (family == kChartLayoutFamily)
        return charts;
    return none;
}

QString LayoutNameWithoutStars(const QString& name, bool* builtIn)
{
    QString plain = name;
    const bool stars = plain.startsWith(u'*');
    // At most two stars go: "***A" becomes "*A".
    if (stars)
        plain.remove(0, plain.startsWith(QStringLiteral("**")) ? 2 : 1);
    if (builtIn)
        *builtIn = stars;
    return plain;
}

} // namespace tuvo
