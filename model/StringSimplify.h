#pragma once

#include <QString>
#include <QStringList>

// Name words for the duplicate search and for NAMEMATCH: a name text split into words, each
// word optionally reduced to a German-oriented sound key in which letters that sound alike
// fall together ("Schmidt", "Schmitt" and "Schmid" meet). The key is our own rule set,
// driven by two tables of letter groups; it is no published phonetic code.
//
// Letters outside the Windows-1252 repertoire never match a group and stay as they are,
// so Cyrillic or Greek names keep keys of their own letters.
namespace tuvo {

// Builds the two letter-group tries; called once at start-up, before any key is made.
// Calling it again does nothing.
void InitStringSimplify();
// Frees the tries (program end, tests).
void DoneStringSimplify();

// Precision: 0 or 1 uses the first table only, 2 adds the second table where the first has
// nothing, 3 repeats the whole reduction on its own result until a pass changes nothing.
QString SimplifyString(const QString& text, int precision);
// Appends the words of text to list (separators: blank, double quote, parentheses, comma,
// hyphen, underscore), each reduced with the precision unless it is 0; no empty words.
void SplitStringToList(const QString& text, QStringList& list, int precision);
// Deletes from removefrom every entry that some entry of list matches when the removefrom
// entry is taken as a search pattern (case-insensitive, "?" and "*", prefix match).
void RemoveListFromList(const QStringList& list, QStringList& removefrom);

} // namespace tuvo
