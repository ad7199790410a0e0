#include "controls/HtmlRows.h"

#include "controls/ImageList.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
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
    while (at < html.size()) {
        const qsizetype open = html.indexOf(QLatin1Char('<'), at);
        const qsizetype textEnd = open < 0 ? html.size() : open;
        out += keepBlankRuns(html.mid(at, textEnd - at));
        if (open < 0)
            break;
        const qsizetype close = html.indexOf(QLatin1Char('>'), open);
        const qsizetype tagEnd = close < 0 ? html.size() : close + 1;
        out += html.mid(open, tagEnd - open);
        at = tagEnd;
    }
    out.replace(indent, QStringLiteral("<p style=\"margin-left:\\1px\">"));
    out.replace(picture, QStringLiteral("<img style=\"vertical-align:middle\" src="));
    return out;
}

THtmlRowDocument::THtmlRowDocument(const TImageList* images, QObject* parent)
    : QTextDocument(parent), m_images(images)
{
    setDocumentMargin(0);
}

void THtmlRowDocument::setRow(const QString& html, const QFont& font)
{
    setDefaultFont(font);
    setHtml(htmlRowToRichText(html));
}

QVariant THtmlRowDocument::loadResource(int type, const QUrl& name)
{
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
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setRow(html, font);
    return qCeil(document.idealWidth());
}

QString htmlRowLinkAt(const QString& html, const QFont& font, int width, QPointF point, const TImageList* images)
{
    THtmlRowDocument document(images);
    document.setRow(html, font);
    document.setTextWidth(width);
    return document.documentLayout()->anchorAt(point);
}

void drawHtmlRow(QPainter& painter, const QRect& rect, const QString& html, const QFont& font,
                 const QPalette& palette, bool selected, const TImageList* images)
{
    THtmlRowDocument document(images);
    const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // On the selection's colour links keep their underline but not their blue.
    document.setDefaultStyleSheet(linkStyle(selected ? text : palette.color(QPalette::Link)));
    document.setRow(html, font);
    document.setTextWidth(rect.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    context.palette.setColor(QPalette::Text, text);
    context.clip = QRectF(0, 0, rect.width(), rect.height());
    painter.save();
    const qreal top = rect.top() + std::max<qreal>(0, (rect.height() - document.size().height()) / 2);
    painter.translate(rect.left(), top);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

THtmlRowLabel::THtmlRowLabel(const TImageList* images, QWidget* parent) : QWidget(parent), m_document(images)
{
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
    m_document.setDefaultStyleSheet(linkStyle(palette().color(QPalette::Link)));
    m_document.setRow(m_html, font());
    m_document.setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

QString THtmlRowLabel::linkAt(QPoint point) const
{
    return m_document.documentLayout()->anchorAt(point);
}

int THtmlRowLabel::linkLeft(const QString& fragment, int width) const
{
    m_document.setTextWidth(width);
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (!part.charFormat().isAnchor() || !part.charFormat().anchorHref().contains(fragment))
                continue;
            const int inBlock = part.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(inBlock);
            if (!line.isValid())
                return -1;
            return qRound(block.layout()->position().x() + line.cursorToX(inBlock));
        }
    }
    return -1;
}

QSize THtmlRowLabel::sizeHint() const
{
    return QSize(htmlRowWidth(m_html, font(), m_document.images()), heightForWidth(width() > 0 ? width() : 200));
}

int THtmlRowLabel::heightForWidth(int width) const
{
    // Laying the parsed row out again is cheap; parsing it anew is not (a page of many
    // rows asks every label).
    m_document.setTextWidth(width);
    const int height = std::max(qCeil(m_document.size().height()), fontMetrics().height());
    if (width != this->width() && this->width() > 0)
        m_document.setTextWidth(this->width());
    return height;
}

void THtmlRowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                             QPalette::WindowText));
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
        emit mouseMoved(event->globalPosition().toPoint());
        const QString target = linkAt(event->position().toPoint());
        if (!target.isEmpty()) {
            emit linkClicked(target);
            return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void THtmlRowLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_document.setTextWidth(width());
}

void THtmlRowLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        relayout();
}

} // namespace tuvo
