#pragma once

#include <memory>

namespace tuvo {

// Most records never have most of their optional parts; those parts are allocated when
// first used, so that a tree of a million persons stays small.
template <typename T> T& allocateOnUse(std::unique_ptr<T>& slot)
{
    if (!slot)
        slot = std::make_unique<T>();
    return *slot;
}

} // namespace tuvo
