// Printing trees back to text (the stored form and the condition editor's clickable form)
// and addressing nodes by path.
#include "formula/ParserTree.h"

#include <algorithm>

namespace tuvo {

namespace {

bool isSimple(const TParserTree* node)
{
    return node && (node->op == opNop || node->op == opConst || node->op == opIdentifier);
}

QString indentation(int indent)
{
    return QString(std::clamp(indent, 0, 40), QLatin1Char(' '));
}

QString link(const QString& target, const QString& text)
{
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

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
            text.replace(QLatin1Char('"'), QLatin1String("\"\""));
            return QLatin1Char('"') + text + QLatin1Char('"');
        }
        default:
            return QString();
        }
    case opIdentifier:
        return fidentifier;
    default:
        return QString();
    }
}

QString TParserTree::GetCode() const
{
    QStringList lines;
    DumpAsStrings(lines, 0, 0);
    QString code;
    for (const QString& line : lines)
        code += line + QLatin1String("\r\n");
    return code;
}

void TParserTree::DumpAsStrings(QStringList& lines, int indent, int priority) const
{
    const QString ind = indentation(indent);
    if (isSimple(this)) {
        lines.append(ind + simpleText());
        return;
    }
    if (op == opFunction) {
        if (ParameterCount() == 0) {
            lines.append(ind + func_name + QLatin1String("()"));
            return;
        }
        lines.append(ind + func_name + QLatin1Char('('));
        const int count = ParameterCount();
        for (int i = 0; i < count; ++i) {
            (*func_parameters)[i]->DumpAsStrings(lines, indent + 2, 0);
            if (i + 1 < count)
                lines.last().append(QLatin1Char(','));
        }
        lines.append(ind + QLatin1Char(')'));
        return;
    }
    const int own = OperatorPriorities[op];
    const bool parenthesised = priority >= own;
    const QString opText = OpToString(op);
    if (isSimple(left.get()) && isSimple(right.get())) {
        lines.append(ind + (parenthesised ? QLatin1String("(") : QLatin1String("")) + left->simpleText()
                     + QLatin1Char(' ') + opText + QLatin1Char(' ') + right->simpleText()
                     + (parenthesised ? QLatin1String(")") : QLatin1String("")));
        return;
    }
    if (parenthesised)
        lines.append(ind + QLatin1Char('('));
    if (left)
        left->DumpAsStrings(lines, indent + 2, own - 1);
    lines.append(ind + opText);
    if (right)
        right->DumpAsStrings(lines, indent + 2, own);
    if (parenthesised)
        lines.append(ind + QLatin1Char(')'));
}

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
                    localize ? localize(fidentifier) : fidentifier.toHtmlEscaped());
    return QString();
}

