#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace tuvo {

class TMetadata;

// Shows the metadata window of a picture modally: its file (the resolved name), its size
// in pixels and its metadata, which the window only reads.
void ShowMediumMetadata(QWidget* parent, const QString& fileName, QSize pictureSize, const TMetadata& metadata);

} // namespace tuvo
