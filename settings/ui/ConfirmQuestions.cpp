#include "settings/ui/ConfirmQuestions.h"

#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"

namespace tuvo {

bool ConfirmDeleteFather()
{
    return ConfirmDlg(8501, &ConfirmchildDelete);
}

bool ConfirmDeleteMother()
{
    return ConfirmDlg(8502, &ConfirmchildDelete);
}

bool ConfirmDeleteParents()
{
    return ConfirmDlg(8503, &ConfirmchildDelete);
}

bool ConfirmDeleteChild()
{
    return ConfirmDlg(8504, &ConfirmchildDelete);
}

bool ConfirmDeletePartner()
{
    return ConfirmDlg(8505, &ConfirmPartnerConnDelete);
}

bool ConfirmDeleteNote()
{
    return ConfirmDlg(8506);
}

bool ConfirmDeleteIndividual(const QString& name)
{
    return ConfirmDlg(8507, &ConfirmIndiDelete, {name});
}

bool ConfirmMergeIndividuals()
{
    return ConfirmDlg(8508);
}

bool ConfirmMergeMulti()
{
    return ConfirmDlg(8509);
}

bool ConfirmEventChange()
{
    return ConfirmDlg(8510);
}

bool ConfirmDeleteIndiMulti(const QStringList& names)
{
    return ConfirmDlg(8511, &ConfirmMultiIndiDelete, names);
}

bool ConfirmUnknownSex()
{
    return ConfirmDlg(8512, &ConfirmunknownsexF);
}

bool ConfirmDeleteSource()
{
    return ConfirmDlg(8513, &ConfirmDeleteSourceF);
}

bool ConfirmDeleteSourceCit()
{
    return ConfirmDlg(8514, &ConfirmDeleteSourceCitF);
}

bool ConfirmDeleteRepository()
{
    return ConfirmDlg(8515, &ConfirmDeleteRepositoryF);
}

bool ConfirmDeleteTask()
{
    return ConfirmDlg(8516, &ConfirmDeleteTaskF);
}

bool ConfirmDeleteMassInfo()
{
    return ConfirmDlg(8517);
}

bool ConfirmDeleteLayout()
{
    return ConfirmDlg(8518);
}

bool ConfirmOverwriteLayout()
{
    return ConfirmDlg(8519);
}

bool ConfirmDeleteMedia()
{
    return ConfirmDlg(8525);
}

bool ConfirmLocationChange(const QString& /*name*/)
{
    return ConfirmDlg(8526);
}

bool ConfirmDeleteBookmark()
{
    return ConfirmDlg(8529);
}

bool ConfirmManualDownload()
{
    return ConfirmDlg(8540);
}

bool ConfirmDeleteManual()
{
    return ConfirmDlg(8541);
}

bool ConfirmOverwriteBookmark()
{
    return ConfirmDlg(8542);
}

bool ConfirmDeleteName()
{
    return true;
}

bool ConfirmDone()
{
    MessageBox2(8521, 8522, MB_OK);
    return true;
}

} // namespace tuvo
