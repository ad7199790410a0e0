#pragma once

#include <QString>
#include <QStringView>

// The program's texts with links (task descriptions, help texts, names shown in them)
// escape exactly four characters. Everything that turns plain text into such a text, or
// shows such a text, goes through these two functions so that both sides agree.
namespace tuvo {

// "&" → "&amp;", "<" → "&lt;", ">" → "&gt;", '"' → "&quot;"; nothing else changes.
QString escapeHtmlLite(QStringView text);

// The reverse of escapeHtmlLite in one pass ("&amp;lt;" gives "&lt;", not "<"). Any
// other "&..." sequence, known to HTML or not, stays as it stands.
QString decodeHtmlLite(QStringView text);

} // namespace tuvo
