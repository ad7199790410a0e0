#include "gedcom/LineGrammar.h"

#include <utility>

namespace tuvo {

TSplitLine SplitGedcomLine(std::string_view line)
{
    TSplitLine out;
    std::size_t p = 0;
    const std::size_t n = line.size();
    while (p < n && line[p] == ' ')
        ++p;
    auto isDigit = [&](std::size_t i) { return i < n && line[i] >= '0' && line[i] <= '9'; };
    if (n == 0)
        return out;
    if (!isDigit(p)) {
        out.level = kNoLevel;
        out.hasLevel = false;
        out.value = line.substr(p);
        return out;
    }
    int level = line[p++] - '0';
    if (isDigit(p))
        level = level * 10 + (line[p++] - '0');
    while (p < n && line[p] == ' ')
        ++p;
    const std::size_t keyStart = p;
    while (p < n && line[p] != ' ')
        ++p;
    out.key = line.substr(keyStart, p - keyStart);
    out.value = line.substr(p < n ? p + 1 : n);
    if (level == 0 && !out.key.empty() && out.key.front() == '@')
        std::swap(out.key, out.value);
    out.level = level;
    return out;
}

} // namespace tuvo
