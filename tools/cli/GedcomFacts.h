#pragma once

#include "gedcom/CharacterSets.h"

#include <QHash>
#include <QString>

#include <vector>

// A GEDCOM file seen as plain facts, for checking that writing a tree keeps what was read.
// This reader looks only at lines: it knows nothing of persons, events or places, so that
// whatever the real readers lose shows up as a fact that the written file lacks.
namespace tuvo::cli {

// One line of a record with its CONT and CONC lines joined.
struct GedcomFact {
    int level = 0;
    int parent = -1; // index of the fact this one stands under; -1 below the record line
    QString tag;
    QString path;  // the tags from the record's level 1 down, with their levels: "1 BIRT/2 DATE"
    QString value; // CONC joined as it stands, CONT with a line break
    // The id (with its at-signs) when the value is a pointer to a record; empty otherwise.
    QString pointer;
    // The line as the reader keeps an unknown tag in a note: tag, a blank, the value of
    // the line itself (trimmed), without its continuation lines.
    QString noteForm;
};

struct GedcomRecordFacts {
    QString tag; // INDI, FAM, HEAD, TRLR ...
    QString id;  // with its at-signs; empty for a record without one
    // The record's own line as a fact at level 0 when text follows its tag (a note record),
    // then every line below it.
    std::vector<GedcomFact> facts;
    QString noteForm; // the record line as the reader keeps an unknown record in a note
    // The lines ahead of the first level-0 line, kept together without a record line.
    bool beforeFirstRecord = false;
    // The text after the tag (a note record's text), joined like a value.
    QString text() const;
    // How messages name the record: "INDI @I1@", or the tag alone.
    QString name() const
    {
        if (beforeFirstRecord)
            return QStringLiteral("(lines before the first record)");
        return id.isEmpty() ? tag : tag + u' ' + id;
    }
};

struct GedcomFactFile {
    TCharacterSet code = Some8bit; // in force at the end of the file
    std::vector<GedcomRecordFacts> records;
    QHash<QString, int> byId; // id with at-signs -> the first record that has it
};

// Reads a file: false, with *error, when it cannot be read.
bool ReadGedcomFacts(const QString& path, GedcomFactFile* file, QString* error);

// True for a value that points at a record: "@I1@", not "@#DJULIAN@ 1700" or "@@".
bool IsPointerValue(QStringView value);

} // namespace tuvo::cli
