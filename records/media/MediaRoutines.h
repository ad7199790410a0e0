#pragma once

class QWidget;

// The media routines the editors and the add-medium wizard share, and how the media window
// joins the program.
namespace tuvo {

class TRecordWithMMandNotes;
class WindowRegistry;

// Adds media from files chosen several at a time, each linked to linkto when one is given.
// One file becomes a medium that its viewer has yet to accept ("@TEMPORARY@"), and the
// viewer opens on it; it is returned. Several files become media marked "@ADDED@", the
// media lists are told once, and no viewer opens. Cancelled, or when the viewer did not
// open: nullptr.
QWidget* AddMediaFromFiles(TRecordWithMMandNotes* linkto, QWidget* parent = nullptr);

// The media window's factory, and the members of the record services that belong to the
// media window (previews of media lists, refilling the window and its users list).
void RegisterMediaWindow(WindowRegistry& windows);

} // namespace tuvo
