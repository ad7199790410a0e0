// Logical and information functions.
#include "formula/Functions.h"

#include <QDir>

#include <cmath>

#include <sys/sysinfo.h>

namespace tuvo {

using namespace functions;

namespace {

// The start value is the one that changes nothing: true for AND, false for OR. The loop doesn't
// stop once the outcome is settled, so a later parameter that fails its check still ends the call
// without a result.
void andOr(TParserTree& t, bool isAnd)
{
    if (!t.CheckParamCtMin(1))
        return;
    bool result = isAnd;
    for (int i = 0; i < t.ParameterCount(); ++i) {
        bool b = false;
        if (!logical(t, i, &b))
            return;
        result = isAnd ? (result && b) : (result || b);
    }
    t.BooleanResult(result);
}

// Both branches are checked whichever way the test goes, but only the chosen one supplies the
// value, which keeps its own type.
void fnIf(TParserTree& t)
{
    bool test = false;
    if (!t.CheckParamCtMin(1) || !logical(t, 0, &test))
        return;
    if (t.HasParam(1))
        t.CheckParam(1);
    if (t.HasParam(2))
        t.CheckParam(2);
    const TParserTree* chosen = test ? t.P1() : t.P2();
    // A branch that is left out or has no value gives an empty text, not a null value.
    if (!chosen || chosen->value_type == vtNull)
        t.StringResult(QString());
    else
        t.TakeValue(*chosen);
}

// Parameter 0 is the index, so value number i is simply parameter i: CHOOSE(2, "a", "b") takes
// P(2), which is "b". Only the chosen value is checked, unlike the branches of fnIf.
void fnChoose(TParserTree& t)
{
    long double index = 0;
    if (!t.CheckParamCtMin(2) || !numbers(t, 0, 0, &index))
        return;
    const long double i = std::trunc(index);
    const int values = t.ParameterCount() - 1;
    // The comparison is made on the long double, so an index too large for int is refused before
    // the casts below. A fraction is already cut off: 2.9 picks the second value.
    if (i < 1 || i > values) {
        t.RangeError(QStringLiteral("first parameter of CHOOSE needs to be within 1 and %1").arg(values));
        return;
    }
    t.CheckParam(int(i));
    if (t.func_parametersok)
        t.TakeValue(*t.P(int(i)));
}

// The parameter of a function that looks at a value as it is.
const TParserTree* asIs(TParserTree& t)
{
    if (!t.CheckParamCt(1))
        return nullptr;
    t.CheckParam(0);
    // When this gives nullptr, the callers return at once and set no result of their own.
    return t.func_parametersok ? t.P0() : nullptr;
}

// Compares the type as it stands, without any conversion: a text that reads like a number is still
// a text for ISNUMBER.
void isType(TParserTree& t, TValueType type)
{
    if (const TParserTree* p = asIs(t))
        t.BooleanResult(p->value_type == type);
}

void fnType(TParserTree& t)
{
    // Indexed directly by value_type, so the entries must follow the order of TValueType, and a
    // new type needs an entry here.
    static const int codes[] = {0, 1, 2, 4, 16, 64};
    if (const TParserTree* p = asIs(t))
        t.NumericResult(codes[p->value_type]);
}

// An error is passed on as it is, and a parameter without a value gives a result without one.
void fnN(TParserTree& t)
{
    const TParserTree* p = asIs(t);
    if (!p)
        return;
    switch (p->value_type) {
    case vtNumeric:
        t.NumericResult(p->value_numeric);
        break;
    case vtString:
        // Text that can't be read as a number counts as 0 and raises no error.
        t.NumericResult(FormulaTextToNumber(p->value_string).value_or(0));
        break;
    case vtBoolean:
        t.NumericResult(p->value_boolean ? 1 : 0);
        break;
    case vtError:
        t.TakeValue(*p);
        break;
    default:
        t.value_type = vtNull;
        break;
    }
}

// Numbers and booleans come back as their text form; errors and missing values are handled as in
// fnN.
void fnT(TParserTree& t)
{
    const TParserTree* p = asIs(t);
    if (!p)
        return;
    switch (p->value_type) {
    case vtNumeric:
    case vtString:
    case vtBoolean:
        t.StringResult(p->GetValueStr());
        break;
    case vtError:
        t.TakeValue(*p);
        break;
    default:
        t.value_type = vtNull;
        break;
    }
}

void fnInfo(TParserTree& t)
{
    QString type;
    if (!t.CheckParamCt(1) || !text(t, 0, &type))
        return;
    // Makes the keyword match in either case, as the comparisons below are all against lower-case
    // names.
    type = asciiLower(type);
    // The memory figures are read for every keyword, before it is known whether they are needed.
    // If sysinfo fails, all three stay 0 and the memory keywords answer 0.
    struct sysinfo memory {};
    const bool haveMemory = sysinfo(&memory) == 0;
    // The kernel counts memory in blocks of mem_unit bytes. With a long double unit the products
    // below are not computed in integers: 4,000,000 blocks of 4096 bytes are 16,384,000,000 bytes.
    const long double unit = haveMemory ? memory.mem_unit : 0;
    const long double total = haveMemory ? memory.totalram * unit : 0;
    const long double available = haveMemory ? (memory.freeram + memory.bufferram) * unit : 0;
    // Only the directory and memory answers depend on the machine; the others are constants. An
    // unknown keyword gives a null value and no error.
    if (type == QLatin1String("directory"))
        t.StringResult(QDir::currentPath());
    else if (type == QLatin1String("numfile"))
        t.NumericResult(1);
    else if (type == QLatin1String("origin"))
        t.StringResult(QStringLiteral("$A:$A$1"));
    else if (type == QLatin1String("osversion"))
        t.StringResult(QStringLiteral("Windows"));
    else if (type == QLatin1String("recalc"))
        t.StringResult(QStringLiteral("Automatic"));
    else if (type == QLatin1String("release"))
        t.StringResult(QStringLiteral("11.0"));
    else if (type == QLatin1String("system"))
        t.StringResult(QStringLiteral("pcdos"));
    else if (type == QLatin1String("totmem"))
        t.NumericResult(total);
    else if (type == QLatin1String("memused"))
        t.NumericResult(total - available);
    else if (type == QLatin1String("memavail"))
        t.NumericResult(available);
    else
        t.value_type = vtNull;
}

// IF and IIF are two names for the same function. The lambdas capture nothing, which is what lets
// them convert to the plain function pointers of TBuiltinFunction.
const TBuiltinFunction logicTable[] = {
    {"AND", [](TParserTree& t) { andOr(t, true); }},
    {"OR", [](TParserTree& t) { andOr(t, false); }},
    {"NOT",
     [](TParserTree& t) {
         bool b = false;
         if (t.CheckParamCt(1) && logical(t, 0, &b))
             t.BooleanResult(!b);
     }},
    {"TRUE",
     [](TParserTree& t) {
         if (t.CheckParamCt(0))
             t.BooleanResult(true);
     }},
    {"FALSE",
     [](TParserTree& t) {
         if (t.CheckParamCt(0))
             t.BooleanResult(false);
     }},
    {"IF", fnIf},
    {"IIF", fnIf},
    {"CHOOSE", fnChoose},
    {"ISERROR", [](TParserTree& t) { isType(t, vtError); }},
    {"ISLOGICAL", [](TParserTree& t) { isType(t, vtBoolean); }},
    {"ISNUMBER", [](TParserTree& t) { isType(t, vtNumeric); }},
    {"ISTEXT", [](TParserTree& t) { isType(t, vtString); }},
    {"TYPE", fnType},
    {"N", fnN},
    {"T", fnT},
    {"INFO", fnInfo},
};

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const TBuiltinFunction> logicFunctions()
{
    return logicTable;
}

} // namespace tuvo
