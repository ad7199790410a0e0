/*
 * Runs one modal event picker after another for the persons picked, handing attach each selection
 * before the next form opens.
 */
#include "records/ChosenRecords.h"

#include "editors/pickers/EventNewOrSelectForm.h"
#include "uicore/PersonPicker.h"

namespace tuvo {

int ChooseRecordsOfPersons(QWidget* parent, const TAllowFilter& filter,
                           const std::function<void(const std::vector<TRecord*>&)>& attach)
{
    PersonPicker* picker = personPicker();
    if (!picker)
        return 0;
    const TPickedPersons persons = picker->SelectIndis(modeSelect, QString(), genderDontCare, nullptr, QString());
    const int count = int(persons.size());
    for (int i = 0; i < count; ++i) {
        TEventNewOrSelectForm form(parent);
        form.SetIndividual(persons[std::size_t(i)], true, true, filter, i, count);
        // Cancelling one form skips only that person; the next form still opens, and the returned
        // count includes the skipped one.
        if (form.exec() == QDialog::Accepted)
            attach(form.SelectedObjects);
    }
    return count;
}

} // namespace tuvo
