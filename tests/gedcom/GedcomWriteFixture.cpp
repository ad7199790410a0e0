#include "tests/gedcom/GedcomWriteFixture.h"

#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "settings/Language.h"

#include <QDirIterator>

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
    QStringList files;
    QDirIterator it(dataPath(), {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("malformed")))
            files.append(path);
    }
    files.sort();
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
