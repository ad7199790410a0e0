/*
 * Resolves single steps of a field path: a box picked by its written index, or a quoted literal.
 */
#include "layout/contents/RepPaths.h"

#include "model/PropertyPaths.h"

namespace tuvo {

TRep* BoxAt(const TRepList* list, const QString& index)
{
    if (!list)
        return nullptr;
    const int n = InfoIndexNumber(index);
    return n >= 1 && n <= int(list->size()) ? (*list)[std::size_t(n - 1)] : nullptr;
}

bool IsLiteral(const QString& field)
{
    return field.startsWith(QLatin1Char('"'));
}

QString LiteralText(const QString& field)
{
    // A lone quote cannot hold both ends and gives an empty text.
    return field.size() >= 2 ? field.mid(1, field.size() - 2) : QString();
}

} // namespace tuvo
