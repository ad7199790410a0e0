#include "model/TuvoObject.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"
#include "settings/Language.h"

#include <cmath>

namespace tuvo {

std::unique_ptr<TParserObjects> TTuvoObject::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    TParserObjects* function = catalogue->AddFunction(QStringLiteral("GENERATIONNAME"), vtNull, 9540);
    function->AddParameter(QStringLiteral("generation_number"), vtNumeric, 0);
    return catalogue;
}

QString GenerationName(int n)
{
    auto numbered = [](int id, int number) {
        return getLNG(id).replace(QLatin1String("%i"), QString::number(number));
    };
    if (n == 0)
        return getLNG(9005);
    if (n >= -5 && n <= 5) {
        const QString named = getLNG(9005 + n);
        if (!named.isEmpty())
            return named;
    }
    return n > 0 ? numbered(9041, n) : numbered(9040, -n);
}

void TTuvoObject::PerformMethod(TParserTree& node) const
{
    if (!node.IsFunction()
        || node.FuncName().compare(QLatin1String("TUVO.GENERATIONNAME"), Qt::CaseInsensitive) != 0)
        return;
    node.func_parametersok = node.CheckParamCt(1) && node.CheckParamType(0, vtNumeric);
    if (!node.func_parametersok)
        return;
    // Halves go to the even neighbour, as everywhere numbers are rounded.
    const long double value = std::nearbyint(node.P0()->value_numeric);
    const int n = value > 1e6L ? 1000000 : (value < -1e6L ? -1000000 : int(value));
    node.SetStringValue(GenerationName(n));
}

} // namespace tuvo
