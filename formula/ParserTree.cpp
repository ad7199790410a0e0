// Building expression trees: node upkeep and the parser.
#include "formula/ParserTree.h"

#include "formula/FormulaLocale.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace tuvo {

// Turns formula text into an expression tree and keeps ownership and parent links in order.
// parse() scans a text once, left to right, into a list of operands and a list of operators, joins
// them by binding strength and moves the one operand that remains into the node it was called on.
// Parentheses and call parameters are cut out as texts of their own and parsed by createNested()
// and createFunction(), which hand back tree heights so that depth stays bounded. Positions count
// from 1 within such a text; ferroroffset shifts them to the whole formula. Problems go through
// Error(), which writes to the log shared through parser_logto.
const std::uint8_t OperatorPriorities[16] = {0, 0, 0, 0, 3, 3, 4, 4, 5, 2, 1, 1, 1, 1, 1, 1};

// Borrowed, not owned: the vector must outlive the parses that log into it, and the pointer must
// be set back before the vector goes.
std::vector<TParserLogLine>* parser_logto = nullptr;
std::uint32_t parser_logginglevel = 0;
long debugPARSERTREEcount = 0;

// Leaves debugPARSERTREEcount alone: nodes still alive would later take a zeroed count below zero.
void resetParserGlobals()
{
    parser_logto = nullptr;
    parser_logginglevel = 0;
}

TParserTree::TParserTree(const QString& s, int AErrorOffset) : ferroroffset(AErrorOffset)
{
    ++debugPARSERTREEcount;
    // An empty text leaves a blank node without an error, whereas SetCode() with an empty text
    // ends in "operator or operand missing".
    if (!s.isEmpty())
        SetCode(s);
}

// A long formula has millions of nodes: each costs no more than it must.
static_assert(sizeof(void*) != 8 || sizeof(TParserTree) <= 80, "a formula node grew");

void TParserTree::takeChildren(TParserTree& node, std::vector<std::unique_ptr<TParserTree>>& pending)
{
    if (node.left)
        pending.push_back(std::move(node.left));
    if (node.right)
        pending.push_back(std::move(node.right));
    if (TParserTreeList* parameters = node.parameterList()) {
        for (auto& parameter : *parameters) {
            if (parameter)
                pending.push_back(std::move(parameter));
        }
        parameters->clear();
    }
}

TParserTree::~TParserTree()
{
    --debugPARSERTREEcount;
    // A leaf needs no work list, nor does an operator node that takeChildren() has emptied, so the
    // loop below does not nest destructors. An emptied function node still has its list but finds
    // nothing in it.
    if (!left && !right && !parameterList())
        return;
    // Descendants are freed from a work list, each after its own children were taken from
    // it: a run of a million operators leans a million nodes deep, too deep for destructors
    // that recurse.
    std::vector<std::unique_ptr<TParserTree>> pending;
    takeChildren(*this, pending);
    while (!pending.empty()) {
        // Moved out before pop_back(), because takeChildren() grows the same vector and may
        // relocate its elements. The node dies, childless, at the end of each round.
        std::unique_ptr<TParserTree> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(*node, pending);
    }
}

std::unique_ptr<TParserTree> TParserTree::CreateIdentifier(const QString& s)
{
    auto node = std::make_unique<TParserTree>();
    node->SetIdentifier(s);
    return node;
}

std::unique_ptr<TParserTree> TParserTree::CreateString(const QString& s)
{
    auto node = std::make_unique<TParserTree>();
    node->op = opConst;
    node->value_type = vtString;
    QString collapsed;
    collapsed.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        collapsed.append(s[i]);
        // Skips the second quote of a pair: a""b gives a"b, and three quotes in a row give two. A
        // lone quote stays.
        if (s[i] == u'"' && i + 1 < s.size() && s[i + 1] == u'"')
            ++i;
    }
    node->value_string = collapsed;
    return node;
}

