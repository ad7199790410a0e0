#pragma once

#include "layout/template/LayoutNames.h"

#include <QString>

#include <vector>

// The layout templates of one family ("TuvoChartLayout" or "TuvoReportLayout") with their
// preview pictures, as the layout gallery, the layout manager and the list wizard list them:
// the built-in templates, named with a star ("**Standard" with two, so that it sorts first),
// and the files of the layout folder, named by their file names.
namespace tuvo {

class TImageList;

struct TLayoutListEntry {
    QString name;
    int picture = 0; // index in the image list
};

// Fills list (cleared first) with the family's templates, sorted case-insensitively in the
// user's language. images keeps its first two pictures; each template whose body carries a
// PNG preview with the id "preview" + imageres ("48x48", "96x96") adds it and points to it,
// every other template points to defaultimg. A template that is not well-formed XML is left
// out, as are hidden files and folders. images may be nullptr (names only).
void BuildListOfLayouts(const QString& FileExtension, std::vector<TLayoutListEntry>& list, int defaultimg,
                        const QString& imageres, TImageList* images);

// The pictures every layout image list starts with: 0 a template without a preview, 1 the
// mark of the default layout.
void FillLayoutFixedPictures(TImageList& images);

} // namespace tuvo
