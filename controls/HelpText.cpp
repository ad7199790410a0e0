#include "controls/HelpText.h"

#include "platform/HtmlLite.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <limits>
#include <queue>
#include <set>

namespace tuvo::HelpPanel {

void TLinkList::Add(int start, int length, const QString& href)
{
    m_list.push_back(std::make_unique<TLink>(TLink{start, length, href}));
}

QString TLinkList::GetRefFromPos(int p) const
{
    for (const auto& link : m_list) {
        if (link->start <= p && p < link->start + link->length)
            return link->href;
    }
    return {};
}

void TLinkList::Change(int aStart, int aLength)
{
    for (const auto& link : m_list) {
        if (link->start < aStart) {
            if (aStart < link->start + link->length)
                link->length += aLength;
        } else {
            link->start += aLength;
        }
    }
}

QColor helpLinkColor()
{
    return QColor(0, 0, 255);
}

QString ReplaceHTMLchars(const QString& s)
{
    QString result;
    result.reserve(s.size());
    // Once no ";" is left, none is left for any later "&" either: the rest is searched once.
    qsizetype end = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u'&') {
            result += s[i++];
            continue;
        }
        if (end >= 0 && end <= i)
            end = s.indexOf(u';', i + 1);
        if (end < 0) {
            ++i; // a lone "&" is dropped, the text after it kept
            continue;
        }
        const QString name = s.mid(i + 1, end - i - 1).toLower();
        if (name == u"nbsp") {
            result += u' ';
        } else if (!name.contains(u'&')) {
            // One of the four entities, or dropped. A name that holds another "&" is no
            // entity at all: decoding "&a&lt;" would otherwise keep it as "&a<".
            const QString entity = u'&' + name + u';';
            const QString decoded = decodeHtmlLite(entity);
            if (decoded != entity)
                result += decoded;
        }
        i = end + 1;
    }
    return result;
}