std::unique_ptr<TParserTree> TParserTree::CreateNumeric(long double n)
{
    auto node = std::make_unique<TParserTree>();
    node->op = opConst;
    node->value_type = vtNumeric;
    node->value_numeric = n;
    return node;
}

std::unique_ptr<TParserTree> TParserTree::CreateBoolean(bool b)
{
    auto node = std::make_unique<TParserTree>();
    node->op = opConst;
    node->value_type = vtBoolean;
    node->value_boolean = b;
    return node;
}

// AErrorOffset is the number of characters before the opening parenthesis in the whole text. The
// parameters are parsed at nesting depth 1, and the height is dropped.
std::unique_ptr<TParserTree> TParserTree::CreateFunction(const QString& name, int AErrorOffset,
                                                         const QString& parameterText)
{
    int height = 0;
    return createFunction(name, AErrorOffset, parameterText, 0, &height);
}

// Resets the structure and the value type. Names, the value fields and ferroroffset keep their old
// content, so they mean something only as far as op and value_type say so.
void TParserTree::Clear()
{
    left.reset();
    right.reset();
    op = opNop;
    value_type = vtNull;
    if (TParserTreeList* parameters = parameterList()) {
        while (!parameters->empty())
            parameters->pop_back();
        named->parameters.reset();
    }
}

TParserTree::Named& TParserTree::namedPart()
{
    if (!named)
        named = std::make_unique<Named>();
    return *named;
}

// Without a named part this refers to one shared empty string, so callers need no null test.
// Otherwise it refers into the node and lasts no longer than that part, which parse() replaces.
const QString& TParserTree::Identifier() const
{
    static const QString none;
    return named ? named->identifier : none;
}

const QString& TParserTree::FuncName() const
{
    static const QString none;
    return named ? named->funcName : none;
}

// Rewrites the links of all descendants but not this node's own parent. Parameters are
// dereferenced untested, which relies on AddParameter() refusing null.
void TParserTree::SetParents()
{
    // A loop over a work list, not recursion: see the destructor.
    std::vector<TParserTree*> pending{this};
    while (!pending.empty()) {
        TParserTree* node = pending.back();
        pending.pop_back();
        auto adopt = [&](TParserTree* child) {
            child->parent = node;
            pending.push_back(child);
        };
        if (node->left)
            adopt(node->left.get());
        if (node->right)
            adopt(node->right.get());
        if (TParserTreeList* parameters = node->parameterList()) {
            for (auto& p : *parameters)
                adopt(p.get());
        }
    }
}

// The subtree is taken over in any case: if the node has no parameter list, it is freed on return.
// createFunction() therefore makes the list before it adds anything.
void TParserTree::AddParameter(std::unique_ptr<TParserTree> subtree)
{
    TParserTreeList* parameters = parameterList();
    if (!parameters || !subtree)
        return;
    subtree->parent = this;
    subtree->SetParents();
    parameters->push_back(std::move(subtree));
}

void TParserTree::SetIdentifier(const QString& s)
{
    namedPart().identifier = s;
    op = opIdentifier;
}

void TParserTree::SetStringValue(const QString& s)
{
    value_string = s;
    value_type = vtString;
}

void TParserTree::SetNumericValue(long double n)
{
    value_numeric = n;
    value_type = vtNumeric;
}

void TParserTree::SetBooleanValue(bool b)
{
    value_boolean = b;
    value_type = vtBoolean;
}

int TParserTree::ParameterNo() const
{
    if (!IsParameter() || !parent->parameterList())
        return -1;
    const auto& list = *parent->parameterList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this)
            return int(i);
    }
    return -1;
}

TParserOperator TParserTree::StringToOp(QStringView s)
{
    if (s.size() == 1) {
        switch (s[0].unicode()) {
        case '+':
            return opAdd;
        case '-':
            return opSubtract;
        case '*':
            return opMultiply;
        case '/':
            return opDivide;
        case '&':
            return opConcat;
        case '^':
            return opExponent;
        case '=':
            return opIsEqual;
        case '<':
            return opIsLess;
        case '>':
            return opIsGreater;
        default:
            return opNop;
        }
    }
    if (s == QLatin1String("<="))
        return opIsLessOrEqual;
    if (s == QLatin1String(">="))
        return opIsGreaterOrEqual;
    if (s == QLatin1String("<>"))
        return opIsNotEqual;
    return opNop;
}

