#pragma once

#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

// The family files of tests/data/hostile: files someone else could send, whose records name
// private files of the user's and addresses that would act on them.
namespace tuvo::test {

// Copies the family file into the folder and reads the copy into the open tree, which then
// has it as its family file; the copy's path, or empty when it could not be read.
inline QString readHostileFamilyFile(const QString& name, const QString& folder)
{
    const QString copy = folder + u'/' + name;
    QDir().mkpath(folder);
    if (!QFile::copy(dataPath(QStringLiteral("hostile/") + name), copy))
        return {};
    InstallRecordReaders();
    TGedcomReadOptions options;
    options.filename = copy;
    if (READgedcomFile(options).status != TGedcomReadStatus::Ok)
        return {};
    FAMtree->GEDfilename = copy;
    return copy;
}

} // namespace tuvo::test
