/*
 * Turns a picture reference into a loaded picture and decides which files a layout being read may
 * name. LoadLayoutPicture asks the cache first, which also answers for the "*" frames, then
 * decodes a data address or reads a file and offers the result of a file to the cache.
 * AllowedLayoutPicture is a separate step that consults the state set by a LayoutPictureFolder;
 * LoadLayoutPicture does not check it, so a caller reading a layout has to pass the reference
 * through it first. The reading state, the frames, the cache and the id counter are function-local
 * statics without locks.
 */
#include "layout/template/FramePicture.h"

#include "layout/template/LayoutLog.h"
#include "layout/template/MetafileConverter.h"
#include "settings/Language.h"
#include "settings/ProgramFiles.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tuvo {

namespace {

// Whether a layout is being read, and the folder of its file (empty when read from memory).
struct LayoutReading {
    bool active = false;
    QString folder;
};

// The one state shared by LayoutPictureFolder, which sets and restores it, and
// AllowedLayoutPicture, which goes by it.
LayoutReading& layoutReading()
{
    static LayoutReading reading;
    return reading;
}

bool isPictureExtension(const QString& suffix)
{
    const QByteArray key = suffix.toLower().toLatin1();
    if (key.isEmpty())
        return false;
    // SVG and the metafiles are named here because loadFile reads them without QImageReader, so
    // its format list need not contain them. That list holds lower-case names, hence the
    // lower-cased key: "PNG" is looked up as "png".
    return key == "svg" || key == "wmf" || key == "emf" || key == "jpg" || key == "jpeg"
           || QImageReader::supportedImageFormats().contains(key);
}

// Whether the file (absolute, links followed) lies in the folder or below it.
bool liesIn(const QString& file, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // The prefix test below needs canonical paths on both sides; the caller passes the file
    // already resolved. A folder that does not exist gives an empty path here and contains
    // nothing.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    // The added slash keeps sibling folders out: with the root "/a/lay", "/a/lay/x.png" passes and
    // "/a/layout2/x.png" does not.
    return file == root || file.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// Keyed by the name without the leading "*", which FromCache strips before it looks.
std::map<QString, TLayoutPicture>& builtInFrames()
{
    static std::map<QString, TLayoutPicture> frames;
    return frames;
}

quint64 nextPictureId()
{
    static quint64 last = 0;
    // Counting starts at 1, so 0 stays the mark of a picture that was given no id here.
    return ++last;
}

// What tells a changed file from the one read: a portrait replaced under the same name is
// read anew, not drawn from the cache.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& filename)
{
    const QFileInfo info(filename);
    // A missing file keeps the default size of -1, which holds() takes as the sign that it is
    // gone.
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}

struct CacheEntry {
    QString name;
    TLayoutPicture picture;
    FileStamp stamp;
};

// A file that is gone (or cannot be looked at) keeps being drawn from the cache, as before.
bool holds(const CacheEntry& entry, const QString& filename)
{
    // The name goes first, so the disk is asked only about an entry for this very file.
    if (entry.name.compare(filename, Qt::CaseInsensitive) != 0)
        return false;
    const FileStamp now = stampOf(filename);
    return now.size < 0 || now == entry.stamp;
}

// Oldest entry first: ToCache appends at the end and drops from the front. A hit does not move an
// entry, so age counts from storing, not from last use.
std::vector<CacheEntry>& cache()
{
    static std::vector<CacheEntry> entries;
    return entries;
}

bool isBuiltInName(const QString& reference)
{
    return reference.startsWith(u'*');
}

bool isDataAddress(const QString& reference)
{
    return reference.startsWith(QLatin1String("data:"));
}

// Reads one picture, refusing one whose decoded size would pass the limit.
std::unique_ptr<TLayoutPicture> readImage(QImageReader& reader, const QString& what)
{
    const QSize size = reader.size();
    // Reckons four bytes a pixel before anything is decoded: 8192 x 8192 gives exactly 256 MB and
    // passes, 8192 x 8193 is refused. The product is taken in qint64 because 30000 x 30000 x 4
    // would not fit an int. A format that cannot tell its size beforehand skips this test.
    if (size.isValid()
        && qint64(size.width()) * size.height() * 4 > qint64(kPictureAllocationLimitMB) * 1024 * 1024) {
        layoutDiagnostic(QStringLiteral("Picture too large to show: %1").arg(what));
        return nullptr;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        layoutDiagnostic(QStringLiteral("Picture cannot be read: %1 (%2)").arg(what, reader.errorString()));
        return nullptr;
    }
    return MakeRasterPicture(std::move(image));
}

std::unique_ptr<TLayoutPicture> loadDataAddress(const QString& reference)
{
    // Drops the five characters of "data:", so the rest starts with the media type.
    const QString rest = reference.mid(5);
    const QLatin1String png("image/png;base64,");
    const QLatin1String emf("image/x-emf;base64,");
    const bool metafile = rest.startsWith(emf);
    if (!rest.startsWith(png) && !metafile) {
        layoutDiagnostic(QStringLiteral("Unknown kind of embedded picture"));
        return nullptr;
    }
    if (rest.size() > kMaxDataUriChars) {
        layoutDiagnostic(QStringLiteral("Embedded picture too large"));
        return nullptr;
    }
    QByteArray text = rest.mid(metafile ? emf.size() : png.size()).toLatin1();
    // Wrapped Base64 text contains blanks and line breaks, which the strict decoding below would
    // take for errors.
    text.removeIf([](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        layoutDiagnostic(QStringLiteral("Embedded picture is damaged"));
        return nullptr;
    }
    if (metafile) {
        const QByteArray svg = ConvertMetafile(*decoded, QStringLiteral("embedded metafile"));
        return svg.isEmpty() ? nullptr : MakeVectorPicture(svg, QStringLiteral("embedded metafile"));
    }
    QBuffer buffer(&*decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    return readImage(reader, QStringLiteral("embedded picture"));
}

std::unique_ptr<TLayoutPicture> loadFile(const QString& filename)
{
    const QFileInfo info(filename);
    if (!info.isFile()) {
        layoutDiagnostic(QStringLiteral("Picture file not found: %1").arg(filename));
        return nullptr;
    }
    const QString ext = info.suffix().toUpper();
    const bool metafile = ext == QLatin1String("WMF") || ext == QLatin1String("EMF");
    if (metafile || ext == QLatin1String("SVG")) {
        QFile file(filename);
        // The size is tested before the file is opened, so an oversized one is not taken into
        // memory. SVG files share the limit of data addresses.
        if (info.size() > (metafile ? kMaxMetafileBytes : kMaxDataUriChars)
            || !file.open(QIODevice::ReadOnly)) {
            layoutDiagnostic(QStringLiteral("Picture cannot be read: %1").arg(filename));
            return nullptr;
        }
        QByteArray svg = file.readAll();
        // For a metafile the bytes are replaced by the converted SVG, so both kinds go on alike
        // from here; an empty result means the conversion failed.
        if (metafile && (svg = ConvertMetafile(svg, filename)).isEmpty())
            return nullptr;
        auto picture = MakeVectorPicture(svg, filename);
        if (picture)
            picture->bitmap = metafile; // the cache keeps metafiles as it keeps bitmaps
        return picture;
    }
    QImageReader reader(filename);
    auto picture = readImage(reader, filename);
    // ToCache stores only pictures with this flag, so a PNG, for example, is read from disk again
    // at each load.
    if (picture)
        picture->bitmap =
            ext == QLatin1String("JPG") || ext == QLatin1String("JPEG") || ext == QLatin1String("BMP");
    return picture;
}

} // namespace

std::unique_ptr<TLayoutPicture> ClonePicture(const TLayoutPicture* picture)
{
    return picture ? std::make_unique<TLayoutPicture>(*picture) : nullptr;
}

std::unique_ptr<TLayoutPicture> MakeRasterPicture(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto picture = std::make_unique<TLayoutPicture>();
    picture->image = std::move(image);
    picture->id = nextPictureId();
    return picture;
}

std::unique_ptr<TLayoutPicture> MakeVectorPicture(const QByteArray& svg, const QString& what)
{
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.isValid() ? renderer.viewBoxF().size() : QSizeF();
    // isEmpty catches zero and negative sides, the finite tests catch NaN and infinity, so a
    // vector picture made here has a usable width and height.
    if (size.isEmpty() || !std::isfinite(size.width()) || !std::isfinite(size.height())) {
        layoutDiagnostic(QStringLiteral("Picture cannot be read: %1").arg(what));
        return nullptr;
    }
    auto picture = std::make_unique<TLayoutPicture>();
    picture->svg = svg;
    picture->vectorSize = size;
    picture->id = nextPictureId();
    return picture;
}

void RegisterBuiltInFrame(const QString& name, const TLayoutPicture& picture)
{
    builtInFrames()[name] = picture;
}

void ClearBuiltInFrames()
{
    builtInFrames().clear();
}

bool InCache(const QString& filename)
{
    // True even for a frame nobody registered: LoadLayoutPicture then gets nothing from FromCache
    // and reports an unknown built-in picture, instead of looking for a file of that name.
    if (isBuiltInName(filename))
        return true;
    if (isDataAddress(filename))
        return false;
    for (const CacheEntry& entry : cache())
        if (holds(entry, filename))
            return true;
    return false;
}

void ToCache(const QString& filename, const TLayoutPicture& picture)
{
    auto& entries = cache();
    // An entry of an older state of the file goes: it is never drawn again.
    std::erase_if(entries, [&filename](const CacheEntry& entry) {
        return entry.name.compare(filename, Qt::CaseInsensitive) == 0;
    });
    if (int(entries.size()) >= kPictureCacheSize)
        entries.erase(entries.begin());
    if (picture.bitmap)
        entries.push_back({filename, picture, stampOf(filename)});
}

std::unique_ptr<TLayoutPicture> FromCache(const QString& filename)
{
    if (isBuiltInName(filename)) {
        const auto& frames = builtInFrames();
        const auto found = frames.find(filename.mid(1, 255));
        if (found == frames.end())
            return nullptr;
        // Callers get a copy they own, so clearing the frames or the cache does not touch pictures
        // already handed out. QImage and QByteArray share their data, which keeps the copy cheap.
        return std::make_unique<TLayoutPicture>(found->second);
    }
    for (const CacheEntry& entry : cache())
        if (holds(entry, filename))
            return std::make_unique<TLayoutPicture>(entry.picture);
    return nullptr;
}

void Clearcache()
{
    cache().clear();
}

int CacheCount()
{
    return int(cache().size());
}

std::unique_ptr<TLayoutPicture> LoadLayoutPicture(const QString& reference)
{
    if (reference.isEmpty())
        return nullptr;
    if (InCache(reference)) {
        auto picture = FromCache(reference);
        if (!picture)
            layoutDiagnostic(QStringLiteral("Unknown built-in picture: %1").arg(reference));
        return picture;
    }
    if (isDataAddress(reference))
        return loadDataAddress(reference);
    auto picture = loadFile(reference);
    // Only files are offered to the cache; a data address returned above and is decoded anew each
    // time.
    if (picture)
        ToCache(reference, *picture);
    return picture;
}

// The former state is saved before it is replaced, so readers can nest. They must end in reverse
// order, as scoped objects do, or the destructor would put back the wrong folder.
LayoutPictureFolder::LayoutPictureFolder(const QString& layoutFolder)
    : m_wasReading(layoutReading().active), m_previous(layoutReading().folder)
{
    layoutReading() = {true, layoutFolder};
}

LayoutPictureFolder::LayoutPictureFolder()
    : m_wasReading(layoutReading().active), m_previous(layoutReading().folder)
{
    layoutReading().active = true;
}

LayoutPictureFolder::~LayoutPictureFolder()
{
    layoutReading() = {m_wasReading, m_previous};
}

QString AllowedLayoutPicture(const QString& reference)
{
    if (!layoutReading().active || reference.isEmpty() || isBuiltInName(reference)
        || isDataAddress(reference))
        return reference;
    QString name = reference;
    // Lets a relative name written with backslashes, such as "pics\a.png", be found on platforms
    // where only "/" separates folders.
    name.replace(u'\\', u'/');
    // The program's own resources.
    if (name.startsWith(QLatin1String(":/")))
        return name;
    const QString& layoutFolder = layoutReading().folder;
    const QString from = layoutFolder.isEmpty() ? LayoutDir : layoutFolder;
    // Never looked up in the folder the program was started in.
    const bool relative = !QDir::isAbsolutePath(name);
    // canonicalFilePath resolves ".." and links, so "../x.png" is judged by where it really lies.
    // It is empty for a file that does not exist, which is therefore refused below with the same
    // diagnostic.
    const QString file = relative && from.isEmpty()
                             ? QString()
                             : QFileInfo(relative ? QDir(from).filePath(name) : name).canonicalFilePath();
    // The suffix is taken from the resolved file, so a link called "a.png" counts as whatever it
    // points to.
    const bool allowed = !file.isEmpty() && isPictureExtension(QFileInfo(file).suffix())
                         && (liesIn(file, layoutFolder) || liesIn(file, LayoutDir)
                             || liesIn(file, programLocations().programFolder));
    if (!allowed) {
        layoutDiagnostic(
            QStringLiteral("Picture not taken from outside the layout folders: %1").arg(reference));
        return {};
    }
    return file;
}

} // namespace tuvo