namespace {

struct ReadState {
    qreal size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color;
    QString face;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool bullet = false;
};

QTextCharFormat charFormat(const ReadState& state)
{
    QTextCharFormat format;
    format.setFontPointSize(state.size);
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setForeground(state.color);
    format.setFontFamilies(QStringList{state.face});
    return format;
}

// Stored line breaks become paragraph breaks of the document.
QString withParagraphBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

class Reader {
public:
    // The whole text goes in as one edit: outside an edit the cursor lays out its paragraph
    // again after every insertion, so a paragraph of many links or formats cost its length
    // squared.
    Reader(QTextDocument& document, TLinkList& links, const TopicRequest& request)
        : m_cursor(&document), m_links(links), m_request(request)
    {
        m_cursor.beginEditBlock();
    }
    ~Reader()
    {
        if (m_editing)
            m_cursor.endEditBlock();
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    void AddHTML(QStringView s, const ReadState& state, int depth = 0);
    void AddText(const QString& text, const ReadState& state)
    {
        m_cursor.movePosition(QTextCursor::End);
        m_cursor.insertText(withParagraphBreaks(text), charFormat(state));
    }
    void AddBreak(const ReadState& state)
    {
        m_cursor.movePosition(QTextCursor::End);
        QTextBlockFormat block;
        block.setAlignment(state.alignment);
        m_cursor.insertBlock(block, charFormat(state));
        setParagraph(state);
    }
    void AddLink(const QString& text, const QString& href, const ReadState& state)
    {
        ReadState linkState = state;
        linkState.underline = true;
        linkState.color = helpLinkColor();
        m_cursor.movePosition(QTextCursor::End);
        const int start = m_cursor.position();
        m_cursor.insertText(withParagraphBreaks(text), charFormat(linkState));
        m_links.Add(start, m_cursor.position() - start, href);
        // A link may end a bulleted or aligned paragraph; it carries the paragraph's
        // format as plain text does, or "<LI>see <A ...>x</A></LI>" would lose its bullet.
        setParagraph(state);
    }
    bool lastParagraphEmpty() const { return m_cursor.document()->lastBlock().length() <= 1; }
    void finish(const ReadState& base)
    {
        if (!lastParagraphEmpty())
            AddBreak(base);
        m_cursor.endEditBlock();
        m_editing = false;
        m_cursor.setPosition(0);
    }

private:
    void setParagraph(const ReadState& state)
    {
        QTextBlockFormat alignment;
        alignment.setAlignment(state.alignment);
        m_cursor.mergeBlockFormat(alignment);
        QTextList* list = m_cursor.currentList();
        if (state.bullet && !list) {
            const QTextBlock previous = m_cursor.block().previous();
            if (previous.isValid() && previous.textList())
                previous.textList()->add(m_cursor.block());
            else
                m_cursor.createList(QTextListFormat::ListDisc);
        } else if (!state.bullet && list) {
            list->remove(m_cursor.block());
            QTextBlockFormat plain = m_cursor.blockFormat();
            plain.setIndent(0);
            m_cursor.setBlockFormat(plain);
        }
    }

    void readLink(const QString& tag, const QString& enclosed, const ReadState& state)
    {
        QString attributes = tag.mid(3);
        if (attributes.endsWith(u'>'))
            attributes.chop(1);
        QString target = attributes;
        const qsizetype href = attributes.indexOf(QStringLiteral("HREF=\""));
        if (href >= 0)
            target = attributes.mid(href + 6, qMax<qsizetype>(0, attributes.size() - 7));
        AddLink(decodeHtmlLite(enclosed), decodeHtmlLite(target), state);
    }

    void readTopicReference(const QString& reference, const ReadState& state)
    {
        bool whole = false;
        const int id = reference.toInt(&whole);
        if (!m_request || !whole) {
            // Without a number to ask for, the reference shows as it stands.
            AddText(reference, state);
            return;
        }
        QString caption = reference;
        QString text;
        m_request(id, caption, text);
        AddText(caption, state);
    }

    QTextCursor m_cursor;
    TLinkList& m_links;
    const TopicRequest& m_request;
    bool m_editing = true; // the edit block begun by the constructor is open
};

bool startsWithTag(QStringView inner, const char* name)
{
    return inner.startsWith(QLatin1String(name), Qt::CaseInsensitive);
}

// Texts come from other people's files: nesting deeper than this is read as plain text,
// so that no text can exhaust the stack.
constexpr int kMaxNesting = 64;

void Reader::AddHTML(QStringView s, const ReadState& state, int depth)
{
    if (depth > kMaxNesting) {
        AddText(ReplaceHTMLchars(s.toString()), state);
        setParagraph(state);
        return;
    }
    // The next ">" of the text; s only ever loses characters at its front, so once there is
    // none, a run of "<" without ">" does not search the rest again for every "<".
    const QChar* nextClose = nullptr;
    bool noClose = false;
    // Plain text and the "<" of unknown tags go into the document together when a tag or
    // the end comes: one insertion instead of one for every "<" of a long run.
    QString plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            AddText(plain, state);
        plain.clear();
    };
    while (!s.isEmpty()) {
        const qsizetype open = s.indexOf(u'<');
        if (open < 0) {
            plain += ReplaceHTMLchars(s.toString());
            flush();
            setParagraph(state);
            return;
        }
        if (open > 0) {
            plain += ReplaceHTMLchars(s.left(open).toString());
            s = s.mid(open);
        }
        if (!noClose && (!nextClose || nextClose < s.data())) {
            const qsizetype at = s.indexOf(u'>');
            noClose = at < 0;
            nextClose = noClose ? nullptr : s.data() + at;
        }
        const qsizetype close = noClose ? -1 : nextClose - s.data();
        const QStringView tag = close < 0 ? s : s.left(close + 1);
        const QStringView rest = close < 0 ? QStringView() : s.mid(close + 1);
        const QStringView inner = close < 0 ? s.mid(1) : s.mid(1, close - 1);

        // Reads the text up to the closing tag (or the rest) and continues after it.
        auto enclosed = [&](const char* closing) {
            const QLatin1String end(closing);
            const qsizetype at = rest.indexOf(end, 0, Qt::CaseInsensitive);
            const QStringView text = at < 0 ? rest : rest.left(at);
            s = at < 0 ? QStringView() : rest.mid(at + end.size());
            return text;
        };

        const bool known = [&] {
            for (const char* name :
                 {"FOCUS", "BR", "A", "B", "I", "SMALL", "CENTER", "LI", "DIV ALIGN=RIGHT", "H1"})
                if (startsWithTag(inner, name))
                    return true;
            return !inner.isEmpty() && inner[0].isDigit();
        }();
        if (!known) {
            plain += u'<';
            s = s.mid(1);
            continue;
        }
        flush();
        if (startsWithTag(inner, "FOCUS")) {
            AddLink(tag.toString(), QStringLiteral("1"), state);
            s = rest;
        } else if (startsWithTag(inner, "BR")) {
            AddBreak(state);
            s = rest;
        } else if (startsWithTag(inner, "A")) {
            readLink(tag.toString(), enclosed("</A>").toString(), state);
        } else if (startsWithTag(inner, "B")) {
            ReadState bold = state;
            bold.bold = true;
            AddHTML(enclosed("</B>"), bold, depth + 1);
        } else if (startsWithTag(inner, "I")) {
            ReadState italic = state;
            italic.italic = true;
            AddHTML(enclosed("</I>"), italic, depth + 1);
        } else if (startsWithTag(inner, "SMALL")) {
            ReadState small = state;
            small.size -= 1;
            AddHTML(enclosed("</SMALL>"), small, depth + 1);
        } else if (startsWithTag(inner, "CENTER")) {
            ReadState centred = state;
            centred.alignment = Qt::AlignHCenter;
            AddHTML(enclosed("</CENTER>"), centred, depth + 1);
        } else if (startsWithTag(inner, "LI")) {
            ReadState bulleted = state;
            bulleted.bullet = true;
            AddHTML(enclosed("</LI>"), bulleted, depth + 1);
        } else if (startsWithTag(inner, "DIV ALIGN=RIGHT")) {
            ReadState right = state;
            right.alignment = Qt::AlignRight;
            AddHTML(enclosed("</DIV>"), right, depth + 1);
        } else if (startsWithTag(inner, "H1")) {
            QString text = enclosed("</H1>").toString();
            if (!s.isEmpty() && s[0] != u'\r')
                text += QStringLiteral("\r\n");
            if (!m_cursor.document()->isEmpty() && !lastParagraphEmpty())
                text.prepend(QStringLiteral("\r\n"));
            ReadState heading = state;
            heading.bold = true;
            heading.size += 2;
            AddHTML(text, heading, depth + 1);
        } else {
            readTopicReference(inner.toString(), state);
            s = rest;
        }
    }
    flush();
}

struct RunKey {
    bool bold = false;
    bool italic = false;
    qreal size = 0;
    bool underline = false;
    bool operator==(const RunKey&) const = default;
};

RunKey keyOf(const QTextCharFormat& format)
{
    return {format.fontWeight() > QFont::Normal, format.fontItalic(), format.fontPointSize(),
            format.fontUnderline()};
}

// GetRefFromPos for positions asked in ascending order, as the writer walks the document:
// each link enters and leaves the set of links around the position once, so a text of
// many links costs their number, not their number for every run. A position before the
// last one asked is answered by the list itself.
class LinksInOrder {
public:
    explicit LinksInOrder(const TLinkList& links) : m_links(links)
    {
        for (int i = 0; i < links.Count(); ++i)
            m_byStart.push_back(i);
        std::stable_sort(m_byStart.begin(), m_byStart.end(),
                         [&](int a, int b) { return links[a].start < links[b].start; });
    }

