// Evaluating expression trees: operators, identifiers, conversions and value texts.
#include "formula/ParserTree.h"

#include "formula/Functions.h"
#include "platform/NumberText.h"

#include <QVarLengthArray>

#include <cmath>

namespace tuvo {

QString FormulaNumberText(long double n)
{
    return NumberText::formatSignificant(n, 15);
}

std::optional<long double> FormulaTextToNumber(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin] == u' ')
        ++begin;
    while (end > begin && s[end - 1] == u' ')
        --end;
    return NumberText::parseNumber(QStringView(s).mid(begin, end - begin));
}

namespace {

// x^n for a whole n by repeated squaring: as exact as repeated multiplication, but in
// at most 64 steps whatever n is.
long double integerPower(long double x, long long n)
{
    const bool invert = n < 0;
    unsigned long long e = invert ? 0ULL - (unsigned long long)n : (unsigned long long)n;
    long double result = 1;
    long double base = x;
    while (e) {
        if (e & 1)
            result *= base;
        e >>= 1;
        if (e)
            base *= base;
    }
    return invert ? 1 / result : result;
}

// Ordinal comparison, 16-bit unit by unit; a text that begins a longer one is smaller.
int compareCodeUnits(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

const TEvalHooks& noEvalHooks()
{
    static const TEvalHooks none;
    return none;
}

long double formulaPower(long double x, long double y)
{
    if (y == std::trunc(y) && y >= -2147483648.0L && y <= 2147483647.0L)
        return integerPower(x, (long long)y);
    return std::pow(x, y);
}

void TParserTree::Evaluate(const TEvalHooks& h)
{
    if (op >= opAdd && left && right) {
        evaluateChain(h);
        return;
    }
    switch (op) {
    case opNop:
        if (value_type != vtError)
            value_type = vtNull;
        break;
    case opConst:
        break;
    case opIdentifier:
    case opFunction:
        namedPart().hooks = &h;
        if (op == opIdentifier)
            EvaluateIdentifier();
        else
            PerformFunction();
        if (named)
            named->hooks = nullptr;
        break;
    default: // an operator without one of its operands: only trees changed by hand
        Error(QStringLiteral("Parser tree damaged!"), 0, 0);
        break;
    }
}

// A run of operators of one level ("1+2+...+n") is a tree that leans to the left as deep as
// the run is long. Its left operands are walked with a loop and the operators computed from
// the bottom up, so the length of a run costs no stack; right operands and parameters are
// only as deep as the text's nesting, which the parser limits.
void TParserTree::evaluateChain(const TEvalHooks& h)
{
    QVarLengthArray<TParserTree*, 32> chain;
    TParserTree* node = this;
    for (; node->op >= opAdd && node->left && node->right; node = node->left.get())
        chain.append(node);
    node->Evaluate(h);
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        TParserTree* operatorNode = chain[i];
        operatorNode->right->Evaluate(h);
        operatorNode->combineOperands();
    }
}

void TParserTree::EvaluateIdentifier()
{
    const TEvalHooks& h = Hooks() ? *Hooks() : noEvalHooks();
    if (h.infox) {
        value_string = h.infox(Identifier(), h.infocontext);
        value_type = vtString;
    } else if (h.info) {
        value_string = h.info(Identifier());
        value_type = vtString;
    } else {
        Error(QStringLiteral("unknown variable: ") + Identifier(), 0, 0);
    }
}

void TParserTree::combineOperands()
{
    if (left->value_type == vtError) {
        setErrorValue(left->value_string);
        return;
    }
    if (right->value_type == vtError) {
        setErrorValue(right->value_string);
        return;
    }
    switch (op) {
    case opAdd:
    case opSubtract:
    case opMultiply:
    case opDivide:
    case opExponent: {
        left->TryToConvert(vtNumeric);
        right->TryToConvert(vtNumeric);
        if (left->value_type != vtNumeric || right->value_type != vtNumeric) {
            static const char* const messages[] = {
                "Cannot add non-numeric values", "Cannot subtract non-numeric values",
                "Cannot multiply non-numeric values", "Cannot divide non-numeric values",
                "Cannot calculate the exponent of non-numeric values"};
            Error(QLatin1String(messages[op - opAdd]), 0, 0);
            return;
        }
        const long double a = left->value_numeric;
        const long double b = right->value_numeric;
        long double result = 0;
        switch (op) {
        case opAdd:
            result = a + b;
            break;
        case opSubtract:
            result = a - b;
            break;
        case opMultiply:
            result = a * b;
            break;
        case opDivide:
            if (b == 0) {
                value_type = vtNull;
                return;
            }
            result = a / b;
            break;
        default:
            result = a == 0 ? 0 : formulaPower(a, b);
            break;
        }
        if (!std::isfinite(result)) {
            Error(QStringLiteral("function %1() could not be calculated.").arg(OpToString(op)), 0, 0);
            return;
        }
        SetNumericValue(result);
        break;
    }
    case opConcat: {
        left->TryToConvert(vtString);
        right->TryToConvert(vtString);
        const QString b = right->GetValueStr();
        // In a run "a & b & c ..." the left operand is the step before, an operator node that
        // is computed afresh on every evaluation and read by nobody but this step: its text
        // is taken over and extended in place, so the run grows one buffer instead of every
        // step keeping a copy of all the text before it.
        QString a;
        if (left->op >= opAdd && left->value_type == vtString) {
            a = std::move(left->value_string);
            left->value_string = QString();
            left->value_type = vtNull;
        } else {
            a = left->GetValueStr();
        }
        if (a.size() + b.size() > kMaxTextLength) {
            Error(QStringLiteral("function &() could not be calculated."), 0, 0);
            return;
        }
        a += b;
        value_string = std::move(a);
        value_type = vtString;
        break;
    }
    case opNop:
        value_type = vtNull;
        return;
    default: {
        int comparison = 0;
        if (left->value_type == vtNumeric && right->value_type == vtNumeric) {
            const long double a = left->value_numeric;
            const long double b = right->value_numeric;
            comparison = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            comparison = compareCodeUnits(left->GetValueStr(), right->GetValueStr());
        }
        bool result = false;
        switch (op) {
        case opIsEqual:
            result = comparison == 0;
            break;
        case opIsLess:
            result = comparison < 0;
            break;
        case opIsLessOrEqual:
            result = comparison <= 0;
            break;
        case opIsGreater:
            result = comparison > 0;
            break;
        case opIsGreaterOrEqual:
            result = comparison >= 0;
            break;
        default:
            result = comparison != 0;
            break;
        }
        SetBooleanValue(result);
        break;
    }
    }
}

QString TParserTree::GetValueStr() const
{
    switch (value_type) {
    case vtNumeric:
        return FormulaNumberText(value_numeric);
    case vtString:
        return value_string;
    case vtBoolean:
        return value_boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case vtError:
        return QStringLiteral("#ERROR ") + value_string;
    default:
        return QString();
    }
}

void TParserTree::TryToConvert(TValueType wanted)
{
    if (value_type == wanted || value_type == vtNull || value_type == vtError || value_type == vtArray)
        return;
    switch (wanted) {
    case vtNumeric:
        if (value_type == vtString) {
            if (value_string.isEmpty()) {
                SetNumericValue(0);
            } else if (const auto number = FormulaTextToNumber(value_string)) {
                SetNumericValue(*number);
            }
        } else if (value_type == vtBoolean) {
            SetNumericValue(value_boolean ? 1 : 0);
        }
        break;
    case vtString:
        SetStringValue(GetValueStr());
        break;
    case vtBoolean:
        if (value_type == vtNumeric) {
            SetBooleanValue(value_numeric != 0);
        } else if (value_type == vtString) {
            if (value_string.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
                SetBooleanValue(true);
            else if (value_string.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
                SetBooleanValue(false);
        }
        break;
    default:
        break;
    }
}

void TParserTree::NumericResult(long double n)
{
    SetNumericValue(n);
}

void TParserTree::StringResult(const QString& s)
{
    SetStringValue(s);
}

void TParserTree::BooleanResult(bool b)
{
    SetBooleanValue(b);
}

void TParserTree::TakeValue(const TParserTree& from)
{
    value_type = from.value_type;
    value_numeric = from.value_numeric;
    value_string = from.value_string;
    value_boolean = from.value_boolean;
}

} // namespace tuvo
