#include "controls/HTMLdisplay.h"

#include "platform/HtmlLite.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <limits>

namespace tuvo::HTMLdisplay {

namespace {

// GetHTMLpiece on the text from pos on; pos moves past the piece. Only the piece itself is
// copied, so a line of many tags costs its length, not its length for every tag.
void takePiece(QStringView s, qsizetype& pos, QString& first, QString& href)
{
    first.clear();
    href.clear();
    if (pos >= s.size())
        return;
    if (s[pos] == u'<') {
        qsizetype tagEnd = s.indexOf(u'>', pos);
        if (tagEnd < 0)
            tagEnd = s.size();
        if (pos + 1 >= s.size() || (s[pos + 1] != u'A' && s[pos + 1] != u'a')) {
            pos = tagEnd + 1;
            return;
        }
        // The attribute text starts after "<A "; a tag as short as "<A>" has none.
        const QStringView attributes = s.mid(pos + 3, qMax<qsizetype>(0, tagEnd - pos - 3));
        const qsizetype hrefAt = attributes.indexOf(u"HREF=\"");
        if (hrefAt >= 0)
            href = attributes.mid(hrefAt + 6, qMax<qsizetype>(0, attributes.size() - 7)).toString();
        else
            href = attributes.toString();
        const qsizetype textStart = qMin(tagEnd + 1, s.size());
        const qsizetype close = s.indexOf(u"</A>", textStart, Qt::CaseInsensitive);
        if (close < 0) {
            first = s.mid(textStart).toString();
            pos = s.size();
        } else {
            first = s.mid(textStart, close - textStart).toString();
            pos = close + 4;
        }
        return;
    }
    const qsizetype tag = s.indexOf(u'<', pos);
    const qsizetype end = tag < 0 ? s.size() : tag;
    first = s.mid(pos, end - pos).toString();
    pos = end;
}

} // namespace

void GetHTMLpiece(QString& s, QString& first, QString& href)
{
    qsizetype pos = 0;
    takePiece(s, pos, first, href);
    s = pos >= s.size() ? QString() : s.mid(pos);
}

namespace {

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
    bool fit(const QString& piece, PieceStyle style, std::vector<DrawnRun>* runs, int* startLine, int* startX)
    {
        bool placed = false;
        QStringView t(piece);
        while (!t.isEmpty()) {
            if (!lineFits())
                return placed;
            const qsizetype take = breakAt(t, style);
            if (take < 0)
                return placed;
            if (!placed) {
                placed = true;
                *startLine = m_line;
                *startX = m_x;
            }
            const QStringView part = t.left(take);
            if (runs && !part.isEmpty())
                runs->push_back({m_line, m_x, part.toString(), style});
            m_x += width(part, style) + (m_drawing ? 1 : 0);
            qsizetype next = take;
            while (next < t.size() && t[next] <= u' ')
                ++next;
            t = t.mid(next);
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
    int width(QStringView text, PieceStyle style) const { return m_measure(text.toString(), style); }
    bool fitsAt(QStringView t, qsizetype length, PieceStyle style) const
    {
        return width(t.left(length), style) + m_x < m_width;
    }

    // The longest start of t that fits on the rest of this screen line: -1 when not even
    // nothing fits. Widths of a text's starts never shrink as characters are added, so the
    // length is found by doubling and halving, measuring starts no longer than twice the
    // answer: a long piece costs about its length over all its screen lines, not its length
    // on each of them.
    qsizetype longestFitting(QStringView t, PieceStyle style) const
    {
        if (!fitsAt(t, 0, style))
            return -1;
        // Most pieces are short and fit whole: one measurement, where the doubling would take
        // half a dozen. A long one is measured by its starts only, as below.
        constexpr qsizetype kMeasuredWholeUpTo = 256;
        const bool isShort = t.size() <= kMeasuredWholeUpTo;
        if (isShort && fitsAt(t, t.size(), style))
            return t.size();
        qsizetype fitting = 0;
        qsizetype tooLong = t.size() + 1;
        for (qsizetype probe = 1;; probe *= 2) {
            if (probe >= t.size()) {
                if (!isShort && fitsAt(t, t.size(), style))
                    return t.size();
                tooLong = t.size();
                break;
            }
            if (!fitsAt(t, probe, style)) {
                tooLong = probe;
                break;
            }
            fitting = probe;
        }
        while (tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            if (fitsAt(t, middle, style))
                fitting = middle;
            else
                tooLong = middle;
        }
        return fitting;
    }

    // How much of t goes on this screen line: all of it when it fits; else up to its last
    // blank that fits (the blank and what follows wrap); else, when the line holds text
    // already, the whole of t moves to a new screen line; else the characters that fit,
    // one at least (none when t starts with a blank). -1 when the new screen line does not
    // fit into the height.
    qsizetype breakAt(QStringView t, PieceStyle style)
    {
        while (true) {
            const qsizetype fitting = longestFitting(t, style);
            if (fitting == t.size())
                return fitting;
            if (fitting >= 0) {
                const qsizetype blank = t.left(fitting + 1).lastIndexOf(u' ');
                if (blank >= 0)
                    return blank;
            }
            if (m_x <= m_lineStart)
                return t[0] == u' ' ? 0 : qMax<qsizetype>(1, fitting);
            // Once: the new screen line holds no text yet.
            newScreenLine();
            if (!lineFits())
                return -1;
        }
    }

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
        qsizetype pos = 0;
        while (pos < listLine.size()) {
            QString first;
            QString href;
            takePiece(listLine, pos, first, href);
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
        qsizetype pos = 0;
        while (pos < listLine.size()) {
            QString first;
            QString href;
            takePiece(listLine, pos, first, href);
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

int HTMLdrawnTextHeight(const QFont& font, int width, int xindent, const QStringList& sl)
{
    const int lineHeight = lineHeightOf(font);
    const LinkLineLayout layout = layoutLines(sl, xindent, QSize(width, std::numeric_limits<int>::max() / 2),
                                              lineHeight, fontMeasure(font, false));
    return layout.lines * lineHeight;
}

void HTMLtextoutRect(QPainter& canvas, TLinkList& linklist, bool selected, const QStringList& sl, int xindent,
                     const QRect& rect)
{
    HTMLtextoutRect(canvas, linklist, selected, sl, xindent, rect, QGuiApplication::palette());
}

void HTMLtextoutRect(QPainter& canvas, TLinkList& linklist, bool selected, const QStringList& sl, int xindent,
                     const QRect& rect, const QPalette& palette)
{
    const QFont base = canvas.font();
    const int lineHeight = lineHeightOf(base);
    LinkLineLayout layout = layoutLines(sl, xindent, rect.size(), lineHeight, fontMeasure(base, false));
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
