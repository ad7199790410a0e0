/*
 * Builds and searches a tree of named entries, and fills one such tree with the built-in functions
 * from a compact text table. Lookups work level by level: the path is cut at its first dot, the
 * head is matched against the children and the rest goes to the matching child, while a group is
 * searched with the whole path because it adds no step of its own. Menu numbers are a separate way
 * in: CalcTags must run before FindTag or TagPath can tell entries apart. Empty slots, which
 * SetItem can create, are skipped by the walks over the children.
 */
#include "formula/ParserObjects.h"

#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <algorithm>

namespace tuvo {

// Owning pointer, null before InitIntegratedFunctions and again after FreeIntegratedFunctions.
TParserObjects* IntegratedFunctions = nullptr;

namespace {

struct Split {
    QString head;
    QString rest;
};

// A.B.C gives head A and rest B.C. Without a dot the rest is empty, which callers read as the last
// step of the path.
Split splitAtFirstDot(const QString& identifier)
{
    const qsizetype dot = identifier.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return {identifier, {}};
    return {identifier.left(dot), identifier.mid(dot + 1)};
}

} // namespace

void TParserObjects::Clear()
{
    // Popping from the back fixes the order of destruction, which the vector's own clear does not
    // promise.
    while (!items_.empty())
        items_.pop_back();
}

void TParserObjects::SetItem(int index, std::unique_ptr<TParserObjects> item)
{
    // at() throws std::out_of_range for a bad index, a negative one included, since the cast makes
    // it huge.
    items_.at(size_t(index)) = std::move(item);
}

TParserObjects* TParserObjects::append(std::unique_ptr<TParserObjects> item)
{
    items_.push_back(std::move(item));
    // The pointer stays valid when the vector grows, because growth moves the owning pointers and
    // not the entries themselves.
    return items_.back().get();
}

TParserObjects* TParserObjects::AddItem(const QString& AName, std::uint8_t AType, std::uint32_t ALngId,
                                        std::unique_ptr<TParserObjects> ASubObjects)
{
    auto item = std::make_unique<TParserObjects>();
    item->name = AName;
    item->propertytype = AType;
    item->lngid = ALngId;
    // Only the children are taken over, and pointers to them stay valid. The name, type and flags
    // of ASubObjects are lost when it is freed on return.
    if (ASubObjects)
        item->items_ = std::move(ASubObjects->items_);
    return append(std::move(item));
}

TParserObjects* TParserObjects::AddFunction(const QString& AName, std::uint8_t AType, std::uint32_t ALngId)
{
    TParserObjects* function = AddItem(AName, AType, ALngId);
    function->isfunction = true;
    return function;
}

TParserObjects* TParserObjects::AddParameter(const QString& AName, std::uint8_t AType, std::uint32_t ALngId,
                                             bool AOptional, bool ARepeatable)
{
    if (!isfunction)
        return nullptr;
    TParserObjects* parameter = AddItem(AName, AType, ALngId);
    parameter->optional = AOptional;
    parameter->repeatable = ARepeatable;
    return parameter;
}

// A repeatable parameter counts once, as it must be given at least once unless it is also
// optional: CHOOSE with number and value* gives 2, FIND with its optional start_num also gives 2.
int TParserObjects::RequiredParameters() const
{
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const auto& item) { return item && !item->optional; }));
}

// Entries added or moved later are not renumbered, so call this again after changing the tree. The
// entry it is called on keeps its own tag.
void TParserObjects::CalcTags()
{
    std::uint32_t next = 1;
    // The lambda receives itself as self because it cannot name itself while being defined. The
    // counter is shared by all levels: A with children B and C, followed by D, gets A 1, B 2, C 3,
    // D 4.
    auto number = [&next](auto& self, const TParserObjects& parent) -> void {
        for (const auto& item : parent.items_) {
            if (!item)
                continue;
            item->tag = next++;
            self(self, *item);
        }
    };
    number(number, *this);
}

TParserObjects* TParserObjects::FindTag(std::uint32_t ATag) const
{
    // Entries that have not been numbered still have tag 0, so a search for 0 would find the first
    // of them.
    for (const auto& item : items_) {
        if (!item)
            continue;
        if (item->tag == ATag)
            return item.get();
        if (TParserObjects* found = item->FindTag(ATag))
            return found;
    }
    return nullptr;
}

