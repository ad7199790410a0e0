#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Given names mark the call name between underscores ("Johann _Friedrich_ Wilhelm"). These routines turn
// marked names into plain text, HTML and underlined text and back, strip the simple HTML of task
// descriptions, and convert coordinates to and from degree-minute-second text.
namespace tuvo {

// Coordinates use this value for "none".
inline constexpr double kNoCoordinate = -1000.0;

// The characters that end a word of a name for its call-name marks: blank ( ) , - [ ].
bool IsNameWordDelimiter(QChar c);
// The positions of the underscores that mark call names, in pairs (opening, closing). An
// underscore is a mark only where it encloses whole words: the opening one at the start
// of a word, the closing one at the end of a later word. Every other underscore is part
// of the name ("1721_22", "___"), and so is one whose partner is missing.
using TCallNameMarks = QVarLengthArray<qsizetype, 4>;
TCallNameMarks CallNameMarks(QStringView given);

// The marks removed; other underscores stay.
QString NameToPlain(const QString& name);

// Given names as words: GEDCOM 5.5.1 writes GIVN "Ann, Marie" for the NAME's "Ann Marie".
QString GivenNameWords(QStringView given);
// Two spellings of the same given names (commas and blanks apart), of the same surname
// (blanks around it and letter case apart).
bool SameGivenNames(QStringView a, QStringView b);
bool SameSurname(QStringView a, QStringView b);
// The text escaped for HTML, the marks replaced by "<u>" and "</u>".
QString NameToHtml(const QString& name);

// One underlined stretch of a plain text (0-based start, length in UTF-16 units).
struct TUnderlineRange {
    int start = 0;
    int length = 0;
    bool operator==(const TUnderlineRange&) const = default;
};
struct TRichName {
    QString text; // the name without underscores
    QList<TUnderlineRange> underlined;
};
// What a one-line rich edit shows for a marked name.
TRichName NameToRich(const QString& name);
// The marked name of a text with underlined stretches; a stretch open at the end is
// closed with an underscore.
QString RichToName(const QString& text, const QList<TUnderlineRange>& underlined);

// The call-name underline of the given-names field. From the selection (0-based start and
// length; a caret is a selection of length 0) the stretch widens to the whole words it
// touches, is selected, and its underlining toggles: a stretch underlined throughout loses
// it, any other is underlined. Nothing is done for an empty text, a caret at or after the
// end, or a caret just before a delimiter, which starts after it and so touches no word.
struct TUnderlineEdit {
    bool done = false;
    int selStart = 0;
    int selLength = 0;
    QList<TUnderlineRange> underlined;
};
TUnderlineEdit Underlinefunc(const QString& text, int selStart, int selLength,
                             const QList<TUnderlineRange>& underlined);

// Task descriptions to plain text: "<br>" becomes a line break, every other tag goes, a
// "<" without ">" ends the work; then "&amp;", "&lt;", "&gt;", "&quot;" are decoded.
QString HTMLtoPlain(const QString& text);

// 53.55 gives 53° 33' 0"; the missing-value mark gives the empty text.
QString DegToStr(float coordinate);
// Decimal text or degree text (53° 33' 12.5"); the missing-value mark for an empty or
// unreadable text. Degree texts drop the sign of the degrees.
double StrToDeg(const QString& text);

} // namespace tuvo
