/*
 * Keeps a medium in step with the open tree: its place in the media list, its shared notes and the
 * fields that layouts ask for. Notes arrive directly through AddNote, or as ids gathered in
 * HASHnotes during reading, which XRef later passes to AddNote. Adding and dropping go through
 * AddNote and DropNote because each attachment must be matched by one count in the note's usage.
 */
#include "model/Multimedia.h"

#include "model/ImportXref.h"
#include "model/MediaFiles.h"
#include "model/Note.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"

#include <array>

namespace tuvo {

TMultimedia::TMultimedia(const QByteArray& id) : xref_id(id)
{
    detail::joinTree(&TFamTree::Multimedias, this, id);
    TreeTouch();
}

TMultimedia::~TMultimedia()
{
    // Announced first, while the medium is still whole. When the whole tree is going away, the
    // notes and the list are left untouched; otherwise each attachment gives back its count. The
    // loop needs no null check because AddNote refuses null.
    AnnounceRecordFreed(this);
    if (detail::treeGoingAway())
        return;
    if (extra)
        for (TNote* note : extra->notes)
            --note->usage;
    detail::leaveTree(&TFamTree::Multimedias, this);
    TreeTouch();
}

TMultimediaExtra& TMultimedia::NeedExtra()
{
    if (!extra)
        extra = std::make_unique<TMultimediaExtra>();
    return *extra;
}

void TMultimedia::AddNote(TNote* note)
{
    // A note already attached is not added again, so its usage rises once however often this is
    // called.
    if (!note || (extra && extra->notes.contains(note)))
        return;
    NeedExtra().notes.Add(note);
    ++note->usage;
    TreeTouch();
}

void TMultimedia::DropNote(TNote* note)
{
    if (!note || !extra)
        return;
    // Uncounts once per removed entry, so usage stays right even if the list held the note twice.
    // A note that is not attached changes nothing and leaves the tree unmarked.
    while (extra->notes.Remove(note)) {
        --note->usage;
        TreeTouch();
    }
}

void TMultimedia::XRef()
{
    if (!extra || extra->HASHnotes.empty())
        return;
    // The ids are taken out before any is resolved, so a second call finds none. Ids that yield no
    // note are skipped, and two ids of the same note end as one attachment.
    const std::vector<pStringHashTableEntry> ids = std::move(extra->HASHnotes);
    extra->HASHnotes = {};
    for (pStringHashTableEntry entry : ids)
        if (TNote* note = ResolveNoteEntry(entry, [this] { return QStringLiteral("medium ") + title; }))
            AddNote(note);
}

// This list is separate from the tables behind getFormatstyle and differs from them: "PICT" is a
// picture here but not there, "JPE" there but not here.
bool TMultimedia::IsPicture() const
{
    static constexpr std::array<const char*, 26> kPictureFormats = {
        "BMP", "JPEG", "JPG",  "EMF", "WMF", "TIF", "TIFF", "PIC", "PICT", "GIF", "CUT", "EPS", "FAX",
        "PCD", "RGB",  "RGBA", "BW",  "SGI", "TGA", "PSP",  "PSD", "PBM",  "PPM", "PGM", "PNG", "PCX"};
    for (const char* f : kPictureFormats)
        if (format == QLatin1String(f))
            return true;
    return false;
}

// The names must match the paths GetInfo answers; an entry without a branch there would show as
// empty text.
std::unique_ptr<TParserObjects> TMultimedia::getProperties(bool printable)
{
    auto catalogue = std::make_unique<TParserObjects>();
    if (printable)
        catalogue->AddItem(QStringLiteral("PICTURE"), vtString, 5603);
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 5310);
    catalogue->AddItem(QStringLiteral("FORMAT"), vtString, 5311);
    catalogue->AddItem(QStringLiteral("FILENAME"), vtString, 5312);
    return catalogue;
}

QString TMultimedia::GetInfo(const QString& path) const
{
    // CommonInfoStep is asked before the medium's own fields, so its answer wins. The info hook
    // leads identifiers back to this medium.
    TEvalHooks hooks;
    hooks.info = [this](const QString& identifier) { return GetInfo(identifier); };
    hooks.perform = [](TParserTree&) {};
    if (auto common = CommonInfoStep(path, &hooks))
        return *common;
    // The picture a chart draws: the file as every other part of the program finds it.
    if (path == QLatin1String("PICTURE"))
        return QLatin1Char('@') + ResolveMediaFile(filename) + QLatin1Char('@');
    // The name as stored, unlike PICTURE, which resolves it against the family file.
    if (path == QLatin1String("FILENAME"))
        return filename;
    if (path == QLatin1String("FORMAT"))
        return format;
    if (path == QLatin1String("TITLE"))
        return title;
    return QString();
}

// ---- TMultimedias -------------------------------------------------------------------------

void TMultimedias::HashPrepare()
{
    // A table that exists is kept, so repeated calls do not rebuild it.
    if (!IDhashTable)
        TRecordList<TMultimedia>::HashPrepare();
}

TMultimedia* TMultimedias::AddFromFile(const QString& filename)
{
    // The constructor has already joined the medium to the tree, so nothing is added to the list
    // here.
    auto* medium = new TMultimedia(QByteArrayLiteral("@TEMPORARY@"));
    medium->filename = filename;
    // Either separator: names written on Windows keep their folders apart here too.
    const qsizetype slash =
        std::max(filename.lastIndexOf(QLatin1Char('/')), filename.lastIndexOf(QLatin1Char('\\')));
    // Without a separator slash is -1 and the whole name is kept. "C:\pics\Anna.1920.jpg" gives
    // the file "Anna.1920.jpg", split at its last dot into format "JPG" and title "Anna.1920".
    // "README" has no dot: its format is empty and its title the whole name.
    const QString file = filename.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    medium->format = dot < 0 ? QString() : file.mid(dot + 1).left(255).toUpper();
    medium->title = dot < 0 ? file : file.left(dot);
    return medium;
}

} // namespace tuvo
