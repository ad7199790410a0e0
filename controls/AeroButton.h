#pragma once

#include "controls/ButtonGlyph.h"
#include "controls/ImageList.h"

#include <QPointer>
#include <QPushButton>

namespace tuvo {

enum class TImagePos { ipLeft, ipRight, ipTop, ipBottom };

// A push button that draws its own picture from an image list on any side of its
// caption, in the style's push-button look (hot under the pointer, default look).
class TAeroButton : public QPushButton {
    Q_OBJECT
public:
    explicit TAeroButton(QWidget* parent = nullptr);

    TImageList* Images() const { return m_images; }
    void SetImages(TImageList* images);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    TImagePos ImagePos() const { return m_imagePos; }
    void SetImagePos(TImagePos pos);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int spacing);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool wrap);
    // A picture strip used when no image list picture is set.
    TButtonGlyph& Glyph() { return m_glyph; }
    // Always "1.0.0.1"; forms may store another value, which is dropped.
    static QString Version() { return QStringLiteral("1.0.0.1"); }

    // Where picture and caption go for the current settings, in widget coordinates.
    ButtonLayoutResult layoutFor(const QRect& content) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasListImage() const;
    QSize glyphSize() const;
    int textFlags() const;

    TButtonGlyph m_glyph;
    QPointer<TImageList> m_images;
    int m_imageIndex = -1;
    TImagePos m_imagePos = TImagePos::ipLeft;
    int m_spacing = 4;
    bool m_wordWrap = false;
};

} // namespace tuvo
