#pragma once

#include "model/EventCodes.h"

#include <QString>

// What kind of medium a format text names, and where a medium's file is.
namespace tuvo {

// The kind of a format text or file extension (with or without the leading dot), without
// regard to case: the named picture, sound, video and web-address formats, then every
// extension the picture readers know; anything else is a linked document (mfsOLE).
TMediaFormStyle getFormatstyle(const QString& format);

// The file of a medium's stored name, the one answer for every part of the program that opens,
// checks, copies or exports media. "\" and "/" both separate folders (files written on Windows
// keep "\"). An absolute name is used as it stands; any other name ("photo.jpg",
// "documents/photo.jpg", "../x.jpg") is looked up from the folder of the family file, never
// from the folder the program was started in, so it is empty while the tree has no file.
QString ResolveMediaFile(const QString& stored, const QString& familyFile);
// The same against the open tree's family file.
QString ResolveMediaFile(const QString& stored);

// Whether a file (a resolved name) lies in the family file's folder or below it, after "..",
// "." and symbolic links are followed.
bool IsBesideFamilyFile(const QString& file, const QString& familyFile);

// Whether a file can be a medium: a regular file whose extension names a picture, sound,
// video or document format, and whose content is of that kind too. A key, a password store or
// a program is none, whatever it is called.
bool IsMediumFile(const QString& file);

} // namespace tuvo
