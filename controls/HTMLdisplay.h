#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFont;
class QPainter;
class QPalette;

// Lines of text with links ("<A HREF="...">...</A>"; every other tag is dropped),
// word-wrapped into a rectangle: measured, drawn, and hit-tested afterwards. Task lists
// draw each task this way (title, then the description's lines).
namespace tuvo::HTMLdisplay {

// One drawn link. Screen lines count from 0 at the rectangle's top; x is the pen offset
// from the rectangle's left.
struct TLink {
    int startline = 0;
    int startx = 0;
    int endline = 0;
    int endx = 0;
    QString href;
};

// The caller owns the links and empties the list before drawing an item again.
using TLinkList = std::vector<std::unique_ptr<TLink>>;

// Takes the next piece off the front of s: text to draw in `first`, the link target in
// `href` (empty for plain text). Entities are left as they stand.
void GetHTMLpiece(QString& s, QString& first, QString& href);

enum class PieceStyle { Regular, Bold, Link };

// Width in pixels of a text in a style; the widgets measure with QFontMetrics.
using TextWidth = std::function<int(const QString& text, PieceStyle style)>;

struct DrawnRun {
    int line = 0;
    int x = 0;
    QString text;
    PieceStyle style = PieceStyle::Regular;
};

struct LinkLineLayout {
    std::vector<DrawnRun> runs;
    TLinkList links;
    int lines = 0; // screen lines used
};

// The screen lines the list lines need in a rectangle `width` pixels wide, continuation
// lines starting at `xindent`; every text regular.
int measureLines(const QStringList& sl, int xindent, int width, const TextWidth& measure);

// What drawing into a rectangle of the given size puts where: the first piece bold, links
// recorded, nothing below the last whole line.
LinkLineLayout layoutLines(const QStringList& sl, int xindent, QSize rect, int lineHeight,
                           const TextWidth& measure);

// The first link under the point (relative to the rectangle's top left), or null.
const TLink* linkAt(const TLinkList& links, int lineHeight, int x, int y);

// The same on real fonts.
int HTMLtextheight(const QFont& font, const QRect& rect, int xindent, const QStringList& sl);
// The height HTMLtextoutRect takes for the lines: drawing sets the pieces a pixel apart
// and the first piece bold, so it may need more lines than HTMLtextheight counts. Lists
// that size their rows to the drawn text measure with this.
int HTMLdrawnTextHeight(const QFont& font, int width, int xindent, const QStringList& sl);
// Draws in the text and link colours of the palette (its current colour group), or in its
// highlighted-text colour when the item is selected: links stay underlined, and are never
// link blue on the selection's blue.
void HTMLtextoutRect(QPainter& canvas, TLinkList& linklist, bool selected, const QStringList& sl, int xindent,
                     const QRect& rect, const QPalette& palette);
void HTMLtextoutRect(QPainter& canvas, TLinkList& linklist, bool selected, const QStringList& sl, int xindent,
                     const QRect& rect);
const TLink* HTMLgetLinkAt(const QFont& font, const TLinkList& links, int x, int y);
QString HTMLgetHREFAt(const QFont& font, const TLinkList& links, int x, int y);

} // namespace tuvo::HTMLdisplay