    QString GetRefFromPos(int p)
    {
        if (p < m_last)
            return m_links.GetRefFromPos(p);
        m_last = p;
        for (; m_next < m_byStart.size() && m_links[m_byStart[m_next]].start <= p; ++m_next) {
            const int i = m_byStart[m_next];
            m_around.insert(i);
            m_byEnd.push({m_links[i].start + m_links[i].length, i});
        }
        while (!m_byEnd.empty() && m_byEnd.top().first <= p) {
            m_around.erase(m_byEnd.top().second);
            m_byEnd.pop();
        }
        // The first link of the list that holds the position.
        return m_around.empty() ? QString() : m_links[*m_around.begin()].href;
    }

private:
    const TLinkList& m_links;
    std::vector<int> m_byStart;
    std::size_t m_next = 0;
    std::set<int> m_around;
    std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> m_byEnd;
    int m_last = std::numeric_limits<int>::min();
};

QString wrapRun(const QString& text, const RunKey& key, int start, LinksInOrder& links)
{
    QString run = escapeHtmlLite(text);
    if (key.underline) {
        const QString target = links.GetRefFromPos(start);
        if (!target.isEmpty() && !target[0].isDigit() && !text.startsWith(QLatin1String("http://"))
            && !text.startsWith(QLatin1String("mailto:")))
            run = QStringLiteral("<A HREF=\"") + escapeHtmlLite(target) + QStringLiteral("\">") + run
                  + QStringLiteral("</A>");
    }
    if (key.bold)
        run = QStringLiteral("<B>") + run + QStringLiteral("</B>");
    if (key.italic)
        run = QStringLiteral("<I>") + run + QStringLiteral("</I>");
    return run;
}

QString paragraphRuns(const QTextBlock& block, LinksInOrder& links)
{
    QString paragraph;
    QString text;
    RunKey key;
    int start = 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid())
            continue;
        const RunKey fragmentKey = keyOf(fragment.charFormat());
        if (!text.isEmpty() && fragmentKey == key) {
            text += fragment.text();
            continue;
        }
        if (!text.isEmpty())
            paragraph += wrapRun(text, key, start, links);
        text = fragment.text();
        key = fragmentKey;
        start = fragment.position();
    }
    if (!text.isEmpty())
        paragraph += wrapRun(text, key, start, links);
    return paragraph;
}

} // namespace