QString TParserTree::OpToString(TParserOperator o)
{
    switch (o) {
    case opAdd:
        return QStringLiteral("+");
    case opSubtract:
        return QStringLiteral("-");
    case opMultiply:
        return QStringLiteral("*");
    case opDivide:
        return QStringLiteral("/");
    case opExponent:
        return QStringLiteral("^");
    case opConcat:
        return QStringLiteral("&");
    case opIsEqual:
        return QStringLiteral("=");
    case opIsLess:
        return QStringLiteral("<");
    case opIsLessOrEqual:
        return QStringLiteral("<=");
    case opIsGreater:
        return QStringLiteral(">");
    case opIsGreaterOrEqual:
        return QStringLiteral(">=");
    case opIsNotEqual:
        return QStringLiteral("<>");
    default:
        return QString();
    }
}

void TParserTree::Log(std::uint32_t level, const QString& text, std::optional<TParserErrorObject> object)
{
    if (!parser_logto || (level & parser_logginglevel) == 0)
        return;
    parser_logto->push_back({text, object});
}

void TParserTree::setErrorValue(const QString& message)
{
    value_type = vtError;
    value_string = message;
    func_parametersok = false;
}

// charno counts from 1 within this node's own text; 0 says that no place fits the error, and the
// log line then carries none. The node takes the error value whether or not anything is logged.
void TParserTree::Error(const QString& message, int charno, int length)
{
    std::optional<TParserErrorObject> object;
    // In 2*(a$) the inner text has offset 3, so its character 2, the "$", is logged at position 5.
    if (charno > 0 && parser_logto)
        object = TParserErrorObject{charno + ferroroffset, length};
    Log(kParserLogErrors, QStringLiteral("ERROR: ") + message, object);
    setErrorValue(message);
}

void TParserTree::SetCode(const QString& s)
{
    parse(s, 0);
}