// Builds the path on the way back up, each level putting its name before what came from below. The
// result is separate from the path because a nameless entry can be found and still give an empty
// path.
bool TParserObjects::tagPath(std::uint32_t ATag, QString& path) const
{
    for (const auto& item : items_) {
        if (!item)
            continue;
        QString below;
        // When the tag matches here, the search below is not run and the path below stays empty,
        // so the path ends with this entry.
        if (item->tag != ATag && !item->tagPath(ATag, below))
            continue;
        if (item->name.isEmpty())
            path = below;
        else
            path = below.isEmpty() ? item->name : item->name + QLatin1Char('.') + below;
        return true;
    }
    return false;
}

QString TParserObjects::TagPath(std::uint32_t ATag) const
{
    QString path;
    tagPath(ATag, path);
    return path;
}

TParserObjects* TParserObjects::Find(const QString& identifier) const
{
    const Split split = splitAtFirstDot(identifier);
    for (const auto& item : items_) {
        if (!item)
            continue;
        if (item->isGroup()) {
            // A group that does not know the path does not end the search; the following entries
            // are still tried.
            if (TParserObjects* found = item->Find(identifier))
                return found;
        }
        if (item->name == split.head) {
            if (split.rest.isEmpty())
                return item.get();
            // The first entry with the right name decides: if the rest is not found below it,
            // later entries of the same name are not tried.
            return item->items_.empty() ? nullptr : item->Find(split.rest);
        }
    }
    return nullptr;
}

// Reads the user text at each call and stores nothing, so there is no cached text to refresh.
QString TParserObjects::displayText() const
{
    return lngid != 0 ? getLNG(int(lngid)) : name;
}

// Walks the path as Find does, then writes the children of the entry as its parameter list. The
// entry's own name is written as it is; only the parameters use user texts. A function without
// parameters, such as PI, gives PI().
QString TParserObjects::LocalizedFunctionHint(const QString& AName) const
{
    const Split split = splitAtFirstDot(AName);
    for (const auto& item : items_) {
        if (!item)
            continue;
        if (item->isGroup()) {
            const QString hint = item->LocalizedFunctionHint(AName);
            if (!hint.isEmpty())
                return hint;
        }
        if (item->name != split.head)
            continue;
        if (!split.rest.isEmpty())
            return item->LocalizedFunctionHint(split.rest);
        QStringList parameters;
        for (const auto& parameter : item->items_) {
            if (!parameter)
                continue;
            const QString text = parameter->lngid > 0 ? getLNG(int(parameter->lngid)) : parameter->name;
            if (parameter->optional)
                parameters << QLatin1Char('[') + text + QLatin1Char(']')
                                  + (parameter->repeatable ? QStringLiteral(", ...") : QString());
            else if (parameter->repeatable)
                parameters << text + QStringLiteral(", [") + text + QStringLiteral("], ...");
            else
                parameters << text;
        }
        return item->name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return {};
}

// Translates one step, then calls itself on the matching entry for the rest. A step unknown below
// a known entry comes back in upper case and is joined on, so the result can be partly translated.
QString TParserObjects::Localize(const QString& identifier, const QString& symbol) const
{
    const QString upper = UpperPerCharacter(identifier);
    Split split = splitAtFirstDot(identifier);
    QString indexText;
    int index = -1;
    const qsizetype open = split.head.indexOf(QLatin1Char('['));
    // For NAMES[2] the brackets are at 5 and 7, so indexText is 2 and the head becomes NAMES.
    // Without a closing bracket the index runs to the end of the step. Text that is no number, or
    // a negative one, leaves index at -1 and no number is shown.
    if (open >= 0) {
        const qsizetype close = split.head.indexOf(QLatin1Char(']'), open + 1);
        indexText = split.head.mid(open + 1, close < 0 ? -1 : close - open - 1);
        bool ok = false;
        index = indexText.toInt(&ok);
        if (!ok || index < 0)
            index = -1;
        split.head = UpperPerCharacter(split.head.left(open));
    }
    for (const auto& item : items_) {
        if (!item)
            continue;
        if (item->isGroup()) {
            const QString text = item->Localize(upper, symbol);
            // A group reports failure by returning the upper-case path, so getting the same text
            // back means that the search goes on.
            if (text != upper)
                return text;
        }
        if (item->name != split.head)
            continue;
        // The index ALL fits array entries; others of the same name are passed over so that a
        // later array entry can match.
        if (indexText == QLatin1String("ALL") && item->propertytype != vtArray)
            continue;
        // Unlike in Find, an entry without children does not end the search when steps remain; a
        // later one of the same name may have them.
        if (!split.rest.isEmpty() && item->items_.empty())
            continue;
        QString text = item->displayText();
        // A numbered entry of a list shows its number, so that NAMES[2] and NAMES[3] differ.
        if (index >= 0)
            text += QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
        if (!split.rest.isEmpty())
            text += symbol + item->Localize(split.rest, symbol);
        return text;
    }
    return upper;
}

void TParserObjects::Sort()
{
    // An empty slot sorts as empty text. Tags move with their entries, so after sorting the
    // numbers no longer follow the order until CalcTags runs again.
    std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
        const QString left = a ? AsciiUpper(getLNG(int(a->lngid))) : QString();
        const QString right = b ? AsciiUpper(getLNG(int(b->lngid))) : QString();
        return left.compare(right, Qt::CaseSensitive) < 0;
    });
}

