#pragma once

#include <QString>
#include <QStringView>

#include <QByteArray>

// Texts as layout files hold them. Element texts and attribute values are XML-escaped;
// line breaks and tabs that XML would fold on reading are written as character
// references, so every text reads back as it was.
namespace tuvo {

class TRenderFont;

namespace layoutfile {

// & < > " escaped; CR as "&#13;".
QString elementText(QStringView text);
// & < > " escaped; CR, LF and tab as character references.
QString attributeText(QStringView text);

} // namespace layoutfile

// The class name of an item in a layout file: "EMPTY" for an empty text, "USER" for a
// quoted literal, else the digits and capitals of the text ("BIRT.DATE" → "BIRTDATE"),
// "ITEM" when there are none.
QString InfoToCSSclass(const QString& info);
// The font's declarations; against an inherited font only what differs (and what undoes
// a property of the inherited font), without one the font in full.
void StreamWriteFont(QByteArray& stream, const TRenderFont& font, const TRenderFont* inherited);
// A preview picture's division ("preview48x48" or "preview96x96"): the PNG file as Base64 in
// lines of 76 characters; nothing for an empty one.
void SavePreviewToXMLStream(QByteArray& stream, const QString& id, const QByteArray& png);

} // namespace tuvo
