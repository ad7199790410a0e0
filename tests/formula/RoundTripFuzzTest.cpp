// Properties over many generated formulas: the canonical text reads back into the same
// tree, every node is found by its path, and mutated texts neither crash nor hang the
// parser, the evaluator or the printers.
#include "tests/formula/FormulaTestSupport.h"
#include "tools/fuzz/DamagedInputs.h"

#include <random>

namespace tuvo {
namespace {

using fuzz::FormulaGenerator;

// Whether two trees have the same shape and the same constants, identifiers and names.
::testing::AssertionResult sameShape(const TParserTree* a, const TParserTree* b)
{
    // Two missing children count as equal. One missing child is a failure, and returning here
    // keeps the code below from using a null pointer.
    if (!a || !b)
        return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "one side missing";
    // With the parameter counts compared here, the loop below can use the same index on both
    // sides.
    if (a->op != b->op || a->Identifier() != b->Identifier() || a->FuncName() != b->FuncName()
        || a->ParameterCount() != b->ParameterCount())
        return ::testing::AssertionFailure()
               << "nodes differ: " << a->GetCode().toStdString() << " / " << b->GetCode().toStdString();
    // Values are compared just for constants. The type is checked along with the text because a
    // number and a string can look the same when printed.
    if (a->op == opConst && (a->value_type != b->value_type || a->GetValueStr() != b->GetValueStr()))
        return ::testing::AssertionFailure() << "constants differ: " << a->GetValueStr().toStdString();
    // Each later step runs only while the result is still good, so the message of the first
    // difference found is the one returned.
    auto result = sameShape(a->left.get(), b->left.get());
    if (result)
        result = sameShape(a->right.get(), b->right.get());
    for (int i = 0; result && i < a->ParameterCount(); ++i)
        result = sameShape(a->P(i), b->P(i));
    return result;
}

// Lists the node itself, then its left side, right side and parameters. The pointers belong to the
// tree and are valid only as long as it lives unchanged.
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
    // The fixed seed gives the same formulas on each run, so a failure can be repeated.
    FormulaGenerator generator(20261214);
    for (int i = 0; i < 400; ++i) {
        const QString formula = generator.expression(1 + generator.pick(4));
        TParserTree tree(formula);
        const QString code = tree.GetCode();
        TParserTree again(code);
        // Both checks are needed: the text shows that printing is stable, the shape that no
        // grouping or constant type got lost on the way.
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
        // Compares the addresses of nodes, so a path that leads to an equal node elsewhere in the
        // tree fails too.
        for (TParserTree* node : nodes)
            ASSERT_EQ(tree.GetNode(tree.GetPath(node)), node) << tree.GetPath(node).toStdString();
    }
}

// Mutated formulas: whatever the text, parsing, evaluating and printing end.
TEST(FormulaProperties, MutatedTextsNeitherCrashNorHang)
{
    // Gives the damaged formulas two known fields, so that some of them get past unknown variables
    // and reach the evaluation of functions.
    TEvalHooks hooks = test::fieldHooks({{"NAME", "Ann Smith"}, {"x", "12"}});
    hooks.perform = [](TParserTree& node) {
        // The order matters: P0() may be used only after the count has shown that there is a first
        // parameter and the type check that it holds a string.
        if (node.FuncName() == QLatin1String("NAMEMATCH") && node.CheckParamCtMin(1)
            && node.CheckParamType(0, vtString))
            node.BooleanResult(node.P0()->value_string.contains(QLatin1String("Ann")));
    };
    std::mt19937 random(4242);
    std::vector<TParserLogLine> log;
    for (const QString& text : fuzz::damagedFormulas(3000, random)) {
        log.clear();
        // Both log levels are on, so the code that writes errors and traces runs over the damaged
        // text as well. The log is detached before evaluation, as the checks below are about
        // parsing.
        parser_logto = &log;
        parser_logginglevel = kParserLogErrors | kParserLogTrace;
        TParserTree tree(text);
        parser_logto = nullptr;
        tree.Evaluate(hooks);
        const QString value = tree.GetValueStr();
        EXPECT_LE(value.size(), kMaxTextLength + 7) << text.toStdString();
        // An overflow or an undefined result has to end as an error and must not show up as a
        // number text.
        EXPECT_FALSE(value.contains(QLatin1String("INF")) || value.contains(QLatin1String("NAN")))
            << text.toStdString() << " -> " << value.toStdString();
        for (const auto& line : log) {
            if (line.error) {
                // Positions count from 1, and size() + 1 is allowed because an error may lie just
                // behind the last character.
                EXPECT_GE(line.error->pos, 1) << text.toStdString();
                EXPECT_LE(line.error->pos, text.size() + 1)
                    << text.toStdString() << " " << line.text.toStdString();
            }
        }
        std::vector<TParserTree::HtmlLine> html;
        tree.DumpAsHTML(html, nullptr, 0, QString(), QString());
        const QString code = tree.GetCode();
        // Reads the printed text and evaluates it without comparing anything: a broken tree prints
        // as an empty line, so the two trees may well differ.
        TParserTree again(code);
        again.Evaluate(hooks);
    }
}

} // namespace
} // namespace tuvo
