#pragma once

// Fixtures for writing GEDCOM: the writer's version fixed, so that a written header is the
// same in every build; the open tree written into memory; and the program's own tables and
// record readers, for tests that read back what they wrote.
#include "gedcom/GedcomWriter.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QStringList>

namespace tuvo::test::gedwrite {

// While it lives, the writer names itself version 1.0 in the header.
class FixedWriterVersion {
public:
    FixedWriterVersion();
    ~FixedWriterVersion();
    FixedWriterVersion(const FixedWriterVersion&) = delete;
    FixedWriterVersion& operator=(const FixedWriterVersion&) = delete;
};

// The file the writer gives for the open tree, written into memory; options that name no
// file write as "/some/folder/family.ged".
QByteArray WriteToBytes(TGedcomWriteOptions options = {});

// Every GEDCOM file of the test data, except those made to be malformed, sorted.
QStringList ReadableTestFiles();

// The program's event codes, GEDCOM tags and record readers, and English texts: what reading
// a written file back needs.
void UseProgramReaders();

// A new, empty open tree (freed afterwards, with its lock) and the fixed version.
class WritingTest : public TuvoTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    FixedWriterVersion m_version;
};

// As WritingTest, with the program's readers: for writing what was read, and reading what
// was written.
class ReadBackTest : public WritingTest {
protected:
    void SetUp() override;
};

} // namespace tuvo::test::gedwrite
