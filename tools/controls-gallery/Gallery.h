#pragma once

#include <QImage>
#include <QString>
#include <vector>

class QWidget;

// The controls gallery: every control of the program in one window, so that a person can
// look at them. Each control (or family of controls) is one section, made by one small
// function; to add a control, write its function and add one line to the table in
// GallerySections.cpp.
namespace tuvo::gallery {

struct GalleryContext {
    bool german = false;
    // The captions the gallery shows itself, in the chosen language.
    QString tr(const char* english, const char* german) const;
};

using SectionFactory = QWidget* (*)(const GalleryContext&);

struct GallerySection {
    const char* english;
    const char* german;
    SectionFactory make;
};

const std::vector<GallerySection>& gallerySections();

// The window with every section, laid out in columns.
QWidget* makeGalleryWindow(const GalleryContext& context);

// Pictures for the sections, drawn by code.
enum class Picture { Add, Delete, Next, Document, Camera, Envelope, Lock, Case };
QImage picture(Picture which, int size);
// A strip of `frames` pictures side by side; frame 1 is the disabled look (grey), the
// rest the given picture, a later frame a little lighter.
QImage pictureStrip(Picture which, int size, int frames);

// Every icon of the program's set at 16 and 32 pixels with its number and meaning.
QImage iconContactSheet(qreal scale = 1.0);

// The main window's ribbon and a gallery in a menu; the window shows it across the top.
QWidget* makeRibbonSection(const GalleryContext& context);

// Sections (GallerySections.cpp lists them in order).
QWidget* makeListBoxes(const GalleryContext& context);
QWidget* makeAeroButtons(const GalleryContext& context);
QWidget* makeSpeedButtons(const GalleryContext& context);
QWidget* makeLabels(const GalleryContext& context);
QWidget* makeZoomSliders(const GalleryContext& context);
QWidget* makeColorSwatches(const GalleryContext& context);
QWidget* makeGlyphButtons(const GalleryContext& context);
QWidget* makeCommandLinks(const GalleryContext& context);
QWidget* makeLinkLines(const GalleryContext& context);

} // namespace tuvo::gallery
