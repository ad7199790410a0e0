#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QFont;
class QTextDocument;

// The help text format: a small HTML subset ("<B>", "<I>", "<A HREF=...>", "<CENTER>",
// "<DIV ALIGN=RIGHT>", "<LI>", "<br>" ...) in which task descriptions are stored, read into
// a rich-text document and written back from it.
//
// Positions are document positions: a paragraph break counts as one, as QTextDocument
// counts it.
namespace tuvo::HelpPanel {

// One link range of the body.
struct TLink {
    int start = 0;
    int length = 0;
    QString href;
};

class TLinkList {
public:
    void Add(int start, int length, const QString& href);
    void Clear() { m_list.clear(); }
    // The target of the first link with start <= p < start + length, or "".
    QString GetRefFromPos(int p) const;
    // Adjusts the ranges after an edit at aStart that changed the length by aLength
    // (negative for deletions): a link that spans aStart grows, a link at or after it
    // moves, a link that ends at or before it stays. So text typed right after a link's
    // last character does not join the link.
    void Change(int aStart, int aLength);

    int Count() const { return int(m_list.size()); }
    const TLink& operator[](int i) const { return *m_list[std::size_t(i)]; }

private:
    std::vector<std::unique_ptr<TLink>> m_list;
};

// Asked for the title of a topic reference "<n>"; the caption comes preset to the digits.
using TopicRequest = std::function<void(int id, QString& caption, QString& text)>;

// Plain text of the format: "&nbsp;" (any case) is a blank, the four entities of
// escapeHtmlLite their characters (any case), every other "&...;" is dropped, and an
// "&" without a ";" after it is dropped with the text after it kept.
QString ReplaceHTMLchars(const QString& s);

// The link colour of the body (clBlue).
QColor helpLinkColor();

// Replaces the document's content by the help text s, starting from the font's size,
// style and name and the given text colour; a loaded text always ends with a paragraph
// break, so the last paragraph of the document is empty.
void HelpToRichEdit(const QString& s, const QFont& font, const QColor& color, QTextDocument& document,
                    TLinkList& linklist, const TopicRequest& request);

// Writes the document as help text. Text runs, link texts and link targets are escaped
// with escapeHtmlLite, so "R&D" and "a<b" come back as they were. Sizes, colours and faces
// are not written; underline only as part of a link.
QString RichEditToHelp(const QTextDocument& document, const TLinkList& linklist);

} // namespace tuvo::HelpPanel
