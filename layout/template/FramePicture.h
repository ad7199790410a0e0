#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

// Background pictures of boxes. A picture reference is a file path, "*" and the name of a
// built-in decorative frame ("*CFRAME05"), or a "data:" address with a Base64 PNG. Files
// read as bitmaps (BMP, JPEG) are kept in a small process-wide cache, so a picture used by
// many boxes is read once. A picture is a raster (QImage) or a vector drawing (SVG, drawn
// by QtSvg; Windows metafiles are converted into SVG). Everything runs on the user-interface
// thread.
namespace tuvo {

struct TLayoutPicture {
    QImage image;        // a raster picture
    QByteArray svg;      // a vector picture: its SVG document
    QSizeF vectorSize;   // the vector picture's own size, in its user units
    bool bitmap = false; // read as a bitmap or a metafile: the cache keeps those
    // Copies of one loaded picture share the id, so drawings of it at one size and in one
    // set of colours can be kept once for all the boxes that show it.
    quint64 id = 0;

    bool isVector() const { return !svg.isEmpty(); }
    // The picture's width and height in its own units (pixels for rasters).
    QSizeF ownSize() const { return isVector() ? vectorSize : QSizeF(image.size()); }
    bool isEmpty() const { return ownSize().isEmpty(); }
    // Vector pictures and rasters with an alpha channel let the box's fill show through.
    bool transparent() const { return isVector() || image.hasAlphaChannel(); }
};

std::unique_ptr<TLayoutPicture> ClonePicture(const TLayoutPicture* picture);
// A raster picture with a fresh id; none for a null image.
std::unique_ptr<TLayoutPicture> MakeRasterPicture(QImage image);
// A vector picture from an SVG document with a fresh id; none (with a diagnostic naming
// what) when QtSvg cannot read it or it has no size.
std::unique_ptr<TLayoutPicture> MakeVectorPicture(const QByteArray& svg, const QString& what);

// Limits on what a picture may cost: the Base64 text of a data address, and the memory a
// decoded picture may take.
inline constexpr qsizetype kMaxDataUriChars = 32 * 1024 * 1024;
inline constexpr int kPictureAllocationLimitMB = 256;
// The cache keeps at most this many pictures.
inline constexpr int kPictureCacheSize = 31;

// The built-in decorative frames, "CFRAME00" to "CFRAME08": filled once by the program
// at start-up (a frame that cannot be made is left out). Names compare exactly.
void RegisterBuiltInFrame(const QString& name, const TLayoutPicture& picture);
void ClearBuiltInFrames();

// True for every "*" name, false for every data address, else whether the cache holds the
// file (names compared without regard to case) as it is now: a file changed since it was read
// (another modification time or size) is not held; one that is gone is.
bool InCache(const QString& filename);
// Stores a copy of a bitmap or metafile picture, dropping the oldest entry when the cache is full.
void ToCache(const QString& filename, const TLayoutPicture& picture);
// A copy of the built-in frame for a "*" name, of the cached picture for a file, or none.
std::unique_ptr<TLayoutPicture> FromCache(const QString& filename);
void Clearcache();
int CacheCount();

// The picture of a reference (cache, data address or file), or none with a diagnostic.
std::unique_ptr<TLayoutPicture> LoadLayoutPicture(const QString& reference);

// Layouts are shared between people, so the pictures a layout file names are drawn only from
// the layout's own folder, the user's layout folder (LayoutDir) and the program's own
// pictures (its folder and resources), and only in a picture format: a layout cannot have a
// private file of this computer drawn into a chart that is then exported and passed on. The
// reference itself is kept as the file wrote it.
//
// The readers open a LayoutPictureFolder for the time they read; frames given a picture
// meanwhile load it by these rules. Relative names are looked up in the layout's folder, or
// in the user's layout folder while a layout is read from memory.
class LayoutPictureFolder {
public:
    // Reading the layout file in this folder.
    explicit LayoutPictureFolder(const QString& layoutFolder);
    // Reading a layout from memory: the folder of a file being read around it, else none.
    LayoutPictureFolder();
    ~LayoutPictureFolder();
    LayoutPictureFolder(const LayoutPictureFolder&) = delete;
    LayoutPictureFolder& operator=(const LayoutPictureFolder&) = delete;

private:
    bool m_wasReading;
    QString m_previous;
};
// The file a frame loads for its reference: outside a reader the reference itself; while a
// layout is read "*" names and "data:" addresses as they are, a file as its absolute path when
// the rules allow it, else empty (with a diagnostic).
QString AllowedLayoutPicture(const QString& reference);

} // namespace tuvo
