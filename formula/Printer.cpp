// Printing trees back to text (the stored form and the condition editor's clickable form)
// and addressing nodes by path.
#include "formula/ParserTree.h"

#include <QVarLengthArray>

#include <algorithm>

namespace tuvo {

namespace {

// Tells whether a node fits as an operand on its parent's line. Null counts as not simple, so
// callers may pass a missing operand, and a true answer also means that the pointer can be
// followed.
bool isSimple(const TParserTree* node)
{
    return node && (node->op == opNop || node->op == opConst || node->op == opIdentifier);
}

// The indentation stops growing at 40 spaces. A long run of operators goes two spaces deeper per
// level, and without the limit the text would grow with the square of the run's length.
QString indentation(int indent)
{
    return QString(std::clamp(indent, 0, 40), QLatin1Char(' '));
}

// Both strings go in as they stand, so escaping or localizing the text is the caller's part.
QString link(const QString& target, const QString& text)
{
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

// The stored form of an operand. Nodes other than constants and identifiers give an empty string,
// as do constants of a value type not listed here.
QString TParserTree::simpleText() const
{
    switch (op) {
    case opConst:
        switch (value_type) {
        case vtNumeric:
        case vtBoolean:
            return GetValueStr();
        case vtString: {
            QString text = value_string;
            // A quote inside the text is doubled, so a"b is stored as "a""b" and the closing quote
            // can still be told apart.
            text.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + text + QLatin1Char('"');
        }
        default:
            return QString();
        }
    case opIdentifier:
        return Identifier();
    default:
        return QString();
    }
}

// Ends each line with CR LF, the last one included. The first loop adds up the sizes with those
// two characters, so that the text is allocated once.
QString TParserTree::GetCode() const
{
    QStringList lines;
    DumpAsStrings(lines, 0, 0);
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QString code;
    code.reserve(size);
    for (const QString& line : lines) {
        code += line;
        code += QLatin1String("\r\n");
    }
    return code;
}

// True for an operator whose operands do not both fit on its line, which includes a missing
// operand. dumpOneLine depends on this: an operator that gets there has two operands that are
// simple and not null.
bool TParserTree::printsOverLines() const
{
    return !isSimple(this) && op != opFunction && !(isSimple(left.get()) && isSimple(right.get()));
}

// A run of operators of one level ("1+2+...+n") leans to the left as deep as it is long: its
// left operands are walked with a loop (opening lines on the way down, operator and right
// operand on the way back up), so that its length costs no stack.
void TParserTree::DumpAsStrings(QStringList& lines, int indent, int priority) const
{
    // What an operator needs on the way back up. Its indent and parentheses are kept here because
    // the loop overwrites the running values before it goes to the left operand.
    struct Open {
        const TParserTree* node;
        int indent;
        bool parenthesised;
    };
    QVarLengthArray<Open, 32> chain;
    const TParserTree* node = this;
    while (node && node->printsOverLines()) {
        const int own = OperatorPriorities[node->op];
        // An operator needs parentheses when its level is not above the given priority. The right
        // operand gets its parent's level and the left operand one less, so a-b-c prints plainly
        // while a-(b-c) keeps its parentheses.
        const bool parenthesised = priority >= own;
        if (parenthesised)
            lines.append(indentation(indent) + QLatin1Char('('));
        chain.append({node, indent, parenthesised});
        node = node->left.get();
        indent += 2;
        priority = own - 1;
    }
    // The walk stops at a left operand that dumpOneLine can print, or at a missing one, for which
    // no line is written.
    if (node)
        node->dumpOneLine(lines, indent, priority);
    // The innermost operator comes first. For 1+2+3 without outer parentheses the lines are "1 +
    // 2" indented by two, then "+", then "3" indented by two.
    for (qsizetype i = chain.size() - 1; i >= 0; --i) {
        const Open& open = chain[i];
        const QString ind = indentation(open.indent);
        lines.append(ind + OpToString(open.node->op));
        // Right operands recurse, so unlike a run to the left, nesting to the right does use
        // stack.
        if (open.node->right)
            open.node->right->DumpAsStrings(lines, open.indent + 2, OperatorPriorities[open.node->op]);
        if (open.parenthesised)
            lines.append(ind + QLatin1Char(')'));
    }
}

// Prints what DumpAsStrings does not spread around an operator line: simple nodes, functions and
// operators with two simple operands. A function with parameters still takes several lines, since
// its parameters go back through DumpAsStrings.
void TParserTree::dumpOneLine(QStringList& lines, int indent, int priority) const
{
    const QString ind = indentation(indent);
    if (isSimple(this)) {
        lines.append(ind + simpleText());
        return;
    }
    if (op == opFunction) {
        if (ParameterCount() == 0) {
            lines.append(ind + FuncName() + QLatin1String("()"));
            return;
        }
        lines.append(ind + FuncName() + QLatin1Char('('));
        const int count = ParameterCount();
        // Parameters start again at priority 0, because commas and brackets already separate them.
        // The comma is added to whatever line the parameter wrote last, so a parameter of several
        // lines gets it at its end.
        for (int i = 0; i < count; ++i) {
            (*parameterList())[i]->DumpAsStrings(lines, indent + 2, 0);
            if (i + 1 < count)
                lines.last().append(QLatin1Char(','));
        }
        lines.append(ind + QLatin1Char(')'));
        return;
    }
    // An operator with two simple operands.
    const bool parenthesised = priority >= OperatorPriorities[op];
    lines.append(ind + (parenthesised ? QLatin1String("(") : QLatin1String("")) + left->simpleText()
                 + QLatin1Char(' ') + OpToString(op) + QLatin1Char(' ') + right->simpleText()
                 + (parenthesised ? QLatin1String(")") : QLatin1String("")));
}

// A link's target is the node's path followed by an anchor for its kind, such as "/L#string" for a
// text constant on the left. Without a localizer the identifier is escaped; a localizer's answer
// is inserted unchanged.
QString TParserTree::simpleHtml(const TLocalizerFunc& localize, const QString& path) const
{
    if (op == opConst) {
        switch (value_type) {
        case vtNumeric:
            return link(path + QLatin1String("#numeric"), GetValueStr().toHtmlEscaped());
        case vtString:
            return link(path + QLatin1String("#string"), value_string.toHtmlEscaped());
        case vtBoolean:
            return link(path + QLatin1String("#boolean"), GetValueStr());
        default:
            return QString();
        }
    }
    if (op == opIdentifier)
        return link(path + QLatin1String("#ident"),
                    localize ? localize(Identifier()) : Identifier().toHtmlEscaped());
    return QString();
}

// True when a node and its operands share one clickable line. IsSimpleFind adds a form whose left
// operand is a function and which therefore fails the first test.
bool TParserTree::isSimpleExpression() const
{
    return (left && right && isSimple(left.get()) && isSimple(right.get())) || IsSimpleFind();
}

// The left operands of a run of operators are walked with a loop, as in DumpAsStrings.
void TParserTree::DumpAsHTML(std::vector<HtmlLine>& lines, const TLocalizerFunc& localize, int indent,
                             const QString& path, const QString& leadingtext) const
{
    struct Open {
        const TParserTree* node;
        int indent;
        QString path;
    };
    // The operators passed on the way down, each with the indent and path for its own line, which
    // is written once its left operand is finished.
    std::vector<Open> chain;
    const TParserTree* node = this;
    QString nodePath = path;
    QString leading = leadingtext;
    while (node->left && !node->isSimpleExpression()) {
        // A line that opens the group; the node's own line follows its left operand.
        lines.push_back({indentation(indent) + leading, nullptr});
        chain.push_back({node, indent, nodePath});
        nodePath += QLatin1String("/L");
        node = node->left.get();
        indent += 2;
        // The leading text belongs to the first line written. Without clearing it, it would show
        // up again in front of the left operand.
        leading.clear();
    }
    node->dumpHtmlOwnLines(lines, localize, indent, nodePath, leading, indentation(indent) + leading);
    for (auto open = chain.rbegin(); open != chain.rend(); ++open)
        open->node->dumpHtmlOwnLines(lines, localize, open->indent, open->path, QString(),
                                     indentation(open->indent));
}

// Writes a node's own line and all that follows its left operand. lead starts the line and
// includes the indentation; leadingtext is the same text without it, to be passed on to
// DumpAsHTML, which indents by itself.
void TParserTree::dumpHtmlOwnLines(std::vector<HtmlLine>& lines, const TLocalizerFunc& localize, int indent,
                                   const QString& path, const QString& leadingtext, const QString& lead) const
{
    auto loc = [&](const QString& s) { return localize ? localize(s) : s.toHtmlEscaped(); };
    const bool simpleFind = IsSimpleFind();
    const bool simple = isSimpleExpression();
    QString leftPart;
    QString rightPart;
    QString anchor = QStringLiteral("#op");
    // A simple expression carries its operands on its own line and has a different anchor. For the
    // others both parts stay empty, because the operands get their own lines.
    if (simple) {
        leftPart = left->simpleHtml(localize, path + QLatin1String("/L")) + QLatin1String("   ");
        rightPart = QLatin1String("   ") + right->simpleHtml(localize, path + QLatin1String("/R"));
        anchor = QStringLiteral("#simpleop");
    }
    const QString target = path + anchor;
    switch (op) {
    case opConst:
    case opIdentifier:
        lines.push_back({lead + simpleHtml(localize, path), this});
        break;
    // With one parameter the function has no line of its own: its name goes in front of the
    // parameter's first line, so nested functions of one parameter can share a line. That line
    // then refers to the parameter's node, or to no node if it opens a group.
    case opFunction: {
        const QString name = loc(FuncName());
        const int count = ParameterCount();
        if (count == 0) {
            lines.push_back({lead + QLatin1String("<b>") + name + QLatin1String("()</b>"), this});
        } else if (count == 1) {
            (*parameterList())[0]->DumpAsHTML(lines, localize, indent, path + QLatin1String("/P0"),
                                              leadingtext + QLatin1String("<b>") + name
                                                  + QLatin1String("</b>   "));
        } else {
            if (!name.isEmpty())
                lines.push_back({lead + QLatin1String("<b>") + name + QLatin1String("</b>"), this});
            // The parameters of an AND or OR at the root, where the path is empty, stay at the
            // same indent; elsewhere they go two deeper.
            const bool flat =
                path.isEmpty() && (FuncName() == QLatin1String("AND") || FuncName() == QLatin1String("OR"));
            for (int i = 0; i < count; ++i) {
                // The caption is looked up under the function name and the parameter number, such
                // as "AND[0]". Without a localizer there is none.
                QString caption = localize ? localize(FuncName() + QStringLiteral("[%1]").arg(i)) : QString();
                if (!caption.isEmpty())
                    caption += QLatin1String("  ");
                (*parameterList())[i]->DumpAsHTML(lines, localize, flat ? indent : indent + 2,
                                                  path + QStringLiteral("/P%1").arg(i), caption);
            }
        }
        break;
    }
    case opAdd:
    case opSubtract:
    case opMultiply:
    case opDivide:
    case opExponent:
        lines.push_back({lead + leftPart + OpToString(op) + rightPart, this});
        break;
    case opConcat:
        lines.push_back({lead + link(target, QStringLiteral("concatenate")) + QLatin1String("   ") + leftPart
                             + QLatin1String(" and ") + rightPart,
                         this});
        break;
    case opNop:
        break;
    default: // comparisons
        // "= 0" reads as does not contain and "> 0" as contains. The identifier P1 is written
        // before the searched text P0, and both paths pass through "/L" because FIND is the left
        // operand.
        if (simpleFind) {
            const TParserTree* find = left.get();
            const QString word = loc(op == opIsEqual ? QStringLiteral("<SIMPLEDOESNOTCONTAIN>")
                                                     : QStringLiteral("<SIMPLECONTAINS>"));
            lines.push_back({lead + find->P1()->simpleHtml(localize, path + QLatin1String("/L/P1"))
                                 + QLatin1String("   ") + link(target, word) + QLatin1String("   ")
                                 + find->P0()->simpleHtml(localize, path + QLatin1String("/L/P0")),
                             this});
        } else if ((op == opIsEqual || op == opIsNotEqual) && right && right->op == opConst
                   && right->value_type == vtString && right->value_string.isEmpty()) {
            // The operator and the two quotes are one key for the localizer, so a comparison with
            // empty text can have a wording of its own.
            const QString word = loc(OpToString(op) + QLatin1String("\"\""));
            lines.push_back({lead + leftPart + link(target, word), this});
        } else {
            lines.push_back({lead + leftPart + link(target, loc(OpToString(op))) + rightPart, this});
        }
        break;
    }
    // A simple expression has already shown its right operand; for any other node it follows below
    // the operator.
    if (right && !simple)
        right->DumpAsHTML(lines, localize, indent + 2, path + QLatin1String("/R"), QString());
}

// Follows steps such as "/L/P12/R" from this node. An empty path gives this node; a missing
// operand, an unknown step or a parameter that does not exist gives null. An anchor such as "#op"
// is no step and must be cut off first.
TParserTree* TParserTree::GetNode(QStringView path)
{
    TParserTree* node = this;
    while (node && !path.isEmpty()) {
        if (path.startsWith(u"/L")) {
            node = node->left.get();
            path = path.mid(2);
        } else if (path.startsWith(u"/R")) {
            node = node->right.get();
            path = path.mid(2);
        } else if (path.startsWith(u"/P")) {
            qsizetype end = path.indexOf(u'/', 2);
            if (end < 0)
                end = path.size();
            const QStringView digits = path.mid(2, end - 2);
            // Nothing but ASCII digits, and nine at most: a sign is refused and toInt cannot
            // overflow.
            if (digits.isEmpty() || digits.size() > 9
                || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return nullptr;
            const int number = digits.toInt();
            if (!node->HasParam(number))
                return nullptr;
            node = (*node->parameterList())[number].get();
            path = path.mid(end);
        } else {
            return nullptr;
        }
    }
    return node;
}

// The reverse of GetNode. Null and nodes outside this tree give "-", which GetNode answers with
// null, because the empty path already stands for this node.
QString TParserTree::GetPath(const TParserTree* node) const
{
    if (node == this)
        return QString();
    if (!node)
        return QStringLiteral("-");
    // A node sits at one place in the tree: search for it with a work list (the tree may lean
    // deep to the left), remembering how each node was reached, and spell the way back.
    struct Step {
        const TParserTree* node;
        qsizetype from; // index of the step that reached it; -1 for this node
        int edge;       // -2 left, -1 right, else the parameter number
    };
    std::vector<Step> steps{{this, -1, 0}};
    std::vector<qsizetype> pending{0};
    while (!pending.empty()) {
        const qsizetype at = pending.back();
        pending.pop_back();
        // The pointer is copied out of steps, since reach appends to that vector and may move its
        // elements.
        const TParserTree* here = steps[std::size_t(at)].node;
        if (here == node) {
            // The edges are collected from the found node upwards and spelled in reverse: 1
            // followed by -2 becomes "/L/P1".
            std::vector<int> edges;
            for (qsizetype i = at; steps[std::size_t(i)].from >= 0; i = steps[std::size_t(i)].from)
                edges.push_back(steps[std::size_t(i)].edge);
            QString path;
            for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
                path += *edge == -2   ? QStringLiteral("/L")
                        : *edge == -1 ? QStringLiteral("/R")
                                      : QStringLiteral("/P%1").arg(*edge);
            }
            return path;
        }
        auto reach = [&](const TParserTree* child, int edge) {
            if (!child)
                return;
            steps.push_back({child, at, edge});
            pending.push_back(qsizetype(steps.size()) - 1);
        };
        // The last child pushed is taken first, so the search goes to the left operand, then the
        // right one, then the parameters from 0 on.
        for (int i = here->ParameterCount() - 1; i >= 0; --i)
            reach((*here->parameterList())[i].get(), i);
        reach(here->right.get(), -1);
        reach(here->left.get(), -2);
    }
    return QStringLiteral("-");
}

// Recognises FIND("text", identifier) compared by "=" or ">" with the constant 0. The operands and
// the parameter count are tested before they are used, so the order of the conditions matters.
bool TParserTree::IsSimpleFind() const
{
    if ((op != opIsEqual && op != opIsGreater) || !left || !right)
        return false;
    if (right->op != opConst || right->value_type != vtNumeric || right->value_numeric != 0)
        return false;
    const TParserTree* find = left.get();
    return find->op == opFunction && find->FuncName() == QLatin1String("FIND") && find->ParameterCount() == 2
           && find->P0()->op == opConst && find->P0()->value_type == vtString
           && find->P1()->op == opIdentifier;
}

} // namespace tuvo
