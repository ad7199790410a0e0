// tuvo-cli gedcom lex: the reading of a GEDCOM file without building a tree (the file read,
// its lines split, their tags looked up and counted), as the floor the whole reader is
// measured against.
#include "gedcom/CharacterSets.h"
#include "gedcom/LineGrammar.h"
#include "gedcom/LineInput.h"
#include "gedcom/TagTable.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <cstdint>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tuvo::cli {

// Runs the reader's lower steps by themselves: sniff the character set, let TLineInput cut the
// lines, split each line and count its tag code. The descriptor stays open from here until the
// loop ends and is closed both after a GedcomIoError and after the last line.
int runGedcomLex(const QStringList& arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        return positionalError(command("gedcom lex"), arguments, 1, QStringLiteral("needs FILE"));
    const QString& path = arguments[0];
    QElapsedTimer timer;
    // The clock starts before the tag table is set up and the file opened, so both count in the
    // reported seconds.
    timer.start();
    InitGEDCOMtags();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        err() << "tuvo-cli gedcom lex: cannot read " << path << Qt::endl;
        return ExitBadInput;
    }
    char first[3] = {0, 0, 0};
    // pread leaves the file offset where it was. A failed read gives -1, which the max below turns
    // into 0 bytes, so the sniffing then sees an empty text.
    const ssize_t firstBytes = ::pread(fd, first, 3, 0);
    std::int64_t bomBytes = 0;
    const TCharacterSet code =
        SniffCharacterSet(std::string_view(first, std::size_t(std::max<ssize_t>(firstBytes, 0))), &bomBytes);
    std::array<std::int64_t, kTagCount> perTag{};
    std::int64_t lines = 0;
    try {
        TLineInput input;
        input.start(fd, path, bomBytes, info.st_size, code);
        std::string_view line;
        while (input.next(line)) {
            ++lines;
            ++perTag[TagCode(SplitGedcomLine(line).key)];
        }
    } catch (const GedcomIoError& e) {
        ::close(fd);
        err() << "tuvo-cli gedcom lex: " << e.what() << Qt::endl;
        return ExitBadInput;
    }
    ::close(fd);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    int distinct = 0; // known tags
    // Starting after tagunknown keeps unknown tags out of the sum. Each comparison adds 0 or 1, so
    // counts of 5, 0 and 2 give 2 distinct tags.
    for (int tag = tagunknown + 1; tag < kTagCount; ++tag)
        distinct += perTag[std::size_t(tag)] > 0;
    out() << "lines: " << lines << '\n'
          << "unknown-tags: " << perTag[tagunknown] << '\n'
          << "distinct-tags: " << distinct << '\n'
          << "seconds: " << QString::number(seconds, 'f', 3) << '\n'
          << "peak-rss-mb: " << PeakRssMb() << Qt::endl;
    return ExitOk;
}

} // namespace tuvo::cli
