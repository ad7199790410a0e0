#pragma once

class QWidget;

namespace tuvo {

class TRecordWithMMandNotes;

// Runs the add-medium wizard (modal). The new or chosen media are linked to linkTo (none:
// linked to nothing). Returns the medium viewer the wizard opened, or nullptr.
QWidget* AddMedia(TRecordWithMMandNotes* linkTo, QWidget* parent);

} // namespace tuvo
