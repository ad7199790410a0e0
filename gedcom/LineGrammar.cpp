/*
 * Cuts one raw line in a single forward pass, without allocating; the views returned stay valid
 * only as long as the caller's text does.
 */
#include "gedcom/LineGrammar.h"

#include <utility>

namespace tuvo {

TSplitLine SplitGedcomLine(std::string_view line)
{
    // Every line of a file comes here: pointers rather than checked positions.
    TSplitLine out;
    const char* p = line.data();
    const char* const end = p + line.size();
    // An empty line keeps the defaults, level 0 with hasLevel true; a line of blanks gets kNoLevel
    // below.
    if (p == end)
        return out;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (p < end && *p == ' ')
        ++p;
    if (p == end || !isDigit(*p)) {
        out.level = kNoLevel;
        out.hasLevel = false;
        out.value = std::string_view(p, std::size_t(end - p));
        return out;
    }
    int level = *p++ - '0';
    // A third digit falls to the key: "123 X" gives level 12, key "3".
    if (p < end && isDigit(*p))
        level = level * 10 + (*p++ - '0');
    while (p < end && *p == ' ')
        ++p;
    const char* const keyStart = p;
    while (p < end && *p != ' ')
        ++p;
    out.key = std::string_view(keyStart, std::size_t(p - keyStart));
    if (p < end)
        ++p; // the one blank that ends the key
    out.value = std::string_view(p, std::size_t(end - p));
    // "0 @I1@ INDI" leaves with key "INDI" and value "@I1@"; "0 @I1@" alone leaves an empty key.
    if (level == 0 && !out.key.empty() && out.key.front() == '@')
        std::swap(out.key, out.value);
    out.level = level;
    return out;
}

} // namespace tuvo
