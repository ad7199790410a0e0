#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The string and number routines whose behaviour the program's rules are written in,
// where C++ or Qt would give a different answer. Positions count from 1, as in those
// rules; 0 means "not found".
namespace tuvo {

// Nearest whole number, halves to the even neighbour (RoundHalfEven(2.5) = 2, RoundHalfEven(-0.5) = 0).
// Values beyond the 64-bit range give the nearest limit; NaN gives 0.
std::int64_t RoundHalfEven(long double value);

// Position of sub in s, or 0; an empty sub is never found.
int OneBasedIndexOf(QStringView sub, QStringView s);
// As OneBasedIndexOf, starting at offset; an offset below 1 or beyond s gives 0.
int OneBasedIndexOfFrom(QStringView sub, QStringView s, int offset);

// count characters from index on. An index below 1 counts as 1; an index beyond s, or a
// count of 0 or less, gives the empty text; the copy ends at the end of s.
QString OneBasedMid(QStringView s, int index, int count);
// Removes count characters from index on; nothing when index is outside s or count <= 0.
void OneBasedRemove(QString& s, int index, int count);
// Inserts sub before position index (below 1 counts as 1, beyond the end appends).
void OneBasedInsert(QStringView sub, QString& s, int index);

// Letters a-z / A-Z only; every other character stays.
QString AsciiUpper(QStringView s);
QString AsciiLower(QStringView s);
// Every letter by its single-character case mapping: 'ß' stays 'ß' (no "SS").
QString UpperPerCharacter(QStringView s);
QString LowerPerCharacter(QStringView s);

// Removes the characters up to the blank (control characters included) at the ends.
QString TrimBlanksAndControls(QStringView s);
QString TrimBlanksAndControlsLeft(QStringView s);
QString TrimBlanksAndControlsRight(QStringView s);

// A 32-bit integer: leading blanks, an optional sign, decimal digits or hexadecimal ones
// after "$" or "0x"; anything else, trailing blanks included, or a value out of range
// gives def. Hexadecimal values up to $FFFFFFFF wrap into the negative range.
int ParseIntOr(QStringView s, int def);

} // namespace tuvo
