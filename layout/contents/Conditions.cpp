/*
 * Evaluates formula text against a rep and uses the answers to choose an item's font, a block's
 * frame and the selected state. Those choices go through ConditionHolds to evaluate, which keeps
 * parsed trees in one static map keyed by the formula's text. While a formula runs, the rep's
 * hooks may call evaluate again, so an entry is marked busy meanwhile and looked up afresh
 * afterwards.
 */
#include "layout/contents/Conditions.h"

#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/Rep.h"
#include "layout/template/RenderSettings.h"

#include "formula/ParserTree.h"

#include <memory>
#include <unordered_map>

namespace tuvo {

namespace {

struct CachedFormula {
    std::unique_ptr<TParserTree> tree;
    bool busy = false; // being evaluated: a nested evaluation of the same text parses its own
};

std::unordered_map<QString, CachedFormula>& formulaCache()
{
    static std::unordered_map<QString, CachedFormula> cache;
    return cache;
}

constexpr std::size_t kFormulaCacheLimit = 4096;
int g_evaluating = 0; // nesting depth: no tree is freed while one is being evaluated

QString evaluateTree(TParserTree& tree, const TRep* rep)
{
    TEvalHooks hooks;
    if (rep) {
        hooks.info = [rep](const QString& id) { return rep->GetInfo(id); };
        hooks.perform = [rep](TParserTree& node) { rep->PerformMethod(node); };
    }
    // The result stays in the tree until it is read back, so one tree can't serve two evaluations
    // at once.
    tree.Evaluate(hooks);
    return tree.GetValueStr();
}

const TRep* recordRep(const TRep* rep)
{
    return rep ? rep->RecordRep() : nullptr;
}

} // namespace

QString evaluate(const TRep* rep, const QString& expression)
{
    if (!contentCachesEnabled()) {
        TParserTree tree(expression);
        return evaluateTree(tree, rep);
    }
    auto& cache = formulaCache();
    auto found = cache.find(expression);
    if (found == cache.end()) {
        // At the limit the whole map is emptied, but only from an outermost call. Nested calls may
        // take it past 4096 entries until the next outermost miss.
        if (cache.size() >= kFormulaCacheLimit && g_evaluating == 0)
            cache.clear();
        found =
            cache.emplace(expression, CachedFormula{std::make_unique<TParserTree>(expression), false}).first;
    }
    if (found->second.busy) {
        TParserTree tree(expression);
        return evaluateTree(tree, rep);
    }
    // The entry may move while the formula asks the rep (which may evaluate others); the
    // tree itself stays where it is.
    TParserTree* tree = found->second.tree.get();
    found->second.busy = true;
    ++g_evaluating;
    QString value = evaluateTree(*tree, rep);
    --g_evaluating;
    // Nested calls may have inserted entries and invalidated the iterator, hence the second
    // lookup. The pointer comparison leaves alone an entry that now holds another tree.
    auto again = cache.find(expression);
    if (again != cache.end() && again->second.tree.get() == tree)
        again->second.busy = false;
    return value;
}

bool ConditionHolds(const TRep* rep, const QString& condition)
{
    return evaluate(rep, condition) != QLatin1String("FALSE");
}

void ClearFormulaCache()
{
    formulaCache().clear();
}

int FormulaCacheSize()
{
    return int(formulaCache().size());
}

namespace {

// The format of the first conditional entry whose condition holds, else the basic one.
template <typename List, typename Format, typename Entry>
const Format* firstHolding(const List* list, std::unique_ptr<Format> Entry::*format, const Format& basic,
                           const TRep* rep)
{
    // The first entry that holds ends the search, so later conditions aren't evaluated. Its format
    // pointer is returned even when null; the basic format serves only when no entry holds.
    if (list)
        for (const auto& conditional : list->items)
            if (ConditionHolds(recordRep(rep), conditional->condition))
                return ((*conditional).*format).get();
    return &basic;
}

} // namespace

const TRenderFont* RenderFont(const TRenderContent& item, const TRep* rep)
{
    return firstHolding(item.conditionalfonts.get(), &TConditionalRenderfont::renderfont, item.basicfont,
                        rep);
}

const TRenderFrame* Frame(const TRenderContents& block, const TRep* rep)
{
    return firstHolding(block.conditionalframes.get(), &TConditionalRenderFrame::renderframe,
                        block.basicframe, rep);
}

bool Selected(const TRenderContent& item, const TRep* rep)
{
    if (item.frame)
        return item.frame->selected;
    // Unlike RenderFont, this passes over a holding entry that isn't selected and goes on to later
    // ones. The flag is tested first, so formulas of unselected fonts aren't evaluated.
    if (item.conditionalfonts)
        for (const auto& conditional : item.conditionalfonts->items)
            if (conditional->renderfont && conditional->renderfont->selected
                && ConditionHolds(recordRep(rep), conditional->condition))
                return true;
    return item.basicfont.selected;
}

} // namespace tuvo
