#pragma once

#include "gedcom/TagTable.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

// A record reader's answer to each tag code, as a table with one entry per code.
//
// The readers used to decide with long switches; the table keeps each answer in a member
// function of its own and the list of which tags it answers in one place, beside the tag
// table the codes come from. The table is built at compile time; a tag listed twice stops
// the build. Every tag without an entry goes to the fallback (the reader's "other line").
namespace tuvo {

template <typename Reader, typename Signature> class TTagHandlers;

template <typename Reader, typename Result, typename... Args> class TTagHandlers<Reader, Result(Args...)> {
public:
    using Handler = Result (Reader::*)(Args...);

    struct Entry {
        std::initializer_list<TAGs> tags;
        Handler handler;
    };

    consteval TTagHandlers(Handler fallback, std::initializer_list<Entry> entries)
    {
        table.fill(fallback);
        std::array<bool, kTagCount> taken{};
        for (const Entry& entry : entries) {
            for (const TAGs tag : entry.tags) {
                if (taken[tag])
                    throw std::logic_error("a tag has two handlers");
                taken[tag] = true;
                table[tag] = entry.handler;
            }
        }
    }

    Result operator()(Reader& reader, TAGs tag, Args... args) const { return (reader.*table[tag])(args...); }

private:
    std::array<Handler, kTagCount> table{};
};

} // namespace tuvo
