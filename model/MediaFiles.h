#pragma once

#include "model/EventCodes.h"

#include <QString>

// What kind of medium a format text names, and where a medium's file is.
namespace tuvo {

// The kind of a format text or file extension (with or without the leading dot), without
// regard to case: the named picture, sound, video and web-address formats, then every
// extension the picture readers know; anything else is a linked document (mfsOLE).
TMediaFormStyle getFormatstyle(const QString& format);

// The file of a medium's stored name. "\" and "/" both separate folders (files written on
// Windows keep "\"). A name without a folder is looked up in the folder of the family file
// (when it has a file); any other name is used as it stands.
QString ResolveMediaFile(const QString& stored, const QString& familyFile);
// The same against the open tree's family file.
QString ResolveMediaFile(const QString& stored);

} // namespace tuvo
