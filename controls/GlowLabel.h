#pragma once

#include "controls/AeroButton.h"
#include "controls/ImageList.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tuvo {

enum class TTextLayout { tlTop, tlCenter, tlBottom };

enum class TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

// Shortens a word-wrapped caption until it fits: cut before the last space or tab (or,
// without one, drop the last character) and end it with "...", while the text is taller
// than the room and than one line. `heightOf` measures a text word-wrapped in the room
// left beside a "...". A caption that fits comes back as it is; one shortened to nothing
// comes back empty.
QString shortenWordWrapped(const QString& caption, const std::function<int(const QString&)>& heightOf,
                           int clientHeight, int lineHeight);

// A label that can keep room for a light halo round its caption. There is no glass to
// draw the halo on here, so the caption is drawn plainly where it would stand with the
// halo, and the label keeps the halo's margin on every side.
class TCustomGlowLabel : public QWidget {
    Q_OBJECT
public:
    explicit TCustomGlowLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    bool Glow() const { return m_glow; }
    void SetGlow(bool glow);
    int GlowSize() const { return m_glowSize; }
    void SetGlowSize(int size);
    bool IsGlow() const { return m_glow && m_glowSize > 0; }
    // The halo's margin in pixels for a glow size.
    static int GetExpansion(int glowSize);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool on);
    Qt::Alignment Alignment() const { return m_alignment; } // horizontal part only
    void SetAlignment(Qt::Alignment alignment);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout layout);
    // Counts only without AutoSize.
    TEllipsisPosition EllipsisPosition() const { return m_ellipsis; }
    void SetEllipsisPosition(TEllipsisPosition position);

    // Recomputes the bounds from the caption, font and glow settings.
    void AdjustBounds();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textFlags() const;
    QSize measureCaption(int width) const;

    QString m_caption;
    bool m_glow = false;
    int m_glowSize = 10;
    int m_oldGlowSize = 0; // the glow size the current bounds were enlarged for
    bool m_boundsWithGlow = false;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TTextLayout m_layout = TTextLayout::tlTop;
    TEllipsisPosition m_ellipsis = TEllipsisPosition::epNone;
};

class TGlowLabel : public TCustomGlowLabel {
    Q_OBJECT
public:
    using TCustomGlowLabel::TCustomGlowLabel;
};

// A title label with an optional image-list picture beside its caption.
class TAeroLabel : public QWidget {
    Q_OBJECT
public:
    explicit TAeroLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    TImagePos ImagePos() const { return m_imagePos; }
    void SetImagePos(TImagePos pos);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    int GlowSize() const { return m_glowSize; }
    void SetGlowSize(int size); // 0 to 15; other values are ignored
    static QString Version() { return QStringLiteral("1.0.0.0"); }

    // Where the picture and the caption go for the current settings.
    struct Placement {
        QPoint image;
        QRect caption;
    };
    Placement placement() const;

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hasImage() const;

    QString m_caption;
    QPointer<TImageList> m_images;
    int m_imageIndex = -1;
    TImagePos m_imagePos = TImagePos::ipLeft;
    int m_spacing = 4;
    int m_glowSize = 12;
};

} // namespace tuvo
