#include "layout/template/LayoutNames.h"

namespace tuvo {

TLayoutNameFault CheckLayoutName(const QString& name, const QString& extension)
{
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
    if (fileName.toUtf8().size() > kMaxFileNameBytes)
        return TLayoutNameFault::TooLong;
    return TLayoutNameFault::None;
}

} // namespace tuvo
