#pragma once

// A fixture for reading small GEDCOM texts: the file is written to a fresh folder, read
// into a new tree, and the lines each record reader saw are collected.
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QStringList>

#include <cctype>
#include <functional>
#include <string>

namespace tuvo::test::gedread {

// What the test readers below saw.
struct SeenByReaders {
    QStringList lines; // "id:<id>" for a record's first line, then "<level>|<key>|<value>"
    // Called for every line below a record's first line instead of collecting it, when set.
    std::function<void(TGedcomReader&)> handler;
    std::function<void(TGedcomReader&)> atRecordStart;
};
SeenByReaders& seen();

// A record reader that collects its record's lines (or hands them to seen().handler).
void CollectingReader(TGedcomReader& f);

// A test name for a table case: its description with every character that is not a letter
// or digit made "_", and its index.
inline std::string CaseTestName(const char* description, std::size_t index)
{
    std::string name;
    for (const char* p = description; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name + "_" + std::to_string(index);
}

// Every GEDCOM file of the test data, the malformed ones too, in a fixed order.
QStringList GedcomTestFiles();

class GedcomReadTest : public tuvo::test::TuvoTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString writeFile(const QByteArray& bytes, const QString& name = QStringLiteral("test.ged"));
    // Writes and reads the text; the options can be changed before through `options`.
    TGedcomReadResult readText(const QByteArray& bytes);
    TGedcomReadResult readFile(const QString& path);
    // The import log of the last reading.
    QString logText() const;

    QString m_folder;
    TGedcomReadOptions options;
};

// Reading with the program's own record readers, English texts, and problems logged only.
class RecordsReadTest : public GedcomReadTest {
protected:
    void SetUp() override;
};

} // namespace tuvo::test::gedread
