#include "platform/XmlEscape.h"

namespace tuvo {

namespace {

bool xmlCanHold(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF;
}

// The reference for a character the escapes name, or an empty view.
QStringView reference(char16_t c, XmlEscapes escapes)
{
    switch (c) {
    case u'&':
        return u"&amp;";
    case u'<':
        return u"&lt;";
    case u'>':
        return u"&gt;";
    case u'"':
        return escapes.testFlag(XmlEscape::Quote) ? QStringView(u"&quot;") : QStringView();
    case u'\r':
        return escapes.testFlag(XmlEscape::Return) ? QStringView(u"&#13;") : QStringView();
    case u'\n':
        return escapes.testFlag(XmlEscape::LineFeed) ? QStringView(u"&#10;") : QStringView();
    case u'\t':
        return escapes.testFlag(XmlEscape::Tab) ? QStringView(u"&#9;") : QStringView();
    case u'\\':
        return escapes.testFlag(XmlEscape::Backslash) ? QStringView(u"&#92;") : QStringView();
    default:
        return {};
    }
}

// Hands each character of the text to the caller, except the halves of a surrogate pair,
// which are copied to the output as they stand.
template <class PerCharacter>
QString walkText(QStringView text, PerCharacter perCharacter)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
            continue;
        }
        perCharacter(out, c);
    }
    return out;
}

} // namespace

QString EscapeXml(QStringView text, XmlEscapes escapes, XmlUnfit unfit)
{
    return walkText(text, [escapes, unfit](QString& out, char16_t c) {
        if (unfit != XmlUnfit::Keep && !xmlCanHold(c)) {
            if (unfit == XmlUnfit::Replace)
                out += QChar(QChar::ReplacementCharacter);
            return;
        }
        const QStringView ref = reference(c, escapes);
        if (ref.isEmpty())
            out += QChar(c);
        else
            out += ref;
    });
}

QString XmlCharactersOnly(QStringView text)
{
    return walkText(text, [](QString& out, char16_t c) {
        out += xmlCanHold(c) ? QChar(c) : QChar(QChar::ReplacementCharacter);
    });
}

} // namespace tuvo
