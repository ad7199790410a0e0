#pragma once

#include <initializer_list>

class QIcon;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The picture buttons beside the editors' lists (add, edit, delete) and their pictures in
// the program's 16-pixel list.
namespace tuvo {

enum TListPicture : int { lpAdd = 16, lpEdit = 20, lpDelete = 17 };
// The pictures of the editors' note, source, media and attendee pages, empty and filled.
enum TPagePicture : int {
    ppNotesNone = 3, ppNotes = 49, ppMediaNone = 4, ppMedia = 50, ppSourcesNone = 43, ppSources = 51,
    ppAttendeesNone = 138, ppAttendees = 8
};

QToolButton* ListPictureButton(QWidget* parent, int picture);
// A flat button named name with a picture of the 16-pixel list and the hint of text number
// hint (refreshed by TranslateHints).
QToolButton* IconButton(QWidget* parent, const char* name, int icon, int hint);
// The buttons one below the other, the room left below them.
QVBoxLayout* ButtonColumn(std::initializer_list<QToolButton*> buttons);
// Sets the hints of the picture buttons of IconButton in the window in the current language.
void TranslateHints(QWidget* window);

class TMultimedia;
// The kind picture of a medium in a one-column media list: picture, sound, document,
// video; web addresses keep the picture of a medium.
QIcon MediumKindPicture(const QWidget* list, const TMultimedia* medium);

} // namespace tuvo
