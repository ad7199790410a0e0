// Scaling of the GEDCOM reader: generated family files of n, 10n and 100n persons, and
// files shaped to hurt (long continuation chains, one very long line, deep levels, a
// record with very many sub-records, a family with very many children, many records with
// one id, one source cited very often by one person).
#include "bench/BenchMain.h"
#include "bench/GeneratedGedcom.h"
#include "bench/Scaling.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "model/FamTree.h"
#include "model/StringTools.h"
#include "settings/Language.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

QStringList g_tempFiles;

tuvo::bench::ScalingRun readGedcom(const QString& name)
{
    return [name] {
        tuvo::NewFamTree();
        tuvo::TGedcomReadOptions options;
        options.filename = name;
        options.ExceptionsToNotesSetting = tuvo::etnNoNotes;
        const tuvo::TGedcomReadResult result = tuvo::READgedcomFile(options);
        benchmark::DoNotOptimize(result.ok());
        tuvo::FreeFamTree();
    };
}

tuvo::bench::ScalingRun readGedcomBytes(const QByteArray& bytes)
{
    const QString name = tuvo::CreateTempFile();
    g_tempFiles.append(name);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    return readGedcom(name);
}

QByteArray framed(const QByteArray& records)
{
    return "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n" + records + "0 TRLR\n";
}

TUVO_SCALING("gedcom/generated-persons", 2000, 3, [](std::int64_t n) {
    tuvo::bench::GeneratedGedcom generated;
    if (!tuvo::bench::generateTempGedcom(n, generated))
        std::fprintf(stderr, "cannot write the generated file\n");
    g_tempFiles.append(generated.name);
    return readGedcom(generated.name);
});

TUVO_SCALING("gedcom/cont-chain", 2000, 3, [](std::int64_t n) {
    return readGedcomBytes(
        framed("0 @N1@ NOTE first\n" + QByteArray("1 CONT a line of the note\n").repeated(n)));
});

TUVO_SCALING("gedcom/conc-chain", 2000, 3, [](std::int64_t n) {
    return readGedcomBytes(
        framed("0 @I1@ INDI\n1 NOTE x\n" + QByteArray("2 CONC more text of the note \n").repeated(n)));
});

TUVO_SCALING("gedcom/one-long-line", 20000, 3, [](std::int64_t n) {
    return readGedcomBytes(framed("0 @N1@ NOTE " + QByteArray(n, 'x') + "\n"));
});

TUVO_SCALING("gedcom/deep-levels", 2000, 3, [](std::int64_t n) {
    QByteArray records = "0 @I1@ INDI\n";
    for (std::int64_t i = 0; i < n; ++i)
        records += QByteArray::number(1 + i % 98) + " _DEEP v\n";
    return readGedcomBytes(framed(records));
});

TUVO_SCALING("gedcom/many-sub-records", 2000, 3, [](std::int64_t n) {
    QByteArray records = "0 @I1@ INDI\n1 NAME A /B/\n";
    for (std::int64_t i = 0; i < n; ++i)
        records += "1 EVEN\n2 TYPE x\n2 DATE " + QByteArray::number(1000 + i % 900) + "\n";
    return readGedcomBytes(framed(records));
});

TUVO_SCALING("gedcom/family-with-many-children", 100, 3, [](std::int64_t n) {
    QByteArray records = "0 @F1@ FAM\n";
    for (std::int64_t i = 0; i < n; ++i)
        records += "1 CHIL @I" + QByteArray::number(i) + "@\n";
    for (std::int64_t i = 0; i < n; ++i)
        records += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME C" + QByteArray::number(i)
                   + " /X/\n1 BIRT\n2 DATE " + QByteArray::number(1800 + i % 200) + "\n1 FAMC @F1@\n";
    return readGedcomBytes(framed(records));
});

// Every record has one id: each later one is read under a fresh id of its own.
TUVO_SCALING("gedcom/many-records-with-one-id", 2000, 3, [](std::int64_t n) {
    QByteArray records;
    for (std::int64_t i = 0; i < n; ++i)
        records += "0 @I1@ INDI\n1 NAME P" + QByteArray::number(i) + " /Same/\n";
    return readGedcomBytes(framed(records));
});

// One person cites one source many times, each citation with another page: none of them
// is a duplicate of another.
TUVO_SCALING("gedcom/one-source-cited-many-times", 2000, 3, [](std::int64_t n) {
    QByteArray records = "0 @S1@ SOUR\n1 TITL Parish register\n0 @I1@ INDI\n1 NAME Ann /Berg/\n";
    for (std::int64_t i = 0; i < n; ++i)
        records += "1 SOUR @S1@\n2 PAGE folio " + QByteArray::number(i) + "\n";
    return readGedcomBytes(framed(records));
});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the private temp folder is found through Qt
    tuvo::InstallGedcomReading();
    tuvo::setLanguage(tuvo::lngENGLISH);
    const int status = tuvo::bench::runBenchmarks(argc, argv);
    for (const QString& name : g_tempFiles)
        QFile::remove(name);
    return status;
}
