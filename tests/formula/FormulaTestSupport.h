#pragma once

#include "formula/ParserTree.h"
#include "tests/support/TestSupport.h"

#include <QHash>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tuvo::test {

// The value text of a formula evaluated with the given hooks (none by default).
inline QString valueOf(const QString& formula, const TEvalHooks& hooks = TEvalHooks())
{
    TParserTree tree(formula);
    tree.Evaluate(hooks);
    return tree.GetValueStr();
}

// Hooks that answer identifiers from a table, as a record answers its field paths.
inline TEvalHooks fieldHooks(const QHash<QString, QString>& fields)
{
    TEvalHooks hooks;
    hooks.info = [fields](const QString& identifier) { return fields.value(identifier); };
    return hooks;
}

// One row of a table of formulas and the value texts they must give.
struct FormulaCase {
    const char* formula;
    const char* value;
};

inline void expectValues(std::initializer_list<FormulaCase> cases, const TEvalHooks& hooks = TEvalHooks())
{
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(valueOf(QString::fromUtf8(c.formula), hooks), QString::fromUtf8(c.value))
            << "formula: " << c.formula;
    }
}

} // namespace tuvo::test
