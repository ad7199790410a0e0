/*
 * Keeps the pictures of an SVG document by key and fits them to boxes: find gives null for a new
 * key, add stores its definition, and placement stretches the stored size to the box.
 */
#include "layout/export/SvgPictures.h"

#include "layout/export/ExportText.h"
#include "platform/NumberText.h"

namespace tuvo {

const TSvgPictures::Definition* TSvgPictures::find(const QByteArray& key) const
{
    const auto it = definitions_.find(key);
    return it == definitions_.end() ? nullptr : &it->second;
}

const TSvgPictures::Definition& TSvgPictures::add(const QByteArray& key, const char* prefix, double width,
                                                  double height)
{
    // The key should be new: the number comes from the count held, so with two definitions the
    // next id ends in 3.
    Definition definition{prefix + QByteArray::number(definitions_.size() + 1), width, height};
    return definitions_.insert_or_assign(key, definition).first->second;
}

QByteArray TSvgPictures::placement(const Definition& definition, double x, double y, double width,
                                   double height)
{
    QByteArray transform = " transform=\"translate(" + SvgNumber(x) + ' ' + SvgNumber(y) + ')';
    if (width != definition.width || height != definition.height) {
        // A definition 20 mm wide shown at 30 mm gets 1.5; a stored size of zero has no ratio and
        // keeps 1.
        const auto factor = [](double to, double from) {
            return NumberText::formatSignificant(from > 0 ? to / from : 1, 15).toLatin1();
        };
        transform +=
            " scale(" + factor(width, definition.width) + ' ' + factor(height, definition.height) + ')';
    }
    return transform + '"';
}

} // namespace tuvo
