/*
 * Works out the folder and file name a file dialog opens with. OutputFileStart turns an output's
 * caption into a plain text, FileNameFromTitle makes that a usable file name, and FileDialogStart
 * puts it into the chosen folder.
 */
#include "uicore/FileDialogStart.h"

#include "charts/output/GraphOutput.h"
#include "model/FamTree.h"
#include "model/NameTexts.h"
#include "settings/ProgramSettings.h"

#include <QDir>
#include <QFileInfo>

namespace tuvo {

namespace {

bool treeHasFile()
{
    return FAMtree && FAMtree->hasFileName();
}

} // namespace

QString FamilyFileName()
{
    return treeHasFile() ? QFileInfo(FAMtree->GEDfilename).fileName() : QString();
}

QString FileDialogStart(const QString& name)
{
    QStringList folders;
    if (treeHasFile())
        folders << QFileInfo(FAMtree->GEDfilename).absolutePath();
    // Stays the answer unless the family file's folder exists.
    QString start = PersonalFolder();
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            start = folder;
            break;
        }
    }
    return name.isEmpty() ? start : QDir(start).filePath(name);
}

QString FileNameFromTitle(const QString& title)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // The order matters: " ..a/b" becomes " ..a_b", then "..a_b", then "a_b". The last trim
    // removes blanks that stood behind the leading dots.
    QString name = title;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || refused.contains(c))
            c = u'_';
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.trimmed();
}

QString OutputFileStart(const TGraphOutput& output)
{
    return FileDialogStart(FileNameFromTitle(NameToPlain(output.caption(1))));
}

} // namespace tuvo
