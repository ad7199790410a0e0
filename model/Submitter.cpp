/*
 * Ties a submitter to its tree and answers the field paths that formulas ask of it. The
 * constructor joins the tree's submitter list and the destructor leaves it again; in between, XRef
 * turns the note entries gathered while reading into note links and use counts, and does so once.
 * GetInfo and GetInfoCount split a path the same way and take the list fields through one helper,
 * so a field's count and its items agree.
 */
#include "model/Submitter.h"

#include "formula/ParserObjects.h"
#include "model/ImportXref.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "platform/AllocateOnUse.h"

namespace tuvo {

TSubmitter::TSubmitter(const QByteArray& id)
    : address(std::make_unique<TAddress>()),
      HASHnotes(std::make_unique<std::vector<pStringHashTableEntry>>()), xref_id(id)
{
    detail::joinTree(&TFamTree::SUBMitters, this);
}

TSubmitter::~TSubmitter()
{
    // The tree's pointer to this record does not own it, so it is cleared before the record is
    // gone; a tree that is itself being freed is left alone.
    if (!detail::treeGoingAway() && FAMtree && FAMtree->FileSubmitter == this)
        FAMtree->FileSubmitter = nullptr;
    detail::leaveTree(&TFamTree::SUBMitters, this);
}

void TSubmitter::XRef()
{
    if (!HASHnotes)
        return;
    // The move leaves HASHnotes null, so a second XRef returns above and counts no use twice; the
    // entry list is freed when the function ends.
    const auto entries = std::move(HASHnotes);
    // As the file names them, a note named twice included (each entry counts a use, and
    // dropping the note takes every entry and use back).
    for (pStringHashTableEntry entry : *entries)
        if (TNote* note = ResolveNoteEntry(entry, [this] { return QStringLiteral("submitter ") + Name; })) {
            allocateOnUse(lists().notes).Add(note);
            ++note->usage;
        }
}

std::unique_ptr<TParserObjects> TSubmitter::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("NAME"), vtString, 5851);
    catalogue->AddItem(QStringLiteral("ADDRESS"), vtString, 5440);
    catalogue->AddItem(QStringLiteral("PHONE"), vtArray, 5853);
    catalogue->AddItem(QStringLiteral("FAX"), vtArray, 5854);
    catalogue->AddItem(QStringLiteral("EMAIL"), vtArray, 5855);
    catalogue->AddItem(QStringLiteral("WWW"), vtArray, 5856);
    return catalogue;
}

namespace {

// A missing address and a field that is no list both give null, so the callers fall through to
// their empty text or 0.
const QStringList* addressList(const TAddress* address, const QString& field)
{
    if (!address)
        return nullptr;
    if (field == QLatin1String("PHONE"))
        return &address->phones;
    if (field == QLatin1String("FAX"))
        return &address->fax;
    if (field == QLatin1String("EMAIL"))
        return &address->eMail;
    if (field == QLatin1String("WWW"))
        return &address->WebURL;
    return nullptr;
}

} // namespace

QString TSubmitter::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == QLatin1String("NAME"))
        return Name;
    if (step.field == QLatin1String("ADDRESS"))
        return address ? LinesInfo(address->AllLines()) : QString();
    if (const QStringList* lines = addressList(address.get(), step.field)) {
        // A negative position stands for no such line and must not reach at().
        const int position = InfoListPosition(step.index, int(lines->size()));
        return position < 0 ? QString() : lines->at(position);
    }
    return QString();
}

int TSubmitter::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (step.field == kNewLineStep || step.field == QLatin1String("NAME"))
        return 1;
    if (const QStringList* lines = addressList(address.get(), step.field))
        return int(lines->size());
    return 0;
}

// ---- TSubmitters --------------------------------------------------------------------------

TSubmitter* TSubmitters::GetXRefID(const QByteArray& id) const
{
    const QByteArray trimmed = id.trimmed();
    for (TSubmitter* submitter : list)
        if (submitter->xref_id == trimmed)
            return submitter;
    return nullptr;
}

} // namespace tuvo
