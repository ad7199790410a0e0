#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The formula language: a spreadsheet-style expression parsed into a tree of nodes that is
// evaluated against values a caller supplies through hooks.
//
// Parse once, evaluate often. Parsing allocates one node per operand and operator;
// evaluating allocates nothing but the value texts. A caller that evaluates one formula for
// many records (a condition for every box of a chart) keeps one parsed tree and calls
// Evaluate() with each record's hooks:
//
//     TParserTree condition(text);               // parse once
//     for (record : records) {
//         condition.Evaluate(hooksOf(record));   // evaluate per record
//         if (condition.GetValueStr() == QLatin1String("TRUE")) ...
//     }
//
// A caller that meets the same formula texts again and again (field paths that start with
// "=") holds its trees in a QHash<QString, std::unique_ptr<TParserTree>> keyed by the text.
// A tree is not thread-safe: evaluation writes the values into its nodes.
namespace tuvo {

enum TParserOperator : std::uint8_t {
    opNop,
    opConst,
    opIdentifier,
    opFunction,
    opAdd,
    opSubtract,
    opMultiply,
    opDivide,
    opExponent,
    opConcat,
    opIsEqual,
    opIsLess,
    opIsLessOrEqual,
    opIsGreater,
    opIsGreaterOrEqual,
    opIsNotEqual,
};

enum TValueType : std::uint8_t { vtNull, vtNumeric, vtString, vtBoolean, vtError, vtArray };

// Binding strength of each operator, indexed by TParserOperator.
extern const std::uint8_t OperatorPriorities[16];

class TParserTree;

// The hooks through which a formula asks its caller (a record, a chart node) for the value
// of an identifier and for functions the language does not know. Any of them may be empty.
using TGetInfoFunc = std::function<QString(const QString& identifier)>;
using TGetInfoXFunc = std::function<QString(const QString& identifier, void* context)>;
using TPerformFunc = std::function<void(TParserTree& node)>;

// The hooks of one evaluation travel together: infox (with its context) wins over info.
struct TEvalHooks {
    TGetInfoFunc info;
    TPerformFunc perform;
    TGetInfoXFunc infox;
    void* infocontext = nullptr;
};

// Where an error lies in the whole formula text: 1-based position and length.
struct TParserErrorObject {
    std::int32_t pos = 0;
    std::int32_t len = 0;
};

struct TParserLogLine {
    QString text;
    std::optional<TParserErrorObject> error;
};

// The parser log: lines are written only while parser_logto is set and the line's level
// shares a bit with parser_logginglevel. The condition editor sets both around a parse.
extern std::vector<TParserLogLine>* parser_logto;
extern std::uint32_t parser_logginglevel;
constexpr std::uint32_t kParserLogErrors = 1;
constexpr std::uint32_t kParserLogTrace = 0x80000000u;

// Live nodes, for diagnostics.
extern long debugPARSERTREEcount;

// Limits that keep formulas from other people's files cheap: parentheses and calls nested
// deeper than kMaxNesting, or a tree deeper than kMaxTreeHeight, are parse errors; no text
// value grows beyond kMaxTextLength characters. The height counts what evaluating, printing
// and freeing recurse into (right operands, parameters); a run of operators of one level
// ("1+2+...+n") is walked with a loop and costs no height however long it is.
constexpr int kMaxNesting = 64;
constexpr int kMaxTreeHeight = 256;
constexpr qsizetype kMaxTextLength = 1'000'000;

using TParserTreeList = std::vector<std::unique_ptr<TParserTree>>;

// One node of an expression tree. The root is the whole expression; a node owns its
// operands and parameters. Errors never raise: a failing node carries vtError and its
// message, which travels up to the root.
class TParserTree {
public:
    // An empty node; a non-empty text is parsed into it at once. AErrorOffset is added to
    // every position the node reports (a text that is part of a larger text).
    explicit TParserTree(const QString& s = QString(), int AErrorOffset = 0);
    ~TParserTree();
    TParserTree(const TParserTree&) = delete;
    TParserTree& operator=(const TParserTree&) = delete;

    static std::unique_ptr<TParserTree> CreateIdentifier(const QString& s);
    // s as the scanner collected it: each pair of double quotes becomes one.
    static std::unique_ptr<TParserTree> CreateString(const QString& s);
    static std::unique_ptr<TParserTree> CreateNumeric(long double n);
    static std::unique_ptr<TParserTree> CreateBoolean(bool b);
    static std::unique_ptr<TParserTree> CreateFunction(const QString& name, int AErrorOffset,
                                                       const QString& parameterText);

    // ---- structure
    void Clear();
    void SetParents();
    void AddParameter(std::unique_ptr<TParserTree> subtree);
    void SetCode(const QString& s);
    void SetIdentifier(const QString& s);
    void SetStringValue(const QString& s);
    void SetNumericValue(long double n);
    void SetBooleanValue(bool b);
    void SetOperator(TParserOperator o) { op = o; }
    bool IsStringValue() const { return value_type == vtString; }
    bool IsFunction() const { return op == opFunction; }
    bool IsParameter() const { return parent && parent->op == opFunction; }
    QString ParentFunction() const { return IsParameter() ? parent->FuncName() : QString(); }
    int ParameterNo() const;
    int ParameterCount() const { return parameterList() ? int(parameterList()->size()) : 0; }
    // The name of an identifier node, and the upper-cased name of a function node; empty for
    // every other node.
    const QString& Identifier() const;
    const QString& FuncName() const;
    // The hooks of the evaluation in progress; only set while an identifier or function node
    // is being evaluated, so that no node keeps a pointer to a caller's hooks that are gone.
    const TEvalHooks* Hooks() const { return named ? named->hooks : nullptr; }

