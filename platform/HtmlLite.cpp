#include "platform/HtmlLite.h"

#include "platform/XmlEscape.h"

#include <array>

namespace tuvo {

namespace {

struct Entity {
    QChar character;
    QStringView name;
};

constexpr std::array<Entity, 4> kEntities{{
    {u'&', u"&amp;"},
    {u'<', u"&lt;"},
    {u'>', u"&gt;"},
    {u'"', u"&quot;"},
}};

} // namespace

QString escapeHtmlLite(QStringView text)
{
    return EscapeXml(text, XmlEscape::Quote, XmlUnfit::Keep);
}

QString decodeHtmlLite(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'&') {
            bool replaced = false;
            for (const Entity& entity : kEntities) {
                if (text.mid(i).startsWith(entity.name)) {
                    result += entity.character;
                    i += entity.name.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
        }
        result += text[i];
        ++i;
    }
    return result;
}

} // namespace tuvo
