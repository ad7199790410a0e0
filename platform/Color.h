#pragma once

#include <cstdint>

// Colours in memory, in layout files and in the settings: 0x00BBGGRR (red in the low
// byte); clNone marks "no colour".
namespace tuvo {

using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;

} // namespace tuvo
