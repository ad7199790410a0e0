// Properties over many generated formulas: the canonical text reads back into the same
// tree, every node is found by its path, and mutated texts neither crash nor hang the
// parser, the evaluator or the printers.
#include "tests/formula/FormulaTestSupport.h"

#include <random>

namespace tuvo {
namespace {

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

// Whether two trees have the same shape and the same constants, identifiers and names.
::testing::AssertionResult sameShape(const TParserTree* a, const TParserTree* b)
{
    if (!a || !b)
        return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "one side missing";
    if (a->op != b->op || a->fidentifier != b->fidentifier || a->func_name != b->func_name
        || a->ParameterCount() != b->ParameterCount())
        return ::testing::AssertionFailure()
               << "nodes differ: " << a->GetCode().toStdString() << " / " << b->GetCode().toStdString();
    if (a->op == opConst && (a->value_type != b->value_type || a->GetValueStr() != b->GetValueStr()))
        return ::testing::AssertionFailure() << "constants differ: " << a->GetValueStr().toStdString();
    auto result = sameShape(a->left.get(), b->left.get());
    if (result)
        result = sameShape(a->right.get(), b->right.get());
    for (int i = 0; result && i < a->ParameterCount(); ++i)
        result = sameShape(a->P(i), b->P(i));
    return result;
}

void collectNodes(TParserTree* node, std::vector<TParserTree*>* nodes)
{
    nodes->push_back(node);
    if (node->left)
        collectNodes(node->left.get(), nodes);
    if (node->right)
        collectNodes(node->right.get(), nodes);
    for (int i = 0; i < node->ParameterCount(); ++i)
        collectNodes(node->P(i), nodes);
}

TEST(FormulaProperties, CanonicalTextReadsBackIntoTheSameTree)
{
    FormulaGenerator generator(20261214);
    for (int i = 0; i < 400; ++i) {
        const QString formula = generator.expression(1 + generator.pick(4));
        TParserTree tree(formula);
        const QString code = tree.GetCode();
        TParserTree again(code);
        EXPECT_EQ(again.GetCode(), code) << formula.toStdString();
        EXPECT_TRUE(sameShape(&tree, &again)) << formula.toStdString();
    }
}

TEST(FormulaProperties, EveryNodeIsFoundByItsPath)
{
    FormulaGenerator generator(7);
    for (int i = 0; i < 200; ++i) {
        TParserTree tree(generator.expression(1 + generator.pick(4)));
        std::vector<TParserTree*> nodes;
        collectNodes(&tree, &nodes);
        for (TParserTree* node : nodes)
            ASSERT_EQ(tree.GetNode(tree.GetPath(node)), node) << tree.GetPath(node).toStdString();
    }
}

// Mutated formulas: whatever the text, parsing, evaluating and printing end.
TEST(FormulaProperties, MutatedTextsNeitherCrashNorHang)
{
    static const char* const pieces[] = {
        "(",
        ")",
        "\"",
        ",",
        "-",
        "+",
        "*",
        "/",
        "^",
        "&",
        "=",
        "<>",
        "%",
        ".",
        " ",
        "1",
        "9",
        "0.5",
        "E",
        "x",
        "[",
        "]",
        "\r\n",
        "REPT(",
        "FACT(",
        "TEXT(",
        "ROMAN(",
        "IF(",
        "SUBSTITUTE(",
        "32767",
        "1000000",
        "\"0.0E+00;#,##0\"",
        "\"dd.mm.yyyy hh:mm\"",
        "DATE(",
        "MID(",
        "NAMEMATCH(",
        "POWER(",
        "LCM(",
        "\xc3\xa9",
        "\xf0\x9f\x98\x80",
    };
    TEvalHooks hooks = test::fieldHooks({{"NAME", "Ann Smith"}, {"x", "12"}});
    hooks.perform = [](TParserTree& node) {
        if (node.func_name == QLatin1String("NAMEMATCH") && node.CheckParamCtMin(1)
            && node.CheckParamType(0, vtString))
            node.BooleanResult(node.P0()->value_string.contains(QLatin1String("Ann")));
    };
    std::mt19937 random(4242);
    FormulaGenerator generator(99);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<TParserLogLine> log;
    for (int i = 0; i < 3000; ++i) {
        QString text = generator.expression(1 + pick(3));
        for (int m = 1 + pick(6); m > 0; --m) {
            const int at = pick(int(text.size()) + 1);
            switch (pick(3)) {
            case 0:
                text.insert(at, QString::fromUtf8(pieces[pick(std::size(pieces))]));
                break;
            case 1:
                text.remove(at, 1 + pick(3));
                break;
            default:
                text.replace(at, 1, QString::fromUtf8(pieces[pick(std::size(pieces))]));
                break;
            }
        }
        log.clear();
        parser_logto = &log;
        parser_logginglevel = kParserLogErrors | kParserLogTrace;
        TParserTree tree(text);
        parser_logto = nullptr;
        tree.Evaluate(hooks);
        const QString value = tree.GetValueStr();
        EXPECT_LE(value.size(), kMaxTextLength + 7) << text.toStdString();
        EXPECT_FALSE(value.contains(QLatin1String("INF")) || value.contains(QLatin1String("NAN")))
            << text.toStdString() << " -> " << value.toStdString();
        for (const auto& line : log) {
            if (line.error) {
                EXPECT_GE(line.error->pos, 1) << text.toStdString();
                EXPECT_LE(line.error->pos, text.size() + 1)
                    << text.toStdString() << " " << line.text.toStdString();
            }
        }
        std::vector<TParserTree::HtmlLine> html;
        tree.DumpAsHTML(html, nullptr, 0, QString(), QString());
        const QString code = tree.GetCode();
        TParserTree again(code);
        again.Evaluate(hooks);
    }
}

} // namespace
} // namespace tuvo