void HelpToRichEdit(const QString& s, const QFont& font, const QColor& color, QTextDocument& document,
                    TLinkList& linklist, const TopicRequest& request)
{
    document.clear();
    linklist.Clear();
    ReadState base;
    base.size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
    base.bold = font.bold();
    base.italic = font.italic();
    base.underline = font.underline();
    base.color = color;
    base.face = font.family();
    Reader reader(document, linklist, request);
    reader.AddHTML(s, base);
    reader.finish(base);
}

QString RichEditToHelp(const QTextDocument& document, const TLinkList& linklist)
{
    LinksInOrder links(linklist);
    QString result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString paragraph = paragraphRuns(block, links);
        if (block == document.lastBlock()) {
            result += paragraph; // text after the last paragraph end goes unwrapped
            break;
        }
        if (block.textList())
            paragraph = QStringLiteral("<LI>") + paragraph + QStringLiteral("</LI>");
        const Qt::Alignment alignment = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            paragraph = QStringLiteral("<CENTER>") + paragraph + QStringLiteral("</CENTER>");
        else if (alignment & Qt::AlignRight)
            paragraph = QStringLiteral("<DIV ALIGN=RIGHT>") + paragraph + QStringLiteral("</DIV>");
        result += paragraph + QStringLiteral("<br>");
    }
    return result;
}

} // namespace tuvo::HelpPanel
