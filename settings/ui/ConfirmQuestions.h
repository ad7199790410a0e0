#pragma once

#include <QString>
#include <QStringList>

// The program's recurring questions, one function each, so that callers need neither text
// numbers nor settings. Questions tied to a confirmation flag answer Yes without asking
// while the flag is set, and offer the check box that sets it.
namespace tuvo {

bool ConfirmDeleteFather();
bool ConfirmDeleteMother();
bool ConfirmDeleteParents();
bool ConfirmDeleteChild();
bool ConfirmDeletePartner();
bool ConfirmDeleteNote();
bool ConfirmDeleteIndividual(const QString& name); // the name is shown below the question
bool ConfirmMergeIndividuals();
bool ConfirmMergeMulti();
bool ConfirmEventChange();
bool ConfirmDeleteIndiMulti(const QStringList& names); // the names are shown below it
bool ConfirmUnknownSex();
bool ConfirmDeleteSource();
bool ConfirmDeleteSourceCit();
bool ConfirmDeleteRepository();
bool ConfirmDeleteTask();
bool ConfirmDeleteMassInfo();
bool ConfirmDeleteLayout();
bool ConfirmOverwriteLayout();
bool ConfirmDeleteMedia();
bool ConfirmLocationChange(const QString& name); // the name is not shown
bool ConfirmDeleteBookmark();
bool ConfirmManualDownload();
bool ConfirmDeleteManual();
bool ConfirmOverwriteBookmark();
// Asks nothing: always true.
bool ConfirmDeleteName();
// Tells the user an operation is done ("Operation done."); always true.
bool ConfirmDone();

} // namespace tuvo
