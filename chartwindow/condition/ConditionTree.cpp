/*
 * Turns a parsed condition into rows of clickable text and carries the choices made on them back
 * into the tree. BuildRows dumps the tree line by line with localized names, and GetPathAndValue
 * cuts one such line apart around a link. Simple edits set an operator, identifier or value on a
 * node, while changes of shape compose new formula text from the old operands and hand it to
 * SetCode on the same node. Rows carry node pointers, so they have to be built again after a
 * change of shape.
 */
#include "chartwindow/condition/ConditionTree.h"

#include "formula/ParserObjects.h"
#include "platform/HtmlLite.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <QStringList>

namespace tuvo::condition {

namespace {

// Steps of a localised field path: a blank, a black right-pointing pointer, a blank.
const QString kPathSeparator = QStringLiteral(" \u25BA ");

bool isFunctionNamed(const TParserTree& node, const char* name)
{
    return node.op == opFunction && node.FuncName() == QLatin1String(name);
}

// Gives an empty string when the path leads to no node, so callers can join the result into
// formula text without a null test.
QString codeOf(TParserTree& node, QStringView path)
{
    const TParserTree* at = node.GetNode(path);
    return at ? at->GetCode().trimmed() : QString();
}

// The right operand's value, when the node has one: the "is empty" choices write into it.
void setRightText(TParserTree& node, const QString& text)
{
    if (node.right)
        node.right->SetStringValue(text);
}

} // namespace

// Pairs of carriage return and line feed become a single line feed, so each such break counts as
// one character in the page's text.
QString codePageText(const TParserTree& tree)
{
    QString text = tree.GetCode();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The choice's numeric value is the index, so the table must stay in the order of TOperatorChoice.
// localizeIdentifier looks up the same spellings, and a token changed only here would lose its
// caption there.
QString operatorToken(TOperatorChoice choice)
{
    static const char* const tokens[kOperatorChoices] = {
        "=", "<>", "=\"\"", "<>\"\"", "<", "<=", ">", ">=", "<SIMPLECONTAINS>", "<SIMPLEDOESNOTCONTAIN>",
    };
    return QString::fromLatin1(tokens[int(choice)]);
}

void SetField(TParserTree& node, const QString& identifier)
{
    node.SetIdentifier(identifier);
}

void SetOperator(TParserTree& node, TParserOperator op)
{
    // A "contains" row keeps its field and search text inside FIND, so it is first rewritten as a
    // plain comparison: FIND("An",NAME)>0 becomes NAME="An", and only then takes the new operator.
    // Both operands are read before SetCode replaces the code they come from.
    if (node.IsSimpleFind())
        node.SetCode(codeOf(node, u"/L/P1") + QLatin1Char('=') + codeOf(node, u"/L/P0"));
    node.SetOperator(op);
}

void ApplyOperatorChoice(TParserTree& node, TOperatorChoice choice)
{
    using C = TOperatorChoice;
    // Equality with an empty text is what the "is empty" choices produce, so a plain "equal" or
    // "not equal" puts a question mark there to remain a different condition.
    auto questionForEmpty = [&] {
        if (node.right && node.right->IsStringValue() && node.right->value_string.isEmpty())
            node.right->SetStringValue(QStringLiteral("?"));
    };
    switch (choice) {
    case C::IsEqual:
        questionForEmpty();
        SetOperator(node, opIsEqual);
        break;
    case C::IsNotEqual:
        questionForEmpty();
        SetOperator(node, opIsNotEqual);
        break;
    case C::IsEmpty:
    case C::IsNotEmpty:
        // A "contains" row is made a comparison first: emptying the 0 it is compared with
        // would leave a FIND compared with a text that nothing shows as a row of its own.
        SetOperator(node, choice == C::IsEmpty ? opIsEqual : opIsNotEqual);
        // For FIND("An",NAME)>0 the steps give NAME="An" and then NAME="", because the search text
        // is the right operand only after SetOperator.
        setRightText(node, QString());
        break;
    case C::IsLess:
        SetOperator(node, opIsLess);
        break;
    case C::IsLessOrEqual:
        SetOperator(node, opIsLessOrEqual);
        break;
    case C::IsGreater:
        SetOperator(node, opIsGreater);
        break;
    case C::IsGreaterOrEqual:
        SetOperator(node, opIsGreaterOrEqual);
        break;
    case C::SimpleContains:
    case C::SimpleDoesNotContain: {
        // FIND compared with 0 expresses both choices: greater than 0 means found, equal to 0
        // means not found. An existing FIND row therefore needs just the other operator.
        const TParserOperator op = choice == C::SimpleContains ? opIsGreater : opIsEqual;
        if (node.IsSimpleFind()) {
            node.SetOperator(op);
        } else if (node.left && node.right) {
            // The operands swap places, since FIND takes the search text first: NAME="An" becomes
            // FIND("An",NAME)>0.
            node.SetCode(QStringLiteral("FIND(") + codeOf(node, u"/R") + QLatin1Char(',')
                         + codeOf(node, u"/L")
                         + (op == opIsGreater ? QStringLiteral(")>0") : QStringLiteral(")=0")));
        }
        break;
    }
    }
}

void SetJunction(TParserTree& root, bool useOr)
{
    // Cuts off the old function name, three letters for AND and two for OR, and keeps the rest:
    // AND(a,b) becomes OR(a,b). A root that is not the opposite junction is left alone.
    if (isFunctionNamed(root, useOr ? "AND" : "OR"))
        root.SetCode(QLatin1String(useOr ? "OR" : "AND") + root.GetCode().trimmed().mid(useOr ? 3 : 2));
}

// useOr matters only when a single condition has to be wrapped; an existing AND or OR keeps its
// kind and gains a parameter.
void AddCondition(TParserTree& root, bool useOr)
{
    const QString added = QString::fromLatin1(kNewCondition);
    if (root.op == opNop) {
        root.SetCode(added);
    } else if (isFunctionNamed(root, "AND") || isFunctionNamed(root, "OR")) {
        root.AddParameter(std::make_unique<TParserTree>(added));
    } else {
        // The old condition becomes the first of a new AND or OR, in place, so the node a
        // host holds stays the root.
        root.SetCode(QLatin1String(useOr ? "OR(" : "AND(") + root.GetCode().trimmed() + QLatin1Char(',')
                     + added + QLatin1Char(')'));
    }
}

// Returns false, with the tree unchanged, for a null node, the root, a node that is no parameter
// or one whose path from root is "-". After true, treat node and its siblings as stale, because
// the function has been written anew. AND(a,b,c) without parameter 1 becomes AND(a,c).
bool DeleteCondition(TParserTree& root, const TParserTree* node)
{
    if (!node || !node->IsParameter() || root.GetPath(node) == QLatin1String("-") || node == &root)
        return false;
    TParserTree* function = node->parent;
    const int drop = node->ParameterNo();
    // The function is written again without the parameter: the tree has no way to unlink
    // one parameter, and the page is rebuilt from the new nodes anyway.
    QStringList kept;
    for (int i = 0; i < function->ParameterCount(); ++i) {
        if (i != drop)
            kept << function->P(i)->GetCode().trimmed();
    }
    function->SetCode(function->FuncName() + QLatin1Char('(') + kept.join(QLatin1Char(','))
                      + QLatin1Char(')'));
    return true;
}

// Parameters count from 0, so with two required ones the first button appears at number 2. Without
// the function table, or for a name it does not hold as a function, there is none.
bool HasDeleteButton(const TParserTree& node)
{
    if (!node.IsParameter() || !IntegratedFunctions)
        return false;
    const TParserObjects* function = IntegratedFunctions->Find(node.ParentFunction());
    return function && function->isfunction && node.ParameterNo() >= function->RequiredParameters();
}

void SetStringValueText(TParserTree& node, const QString& text)
{
    node.SetStringValue(text);
}

// Text that cannot be read as a number is stored as 0.
void SetNumericValueText(TParserTree& node, const QString& text)
{
    node.SetNumericValue(FormulaTextToNumber(text).value_or(0));
}

// Lookup order decides the caption: operator tokens, then AND and OR, then functions, then the
// host's fields, so a function hides a field of the same name. Anything left is shown as written,
// without its bracket.
QString localizeIdentifier(const QString& identifier, const TParserObjects* objects)
{
    QString name = UpperPerCharacter(identifier);
    int index = -1;
    const qsizetype open = name.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype close = name.indexOf(QLatin1Char(']'), open + 1);
        bool ok = false;
        // A missing closing bracket takes the text to the end; an index that is no integer counts
        // as none.
        const int number = name.mid(open + 1, close < 0 ? -1 : close - open - 1).toInt(&ok);
        index = ok ? number : -1;
        name = name.left(open);
    }
    static const struct {
        const char* token;
        int text;
    } operators[] = {
        {"=", 9600},
        {"<>", 9601},
        {"=\"\"", 9602},
        {"<>\"\"", 9603},
        {"<", 9604},
        {"<=", 9605},
        {">", 9606},
        {">=", 9607},
        {"<SIMPLECONTAINS>", 9608},
        {"<SIMPLEDOESNOTCONTAIN>", 9609},
    };
    for (const auto& entry : operators) {
        if (name == QLatin1String(entry.token))
            return getLNG(entry.text);
    }
    // The index picks the wording: AND and AND[0] share one text, AND[1] and higher use the other.
    if (name == QLatin1String("AND"))
        return getLNG(index <= 0 ? 9510 : 9511);
    if (name == QLatin1String("OR"))
        return getLNG(index <= 0 ? 9520 : 9521);
    if (IntegratedFunctions && IntegratedFunctions->Find(name))
        return IntegratedFunctions->Localize(identifier, kPathSeparator);
    if (objects)
        return objects->Localize(identifier, kPathSeparator);
    // The position comes from the uppercased copy, so this cut relies on uppercasing keeping the
    // length.
    return open >= 0 ? identifier.left(open) : identifier;
}

// Splits at the first link whose target contains anchorfragment. Target "/L#value" around the text
// An gives path "/L" and value An; leading ends before the link and trailing begins with the tag
// after the value. With no match or a broken link, leading holds the whole row and the other parts
// stay unset.
TRowSplit GetPathAndValue(const QString& row, const QString& anchorfragment)
{
    TRowSplit split;
    split.leading = row;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = row.indexOf(QLatin1String("<a href=\""), from, Qt::CaseInsensitive);
        if (open < 0)
            return split;
        const qsizetype targetStart = open + 9;
        const qsizetype targetEnd = row.indexOf(QLatin1Char('"'), targetStart);
        if (targetEnd < 0)
            return split;
        const QString target = row.mid(targetStart, targetEnd - targetStart);
        from = targetEnd;
        if (!target.contains(anchorfragment))
            continue;
        const qsizetype textStart = row.indexOf(QLatin1Char('>'), targetEnd) + 1;
        const qsizetype textEnd = textStart > 0 ? row.indexOf(QLatin1Char('<'), textStart) : -1;
        if (textEnd < 0)
            return split;
        split.leading = row.left(open);
        split.path = target.left(target.indexOf(QLatin1Char('#')));
        split.value = row.mid(textStart, textEnd - textStart);
        split.trailing = row.mid(textEnd);
        return split;
    }
}

