#pragma once

#include "model/EventCodes.h"

#include <QString>
#include <QStringView>

// GEDCOM values that records store in their own form: coordinates, plain decimal numbers
// and the media types of source call numbers, both ways, so that reader and writer agree.
namespace tuvo {

// The GEDCOM word of each media type, indexed by the code (empty for smtUnknown).
extern const char* const SourceMediaTypeStrings[smtVideo + 1];

// Degrees from "N50.5", "S33.9", "W0,25", "12": the first character may give the sign
// (+ E N, - S W); "," and "." start the fraction; other characters are passed over.
// -1000 for an empty text.
double gedtodeg(QStringView text);
// charpos or charneg (by the sign), then the absolute value as the shortest decimal text
// that gedtodeg reads back as the same number, never in exponent form.
QString degtoged(QChar charneg, QChar charpos, double value);
// A plain number with "." as decimal separator; 0 when the text is not a number.
double ReadFloat(QStringView text);
// The exact upper-case word of the table; smtUnknown for anything else.
TSourceMediaType StringToMediaType(QStringView text);

// A value that names a record ("@N1@"). A value that begins with a doubled at-sign is text
// whose first character is an at-sign ("@@home" stands for "@home").
bool IsPointerValue(QStringView value);
// The text of a value: a leading doubled at-sign (after blanks) stands for one.
QString UnescapedValue(const QString& value);
// True for text whose first character after its leading blanks is an at-sign: written as
// it is, it would read as a pointer or lose that at-sign.
bool BeginsWithAtSign(QStringView text);
// The value as it is written: an at-sign that begins the text (after blanks) is doubled, so
// that no reader takes it for a pointer and UnescapedValue gives the text back.
QString EscapedValue(const QString& text);

// The note text of a quality of evidence (QUAY 0-3, and 4 as some producers write it):
// 3 is direct and primary evidence, 2 secondary, 1 questionable; any other value is kept
// as "QUAY: " and the value.
QString QualityNoteText(const QString& value);

} // namespace tuvo