void TParserTree::DumpAsHTML(std::vector<HtmlLine>& lines, const TLocalizerFunc& localize, int indent,
                             const QString& path, const QString& leadingtext) const
{
    auto loc = [&](const QString& s) { return localize ? localize(s) : s.toHtmlEscaped(); };
    const QString ind = indentation(indent);
    QString lead = ind + leadingtext;
    const bool simpleFind = IsSimpleFind();
    const bool simple = (left && right && isSimple(left.get()) && isSimple(right.get())) || simpleFind;
    QString leftPart;
    QString rightPart;
    QString anchor = QStringLiteral("#op");
    if (simple) {
        leftPart = left->simpleHtml(localize, path + QLatin1String("/L")) + QLatin1String("   ");
        rightPart = QLatin1String("   ") + right->simpleHtml(localize, path + QLatin1String("/R"));
        anchor = QStringLiteral("#simpleop");
    }
    if (left && !simple) {
        lines.push_back({lead, nullptr});
        lead = ind;
        left->DumpAsHTML(lines, localize, indent + 2, path + QLatin1String("/L"), QString());
    }
    const QString target = path + anchor;
    switch (op) {
    case opConst:
    case opIdentifier:
        lines.push_back({lead + simpleHtml(localize, path), this});
        break;
    case opFunction: {
        const QString name = loc(func_name);
        const int count = ParameterCount();
        if (count == 0) {
            lines.push_back({lead + QLatin1String("<b>") + name + QLatin1String("()</b>"), this});
        } else if (count == 1) {
            (*func_parameters)[0]->DumpAsHTML(lines, localize, indent, path + QLatin1String("/P0"),
                                              leadingtext + QLatin1String("<b>") + name
                                                  + QLatin1String("</b>   "));
        } else {
            if (!name.isEmpty())
                lines.push_back({lead + QLatin1String("<b>") + name + QLatin1String("</b>"), this});
            const bool flat =
                path.isEmpty() && (func_name == QLatin1String("AND") || func_name == QLatin1String("OR"));
            for (int i = 0; i < count; ++i) {
                QString caption = localize ? localize(func_name + QStringLiteral("[%1]").arg(i)) : QString();
                if (!caption.isEmpty())
                    caption += QLatin1String("  ");
                (*func_parameters)[i]->DumpAsHTML(lines, localize, flat ? indent : indent + 2,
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
            const QString word = loc(OpToString(op)) + QLatin1String("\"\"");
            lines.push_back({lead + leftPart + link(target, word), this});
        } else {
            lines.push_back({lead + leftPart + link(target, loc(OpToString(op))) + rightPart, this});
        }
        break;
    }
    if (right && !simple)
        right->DumpAsHTML(lines, localize, indent + 2, path + QLatin1String("/R"), QString());
}

TParserTree* TParserTree::GetNode(QStringView path)
{
    if (path.isEmpty())
        return this;
    if (path.startsWith(u"/L"))
        return left ? left->GetNode(path.mid(2)) : nullptr;
    if (path.startsWith(u"/R"))
        return right ? right->GetNode(path.mid(2)) : nullptr;
    if (path.startsWith(u"/P")) {
        qsizetype end = path.indexOf(u'/', 2);
        if (end < 0)
            end = path.size();
        const QStringView digits = path.mid(2, end - 2);
        if (digits.isEmpty() || digits.size() > 9
            || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return nullptr;
        const int number = digits.toInt();
        if (!HasParam(number))
            return nullptr;
        return (*func_parameters)[number]->GetNode(path.mid(end));
    }
    return nullptr;
}

QString TParserTree::GetPath(const TParserTree* node) const
{
    if (node == this)
        return QString();
    if (left.get() == node && node)
        return QStringLiteral("/L");
    if (right.get() == node && node)
        return QStringLiteral("/R");
    const int count = ParameterCount();
    for (int i = 0; i < count; ++i) {
        if ((*func_parameters)[i].get() == node)
            return QStringLiteral("/P%1").arg(i);
    }
    if (left) {
        const QString p = left->GetPath(node);
        if (p != QLatin1String("-"))
            return QStringLiteral("/L") + p;
    }
    if (right) {
        const QString p = right->GetPath(node);
        if (p != QLatin1String("-"))
            return QStringLiteral("/R") + p;
    }
    for (int i = 0; i < count; ++i) {
        const QString p = (*func_parameters)[i]->GetPath(node);
        if (p != QLatin1String("-"))
            return QStringLiteral("/P%1").arg(i) + p;
    }
    return QStringLiteral("-");
}

bool TParserTree::IsSimpleFind() const
{
    if ((op != opIsEqual && op != opIsGreater) || !left || !right)
        return false;
    if (right->op != opConst || right->value_type != vtNumeric || right->value_numeric != 0)
        return false;
    const TParserTree* find = left.get();
    return find->op == opFunction && find->func_name == QLatin1String("FIND") && find->ParameterCount() == 2
           && find->P0()->op == opConst && find->P0()->value_type == vtString
           && find->P1()->op == opIdentifier;
}

} // namespace tuvo