namespace {

std::uint8_t typeOf(QChar code)
{
    switch (code.unicode()) {
    case u'n':
        return vtNumeric;
    case u's':
        return vtString;
    case u'b':
        return vtBoolean;
    // The code a, for any type, ends up here and is stored as vtNull.
    default:
        return vtNull;
    }
}

// One built-in function: its name, result type and parameters, each "name:type" with type
// n (number), s (text), b (logical) or a (any); "?" before marks an optional parameter,
// "*" after a repeatable one.
struct BuiltIn {
    const char* name;
    char result;
    // Separated by commas; an empty text means that the function takes none.
    const char* parameters;
};

// In the order the editors list them.
const BuiltIn kBuiltIns[] = {
    {"ABS", 'n', "number:n"},
    {"ACOS", 'n', "number:n"},
    {"ACOSH", 'n', "number:n"},
    {"AND", 'b', "logical:b*"},
    {"ASIN", 'n', "number:n"},
    {"ASINH", 'n', "number:n"},
    {"ATAN", 'n', "number:n"},
    {"ATAN2", 'n', "x_num:n,y_num:n"},
    {"ATANH", 'n', "number:n"},
    {"CEILING", 'n', "number:n,significance:n"},
    {"CHAR", 's', "number:n"},
    {"CHOOSE", 'a', "number:n,value:a*"},
    {"CLEAN", 's', "text:s"},
    {"CODE", 'n', "text:s"},
    {"COMBIN", 'n', "number:n,number_chosen:n"},
    {"CONCATENATE", 's', "text:s*"},
    {"COS", 'n', "number:n"},
    {"COSH", 'n', "number:n"},
    {"DATE", 'n', "year:n,month:n,day:n"},
    {"DAY", 'n', "serial_number:n"},
    {"DEGREES", 'n', "angle:n"},
    {"EOMONTH", 'n', "year:n,month:n"},
    {"EVEN", 'n', "number:n"},
    {"EXACT", 'b', "text1:s,text2:s"},
    {"EXP", 'n', "number:n"},
    {"FALSE", 'b', ""},
    {"FACT", 'n', "number:n"},
    {"FACTDOUBLE", 'n', "number:n"},
    {"FIND", 'n', "find_text:s,within_text:s,?start_num:n"},
    {"FIXED", 's', "number:n,?decimals:n,?no_commas:b"},
    {"FLOOR", 'n', "number:n,significance:n"},
    {"GCD", 'n', "number:n*"},
    {"HOUR", 'n', "serial_number:n*"},
    {"IF", 'a', "logical_test:b,?value_if_true:a,?value_if_false:a"},
    {"INFO", 's', "type_text:s"},
    {"INT", 'n', "number:n"},
    {"ISERROR", 'b', "value:a"},
    {"ISEVEN", 'b', "number:n"},
    {"ISLOGICAL", 'b', "value:a"},
    {"ISNUMBER", 'b', "value:a"},
    {"ISODD", 'b', "number:n"},
    {"ISTEXT", 'b', "value:a"},
    {"LCM", 'n', "number:n*"},
    {"LEFT", 's', "text:s,?num_chars:n"},
    {"LEN", 'n', "text:s"},
    {"LN", 'n', "number:n"},
    {"LOG", 'n', "number:n,?base:n"},
    {"LOG10", 'n', "number:n"},
    {"LOWER", 's', "text:s"},
    {"MAX", 'n', "number:n*"},
    {"MID", 's', "text:s,?start_num:n,?num_chars:n"},
    {"MIN", 'n', "number:n*"},
    {"MINUTE", 'n', "serial_number:n*"},
    {"MONTH", 'n', "serial_number:n*"},
    {"MOD", 'n', "number:n,divisor:n"},
    {"N", 'n', "value:a*"},
    {"NOT", 'b', "logical:b*"},
    {"NOW", 'n', ""},
    {"ODD", 'n', "number:n"},
    {"OR", 'b', "logical:b*"},
    {"PI", 'n', ""},
    {"POWER", 'n', "number:n,power:n"},
    {"PRODUCT", 'n', "number:n*"},
    {"PROPER", 's', "text:s"},
    {"QUOTIENT", 'n', "numerator:n,denominator:n"},
    {"RADIANS", 'n', "angle:n"},
    {"RAND", 'n', ""},
    {"RANDBETWEEN", 'n', "bottom:n,top:n"},
    {"REPLACE", 's', "old_text:s,start_num:n,num_chars:n,new_text:s"},
    {"REPT", 's', "text:s,number_times:n"},
    {"RIGHT", 's', "text:s,?num_chars:n"},
    {"ROMAN", 's', "number:n,?form:n"},
    {"ROUND", 'n', "number:n,num_digits:n"},
    {"ROUNDDOWN", 'n', "number:n,num_digits:n"},
    {"ROUNDUP", 'n', "number:n,num_digits:n"},
    {"SEARCH", 'n', "find_text:s,within_text:s,?start_num:n"},
    {"SECOND", 'n', "serial_number:n*"},
    {"SIGN", 'n', "number:n"},
    {"SIN", 'n', "number:n"},
    {"SINH", 'n', "number:n"},
    {"SQRT", 'n', "number:n"},
    {"SQRTPI", 'n', "number:n"},
    {"SUBSTITUTE", 's', "text:s,old_text:s,new_text:s,?instance_num:n"},
    {"SUM", 'n', "number:n*"},
    {"T", 's', "value:a*"},
    {"TAN", 'n', "number:n"},
    {"TANH", 'n', "number:n"},
    {"TIME", 'n', "hour:n,minute:n,second:n"},
    {"TEXT", 's', "number:n,format:s"},
    {"TODAY", 'n', ""},
    {"TRIM", 's', "text:s"},
    {"TRUE", 'b', ""},
    {"TRUNC", 'n', "number:n"},
    {"TYPE", 'n', "value:a"},
    {"UPPER", 's', "text:s"},
    {"VALUE", 'n', "number:s"},
    {"WEEKDAY", 'n', "serial_number:n"},
    {"WEEKNUM", 'n', "serial_number:n,?return_type:n"},
    {"YEAR", 'n', "serial_number:n"},
};

} // namespace

