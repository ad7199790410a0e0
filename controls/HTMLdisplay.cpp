#include "controls/HTMLdisplay.h"

#include "platform/HtmlLite.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace tuvo::HTMLdisplay {

void GetHTMLpiece(QString& s, QString& first, QString& href)
{
    first.clear();
    href.clear();
    if (s.startsWith(u'<')) {
        qsizetype tagEnd = s.indexOf(u'>');
        if (tagEnd < 0)
            tagEnd = s.size();
        if (s.size() < 2 || (s[1] != u'A' && s[1] != u'a')) {
            s = s.mid(tagEnd + 1);
            return;
        }
        // The attribute text starts after "<A ".
        const QString attributes = s.mid(3, tagEnd - 3);
        const qsizetype hrefAt = attributes.indexOf(QStringLiteral("HREF=\""));
        if (hrefAt >= 0)
            href = attributes.mid(hrefAt + 6, attributes.size() - 7);
        else
            href = attributes;
        const QString rest = s.mid(tagEnd + 1);
        const qsizetype close = rest.indexOf(QStringLiteral("</A>"), 0, Qt::CaseInsensitive);
        if (close < 0) {
            first = rest;
            s.clear();
        } else {
            first = rest.left(close);
            s = rest.mid(close + 4);
        }
        return;
    }
    const qsizetype tag = s.indexOf(u'<');
    if (tag < 0) {
        first = s;
        s.clear();
        return;
    }
    first = s.left(tag);
    s = s.mid(tag);
}

namespace {

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    return text.mid(i);
}

// Walks the pieces of the lines over screen lines; measuring and drawing share it so
// that both wrap alike.
class LineWalker {
public:
    LineWalker(const TextWidth& measure, int width, int xindent)
        : m_measure(measure), m_width(width), m_xindent(xindent)
    {
    }

    // Drawing stops at the first screen line that does not fit whole into this height.
    void limitHeight(int height, int lineHeight)
    {
        m_drawing = true;
        m_height = height;
        m_lineHeight = lineHeight;
    }

    bool lineFits() const { return !m_drawing || (m_line + 1) * m_lineHeight < m_height; }
    bool listLineFits() const { return !m_drawing || (m_line + 1) * m_lineHeight <= m_height; }

    // Places a piece; answers where its first part went, if anywhere.
    bool fit(QString t, PieceStyle style, std::vector<DrawnRun>* runs, int* startLine, int* startX)
    {
        bool placed = false;
        while (!t.isEmpty()) {
            if (!lineFits())
                return placed;
            QString remainder;
            while (m_measure(t, style) + m_x >= m_width) {
                const qsizetype space = t.lastIndexOf(u' ');
                if (space >= 0) {
                    remainder.prepend(t.mid(space));
                    t.truncate(space);
                } else if (m_x > m_lineStart) {
                    newScreenLine();
                    t += remainder;
                    remainder.clear();
                    if (!lineFits())
                        return placed;
                } else if (t.size() > 1) {
                    remainder.prepend(t.back());
                    t.chop(1);
                } else {
                    // One character per line at least, however narrow the rectangle.
                    break;
                }
            }
            if (!placed) {
                placed = true;
                *startLine = m_line;
                *startX = m_x;
            }
            if (runs && !t.isEmpty())
                runs->push_back({m_line, m_x, t, style});
            m_x += m_measure(t, style) + (m_drawing ? 1 : 0);
            t = withoutLeadingBlanks(remainder);
            if (!t.isEmpty())
                newScreenLine();
        }
        return placed;
    }

    void endListLine()
    {
        ++m_line;
        m_x = 0;
        m_lineStart = 0;
    }

    int line() const { return m_line; }
    int x() const { return m_x; }

private:
    void newScreenLine()
    {
        ++m_line;
        m_x = m_xindent;
        m_lineStart = m_xindent;
    }

    const TextWidth& m_measure;
    int m_width;
    int m_xindent;
    bool m_drawing = false;
    int m_height = 0;
    int m_lineHeight = 1;
    int m_line = 0;
    int m_x = 0;
    int m_lineStart = 0;
};

} // namespace

int measureLines(const QStringList& sl, int xindent, int width, const TextWidth& measure)
{
    LineWalker walker(measure, width, xindent);
    for (const QString& listLine : sl) {
        QString s = listLine;
        while (!s.isEmpty()) {
            QString first;
            QString href;
            GetHTMLpiece(s, first, href);
            int startLine = 0;
            int startX = 0;
            walker.fit(decodeHtmlLite(first), PieceStyle::Regular, nullptr, &startLine, &startX);
        }
        walker.endListLine();
    }
    return walker.line();
}