namespace {

bool tracing()
{
    return parser_logto && (parser_logginglevel & kParserLogTrace);
}

void trace(const QString& text)
{
    if (tracing())
        TParserTree::Log(kParserLogTrace, text);
}

QString traceNumber(long double n)
{
    QString text = FormulaNumberText(n);
    text.replace(QLatin1Char('.'), formulaLocale().decimalPoint());
    return text;
}

// The minus is absent because parse() must first tell a subtraction from a negation, and the
// percent sign because it brings an operand of its own.
bool isOperatorChar(QChar c)
{
    switch (c.unicode()) {
    case '&':
    case '*':
    case '+':
    case '/':
    case '<':
    case '=':
    case '>':
    case '^':
        return true;
    default:
        return false;
    }
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The operation o of two operands.
std::unique_ptr<TParserTree> joined(TParserOperator o, std::unique_ptr<TParserTree> left,
                                    std::unique_ptr<TParserTree> right)
{
    auto node = std::make_unique<TParserTree>();
    node->op = o;
    node->left = std::move(left);
    node->right = std::move(right);
    node->left->parent = node.get();
    node->right->parent = node.get();
    return node;
}

// A node that stands for a sub-expression nested too deeply to be parsed.
std::unique_ptr<TParserTree> tooDeep(int ferroroffset, int charno)
{
    auto node = std::make_unique<TParserTree>(QString(), ferroroffset);
    node->Error(QStringLiteral("expression nested too deeply"), charno, 1);
    return node;
}

} // namespace

// Nothing at all between parentheses or before a comma gives an empty node of height 1, not an
// error. Blanks alone do go through parse(), which finds no operand and reports that.
std::unique_ptr<TParserTree> TParserTree::createNested(const QString& s, int AErrorOffset, int depth,
                                                       int* height)
{
    auto node = std::make_unique<TParserTree>(QString(), AErrorOffset);
    *height = s.isEmpty() ? 1 : node->parse(s, depth);
    return node;
}

// Splits at commas outside quotes and inner parentheses: G(1,2),3 gives "G(1,2)" and "3". An empty
// part before a comma is an empty parameter, but an empty last part is none, so "a," has one
// parameter and an empty text has no parameters.
std::unique_ptr<TParserTree> TParserTree::createFunction(const QString& name, int AErrorOffset,
                                                         const QString& parameterText, int depth, int* height)
{
    auto node = std::make_unique<TParserTree>();
    node->op = opFunction;
    node->namedPart().funcName = name.toUpper();
    node->namedPart().parameters.emplace();
    int tallest = 0;
    auto add = [&](const QString& param, int offset) {
        int h = 0;
        // The call itself adds no nesting level, its parameters lie one deeper. parse() tests that
        // deeper level against kMaxNesting before it calls this method.
        node->AddParameter(createNested(param, offset, depth + 1, &h));
        tallest = std::max(tallest, h);
    };
    int level = 0;
    bool quoted = false;
    QString param;
    const int n = int(parameterText.size());
    for (int i = 1; i <= n; ++i) {
        const QChar c = parameterText[i - 1];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++level;
        else if (!quoted && c == u')')
            --level;
        if (c == u',' && level == 0 && !quoted) {
            add(param, AErrorOffset + i - int(param.size()));
            param.clear();
        } else {
            param.append(c);
        }
    }
    // In F(a,$) one character precedes the parenthesis, so AErrorOffset is 1. The last parameter
    // gets the offset 1 + 3 + 1 - 1 = 4, and its first character is reported at 5, where the "$"
    // stands.
    if (!param.isEmpty())
        add(param, AErrorOffset + n + 1 - int(param.size()));
    *height = tallest + 1;
    return node;
}

// The lengths of the two lists tell what may come next: one operand more than operators means an
// operator is due, equal lengths mean an operand is due. What does not fit is reported and the
// scan goes on, so one parse can log several errors. The result is 1 when no tree could be built.
int TParserTree::parse(const QString& s, int depth)
{
    Clear();
    TParserTreeList operands;
    // Runs parallel to operands: a push, pop or replacement in one must be made in the other.
    std::vector<int> heights;
    // Operators as they stand in the text (or the "/" of "%", the "*" of a unary minus) with
    // their positions and lengths; a token the language does not know is opNop.
    struct PendingOperator {
        int position;
        int length;
        TParserOperator op;
    };
    std::vector<PendingOperator> operators;
    // Negations that bind to the next operand alone (a minus right after "/" or "^").
    int pendingNegations = 0;

    const int n = int(s.size());
    int p = 1;
    auto at = [&](int i) { return s[i - 1]; };
    auto operandExpected = [&] { return operators.size() == operands.size(); };
    auto addOperand = [&](std::unique_ptr<TParserTree> node, int height) {
        // In 2/--3 two negations wait: 3 becomes -1*3 and then -1*(-1*3), one level higher each
        // time. The lists see a single operand, so the division takes the product whole.
        for (; pendingNegations > 0; --pendingNegations) {
            auto product = std::make_unique<TParserTree>();
            product->op = opMultiply;
            product->left = CreateNumeric(-1);
            product->right = std::move(node);
            product->left->parent = product.get();
            product->right->parent = product.get();
            node = std::move(product);
            ++height;
        }
        operands.push_back(std::move(node));
        heights.push_back(height);
    };
    // While operands and operators alternate, an operator that binds no tighter than the one
    // before it closes that one's operation at once, as the passes below would, so that a long
    // run holds no list of all its operands. The first irregularity, or an operation that
    // would grow too high, leaves the rest to the passes, which also report the errors.
    bool combineEarly = true;
    auto addOperator = [&](QStringView token, int position) {
        const TParserOperator o = StringToOp(token);
        // Any other difference means a missing or surplus operand, or the extra 100 of a percent
        // sign. Early joining then stays off for the rest of this text.
        if (operands.size() != operators.size() + 1)
            combineEarly = false;
        // In 1+2*3+4 the second plus closes 2*3 and then 1+(2*3), which leaves one operand and no
        // operator. The "*" itself closes nothing, as it binds tighter than the plus before it.
        // Because equal strength closes too, operators group from the left: 2^3^2 is (2^3)^2.
        while (combineEarly && !operators.empty()
               && OperatorPriorities[operators.back().op] >= OperatorPriorities[o]) {
            const std::size_t last = operands.size() - 1;
            // Must stay the same rule as in the passes below, or the height limit would depend on
            // which of the two joined a pair.
            const int combinedHeight = std::max(heights[last - 1], heights[last] + 1);
            if (combinedHeight > kMaxTreeHeight) {
                combineEarly = false;
                break;
            }
            operands[last - 1] =
                joined(operators.back().op, std::move(operands[last - 1]), std::move(operands[last]));
            heights[last - 1] = combinedHeight;
            operands.pop_back();
            heights.pop_back();
            operators.pop_back();
        }
        operators.push_back({position, int(token.size()), o});
    };
    // Reads the text between the parenthesis at `open` and its match; moves p past it.
    auto readParenthesised = [&](int open) {
        QString text;
        int level = 1;
        bool quoted = false;
        p = open + 1;
        while (p <= n) {
            const QChar c = at(p);
            if (c == u'"') {
                quoted = !quoted;
            } else if (!quoted && c == u'(') {
                ++level;
            } else if (!quoted && c == u')') {
                if (--level == 0) {
                    ++p;
                    return text;
                }
            }
            text.append(c);
            ++p;
        }
        // The scan has run to the end, so p is n + 1 and the main loop stops after this operand.
        // The text gathered so far is still parsed.
        Error(QStringLiteral("unable to find matching parenthesis"), open, 1);
        return text;
    };
    auto readOperatorToken = [&] {
        // Takes every "=" and ">" that follows directly, so "<>" and ">=" are one token. So is
        // "=>", for which StringToOp() gives opNop. The result is a view into s, not a copy.
        const int start = p;
        ++p;
        while (p <= n && (at(p) == u'=' || at(p) == u'>'))
            ++p;
        return QStringView(s).mid(start - 1, p - start);
    };

    while (p <= n) {
        const int openpos = p;
        const QChar c = at(p);
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ') {
            ++p;
        } else if (c == u'"') {
            QString content;
            bool closed = false;
            p = openpos + 1;
            while (p <= n) {
                if (at(p) == u'"') {
                    if (p + 1 <= n && at(p + 1) == u'"') {
                        // Both quotes are kept because CreateString() makes one of them.
                        // Collapsing here as well would turn two quotes in a row into one.
                        content.append(QLatin1String("\"\""));
                        p += 2;
                        continue;
                    }
                    ++p;
                    closed = true;
                    break;
                }
                content.append(at(p));
                ++p;
            }
            if (!closed)
                Error(QStringLiteral("unterminated string, missing \""), openpos, 1);
            if (!operandExpected())
                Error(QStringLiteral("unexpected string value: ") + content, openpos, p - openpos);
            if (tracing())
                trace(QStringLiteral("String  : ") + content);
            addOperand(CreateString(content), 1);
        } else if (c == u'%') {
            ++p;
            // 50% is read as 50/100. The 100 goes in before its operator, so the lists briefly
            // differ by two and addOperator() turns early joining off; the passes then find 50,
            // 100 and one "/" in the right order.
            addOperand(CreateNumeric(100), 1);
            addOperator(u"/", openpos);
        } else if (isOperatorChar(c)) {
            const QStringView token = readOperatorToken();
            if (tracing())
                trace(QStringLiteral("Operator: ") + token.toString());
            // Added first, tested after: an operator that fits leaves both lists equally long,
            // while the second one in 1+*2 leaves more operators than operands.
            addOperator(token, openpos);
            if (!operandExpected())
                Error(QStringLiteral("unexpected operator: ") + token.toString(), openpos, p - openpos);
        } else if (c == u'-') {
            const QStringView token = readOperatorToken();
            // An operand is waiting for its operator, so this is a subtraction. With equally long
            // lists, as at the start or after another operator, it is a negation.
            if (operands.size() == operators.size() + 1) {
                addOperator(token, openpos);
                if (tracing())
                    trace(QStringLiteral("Operator: ") + token.toString());
            } else if (operandExpected()) {
                trace(QStringLiteral("Numeric : -1"));
                trace(QStringLiteral("Operator: *"));
                // A negation is otherwise written as -1 and "*", so -2^2 is -1*2^2, that is -4.
                // After "/" or "^" this would group wrongly: 2/-4 would become (2/-1)*4 = -8
                // instead of -0.5. There the minus waits for its operand, and so does a further
                // minus behind it.
                const bool bindsToOperand =
                    pendingNegations > 0
                    || (!operators.empty()
                        && (operators.back().op == opDivide || operators.back().op == opExponent));
                if (bindsToOperand) {
                    ++pendingNegations;
                } else {
                    addOperand(CreateNumeric(-1), 1);
                    addOperator(u"*", openpos);
                }
            } else {
                Error(QStringLiteral("unexpected operator: ") + token.toString(), openpos, 1);
            }
        } else if (c == u'(') {
            const QString text = readParenthesised(openpos);
            if (tracing())
                trace(QStringLiteral("Subexpression: ") + text);
            // Tested before the recursion: a nested text is copied and scanned again one level
            // down, so kMaxNesting bounds both the stack and the repeated work.
            if (depth + 1 > kMaxNesting) {
                addOperand(tooDeep(ferroroffset, openpos), 1);
            } else {
                int height = 0;
                auto sub = createNested(text, ferroroffset + openpos, depth + 1, &height);
                addOperand(std::move(sub), height);
            }
        } else if (c == u')') {
            Error(QStringLiteral("unexpected \")\""), p, 1);
            ++p;
        } else if (isDigit(c)) {
            ++p;
            // A number needs a leading digit and has no exponent: .5 is reported at its dot, and
            // 1e5 reads as 1 followed by the identifier e5. Dots are taken freely, and when
            // parseNumber() yields nothing the value is 0.
            while (p <= n && (isDigit(at(p)) || at(p) == u'.'))
                ++p;
            const QStringView number = QStringView(s).mid(openpos - 1, p - openpos);
            const long double value = NumberText::parseNumber(number).value_or(0);
            if (!operandExpected())
                Error(QStringLiteral("unexpected numeric value: ") + number.toString(), openpos, p - openpos);
            if (tracing())
                trace(QStringLiteral("Numeric : ") + traceNumber(value));
            addOperand(CreateNumeric(value), 1);
        } else if (isAsciiLetter(c)) {
            QString identifier(c);
            ++p;
            while (p <= n) {
                const QChar d = at(p);
                if (d == u'.' || isDigit(d) || isAsciiLetter(d) || d == u'[' || d == u']' || d == u'_') {
                    identifier.append(d);
                    ++p;
                } else {
                    break;
                }
            }
            if (!operandExpected())
                Error(QStringLiteral("unexpected identifier: ") + identifier, openpos,
                      int(identifier.size()));
            if (tracing())
                trace(QStringLiteral("Identifier : ") + identifier);
            // The parenthesis must follow the name directly. TRUE and FALSE, in upper or lower
            // case, are constants without one, while TRUE() is a function call.
            if (p > n || at(p) != u'(') {
                const QString upper = identifier.toUpper();
                if (upper == QLatin1String("TRUE"))
                    addOperand(CreateBoolean(true), 1);
                else if (upper == QLatin1String("FALSE"))
                    addOperand(CreateBoolean(false), 1);
                else
                    addOperand(CreateIdentifier(identifier), 1);
            } else {
                const int parenthesis = p;
                const QString text = readParenthesised(parenthesis);
                if (depth + 1 > kMaxNesting) {
                    addOperand(tooDeep(ferroroffset, parenthesis), 1);
                } else {
                    int height = 0;
                    auto function =
                        createFunction(identifier, ferroroffset + parenthesis - 1, text, depth, &height);
                    addOperand(std::move(function), height);
                }
            }
        } else {
            Error(QStringLiteral("unexpected character: \"%1\" (%2)").arg(c).arg(c.unicode()), p, 1);
            ++p;
        }
    }

