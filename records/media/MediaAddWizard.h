#pragma once

#include <functional>

class QWidget;

namespace tuvo {

class TRecordWithMMandNotes;

// Runs the add-medium wizard (modal). The new or chosen media are linked to linkTo (none:
// linked to nothing). Returns the medium viewer the wizard opened, or nullptr.
QWidget* AddMedia(TRecordWithMMandNotes* linkTo, QWidget* parent);

// The wizard's "From File": adds media from a file dialog and links them to linkTo; the
// viewer it opened for a single file, or nullptr. The media routines install it; until they
// do, the wizard offers no files.
using AddMediaFromFilesFn = std::function<QWidget*(TRecordWithMMandNotes* linkTo)>;
void SetAddMediaFromFiles(AddMediaFromFilesFn routine);
const AddMediaFromFilesFn& addMediaFromFiles();

} // namespace tuvo