LinkLineLayout layoutLines(const QStringList& sl, int xindent, QSize rect, int lineHeight,
                           const TextWidth& measure)
{
    LinkLineLayout layout;
    LineWalker walker(measure, rect.width(), xindent);
    walker.limitHeight(rect.height(), qMax(lineHeight, 1));
    PieceStyle plainStyle = PieceStyle::Bold; // the first piece, as a rule the title
    for (const QString& listLine : sl) {
        if (!walker.listLineFits())
            break;
        QString s = listLine;
        while (!s.isEmpty()) {
            QString first;
            QString href;
            GetHTMLpiece(s, first, href);
            int startLine = 0;
            int startX = 0;
            if (!href.isEmpty()) {
                if (walker.fit(decodeHtmlLite(first), PieceStyle::Link, &layout.runs, &startLine, &startX)) {
                    auto link = std::make_unique<TLink>();
                    link->startline = startLine;
                    link->startx = startX;
                    link->endline = walker.line();
                    link->endx = walker.x();
                    link->href = decodeHtmlLite(href);
                    layout.links.push_back(std::move(link));
                }
            } else {
                walker.fit(decodeHtmlLite(first), plainStyle, &layout.runs, &startLine, &startX);
            }
            plainStyle = PieceStyle::Regular;
        }
        walker.endListLine();
    }
    layout.lines = walker.line();
    return layout;
}

const TLink* linkAt(const TLinkList& links, int lineHeight, int x, int y)
{
    if (lineHeight <= 0)
        return nullptr;
    const int line = y / lineHeight;
    for (const auto& link : links) {
        if (line < link->startline || line > link->endline)
            continue;
        if (link->startline == link->endline) {
            if (link->startx <= x && x <= link->endx)
                return link.get();
        } else if ((line == link->startline && x >= link->startx)
                   || (line == link->endline && x <= link->endx)
                   || (link->startline < line && line < link->endline)) {
            return link.get();
        }
    }
    return nullptr;
}

namespace {

QFont fontFor(const QFont& base, PieceStyle style)
{
    QFont font = base;
    font.setBold(style == PieceStyle::Bold);
    font.setUnderline(style == PieceStyle::Link);
    return font;
}

TextWidth fontMeasure(const QFont& base, bool allRegular)
{
    auto regular = std::make_shared<QFontMetrics>(fontFor(base, PieceStyle::Regular));
    auto bold = std::make_shared<QFontMetrics>(fontFor(base, PieceStyle::Bold));
    auto link = std::make_shared<QFontMetrics>(fontFor(base, PieceStyle::Link));
    return [=](const QString& text, PieceStyle style) {
        if (allRegular)
            return regular->horizontalAdvance(text);
        switch (style) {
        case PieceStyle::Bold:
            return bold->horizontalAdvance(text);
        case PieceStyle::Link:
            return link->horizontalAdvance(text);
        case PieceStyle::Regular:
            break;
        }
        return regular->horizontalAdvance(text);
    };
}

int lineHeightOf(const QFont& font)
{
    // As high as "Xg".
    return QFontMetrics(fontFor(font, PieceStyle::Regular)).height();
}

} // namespace

int HTMLtextheight(const QFont& font, const QRect& rect, int xindent, const QStringList& sl)
{
    return measureLines(sl, xindent, rect.width(), fontMeasure(font, true)) * lineHeightOf(font);
}

void HTMLtextoutRect(QPainter& canvas, TLinkList& linklist, bool selected, const QStringList& sl, int xindent,
                     const QRect& rect)
{
    const QFont base = canvas.font();
    const int lineHeight = lineHeightOf(base);
    LinkLineLayout layout = layoutLines(sl, xindent, rect.size(), lineHeight, fontMeasure(base, false));
    const QPalette palette = QGuiApplication::palette();
    const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    const QColor link = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Link);
    canvas.save();
    for (const DrawnRun& run : layout.runs) {
        canvas.setFont(fontFor(base, run.style));
        canvas.setPen(run.style == PieceStyle::Link ? link : text);
        const QRect where(rect.left() + run.x, rect.top() + run.line * lineHeight, 0x7FFF, lineHeight);
        canvas.drawText(where, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, run.text);
    }
    canvas.restore();
    for (auto& entry : layout.links)
        linklist.push_back(std::move(entry));
}

const TLink* HTMLgetLinkAt(const QFont& font, const TLinkList& links, int x, int y)
{
    return linkAt(links, lineHeightOf(font), x, y);
}

QString HTMLgetHREFAt(const QFont& font, const TLinkList& links, int x, int y)
{
    const TLink* link = HTMLgetLinkAt(font, links, x, y);
    return link ? link->href : QString();
}

} // namespace tuvo::HTMLdisplay
