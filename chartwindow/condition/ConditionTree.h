#pragma once

#include "formula/ParserTree.h"

#include <QString>

#include <vector>

// What the condition editor does to a condition, without widgets: the choices of its field,
// operator and AND/OR menus, adding and deleting conditions, typed values, and the rows of
// its clickable page. Every function works on the tree in place; the editor rebuilds its
// page and its code text from the tree afterwards.
namespace tuvo {

class TParserObjects;

namespace condition {

// The placeholder comparison "Add Condition" puts in; FIELD stays shown by its own name
// until a field is chosen.
inline constexpr const char* kNewCondition = "FIELD=\"?\"";

// The condition's canonical text as the code page holds it: the printed lines, each ended
// by a bare line break (the printer ends them with CR LF, which the page does not keep).
QString codePageText(const TParserTree& tree);

// The operator menu, in its order.
enum class TOperatorChoice {
    IsEqual,
    IsNotEqual,
    IsEmpty,
    IsNotEmpty,
    IsLess,
    IsLessOrEqual,
    IsGreater,
    IsGreaterOrEqual,
    SimpleContains,
    SimpleDoesNotContain,
};
inline constexpr int kOperatorChoices = 10;
// The token localizeIdentifier names the choice by ("=", "<>\"\"", "<SIMPLECONTAINS>" ...).
QString operatorToken(TOperatorChoice choice);

// The field menu's choice: the node becomes that identifier.
void SetField(TParserTree& node, const QString& identifier);
// A comparison's operator; a FIND pattern ("contains") is first turned back into the
// field compared with its text.
void SetOperator(TParserTree& node, TParserOperator op);
// One item of the operator menu on the node it was opened for.
void ApplyOperatorChoice(TParserTree& node, TOperatorChoice choice);

// The AND/OR choice: a root AND or OR function takes the other name; any other root stays.
void SetJunction(TParserTree& root, bool useOr);
// Appends the placeholder comparison: an empty condition becomes it, a root AND or OR gets
// it as a further condition, any other root is joined with it by AND (or OR when useOr).
// The root node stays the same object, so a host holding it sees the new condition.
void AddCondition(TParserTree& root, bool useOr);
// Removes a parameter of a function from the tree (the delete button of its row). False,
// and nothing changes, when the node is not a parameter inside root.
bool DeleteCondition(TParserTree& root, const TParserTree* node);

// Whether the row of a node gets a delete button: it is a parameter of a built-in function
// at or beyond the function's required parameters (every condition of an AND or OR list
// after the first).
bool HasDeleteButton(const TParserTree& node);

// Typed values: a text as it stands; a number read from the text, 0 when it is none.
void SetStringValueText(TParserTree& node, const QString& text);
void SetNumericValueText(TParserTree& node, const QString& text);

// The display text of an identifier or operator token (see the table in the .cpp);
// objects may be nil.
QString localizeIdentifier(const QString& identifier, const TParserObjects* objects);

// One row of the clickable page split at its first link whose target contains a fragment
// ("#string"): the HTML before the link's "<", the target's part before "#", the link's
// text, and the rest from the "<" after the link text. Without such a link, leading is
// the whole row and the rest is empty.
struct TRowSplit {
    QString leading;
    QString path;
    QString anchor; // always empty
    QString value;
    QString trailing;
};
TRowSplit GetPathAndValue(const QString& row, const QString& anchorfragment);

// The rows of the clickable page: the tree's rows, then the command row ("Add Condition",
// "Options"), which has no node. indent counts the leading blanks, which are taken off
// the text.
struct TConditionRow {
    QString html;
    int indent = 0;
    const TParserTree* node = nullptr;
};
std::vector<TConditionRow> BuildRows(const TParserTree& root, const TParserObjects* objects);
// The command row's markup.
QString CommandRowHtml();

} // namespace condition
} // namespace tuvo
