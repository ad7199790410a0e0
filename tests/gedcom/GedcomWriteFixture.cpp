/*
 * Writes the open tree into a byte array through a sink, and prepares the tree and readers for
 * tests that read the result back. ReadBackTest adds the program's readers and English texts once
 * WritingTest has made the new tree.
 */
#include "tests/gedcom/GedcomWriteFixture.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "settings/Language.h"
#include "tests/gedcom/GedcomReadFixture.h"

namespace tuvo::test::gedwrite {

FixedWriterVersion::FixedWriterVersion()
{
    GEDCOMAPPVersion = QStringLiteral("1.0");
}

FixedWriterVersion::~FixedWriterVersion()
{
    GEDCOMAPPVersion.clear();
}

QByteArray WriteToBytes(TGedcomWriteOptions options)
{
    if (options.filename.isEmpty())
        options.filename = QStringLiteral("/some/folder/family.ged");
    QByteArray out;
    WriteGedcomToSink(options, [&out](QByteArrayView bytes) {
        out.append(bytes);
        return true;
    });
    return out;
}

QStringList ReadableTestFiles()
{
    QStringList files = gedread::GedcomTestFiles();
    // The word is looked for in the whole path, so a folder with it in its name drops every file
    // below.
    files.removeIf([](const QString& path) { return path.contains(QLatin1String("malformed")); });
    return files;
}

void UseProgramReaders()
{
    InstallGedcomReading();
    setLanguage(lngENGLISH);
}

void WritingTest::SetUp()
{
    TuvoTest::SetUp();
    NewFamTree();
}

void WritingTest::TearDown()
{
    ClearLock();
    FreeFamTree();
    TuvoTest::TearDown();
}

void ReadBackTest::SetUp()
{
    WritingTest::SetUp();
    UseProgramReaders();
}

} // namespace tuvo::test::gedwrite
