#pragma once

class QWidget;

namespace tuvo {

class TMultimedia;

// The missing-media dialog for one medium whose file is missing (the viewer and the media
// routines call it instead of opening the file). Modal; true when the medium was relocated
// and its file can be opened now.
bool SearchMissingMedium(TMultimedia& medium, QWidget* parent);

// The check of every medium of the open tree (the media window's "Check Media"), modal.
void CheckAllMedia(QWidget* parent);

} // namespace tuvo
