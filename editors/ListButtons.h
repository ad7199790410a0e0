#pragma once

class QToolButton;
class QWidget;

// The picture buttons beside the editors' lists (add, edit, delete) and their pictures in
// the program's 16-pixel list.
namespace tuvo {

enum TListPicture : int { lpAdd = 16, lpEdit = 20, lpDelete = 17 };

QToolButton* ListPictureButton(QWidget* parent, int picture);

} // namespace tuvo
