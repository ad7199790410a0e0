#pragma once

#include <QtCore/qnamespace.h>

class QAbstractItemView;
class QWidget;

// Opening media in the medium viewer, as the media window, the editors' media lists and the
// add-medium wizard do it.
namespace tuvo {

class TMultimedia;
class TRecordWithMMandNotes;
class WindowRegistry;

// The item data role of a media list that carries the item's medium (a TMultimedia*, stored
// as void*). A list handed to a viewer as its slide show must fill it.
inline constexpr int kMediumRole = Qt::UserRole;

// Where the viewers are kept, so that the main window finds them and frees them with the
// other windows; the record windows' registration installs it.
void SetMediumViewerWindows(WindowRegistry* windows);

// A new viewer on the medium, shown at once (not modal). slideShowList is the list the medium
// was chosen from, whose items the slide show steps through (nullptr: no slide show); the
// viewer forgets it when the list's window closes. addTo is the record the medium is being
// added to; the viewer keeps it only for its caller. Returns nullptr without a medium.
QWidget* CreateMediumViewer(TMultimedia* medium, QAbstractItemView* slideShowList = nullptr,
                            TRecordWithMMandNotes* addTo = nullptr);

// Opens a medium chosen in a list: a web address through the address opener, a medium whose
// viewer is open by bringing that viewer to the front, a missing file in the search for
// missing media, anything else in a new viewer with the list as its slide show.
void EditMedium(TMultimedia* medium, QAbstractItemView* slideShowList = nullptr);

} // namespace tuvo
