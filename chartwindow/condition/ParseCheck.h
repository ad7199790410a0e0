#pragma once

#include "formula/ParserTree.h"

#include <optional>

// Whether a formula text parses: the first error the parser logs (its message and where it
// lies), or nothing for a text that parses.
namespace tuvo {

std::optional<TParserLogLine> FirstParseError(const QString& text);

} // namespace tuvo
