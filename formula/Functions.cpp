// Dispatch of function nodes and the parameter checks that the built-in functions and the
// perform hooks share.
#include "formula/Functions.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tuvo {

namespace {

// Built on the first call and shared afterwards. The lookup is case-sensitive, and insert()
// replaces an existing key, so if two families used the same name, the later family in the list
// would win.
const QHash<QString, void (*)(TParserTree&)>& builtinTable()
{
    static const QHash<QString, void (*)(TParserTree&)> table = [] {
        QHash<QString, void (*)(TParserTree&)> t;
        for (auto family : {logicFunctions(), numberFunctions(), textFunctions(), dateFunctions()}) {
            for (const TBuiltinFunction& f : family)
                t.insert(QLatin1String(f.name), f.run);
        }
        return t;
    }();
    return table;
}

// The words complete the sentence "requires parameter N to be ..." in CheckParamType.
const char* typeWords(TValueType t)
{
    switch (t) {
    case vtNull:
        return "null";
    case vtNumeric:
        return "a numeric value";
    case vtString:
        return "a text";
    case vtBoolean:
        return "a logical value";
    case vtError:
        return "an error value";
    default:
        return "an array";
    }
}

} // namespace

// Unlike PerformFunction, this does not fold the case: the name must be spelled exactly as in the
// table.
bool IsBuiltinFunction(const QString& name)
{
    return builtinTable().contains(name);
}

void TParserTree::CouldNotCalculate(const QString& name)
{
    Error(QStringLiteral("function %1() could not be calculated.").arg(name), 0, 0);
}

void TParserTree::RangeError(const QString& message)
{
    Error(message, 0, 0);
}

// The outcome, good or bad, is left in this node's value. Built-in functions come first, so a
// perform hook cannot replace one; it only sees names the table lacks.
void TParserTree::PerformFunction()
{
    const QString name = functions::asciiUpper(FuncName());
    try {
        // value() returns a null pointer for an unknown name, which leads on to the hook.
        if (auto run = builtinTable().value(name)) {
            run(*this);
        } else if (Hooks() && Hooks()->perform) {
            Hooks()->perform(*this);
        } else {
            Error(QStringLiteral("function %1() unknown").arg(name), 0, 0);
            return;
        }
    } catch (...) {
        // An exception from a built-in or a hook ends here as an error value, so the evaluation of
        // the surrounding tree goes on.
        CouldNotCalculate(name);
        return;
    }
    // Overflow and invalid operations do not trap here; a result that is no finite number
    // is the failure a spreadsheet would report, never "INF" or "NAN" as a value.
    if (value_type == vtNumeric && !std::isfinite(value_numeric))
        CouldNotCalculate(name);
}

// The count checks set func_parametersok before they compare, which clears a false left from an
// earlier evaluation of the same node. They belong ahead of the parameter checks, which do nothing
// while the flag is false.
bool TParserTree::CheckParamCt(int wanted)
{
    func_parametersok = true;
    if (ParameterCount() == wanted)
        return true;
    if (wanted == 0)
        Error(FuncName() + QStringLiteral("() does not require parameters"), 0, 0);
    else if (wanted == 1)
        Error(FuncName() + QStringLiteral("() requires exactly one parameter"), 0, 0);
    else
        Error(FuncName() + QStringLiteral("() requires exactly %1 parameters").arg(wanted), 0, 0);
    return false;
}

bool TParserTree::CheckParamCtMin(int wanted)
{
    func_parametersok = true;
    if (ParameterCount() >= wanted)
        return true;
    if (wanted == 1)
        Error(FuncName() + QStringLiteral("() requires at least one parameter"), 0, 0);
    else
        Error(FuncName() + QStringLiteral("() requires at least %1 parameters").arg(wanted), 0, 0);
    return false;
}

