/*
 * Turns a bracketed LDAP filter text into a tree and writes the tree back as LDAP text or as an
 * SQL-like condition. Parsing alternates between the two classes: a filter hands the text after &,
 * | or ! to its list, and the list cuts it into bracketed groups and parses a new filter from
 * each. Both printers walk the same tree, and a filter still marked fcUNASSIGNED prints as empty
 * text.
 */
#include "formula/LDAPfilter.h"

#include <QStringList>

namespace tuvo {

TFilter::TFilter() = default;
TFilter::~TFilter() = default;

void TFilter::SetAsString(const QString& text, int depth)
{
    // Three characters are the least that leave one inside the brackets, so inner[0] below is
    // valid. At depth 65 the filter stays fcUNASSIGNED, which bounds the recursion.
    if (text.size() < 3 || !text.startsWith(u'(') || !text.endsWith(u')') || depth > kMaxDepth)
        return;
    const QString inner = text.mid(1, text.size() - 2);
    const QChar first = inner[0];
    if (first == u'&' || first == u'|' || first == u'!') {
        filtercomp = first == u'&' ? fcAND : (first == u'|' ? fcOR : fcNOT);
        filterlist.SetAsString(inner.mid(1), depth + 1);
        return;
    }
    // Finds the leftmost operator; the bound keeps inner[i + 1] in range. A two-character operator
    // is met at its first character, before its = is reached: age>=18 stops at i = 3 and splits
    // into age and 18.
    for (qsizetype i = 0; i + 1 < inner.size(); ++i) {
        TFilterComp found = fcUNASSIGNED;
        int length = 2;
        if (inner[i] == u'=') {
            found = fcEQUALS;
            length = 1;
        } else if (inner[i + 1] == u'=') {
            if (inner[i] == u'~')
                found = fcAPPROXIMATE;
            else if (inner[i] == u'<')
                found = fcLESSOREQUAL;
            else if (inner[i] == u'>')
                found = fcGREATEROREQUAL;
        }
        if (found != fcUNASSIGNED) {
            filtercomp = found;
            simple_attributetype = inner.left(i);
            simple_attributevalue = inner.mid(i + length);
            return;
        }
    }
}

namespace {

const char* operatorText(TFilterComp comp)
{
    switch (comp) {
    case fcEQUALS:
        return "=";
    case fcAPPROXIMATE:
        return "~=";
    case fcLESSOREQUAL:
        return "<=";
    // Stands for fcGREATEROREQUAL, because both callers deal with the unassigned and combining
    // kinds first.
    default:
        return ">=";
    }
}

QString quoted(QString value)
{
    // Doubling keeps a quote inside the value from ending the literal: a"b becomes "a""b".
    value.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString TFilter::AsString() const
{
    switch (filtercomp) {
    case fcUNASSIGNED:
        return QString();
    case fcAND:
        return QStringLiteral("(&") + filterlist.AsString() + QLatin1Char(')');
    case fcOR:
        return QStringLiteral("(|") + filterlist.AsString() + QLatin1Char(')');
    case fcNOT:
        // A NOT without its sub-filter ("(!)") has nothing to print.
        if (filterlist.Count() == 0)
            return QString();
        return QStringLiteral("(!") + filterlist.GetItem(0)->AsString() + QLatin1Char(')');
    default:
        return QLatin1Char('(') + simple_attributetype + QLatin1String(operatorText(filtercomp))
               + simple_attributevalue + QLatin1Char(')');
    }
}

QString TFilter::GetAsSQL() const
{
    switch (filtercomp) {
    case fcUNASSIGNED:
        return QString();
    case fcAND:
    case fcOR: {
        QStringList parts;
        for (int i = 0; i < filterlist.Count(); ++i)
            parts << filterlist.GetItem(i)->GetAsSQL();
        return QLatin1Char('(')
               + parts.join(filtercomp == fcAND ? QLatin1String(" AND ") : QLatin1String(" OR "))
               + QLatin1Char(')');
    }
    case fcNOT:
        if (filterlist.Count() == 0)
            return QString();
        return QStringLiteral(" NOT (") + filterlist.GetItem(0)->GetAsSQL() + QLatin1Char(')');
    case fcEQUALS:
        return QLatin1Char(' ') + simple_attributetype + QLatin1Char('=') + quoted(simple_attributevalue);
    case fcAPPROXIMATE:
        return QLatin1Char(' ') + simple_attributetype + QLatin1String(" LIKE ")
               + quoted(simple_attributevalue);
    default:
        return QLatin1Char(' ') + simple_attributetype + QLatin1String(operatorText(filtercomp))
               + quoted(simple_attributevalue) + QLatin1Char(' ');
    }
}

void TFilterList::SetAsString(const QString& text, int depth)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u'(') {
        int level = 1;
        qsizetype i = start + 1;
        for (; i < text.size() && level > 0; ++i) {
            if (text[i] == u'(')
                ++level;
            else if (text[i] == u')')
                --level;
        }
        // An unclosed group ends the parse; the groups before it stay in the list.
        if (level > 0)
            return;
        auto filter = std::make_unique<TFilter>();
        // The depth goes on unchanged because the calling filter has already added one.
        filter->SetAsString(text.mid(start, i - start), depth);
        items_.push_back(std::move(filter));
        // i is already one past the closing bracket: in (a=1)(b=2) the first group is mid(0, 5)
        // and the next starts at 5.
        start = i;
    }
}

QString TFilterList::AsString() const
{
    QString text;
    for (const auto& item : items_)
        text += item->AsString();
    return text;
}

} // namespace tuvo