QString CommandRowHtml()
{
    return QStringLiteral("<a href=\"#addcond\"><img src=\"idx:16\">") + getLNG(5833)
           + QStringLiteral("</a>   <a href=\"#menu\"><img src=\"idx:6\">") + getLNG(5834)
           + QStringLiteral("</a>");
}

std::vector<TConditionRow> BuildRows(const TParserTree& root, const TParserObjects* objects)
{
    std::vector<TParserTree::HtmlLine> lines;
    root.DumpAsHTML(
        lines,
        [objects](const QString& identifier) {
            // Localized names go into markup, so they are escaped here.
            return escapeHtmlLite(localizeIdentifier(identifier, objects));
        },
        0, QString(), QString());
    std::vector<TConditionRow> rows;
    rows.reserve(lines.size() + 1);
    for (auto& line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.text.size() && line.text.at(blanks) == QLatin1Char(' '))
            ++blanks;
        // Leading blanks become the indent: a line starting with four is stored without them and
        // with indent 4.
        rows.push_back({line.text.mid(blanks), int(blanks), line.node});
    }
    // The command row comes last and has no node, so even an empty dump yields one row and users
    // of the rows must expect null.
    rows.push_back({CommandRowHtml(), 0, nullptr});
    return rows;
}

} // namespace tuvo::condition