// Because the flag is set to true again here, a caller that combines a minimum with a maximum has
// to stop at the first false result.
bool TParserTree::CheckParamCtMax(int wanted)
{
    func_parametersok = true;
    if (ParameterCount() <= wanted)
        return true;
    if (wanted == 1)
        Error(FuncName() + QStringLiteral("() only allows a maximum of one parameter"), 0, 0);
    else
        Error(FuncName() + QStringLiteral("() does not allow more than %1 parameters").arg(wanted), 0, 0);
    return false;
}

// Evaluates one parameter, counted from 0, without asking for a type. An error value in the
// parameter stays there and is not copied to this node, so the caller must look at the parameter's
// value_type itself.
void TParserTree::CheckParam(int paramno)
{
    if (!func_parametersok)
        return;
    TParserTree* parameter = P(paramno);
    if (!parameter) {
        CouldNotCalculate(FuncName());
        return;
    }
    parameter->Evaluate(Hooks() ? *Hooks() : noEvalHooks());
}

// Evaluates the parameter and converts it in place, so after true the caller can read the matching
// value field of P(paramno). With vtNumeric wanted, the text "12" becomes 12, while "abc" stays a
// text and fails. A null value, such as the result of 1/0, is never converted and fails too unless
// vtNull is wanted.
bool TParserTree::CheckParamType(int paramno, TValueType wantedtype)
{
    if (!func_parametersok)
        return false;
    TParserTree* parameter = P(paramno);
    if (!parameter) {
        CouldNotCalculate(FuncName());
        return false;
    }
    parameter->Evaluate(Hooks() ? *Hooks() : noEvalHooks());
    // Tested before the type, so that the message of the inner error is passed on instead of being
    // replaced by a complaint about the type.
    if (parameter->value_type == vtError) {
        setErrorValue(parameter->value_string);
        return false;
    }
    if (parameter->value_type != wantedtype) {
        parameter->TryToConvert(wantedtype);
        if (parameter->value_type != wantedtype) {
            // Parameters count from 0 in the code but from 1 in the message.
            Error(FuncName() + QStringLiteral("() requires parameter %1 to be ").arg(paramno + 1)
                      + QLatin1String(typeWords(wantedtype)),
                  0, 0);
            return false;
        }
    }
    return true;
}

namespace functions {

// Fills out relative to first: parameters 1 to 2 go to out[0] and out[1], so out needs last -
// first + 1 places. It stops at the first failure, when earlier places may already be written.
bool numbers(TParserTree& t, int first, int last, long double* out)
{
    for (int i = first; i <= last; ++i) {
        if (!t.CheckParamType(i, vtNumeric))
            return false;
        out[i - first] = t.P(i)->value_numeric;
    }
    return t.func_parametersok;
}

// On failure the error is already set on t and out is left unchanged; logical() works likewise.
bool text(TParserTree& t, int paramno, QString* out)
{
    if (!t.CheckParamType(paramno, vtString))
        return false;
    *out = t.P(paramno)->value_string;
    return true;
}

bool logical(TParserTree& t, int paramno, bool* out)
{
    if (!t.CheckParamType(paramno, vtBoolean))
        return false;
    *out = t.P(paramno)->value_boolean;
    return true;
}

QString lowerName(const TParserTree& t)
{
    return asciiLower(t.FuncName());
}

// A text of exactly kMaxTextLength units is still accepted.
void textResult(TParserTree& t, const QString& s)
{
    if (s.size() > kMaxTextLength)
        t.CouldNotCalculate(t.FuncName());
    else
        t.StringResult(s);
}

// Changes only a to z, whatever the locale, so a lookup key does not depend on the user's
// language; "é" stays as it is.
QString asciiUpper(const QString& s)
{
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return s; // shared, no copy: function names are upper case already
    QString result = s;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return result;
}

QString asciiLower(const QString& s)
{
    if (std::none_of(s.begin(), s.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
        return s;
    QString result = s;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return result;
}

} // namespace functions
} // namespace tuvo
