#pragma once

#include "model/CharacterSet.h"

#include <QByteArray>
#include <QStringView>

#include <cstdint>

// The 8-bit character sets the writer writes, with the test whether a text survives them.
namespace tuvo {

// Sets `out` to the bytes of `text` in ANSEL or ANSI (Windows-1252) and answers
// whether the bytes read back as the same text. ANSEL keeps letters with marks only in
// their composed or decomposed form, not both, so two texts that differ only in that
// count as the same. A character the set cannot hold is written as "?" and answers false.
bool encodeWriteText(TCharacterSet code, QStringView text, QByteArray& out);

} // namespace tuvo
