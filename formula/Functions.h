#pragma once

// The built-in functions of the formula language, as the dispatcher sees them. Internal
// to formula/: callers use TParserTree::PerformFunction.
#include "formula/ParserTree.h"

#include <span>

namespace tuvo {

struct TBuiltinFunction {
    const char* name; // upper case
    void (*run)(TParserTree& node);
};

std::span<const TBuiltinFunction> logicFunctions();
std::span<const TBuiltinFunction> numberFunctions();
std::span<const TBuiltinFunction> textFunctions();
std::span<const TBuiltinFunction> dateFunctions();

// TEXT(number, format).
void FormulaTEXT(TParserTree& t);

// Whether a name is one of the built-in functions (upper case).
bool IsBuiltinFunction(const QString& name);

// The hooks of an evaluation without hooks.
const TEvalHooks& noEvalHooks();

// x raised to y as the ^ operator computes it (without its special case for 0).
long double formulaPower(long double x, long double y);

namespace functions {

// Type-checks parameters first..last (inclusive) as numbers into out[0..]; false when a
// check failed (the node then holds the error).
bool numbers(TParserTree& t, int first, int last, long double* out);
// The same for one parameter of another type; the value is read from the parameter.
bool text(TParserTree& t, int paramno, QString* out);
bool logical(TParserTree& t, int paramno, bool* out);

// The lower-case function name of range errors ("mid() requires ...").
QString lowerName(const TParserTree& t);

// Sets a text result unless it is longer than kMaxTextLength (then: could not calculate).
void textResult(TParserTree& t, const QString& s);

// Letters A-Z/a-z only; other letters stay as they are.
QString asciiUpper(const QString& s);
QString asciiLower(const QString& s);

} // namespace functions
} // namespace tuvo
