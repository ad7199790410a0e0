#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The sample a layout template shows in the layout gallery, drawn with the layout engine on
// a small family made in memory: for a chart template two parents, their partnership and
// three children joined by the template's connectors; for a report template an excerpt of
// a page with its header, a sub-header, three entries and the footer. The boxes are placed
// here (no tree or list engine is needed), on the template's page background.
namespace tuvo {

enum class LayoutSampleKind { chart, report };

// The kind a built-in template's resource name stands for ("Glow_TuvoChartLayout": chart);
// none for another name.
std::optional<LayoutSampleKind> LayoutSampleKindOf(const QString& resourceName);

// The square sample, size pixels wide, of a layout file; a null image and *error when the
// file cannot be read. Needs the built-in frames registered and a GUI application (the
// offscreen platform will do); opens a family tree of its own when none is open.
QImage DrawLayoutSample(const QByteArray& layoutFile, LayoutSampleKind kind, int size, QString* error);

// The layout file with its two previews (PNG files, the 48 x 48 first) inserted where the
// writer puts them, right after "<body>"; empty when the file has no body.
QByteArray WithPreviews(const QByteArray& layoutFile, const QByteArray& preview96x96,
                        const QByteArray& preview48x48);

// The PNG file of the sample scaled to size x size.
QByteArray PreviewPng(const QImage& sample, int size);

} // namespace tuvo
