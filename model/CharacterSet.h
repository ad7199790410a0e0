#pragma once

#include <cstdint>

namespace tuvo {

// Stored per reading and, afterwards, in the tree's producer facts; the writer offers it
// again when saving. The numbers are part of the settings and of the tree's file facts.
enum TCharacterSet : std::uint8_t {
    Some8bit = 0, // read like ANSI
    ASCII = 1,    // read like ANSI
    ANSEL = 2,
    ANSI = 3, // Windows-1252 both ways
    MACRoman = 4,
    DOS = 5,       // the OEM code page 850
    UnicodeHL = 6, // UTF-16 big-endian
    UnicodeLH = 7, // UTF-16 little-endian
    UTF8 = 8,
};

} // namespace tuvo
