// tuvo-cli gedcom duplicates: the duplicate search of the program's window over a family file
// (the same-UID couples, else the similar ones, then sorted), with its counts, times and
// memory, for measuring it on large files.
#include "gedcom/GedcomReader.h"
#include "model/FamTree.h"
#include "model/IDMergeList.h"
#include "model/WorkProgress.h"
#include "model/merge/SimilarSearch.h"
#include "tools/cli/Cli.h"
#include "tools/cli/CmdGedcom.h"

#include <QElapsedTimer>

namespace tuvo::cli {

int runGedcomDuplicates(const QStringList& arguments)
{
    if (arguments.size() != 1 || arguments[0].startsWith(QLatin1String("--")))
        return positionalError(command("gedcom duplicates"), arguments, 1, QStringLiteral("needs FILE"));
    TGedcomReadResult result;
    QString error;
    if (!LoadGedcomFile(arguments[0], &result, &error)) {
        err() << "tuvo-cli gedcom duplicates: " << error << Qt::endl;
        return ExitBadInput;
    }
    const auto seconds = [](const QElapsedTimer& timer) {
        return QString::number(double(timer.nsecsElapsed()) / 1e9, 'f', 3);
    };
    QElapsedTimer timer;
    timer.start();
    TMergeList couples;
    CreateIDMergeList(*FAMtree, couples);
    const std::size_t sameUid = couples.size();
    if (sameUid == 0)
        TSimilarSearch(*FAMtree).run(couples, silentWorkProgress());
    const QString searchSeconds = seconds(timer);
    timer.restart();
    SortMergeList(couples);
    out() << "persons: " << FAMtree->INDIviduals->count() << '\n'
          << "same-uid-couples: " << sameUid << '\n'
          << "similar-couples: " << (couples.size() - sameUid) << '\n'
          << "search-seconds: " << searchSeconds << '\n'
          << "sort-seconds: " << seconds(timer) << '\n'
          << "peak-rss-mb: " << PeakRssMb() << Qt::endl;
    return ExitOk;
}

} // namespace tuvo::cli
