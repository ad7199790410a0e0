/*
 * Passes texts to EscapeXml with the flags their place needs: attribute values also have line feed
 * and tab escaped, and unfit characters are replaced.
 */
#include "layout/template/LayoutFileText.h"

#include "platform/XmlEscape.h"

namespace tuvo::layoutfile {

QString elementText(QStringView text)
{
    return EscapeXml(text, XmlEscape::Quote | XmlEscape::Return, XmlUnfit::Replace);
}

QString attributeText(QStringView text)
{
    return EscapeXml(text, XmlEscape::Quote | XmlEscape::Return | XmlEscape::LineFeed | XmlEscape::Tab,
                     XmlUnfit::Replace);
}

} // namespace tuvo::layoutfile
