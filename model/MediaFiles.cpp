/*
 * Sorts format texts into media kinds, turns stored media names into paths, and checks what a path
 * leads to. The extension tables are shared: the picture table serves both the sorting and the
 * check of a file's suffix. Resolving works on the text of the names, while the two checks that
 * follow look at the disk, so they expect a name that has been resolved already. The one-argument
 * form of resolving reads the open tree; the other functions work from their arguments alone.
 */
#include "model/MediaFiles.h"

#include "model/FamTree.h"

#include <QDir>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QMimeDatabase>

#include <algorithm>
#include <iterator>

#include <sys/stat.h>

namespace tuvo {

namespace {

// The extensions of the picture readers, in the order they were registered.
constexpr QLatin1StringView kPictureExtensions[] = {
    QLatin1StringView("BMP"),  QLatin1StringView("ICO"),  QLatin1StringView("WMF"), QLatin1StringView("EMF"),
    QLatin1StringView("JFIF"), QLatin1StringView("JPG"),  QLatin1StringView("JPE"), QLatin1StringView("JPEG"),
    QLatin1StringView("RLE"),  QLatin1StringView("DIB"),  QLatin1StringView("WIN"), QLatin1StringView("VST"),
    QLatin1StringView("VDA"),  QLatin1StringView("TGA"),  QLatin1StringView("ICB"), QLatin1StringView("TIFF"),
    QLatin1StringView("TIF"),  QLatin1StringView("FAX"),  QLatin1StringView("EPS"), QLatin1StringView("PCX"),
    QLatin1StringView("PCC"),  QLatin1StringView("SCR"),  QLatin1StringView("RPF"), QLatin1StringView("RLA"),
    QLatin1StringView("SGI"),  QLatin1StringView("RGBA"), QLatin1StringView("RGB"), QLatin1StringView("BW"),
    QLatin1StringView("PSD"),  QLatin1StringView("PDD"),  QLatin1StringView("PPM"), QLatin1StringView("PGM"),
    QLatin1StringView("PBM"),  QLatin1StringView("CEL"),  QLatin1StringView("PIC"), QLatin1StringView("PCD"),
    QLatin1StringView("GIF"),  QLatin1StringView("CUT"),  QLatin1StringView("PSP"), QLatin1StringView("PNG"),
};

struct NamedFormat {
    QLatin1StringView name;
    TMediaFormStyle style;
};

// Searched before the picture table, so an entry here decides the kind. Names are upper case
// without a dot, the shape getFormatstyle gives its key.
constexpr NamedFormat kNamedFormats[] = {
    {QLatin1StringView("BMP"), mfsPicture}, {QLatin1StringView("EMF"), mfsPicture},
    {QLatin1StringView("WMF"), mfsPicture}, {QLatin1StringView("JPEG"), mfsPicture},
    {QLatin1StringView("WAV"), mfsSound},   {QLatin1StringView("MP3"), mfsSound},
    {QLatin1StringView("AVI"), mfsVideo},   {QLatin1StringView("WMV"), mfsVideo},
    {QLatin1StringView("URL"), mfsURL},
};

// Extensions of media beyond the picture readers': further pictures, sound, video and the
// documents a family file links (certificates, letters, transcripts).
constexpr QLatin1StringView kFurtherMediaExtensions[] = {
    QLatin1StringView("WEBP"), QLatin1StringView("SVG"),  QLatin1StringView("HEIC"),
    QLatin1StringView("JP2"),  QLatin1StringView("WAV"),  QLatin1StringView("MP3"),
    QLatin1StringView("OGG"),  QLatin1StringView("OGA"),  QLatin1StringView("OPUS"),
    QLatin1StringView("FLAC"), QLatin1StringView("M4A"),  QLatin1StringView("AAC"),
    QLatin1StringView("WMA"),  QLatin1StringView("MID"),  QLatin1StringView("MIDI"),
    QLatin1StringView("AIF"),  QLatin1StringView("AIFF"), QLatin1StringView("AVI"),
    QLatin1StringView("WMV"),  QLatin1StringView("MP4"),  QLatin1StringView("M4V"),
    QLatin1StringView("MOV"),  QLatin1StringView("MKV"),  QLatin1StringView("MPG"),
    QLatin1StringView("MPEG"), QLatin1StringView("WEBM"), QLatin1StringView("3GP"),
    QLatin1StringView("FLV"),  QLatin1StringView("PDF"),  QLatin1StringView("DOC"),
    QLatin1StringView("DOCX"), QLatin1StringView("ODT"),  QLatin1StringView("RTF"),
    QLatin1StringView("TXT"),  QLatin1StringView("HTM"),  QLatin1StringView("HTML"),
    QLatin1StringView("XLS"),  QLatin1StringView("XLSX"), QLatin1StringView("ODS"),
    QLatin1StringView("PPT"),  QLatin1StringView("PPTX"), QLatin1StringView("ODP"),
    QLatin1StringView("XPS"),  QLatin1StringView("DJVU"),
};

// Takes the suffix without its dot. The tables hold upper-case names, so the key is raised first:
// "jpg" matches "JPG". A file without an extension is refused before any search.
bool hasMediumExtension(const QString& suffix)
{
    const QString key = suffix.toUpper();
    // Generic because the two tables are arrays of different lengths; taking them by reference
    // keeps the length that std::end needs.
    const auto has = [&key](const auto& list) {
        return std::find(std::begin(list), std::end(list), key) != std::end(list);
    };
    return !key.isEmpty() && (has(kPictureExtensions) || has(kFurtherMediaExtensions));
}

bool isMediaTopType(const QString& mime)
{
    return mime.startsWith(QLatin1String("image/")) || mime.startsWith(QLatin1String("audio/"))
           || mime.startsWith(QLatin1String("video/"));
}

} // namespace

TMediaFormStyle getFormatstyle(const QString& format)
{
    // ".jpg" becomes "JPG", misses the named formats and is found in the picture table; "mp3" is
    // named as sound; "pdf" is in neither and ends as mfsOLE. One leading dot is removed, no more.
    QString key = format.toUpper();
    if (key.startsWith(QLatin1Char('.')))
        key.remove(0, 1);
    for (const NamedFormat& named : kNamedFormats)
        if (key == named.name)
            return named.style;
    const bool picture = std::find(std::begin(kPictureExtensions), std::end(kPictureExtensions), key)
                         != std::end(kPictureExtensions);
    return picture ? mfsPicture : mfsOLE;
}

QString ResolveMediaFile(const QString& stored, const QString& familyFile)
{
    QString name = stored;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty name must leave here: joined to the folder below it would give the family folder
    // itself instead of no file.
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // A tree without a file of its own has no folder to offer.
    const QString family = QString(familyFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!IsFamilyFileName(familyFile))
        return {};
    // With the family file "/home/tree/fam.ged", "../x.jpg" is joined to "/home/tree/../x.jpg" and
    // cleaned to "/home/x.jpg". The result may therefore lie outside the family folder;
    // IsBesideFamilyFile answers that question.
    return QDir::cleanPath(QFileInfo(family).path() + QLatin1Char('/') + name);
}

bool IsBesideFamilyFile(const QString& file, const QString& familyFile)
{
    const QString family = QString(familyFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (file.isEmpty() || !IsFamilyFileName(familyFile))
        return false;
    // Both sides are made canonical so that links and ".." cannot make the comparison of texts
    // misleading. A path that does not exist has an empty canonical form, so a missing file or
    // folder answers false.
    const QFileInfo folderInfo(QFileInfo(family).absolutePath());
    const QString folder = folderInfo.canonicalFilePath();
    const QString target = QFileInfo(file).canonicalFilePath();
    if (folder.isEmpty() || target.isEmpty())
        return false;
    // The closing slash keeps "/data/tree2/a.jpg" from counting as inside "/data/tree". A root
    // folder already ends in one and gets no second. The folder itself is not beside the family
    // file, as its path lacks the slash.
    return target.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

bool IsMediumFile(const QString& file)
{
    const QFileInfo info(file);
    // Regular files only: reading a named pipe or a device to learn its kind could wait for ever.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes. The order matters: the file
    // type is settled here, before the content match below opens the file.
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)
        || !hasMediumExtension(info.suffix()))
        return false;
    const QMimeDatabase mimes;
    // The name's type comes from the extension alone, the content's type from the data alone; they
    // are kept apart so that they can be compared.
    const QMimeType byName = mimes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QMimeType byContent = mimes.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    // The default type means that the content was not recognised, which is not enough to call the
    // file a medium.
    if (!byContent.isValid() || byContent.isDefault())
        return false;
    // A picture that is another picture format than its name says is still a picture (a PNG
    // saved as ".jpg"); otherwise the content must be what the name says or its kind.
    if (isMediaTopType(byContent.name()))
        return byContent.name().section(QLatin1Char('/'), 0, 0)
                   == byName.name().section(QLatin1Char('/'), 0, 0)
               || byName.isDefault();
    // Other content may be more general or more special than the name says. HTML inherits from
    // plain text, so an ".html" file recognised as plain text passes, and so does a ".txt" file
    // holding HTML.
    return byContent.inherits(byName.name()) || byName.inherits(byContent.name());
}

QString ResolveMediaFile(const QString& stored)
{
    // Without an open tree the family file is an empty text; absolute names still resolve, since
    // they are returned before the family file is looked at.
    return ResolveMediaFile(stored, FAMtree ? FAMtree->GEDfilename : QString());
}

} // namespace tuvo
