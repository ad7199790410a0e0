#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <stdexcept>

namespace tuvo {

// An action's picture number in the image lists that show it (the galleries draw it from
// their own list), held as the action's dynamic property.
inline constexpr const char* kImageIndexProperty = "ImageIndex";

class TImageListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list of pictures of one size that several controls show by index. The form owns it;
// controls hold a QPointer, so a list that goes away leaves them without pictures.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(QSize imageSize, QObject* parent = nullptr);

    QSize imageSize() const { return m_imageSize; }
    int count() const;
    bool holds(int index) const { return index >= 0 && index < count(); }

    // Fills the list (cleared first) when a picture or the count is first asked for, so a
    // list no window shows costs no memory. The filler adds the pictures with add().
    void fillOnFirstUse(std::function<void(TImageList&)> filler);

    // Adds a picture (scaled to the list's size when it differs). A picture without an
    // alpha channel is made transparent where it has the colour of its bottom-left pixel,
    // as masked image lists do. Answers the new index.
    int add(const QImage& image);
    QPixmap pixmap(int index) const;
    void clear();

    // Adds a strip of pictures of the list's height: a strip taller than that holds several
    // rows, read row by row and left to right (a partial last row or column is left out).
    // Answers the number of pictures added.
    int addStrip(const QImage& strip);

    // The run-time replacement of one picture (the font-colour button's bar). maskColor
    // invalid: the picture keeps its alpha; otherwise pixels of that colour become
    // transparent. Failures throw TImageListError with the fixed English messages
    // "Invalid Image Size", "Unable to Replace Image", "ImageList.Delete: Index out of bounds".
    int addMaskedEx(const QImage& image, const QColor& maskColor);
    void replaceMaskedEx(int index, const QImage& image, const QColor& maskColor);
    void deleteEx(int index);

private:
    void fillIfWaiting() const;

    QSize m_imageSize;
    // Filled on demand from the const readers: the pictures are the list's contents, the
    // waiting filler only when they are made.
    mutable QList<QPixmap> m_images;
    mutable std::function<void(TImageList&)> m_filler;
};

} // namespace tuvo