    int height = 1;
    // An expression of n operands needs n - 1 operators. An empty or blank text has neither and
    // fails here too.
    const bool complete = operands.size() == operators.size() + 1;
    if (complete) {
        // Combine: strongest operators first, each level left to right. One pass per level
        // keeps the work linear in the length of the text.
        bool tooTall = false;
        // For 1+2*3, pass 4 keeps 1, "+" and 2, joins 3 onto the 2, and leaves two operands and
        // the plus to pass 3. The passes go down to 0 so that opNop tokens are joined as well,
        // after all others.
        for (int priority = 5; priority >= 0 && !tooTall && !operators.empty(); --priority) {
            if (std::none_of(operators.begin(), operators.end(), [priority](const PendingOperator& o) {
                    return OperatorPriorities[o.op] == priority;
                }))
                continue;
            TParserTreeList keptOperands;
            std::vector<int> keptHeights;
            std::vector<PendingOperator> keptOperators;
            keptOperands.push_back(std::move(operands[0]));
            keptHeights.push_back(heights[0]);
            for (std::size_t k = 0; k < operators.size(); ++k) {
                const TParserOperator o = operators[k].op;
                if (OperatorPriorities[o] != priority || tooTall) {
                    keptOperators.push_back(operators[k]);
                    keptOperands.push_back(std::move(operands[k + 1]));
                    keptHeights.push_back(heights[k + 1]);
                    continue;
                }
                // Only the right operand adds to the height: evaluating, printing and freeing
                // walk a run of left operands with a loop, so "1+2+...+n" is as high as "1+2".
                const int combinedHeight = std::max(keptHeights.back(), heights[k + 1] + 1);
                if (combinedHeight > kMaxTreeHeight) {
                    Error(QStringLiteral("expression nested too deeply"), operators[k].position,
                          operators[k].length);
                    // Nothing more is joined from here on, at this level or a lower one, so this
                    // text logs the error once.
                    tooTall = true;
                    continue;
                }
                keptOperands.back() = joined(o, std::move(keptOperands.back()), std::move(operands[k + 1]));
                keptHeights.back() = combinedHeight;
            }
            operands = std::move(keptOperands);
            heights = std::move(keptHeights);
            operators = std::move(keptOperators);
        }
        // With no operands left, the block below moves nothing in and this node keeps the error
        // value set above.
        if (tooTall)
            operands.clear();
    } else {
        Error(QStringLiteral("operator or operand missing"), 0, 0);
    }

    // The top of the joined tree is a node of its own. Its content moves into this one, because
    // callers already hold this node; ferroroffset remains this node's own.
    if (complete && operands.size() == 1 && op == opNop) {
        std::unique_ptr<TParserTree> only = std::move(operands.front());
        operands.clear();
        op = only->op;
        left = std::move(only->left);
        right = std::move(only->right);
        value_type = only->value_type;
        value_numeric = only->value_numeric;
        value_string = only->value_string;
        value_boolean = only->value_boolean;
        named = std::move(only->named);
        height = heights.front();
    }
    operands.clear();
    // The children still point to the node whose content was moved, and that node is gone by now.
    // Without these lines their parent links would dangle.
    if (left)
        left->parent = this;
    if (right)
        right->parent = this;
    if (TParserTreeList* parameters = parameterList()) {
        for (auto& parameter : *parameters)
            parameter->parent = this;
    }
    return height;
}

} // namespace tuvo
