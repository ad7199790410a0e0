#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

namespace tuvo {

// A list of pictures of one size that several controls show by index. The form owns it;
// controls hold a QPointer, so a list that goes away leaves them without pictures.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QSize imageSize, QObject* parent = nullptr);

    QSize imageSize() const { return m_imageSize; }
    int count() const { return int(m_images.size()); }
    bool holds(int index) const { return index >= 0 && index < count(); }

    // Adds a picture (scaled to the list's size when it differs). A picture without an
    // alpha channel is made transparent where it has the colour of its bottom-left pixel,
    // as masked image lists do. Answers the new index.
    int add(const QImage& image);
    QPixmap pixmap(int index) const;

private:
    QSize m_imageSize;
    QList<QPixmap> m_images;
};

} // namespace tuvo
