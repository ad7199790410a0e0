#pragma once

#include <string_view>

// How one raw GEDCOM line falls apart into level, key and value. The parts are views into
// the line; nothing is copied or allocated.
namespace tuvo {

// The level of a line that does not begin with a level number: deeper than every line of
// the usual levels, so that such a line stays inside the structure it appears in.
inline constexpr int kNoLevel = 10;
// Levels have at most two digits.
inline constexpr int kMaxLevel = 99;

struct TSplitLine {
    int level = 0;
    bool hasLevel = true; // false: no level digit; level is kNoLevel, key empty
    std::string_view key;
    std::string_view value;
};

// - Leading blanks are skipped; the level is the one or two digits that follow.
// - Without a level digit: kNoLevel, an empty key, and the rest of the line (from its first
//   non-blank character) as value.
// - Blanks after the level are skipped; the key runs to the next blank. The one blank
//   that ends it is dropped; the value is everything after it, further blanks included.
// - At level 0 a key that begins with "@" is an id: then the value is the id and the key
//   the rest of the line (the record's tag and any text that follows it on the line).
TSplitLine SplitGedcomLine(std::string_view line);

} // namespace tuvo
