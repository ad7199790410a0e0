/*
 * Rewrites a row's small HTML into rich text Qt can show, then measures, hit-tests and paints it
 * through a text document. The free functions that measure, hit-test and draw parse the row into a
 * fresh document on each call, while the label keeps one parsed document and lays it out again as
 * its width changes. Font and style sheet have to be set before the row is parsed, and the text
 * width before any position is asked for. In the label, painting, link lookup and size queries
 * share that one document, so whoever changes its width affects the others.
 */
#include "controls/HtmlRows.h"

#include "controls/ImageList.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>
#include <QUrl>
#include <QtMath>

#include <algorithm>

namespace tuvo {

namespace {

// A blank inside a run of blanks would collapse in rich text; it is made a fixed one.
QString keepBlankRuns(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Both neighbours are looked at, so every blank of a run is fixed: "a  b" becomes
        // "a&nbsp;&nbsp;b". A lone blank stays as it is, so the row can still wrap there.
        const bool inRun = c == QLatin1Char(' ')
                           && ((i > 0 && text.at(i - 1) == QLatin1Char(' '))
                               || (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(' ')));
        if (inRun)
            out += QLatin1String("&nbsp;");
        else
            out += c;
    }
    return out;
}

QString linkStyle(const QColor& color)
{
    return QStringLiteral("a { color: %1; }").arg(color.name());
}

// The most a label asks to keep for its longest word.
constexpr int kLongestWordRoom = 240;

} // namespace

