#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// A canonical text form of a whole tree, for comparing two trees line by line (golden
// files, writing and reading back). One fact per line, records in list order.
//
// A line is "<path> <FIELD>: <value>", where the path names the record and the part of it
// ("INDI#3.EVEN#2.SOUR#1"). A record that another one links to is named by its kind and
// its 1-based position in its list (INDI#3, FAM#1, SOUR#2, REPO#1, PLAC#4, SUBM#1,
// TASK#2): positions survive writing and reading again, the file's ids do not. Notes and
// media are shown where they are attached, by their content; those attached nowhere are
// listed at the end, sorted. Line breaks and tabs in values are escaped (\n, \r, \t, \\).
//
// Lines about the file itself (its name, character set, producer) have the path "file"
// (or "file.CORP") so that a comparison across writing can leave them out. Creation stamps are left out: a
// record read without a CREA line takes the moment of reading.
namespace tuvo {

class TFamTree;

QStringList DumpTree(const TFamTree& tree);
void DumpTree(const TFamTree& tree, QTextStream& out);

// True for the lines that describe the file rather than the tree.
bool IsFileFactLine(const QString& line);

} // namespace tuvo
