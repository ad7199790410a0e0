// Scaling of the INI file reader and its lookups: ordinary files of n lines, and one very long
// line, runs of escapes, many sections, one section of many keys, bytes that are not UTF-8.
#include "bench/BenchMain.h"
#include "bench/Scaling.h"
#include "platform/IniFile.h"

#include <QCoreApplication>

namespace {

tuvo::bench::ScalingRun readIni(const QByteArray& bytes, bool escapes = false)
{
    return [bytes, escapes] {
        tuvo::IniOptions options;
        options.escapeValues = escapes;
        const tuvo::IniFile file = tuvo::IniFile::fromBytes(bytes, options);
        // As a loader reads: every value of every section, by name.
        qsizetype total = 0;
        for (const QString& section : file.sections())
            for (const QString& key : file.keys(section))
                total += file.readString(section, key).size();
        benchmark::DoNotOptimize(total);
    };
}

TUVO_SCALING("ini/ordinary", 2000, 3, [](std::int64_t n) {
    QByteArray bytes;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i % 50 == 0)
            bytes += "[Section" + QByteArray::number(i / 50) + "]\r\n";
        bytes += "Key" + QByteArray::number(i) + " = some value " + QByteArray::number(i) + "\r\n";
    }
    return readIni(bytes);
});

TUVO_SCALING("ini/one-long-line", 20000, 3,
             [](std::int64_t n) { return readIni("[s]\nkey=" + QByteArray(n, 'v') + "\n"); });

TUVO_SCALING("ini/escape-runs", 20000, 3, [](std::int64_t n) {
    return readIni("[s]\nkey=" + QByteArray("\\\\\\r\\n\\t\\s\\q").repeated(n / 12) + "\n", true);
});

TUVO_SCALING("ini/many-sections", 2000, 3, [](std::int64_t n) {
    QByteArray bytes;
    for (std::int64_t i = 0; i < n; ++i)
        bytes += "[S" + QByteArray::number(i) + "]\nk=v\n";
    return readIni(bytes);
});

TUVO_SCALING("ini/one-big-section", 2000, 3, [](std::int64_t n) {
    QByteArray bytes = "[s]\n";
    for (std::int64_t i = 0; i < n; ++i)
        bytes += "k" + QByteArray::number(i) + "=v\n";
    return readIni(bytes);
});

TUVO_SCALING("ini/not-utf8", 20000, 3, [](std::int64_t n) {
    return readIni("[s]\nkey=" + QByteArray("\xe4\xf6\xfc\xdf=").repeated(n / 5) + "\n");
});

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return tuvo::bench::runBenchmarks(argc, argv);
}