QString htmlRowToRichText(const QString& html)
{
    static const QRegularExpression indent(QStringLiteral(R"re(<p\s+indent\s*=\s*"?(\d+)"?\s*>)re"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression picture(QStringLiteral(R"re(<img\s+src\s*=)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(html.size() + 32);
    // Tags pass as they stand (but for the two rewritten below); the text between them
    // keeps its runs of blanks.
    qsizetype at = 0;
    // Each pass copies one stretch of text and the tag after it. Blanks on the two sides of a tag
    // are seen in separate calls, so they don't count as one run.
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        const qsizetype textEnd = open < 0 ? html.size() : open;
        out += keepBlankRuns(html.mid(at, textEnd - at));
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(QLatin1Char('>'), open);
        // A "<" with no ">" after it takes the rest of the row as its tag and ends the loop.
        const qsizetype tagEnd = close < 0 ? html.size() : close + 1;
        out += html.mid(open, tagEnd - open);
        at = tagEnd;
    }
    // The captured digits become pixels: <p indent="20"> turns into a paragraph with
    // margin-left:20px. A <p> with further attributes doesn't match and passes unchanged.
    out.replace(indent, QStringLiteral("<p style=\"margin-left:\\1px\">"));
    // Only the start of the tag is replaced, so the picture's number and whatever follows it stay
    // in place. The style centres pictures on the text beside them.
    out.replace(picture, QStringLiteral("<img style=\"vertical-align:middle\" src="));
    return out;
}

THtmlRowDocument::THtmlRowDocument(const TImageList* images, QObject* parent)
    : QTextDocument(parent), m_images(images)
{
    // Without a margin, document coordinates start at the row's own top left, which the width,
    // link and paint code count on.
    setDocumentMargin(0);
    // Rows break between words only: "unknown" never becomes "unkno" and "wn".
    QTextOption option = defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    setDefaultTextOption(option);
}

void THtmlRowDocument::setRow(const QString& html, const QFont& font)
{
    // The font goes in before the parse, since relative sizes in the row are worked out from it.
    setDefaultFont(font);
    setHtml(htmlRowToRichText(html));
}

QVariant THtmlRowDocument::loadResource(int type, const QUrl& name)
{
    // For "idx:5" the scheme is "idx" and the path "5". The list is held by a guarded pointer, so
    // once it is destroyed its pictures come out as the transparent pixel below.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("idx")) {
        bool ok = false;
        const int index = name.path().toInt(&ok);
        if (ok && m_images && m_images->holds(index))
            return m_images->pixmap(index);
        // A number the list lacks shows nothing (Qt would put its broken-picture sign).
        QPixmap nothing(1, 1);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    // Rows never load anything from files or the network.
    return QVariant();
}

int htmlRowWidth(const QString& html, const QFont& font, const TImageList* images)
{
    THtmlRowDocument document(images);
    QTextOption option = document.defaultTextOption();
    // With wrapping off the ideal width is that of the whole row on one line; rounding up keeps a
    // fraction of a pixel from being cut.
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setRow(html, font);
    return qCeil(document.idealWidth());
}

QString htmlRowLinkAt(const QString& html, const QFont& font, int width, QPointF point,
                      const TImageList* images)
{
    THtmlRowDocument document(images);
    document.setRow(html, font);
    // The width must be the one the row was painted at, or the lines break elsewhere and the point
    // meets the wrong link.
    document.setTextWidth(width);
    return document.documentLayout()->anchorAt(point);
}

bool drawHtmlRow(QPainter& painter, const QRect& rect, const QString& html, const QFont& font,
                 const QPalette& palette, bool selected, const TImageList* images)
{
    THtmlRowDocument document(images);
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On the selection's colour links keep their underline but not their blue.
    document.setDefaultStyleSheet(linkStyle(selected ? text : palette.color(QPalette::Link)));
    // A row too wide for its line is cut at the right and marked, not wrapped out of sight.
    const bool tooWide = htmlRowWidth(html, font, images) > rect.width();
    // Wrapping is turned off before the row is set, so that an overlong row stays on one line for
    // the clip to cut.
    if (tooWide) {
        QTextOption option = document.defaultTextOption();
        option.setWrapMode(QTextOption::NoWrap);
        document.setDefaultTextOption(option);
    }
    document.setRow(html, font);
    // On the selection's colour the row's own colours (grey dates, a red mark) would be
    // hard to read: the whole row takes the highlighted text's colour.
    if (selected) {
        // Merging changes only the foreground: bold, underline and links remain as parsed.
        QTextCursor whole(&document);
        whole.select(QTextCursor::Document);
        QTextCharFormat readable;
        readable.setForeground(text);
        whole.mergeCharFormat(readable);
    }
    document.setTextWidth(rect.width());
    const QString dots(QChar(0x2026));
    const int dotsWidth = tooWide ? QFontMetrics(font).horizontalAdvance(dots) + 2 : 0;
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.palette.setColor(QPalette::Text, text);
    // The text gives up the strip the dots need. In a rectangle 100 wide with dots 10 wide,
    // dotsWidth is 12, so text shows in the first 88 pixels and the dots fill the last 12.
    context.clip = QRectF(0, 0, std::max(0, rect.width() - dotsWidth), rect.height());
    painter.save();
    // A lower row is centred; one higher than the rectangle starts at its top and is clipped
    // below.
    const qreal top = rect.top() + std::max<qreal>(0, (rect.height() - document.size().height()) / 2);
    painter.translate(rect.left(), top);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
    if (tooWide) {
        painter.save();
        painter.setFont(font);
        painter.setPen(text);
        const int lineHeight = std::min(rect.height(), QFontMetrics(font).height());
        // QRect::right() is the last pixel inside, so the added 1 gives the true edge to count
        // back from.
        painter.drawText(QRect(rect.right() + 1 - dotsWidth, int(top), dotsWidth, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, dots);
        painter.restore();
    }
    return tooWide;
}

THtmlRowLabel::THtmlRowLabel(const TImageList* images, QWidget* parent) : QWidget(parent), m_document(images)
{
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change over links.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void THtmlRowLabel::setHtml(const QString& html)
{
    m_html = html;
    relayout();
}

void THtmlRowLabel::relayout()
{
    // Only a row with a link can be reached by Tab. The focused index is not reset here, so it may
    // lie past the links of a new text; its users check the range.
    setFocusPolicy(m_html.contains(QLatin1String("<a "), Qt::CaseInsensitive) ? Qt::TabFocus : Qt::NoFocus);
    m_document.setDefaultStyleSheet(linkStyle(palette().color(QPalette::Link)));
    m_document.setRow(m_html, font());
    // Before the label has a width, -1 leaves the row unbroken.
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

QString THtmlRowLabel::linkAt(QPoint point) const
{
    return m_document.documentLayout()->anchorAt(point);
}

// Walks the text fragments of each block and turns anchors into label coordinates using the
// current layout. Neighbouring pieces with the same target are joined when they touch: a picture
// ending at pixel 15 and text starting at 16 give one link, as 15 + 1 >= 16.
std::vector<THtmlRowLabel::Link> THtmlRowLabel::links() const
{
    std::vector<Link> found;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QPointF origin = block.layout()->position();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (!part.charFormat().isAnchor())
                continue;
            const int from = part.position() - block.position();
            const int to = from + part.length();
            const QTextLine line = block.layout()->lineForTextPosition(from);
            if (!line.isValid())
                continue;
            // Looks up the link's last character, to - 1, because position "to" may already belong
            // to the next line.
            const QTextLine last = block.layout()->lineForTextPosition(std::max(from, to - 1));
            // A link that wraps gets a rectangle only on its first line, reaching to the end of
            // that line's text.
            const qreal right = last.isValid() && last.lineNumber() == line.lineNumber()
                                    ? line.cursorToX(to)
                                    : line.naturalTextWidth();
            const QRectF rect(origin.x() + line.cursorToX(from), origin.y() + line.y(),
                              right - line.cursorToX(from), line.height());
            // A link split into pieces (a picture and a text) is one link.
            if (!found.empty() && found.back().href == part.charFormat().anchorHref()
                && found.back().rect.right() + 1 >= qFloor(rect.left()))
                found.back().rect = found.back().rect.united(rect.toAlignedRect());
            else
                found.push_back({part.charFormat().anchorHref(), rect.toAlignedRect()});
        }
    }
    return found;
}

int THtmlRowLabel::linkLeft(const QString& fragment, int width) const
{
    // links() measures whatever layout the document has, so the width is set first.
    m_document.setTextWidth(width);
    for (const Link& link : links()) {
        if (link.href.contains(fragment))
            return link.rect.left();
    }
    return -1;
}

QSize THtmlRowLabel::sizeHint() const
{
    // The preferred width is the unwrapped row; the height is for the present width, or for 200
    // pixels while the label has none.
    return QSize(htmlRowWidth(m_html, font(), m_document.images()),
                 heightForWidth(width() > 0 ? width() : 200));
}

QSize THtmlRowLabel::minimumSizeHint() const
{
    // The longest word, so that no word is cut; a very long one (a path, an address) may be,
    // rather than hold the whole window wide.
    THtmlRowDocument words(m_document.images());
    words.setRow(m_html, font());
    // At width 0 the text breaks at every chance, so the ideal width is that of the widest piece
    // left.
    words.setTextWidth(0);
    return QSize(std::min(qCeil(words.idealWidth()), kLongestWordRoom), fontMetrics().height());
}

int THtmlRowLabel::heightForWidth(int width) const
{
    // Laying the parsed row out again is cheap; parsing it anew is not (a page of many
    // rows asks every label).
    m_document.setTextWidth(width);
    // An empty row still takes one line of the font.
    const int height = std::max(qCeil(m_document.size().height()), fontMetrics().height());
    // The question may be about another width than the label's own, so the layout is put back;
    // painting and link lookup would otherwise use the asked width.
    if (width != this->width() && this->width() > 0)
        m_document.setTextWidth(this->width());
    return height;
}

void THtmlRowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasFocus()) {
        const std::vector<Link> all = links();
        // The index is checked against the links found now, since the row may have changed since
        // it was set.
        if (m_focusedLink >= 0 && m_focusedLink < int(all.size())) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = all[size_t(m_focusedLink)].rect.adjusted(-1, 0, 1, 0);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(
        QPalette::Text,
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    m_document.documentLayout()->draw(&painter, context);
}

void THtmlRowLabel::mouseMoveEvent(QMouseEvent* event)
{
    const bool overLink = !linkAt(event->position().toPoint()).isEmpty();
    setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    emit mouseMoved(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void THtmlRowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Sent before linkClicked, so a receiver already knows the place when the click arrives.
        emit mouseMoved(event->globalPosition().toPoint());
        const QString target = linkAt(event->position().toPoint());
        if (!target.isEmpty()) {
            emit linkClicked(target);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void THtmlRowLabel::keyPressEvent(QKeyEvent* event)
{
    const std::vector<Link> all = links();
    const int count = int(all.size());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up ? -1 : 1;
            // The ends hold rather than wrap round: with 3 links, Right on index 2 stays at 2.
            // From -1 either direction lands on 0.
            m_focusedLink = std::clamp(m_focusedLink + step, 0, count - 1);
            update();
        }
        // Arrow keys are used up here even when the row has no links.
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_focusedLink >= 0 && m_focusedLink < count) {
            // Menus the link opens appear below it, as they do where the mouse clicked.
            const Link& link = all[size_t(m_focusedLink)];
            emit mouseMoved(mapToGlobal(link.rect.bottomLeft()));
            emit linkClicked(link.href);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void THtmlRowLabel::focusInEvent(QFocusEvent* event)
{
    const int count = int(links().size());
    // Shift+Tab enters at the last link, other ways at the first; -1 means there is nothing to
    // focus.
    m_focusedLink = count == 0 ? -1 : event->reason() == Qt::BacktabFocusReason ? count - 1 : 0;
    update();
    QWidget::focusInEvent(event);
}

void THtmlRowLabel::focusOutEvent(QFocusEvent* event)
{
    // The index is kept; the repaint just removes the frame, which is drawn only with focus.
    update();
    QWidget::focusOutEvent(event);
}

void THtmlRowLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void THtmlRowLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font and link colour are taken in when the row is parsed, so a change of either needs a new
    // parse, not just a repaint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        relayout();
}

} // namespace tuvo
