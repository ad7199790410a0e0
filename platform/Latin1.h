#pragma once

#include <QLatin1StringView>

namespace tuvo {

// A name written as a literal (a field, tag or key), compared with text without converting it.
inline QLatin1StringView L(const char* text)
{
    return QLatin1StringView(text);
}

} // namespace tuvo
