#include "model/Repository.h"

#include "model/PropertyPaths.h"
#include "model/RecordJoin.h"

namespace tuvo {

TRepository::TRepository()
{
    detail::joinTree(&TFamTree::REPOsitories, this);
}

QString TRepository::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (auto common = CommonInfoStep(step.field, nullptr))
        return *common;
    if (step.field == QLatin1String("NAME"))
        return name;
    if (step.field == QLatin1String("ADDRESS"))
        return address ? LinesInfo(address->postal) : QString();
    if (step.field == QLatin1String("NOTES"))
        return NotesGetInfo(*this, step);
    return QString();
}

int TRepository::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    return step.field == QLatin1String("NOTES") ? NotesGetInfoCount(*this, step) : 1;
}

} // namespace tuvo
