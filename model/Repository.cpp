#include "model/Repository.h"

#include "formula/ParserObjects.h"
#include "model/ImportXref.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"
#include "model/RecordChanges.h"

#include <string_view>

namespace tuvo {

TRepository::TRepository()
{
    detail::joinTree(&TFamTree::REPOsitories, this);
}

TRepository::~TRepository()
{
    AnnounceRecordFreed(this);
}

void TRepository::XREFprepare(const QByteArray& id)
{
    xrec = std::make_unique<TRepositoryXREF>();
    if (FAMtree && FAMtree->REPOsitories && !id.isEmpty()) {
        if (!FAMtree->REPOsitories->IDhashTable)
            FAMtree->REPOsitories->HashPrepare();
        FAMtree->REPOsitories->IDhashTable->AddPointer(std::string_view(id.constData(), size_t(id.size())),
                                                       this);
    }
}

void TRepository::XREFdone()
{
    xrec.reset();
}

void TRepository::XRef()
{
    RemoveDuplicateUserReferenceNumbers();
    if (!xrec)
        return;
    AttachNoteEntries(*this, xrec->HASHnotes, [this] { return QStringLiteral("repository ") + name; });
}

std::unique_ptr<TParserObjects> TRepository::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("NAME"), vtString, 5134);
    catalogue->AddItem(QStringLiteral("ADDRESS"), vtString, 5440);
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    return catalogue;
}

QString TRepository::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == QLatin1String("NAME"))
        return name;
    if (step.field == QLatin1String("ADDRESS"))
        return address ? LinesInfo(address->AllLines()) : QString();
    if (step.field == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    return QString();
}

int TRepository::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    return step.field == QLatin1String("NOTES") ? NotesGetInfoCount(*this, step) : 1;
}

// ---- TRepositories ------------------------------------------------------------------------

TRepository* TRepositories::Find(const QString& name) const
{
    for (TRepository* repository : list)
        if (repository->name == name)
            return repository;
    return nullptr;
}

} // namespace tuvo