    static TParserOperator StringToOp(QStringView s);
    static QString OpToString(TParserOperator o);

    // Writes to the parser log (see parser_logto).
    static void Log(std::uint32_t level, const QString& text,
                    std::optional<TParserErrorObject> object = std::nullopt);
    // Logs the error and makes this node the error value `message`.
    void Error(const QString& message, int charno, int length);

    // ---- evaluation
    void Evaluate(const TEvalHooks& hooks = TEvalHooks());
    void EvaluateIdentifier();
    QString GetValueStr() const;
    void TryToConvert(TValueType wanted);
    void NumericResult(long double n);
    void StringResult(const QString& s);
    void BooleanResult(bool b);
    // Takes over another node's value and type (an error travelling up, a chosen value).
    void TakeValue(const TParserTree& from);

    // ---- functions (the built-in ones and the checks perform hooks share)
    void PerformFunction();
    bool CheckParamCt(int numwantedparameters);
    bool CheckParamCtMin(int minwantedparameters);
    bool CheckParamCtMax(int maxwantedparameters);
    bool HasParam(int paramno) const { return paramno >= 0 && paramno < ParameterCount(); }
    void CheckParam(int paramno);
    bool CheckParamType(int paramno, TValueType wantedtype);
    TParserTree* P(int paramno) const
    {
        return HasParam(paramno) ? (*parameterList())[paramno].get() : nullptr;
    }
    TParserTree* P0() const { return P(0); }
    TParserTree* P1() const { return P(1); }
    TParserTree* P2() const { return P(2); }
    TParserTree* P3() const { return P(3); }
    // A range error of a function: the node becomes the error and the parameter flag false.
    void RangeError(const QString& message);
    // "function NAME() could not be calculated."
    void CouldNotCalculate(const QString& name);

    // ---- printing and paths
    QString GetCode() const;
    void DumpAsStrings(QStringList& lines, int indent, int priority) const;
    struct HtmlLine {
        QString text;
        const TParserTree* node = nullptr; // nil for a line that only opens a group
    };
    using TLocalizerFunc = std::function<QString(const QString& identifier)>;
    void DumpAsHTML(std::vector<HtmlLine>& lines, const TLocalizerFunc& localizeIdentifier, int indent,
                    const QString& path, const QString& leadingtext) const;
    TParserTree* GetNode(QStringView path);
    QString GetPath(const TParserTree* node) const;
    bool IsSimpleFind() const;

    // ---- fields, largest first: a long formula has millions of nodes, and this order leaves
    // no padding between them. What only identifiers and functions need lies apart (named).
    long double value_numeric = 0;
    TParserTree* parent = nullptr;
    std::unique_ptr<TParserTree> left;
    std::unique_ptr<TParserTree> right;
    QString value_string;
    int ferroroffset = 0;
    TParserOperator op = opNop;
    TValueType value_type = vtNull;
    bool value_boolean = false;
    bool func_parametersok = false;

private:
    struct Named {
        QString identifier;
        QString funcName;
        std::optional<TParserTreeList> parameters; // set for function nodes only
        const TEvalHooks* hooks = nullptr;
    };
    // Made by the first identifier, function name or parameter list the node is given.
    std::unique_ptr<Named> named;

    Named& namedPart();
    TParserTreeList* parameterList() const
    {
        return named && named->parameters ? &*named->parameters : nullptr;
    }
    // Moves the node's operands and parameters to the end of `pending`.
    static void takeChildren(TParserTree& node, std::vector<std::unique_ptr<TParserTree>>& pending);
    // Parses s into this node at a nesting depth; returns the height of the tree built.
    int parse(const QString& s, int depth);
    static std::unique_ptr<TParserTree> createNested(const QString& s, int AErrorOffset, int depth,
                                                     int* height);
    static std::unique_ptr<TParserTree> createFunction(const QString& name, int AErrorOffset,
                                                       const QString& parameterText, int depth, int* height);
    void setErrorValue(const QString& message);
    void evaluateChain(const TEvalHooks& hooks);
    // Computes an operator node from the values of its evaluated operands.
    void combineOperands();
    bool printsOverLines() const;
    void dumpOneLine(QStringList& lines, int indent, int priority) const;
    bool isSimpleExpression() const;
    void dumpHtmlOwnLines(std::vector<HtmlLine>& lines, const TLocalizerFunc& localize, int indent,
                          const QString& path, const QString& leadingtext, const QString& lead) const;
    QString simpleText() const;
    QString simpleHtml(const TLocalizerFunc& localize, const QString& path) const;
};

// The number as a formula shows it: 15 significant digits, "." as separator.
QString FormulaNumberText(long double n);

// Reads a text as a number the way the formula language converts texts: optional blanks
// around the plain number grammar, "." as separator. Nothing when the text is no number.
std::optional<long double> FormulaTextToNumber(const QString& s);

// Sets the parser log back to its start state (for tests).
void resetParserGlobals();

} // namespace tuvo