void InitIntegratedFunctions()
{
    // Makes a repeated call replace the catalogue instead of leaking it. Pointers into the
    // previous one are invalid afterwards.
    FreeIntegratedFunctions();
    IntegratedFunctions = new TParserObjects();
    for (const BuiltIn& builtIn : kBuiltIns) {
        TParserObjects* function = IntegratedFunctions->AddFunction(QString::fromLatin1(builtIn.name),
                                                                    typeOf(QLatin1Char(builtIn.result)), 0);
        const QString parameters = QString::fromLatin1(builtIn.parameters);
        // Skipping empty parts keeps an empty parameter text from producing one nameless
        // parameter.
        for (QString parameter : parameters.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const bool optional = parameter.startsWith(QLatin1Char('?'));
            const bool repeatable = parameter.endsWith(QLatin1Char('*'));
            // The marks must go before the split at the colon: ?start_num:n becomes start_num:n,
            // with the colon at 9, the name before it and the type letter at 10. Every table entry
            // needs a colon with a type letter right after it.
            parameter = parameter.mid(optional ? 1 : 0);
            if (repeatable)
                parameter.chop(1);
            const qsizetype colon = parameter.indexOf(QLatin1Char(':'));
            // The user text number 0 makes hints show the parameter names from the table.
            function->AddParameter(parameter.left(colon), typeOf(parameter.at(colon + 1)), 0, optional,
                                   repeatable);
        }
    }
}

void FreeIntegratedFunctions()
{
    delete IntegratedFunctions;
    // With the pointer reset, a second call deletes null, which does nothing, and
    // InitIntegratedFunctions can start again.
    IntegratedFunctions = nullptr;
}

} // namespace tuvo
