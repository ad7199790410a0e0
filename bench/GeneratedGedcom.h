#pragma once

// A generated GEDCOM file in the program's private temp folder, for the benchmarks that
// read one. The benchmark removes it when it ends.
#include "gedcom/ReaderDispatch.h"
#include "model/StringTools.h"
#include "settings/Language.h"
#include "tools/generator/GedcomGenerator.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <cstdint>

namespace tuvo::bench {

struct GeneratedGedcom {
    QString name;
    std::int64_t bytes = 0;
};

// False when the file could not be written; its name is set once it exists. With
// ancestorGenerations, the first person's ancestors over that many generations instead of a
// population grown from founders.
inline bool generateTempGedcom(std::int64_t persons, GeneratedGedcom& generated, int ancestorGenerations = 0)
{
    generated.name = tuvo::CreateTempFile();
    QFile file(generated.name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    tuvo::tools::GeneratorOptions options;
    options.persons = persons;
    options.ancestorGenerations = ancestorGenerations;
    tuvo::tools::GeneratorCounts counts;
    const bool ok = tuvo::tools::generateGedcomInto(options, file, &counts);
    generated.bytes = counts.bytes;
    return ok && file.flush();
}

// The start of a main that reads GEDCOM: the command line read (false when it holds words no
// benchmark takes), the record readers installed and the import log's texts in English.
inline bool startGedcomBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    tuvo::InstallGedcomReading();
    tuvo::setLanguage(tuvo::lngENGLISH);
    return true;
}

} // namespace tuvo::bench
