/*
 * Gives each reading test a clean tree, a folder of its own and a reset reader table, then writes
 * the given bytes to a file and runs READgedcomFile on it. What the record readers see goes into
 * one SeenByReaders object shared by the whole process, so it is emptied before and after each
 * test. Hooks, readers and options are therefore set after SetUp and before the reading.
 */
#include "tests/gedcom/GedcomReadFixture.h"

#include "model/ImportLog.h"
#include "settings/Language.h"

#include <QDirIterator>

namespace tuvo::test::gedread {

QStringList GedcomTestFiles()
{
    QStringList files;
    QDirIterator it(dataPath(), {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Directory iteration has no fixed order, so the paths are sorted.
    files.sort();
    return files;
}

SeenByReaders& seen()
{
    static SeenByReaders s;
    return s;
}

void CollectingReader(TGedcomReader& f)
{
    // Steps back and reads the line again, so that level and id come from the record's first line.
    f.UNGETline();
    f.GETline();
    const int start = f.level();
    seen().lines.append(QStringLiteral("id:")
                        + QString::fromLatin1(f.recordId().data(), qsizetype(f.recordId().size())));
    if (seen().atRecordStart)
        seen().atRecordStart(f);
    for (;;) {
        f.GETline();
        // For a record at level 0, a level 1 line is collected; the next level 0 line belongs to
        // whoever reads on, so it is put back.
        if (f.level() <= start) {
            f.UNGETline();
            return;
        }
        if (seen().handler)
            seen().handler(f);
        else
            seen().lines.append(QString::number(f.level()) + u'|' + f.keyString() + u'|' + f.value());
    }
}

void GedcomReadTest::SetUp()
{
    TuvoTest::SetUp();
    seen() = SeenByReaders{};
    ResetRecordReaders();
    NewFamTree();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder =
        freshFolder(QString::fromLatin1(info->test_suite_name()) + u'_' + QString::fromLatin1(info->name()));
}

void GedcomReadTest::TearDown()
{
    ClearLock();
    FreeFamTree();
    ResetRecordReaders();
    seen() = SeenByReaders{};
    TuvoTest::TearDown();
}

QString GedcomReadTest::writeFile(const QByteArray& bytes, const QString& name)
{
    const QString path = m_folder + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The destructor of the QFile flushes and closes it on return, before the path is read.
    file.write(bytes);
    return path;
}

TGedcomReadResult GedcomReadTest::readText(const QByteArray& bytes)
{
    return readFile(writeFile(bytes));
}

TGedcomReadResult GedcomReadTest::readFile(const QString& path)
{
    // Only the file name is replaced; other options stay as the last reading left them.
    options.filename = path;
    return READgedcomFile(options);
}

void RecordsReadTest::SetUp()
{
    GedcomReadTest::SetUp();
    InstallRecordReaders();
    setLanguage(lngENGLISH);
    options.ExceptionsToNotesSetting = etnNoNotes;
}

QString GedcomReadTest::logText() const
{
    QFile file(FAMtree->LOGfilename);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no log>");
    return QString::fromUtf8(file.readAll());
}

} // namespace tuvo::test::gedread
