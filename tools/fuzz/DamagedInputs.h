#pragma once

// Damaged inputs for the robustness loops: the tests read every one of them, and the fuzz
// benchmark times the same inputs to find the slowest. Every generator is seeded and
// makes a fixed number of inputs of bounded size, so that a run takes the same time and
// finds the same things every time.
#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <iterator>
#include <random>

namespace tuvo::fuzz {

// Random formulas of the formula language, nested to a given depth.
class FormulaGenerator {
public:
    explicit FormulaGenerator(unsigned seed) : random_(seed) {}

    QString expression(int depth)
    {
        if (depth <= 0)
            return operand();
        switch (pick(7)) {
        case 0:
        case 1:
            return expression(depth - 1) + QLatin1Char(' ') + binaryOperator() + QLatin1Char(' ')
                   + expression(depth - 1);
        case 2:
            return QLatin1Char('(') + expression(depth - 1) + QLatin1Char(')');
        case 3:
            return call(depth);
        case 4:
            return operand() + QLatin1Char('%');
        default:
            return operand();
        }
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

private:
    QString operand()
    {
        static const char* const operands[] = {
            "0",
            "1",
            "2.5",
            "100",
            "0.25",
            "12345",
            "\"\"",
            "\"a\"",
            "\"x,y\"",
            "\"say \"\"hi\"\"\"",
            "\"(\"",
            "NAME",
            "BIRT.DATE.YEAR",
            "PARENTS[ALL].HUSB.LAST_NAME",
            "TRUE",
            "false",
            "\"TRUE\"",
            "\"7\"",
        };
        return QString::fromUtf8(operands[pick(std::size(operands))]);
    }

    QString binaryOperator()
    {
        static const char* const operators[] = {"+", "-", "*",  "/", "^",  "&",
                                                "=", "<", "<=", ">", ">=", "<>"};
        return QString::fromUtf8(operators[pick(std::size(operators))]);
    }

    QString call(int depth)
    {
        static const char* const names[] = {"IF",    "AND",  "OR",        "NOT",    "LEN",  "MID",
                                            "ROUND", "TEXT", "SUM",       "CHOOSE", "FIND", "SUBSTITUTE",
                                            "DATE",  "PI",   "NAMEMATCH", "REPT"};
        QString text = QString::fromUtf8(names[pick(std::size(names))]) + QLatin1Char('(');
        const int count = pick(4);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += QStringLiteral(", ");
            text += expression(depth - 1);
        }
        return text + QLatin1Char(')');
    }

    std::mt19937 random_;
};

// Formulas of the generator (seed 99) with 1 to 6 pieces inserted, removed or replaced;
// rng drives the mutations (the tests seed it with 4242).
QStringList damagedFormulas(int count, std::mt19937& rng);

// Copies of small GEDCOM files with 1 to 8 damages each: a byte changed, a line lost,
// doubled or cut short, a level changed. The copies take the seeds in turn.
QList<QByteArray> damagedGedcomFiles(const QList<QByteArray>& seeds, int count, QRandomGenerator& rng);

// A small style sheet with something of everything: comments, strings, flags, functions.
QString styleSheetSeed();

// A style sheet with 1 to 8 characters of its syntax inserted, removed or replaced.
QStringList damagedStyleSheets(const QString& seed, int count, QRandomGenerator& rng);

// A layout file with 1 to 9 damages: bytes removed, inserted or changed, pieces of itself
// copied in.
QList<QByteArray> damagedLayoutFiles(const QByteArray& seed, int count, QRandomGenerator& rng);

// Binary files (metafiles, pictures) with damaged bytes, 32-bit fields set to extreme
// values, cut short or with pieces repeated.
QList<QByteArray> damagedBinaryFiles(const QByteArray& seed, int count, QRandomGenerator& rng);

} // namespace tuvo::fuzz
