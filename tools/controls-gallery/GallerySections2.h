#pragma once

#include "tools/controls-gallery/Gallery.h"

// The sections of the second batch of controls (GallerySections2.cpp).
namespace tuvo::gallery {

QWidget* makeHelpPanel(const GalleryContext& context);
QWidget* makeCarousel(const GalleryContext& context);
QWidget* makeWizardButtons(const GalleryContext& context);
QWidget* makeEdits(const GalleryContext& context);
QWidget* makeMenuItems(const GalleryContext& context);
QWidget* makeJulianCalendar(const GalleryContext& context);

} // namespace tuvo::gallery
