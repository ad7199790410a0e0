#pragma once

#include <QString>

// Where the file dialogs start. A dialog started in a folder that does not exist offers
// that folder's name as the file name, so a missing folder is never named here.
namespace tuvo {

class TGraphOutput;

// The first folder that exists of: the open family file's folder, the personal folder,
// the home folder; followed by the name when one is given.
QString FileDialogStart(const QString& name = QString());
// The open family file's name without its folder; empty while the tree has no file.
QString FamilyFileName();
// A title as a file name in the dialog's folder: folder separators, the characters other
// file systems refuse and control characters become "_"; surrounding blanks and leading
// dots go, so the name never leaves the folder or hides itself.
QString FileNameFromTitle(const QString& title);
// The start of an output's file dialogs: beside the family file, named by the output's
// title (without the window caption's layout name and its mark of a changed layout).
QString OutputFileStart(const TGraphOutput& output);

} // namespace tuvo
