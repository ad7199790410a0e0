#pragma once

#include "controls/ImageList.h"

#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <QWidget>

#include <vector>

class QFont;
class QPainter;
class QPalette;

// The small HTML of the editors' rows and list lines: links (<a href>), bold, <font color>,
// <p indent="N"> and pictures taken by number from an image list (<img src="idx:N">),
// shown as Qt rich text. Runs of blanks keep their width, as the rows use them to space
// their parts. Texts from records or catalogues are escaped (escapeHtmlLite) before they
// enter it.
namespace tuvo {

// The rich text Qt shows for such a row.
QString htmlRowToRichText(const QString& html);

// A document of one row, with the pictures of its image list.
class THtmlRowDocument : public QTextDocument {
public:
    explicit THtmlRowDocument(const TImageList* images = nullptr, QObject* parent = nullptr);
    const TImageList* images() const { return m_images; }
    void setRow(const QString& html, const QFont& font);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QPointer<const TImageList> m_images;
};

// The width in pixels the row takes on one line in the font.
int htmlRowWidth(const QString& html, const QFont& font, const TImageList* images = nullptr);
// The link target under a point of a row laid out at a width (relative to its top left);
// empty when no link is there.
QString htmlRowLinkAt(const QString& html, const QFont& font, int width, QPointF point,
                      const TImageList* images = nullptr);
// Draws a row into a rectangle in the palette's colours, or when selected (list delegates)
// wholly in its highlighted-text colour, the row's own colours included. A row wider than
// the rectangle stays on its line and ends in "..." at the right edge; the result tells
// whether it was shortened so.
bool drawHtmlRow(QPainter& painter, const QRect& rect, const QString& html, const QFont& font,
                 const QPalette& palette, bool selected, const TImageList* images = nullptr);

// A label that shows one row, wraps it to its width, takes the height it needs, and tells
// which link was clicked; the pointing hand shows over links. From the keyboard, Tab comes
// to the row's links, the arrow keys go from link to link, and Enter or Space clicks one.
class THtmlRowLabel : public QWidget {
    Q_OBJECT
public:
    explicit THtmlRowLabel(const TImageList* images, QWidget* parent = nullptr);

    void setHtml(const QString& html);
    const QString& html() const { return m_html; }
    // The link target under a point of the label; empty when none.
    QString linkAt(QPoint point) const;
    // Where the first link whose target contains fragment starts (x on the label, as laid
    // out at width), or -1 when the row has none.
    int linkLeft(const QString& fragment, int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void linkClicked(const QString& target);
    // The mouse moved over the label (global position), for menus that open where it is.
    void mouseMoved(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();
    struct Link {
        QString href;
        QRect rect;
    };
    // The row's links where they stand at the label's width, in text order.
    std::vector<Link> links() const;

    QString m_html;
    mutable THtmlRowDocument m_document;
    int m_focusedLink = -1;
};

} // namespace tuvo
