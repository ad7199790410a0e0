/*
 * Points the parser's global log at a local list at error level, parses the text into a throwaway
 * tree, restores the previous log and level, and returns the first entry.
 */
#include "chartwindow/condition/ParseCheck.h"

namespace tuvo {

std::optional<TParserLogLine> FirstParseError(const QString& text)
{
    std::vector<TParserLogLine> log;
    std::vector<TParserLogLine>* previousLog = parser_logto;
    const std::uint32_t previousLevel = parser_logginglevel;
    parser_logto = &log;
    parser_logginglevel = kParserLogErrors;
    {
        const TParserTree scratch(text);
    }
    parser_logto = previousLog;
    parser_logginglevel = previousLevel;
    if (log.empty())
        return std::nullopt;
    return log.front();
}

} // namespace tuvo
