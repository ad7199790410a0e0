#pragma once

#include <QByteArray>

#include <unordered_map>

// The pictures of one SVG document. A chart shows one decorative frame, and the shadow it
// casts, in many boxes alike: each distinct picture is embedded once, as a definition, and
// every box shows it through a reference, so the file grows with the distinct pictures and
// not with the boxes.
namespace tuvo {

class TSvgPictures {
public:
    struct Definition {
        QByteArray id;
        double width = 0, height = 0; // mm: the size it is drawn at, from (0, 0)
    };

    // The definition kept under key; null when the document has none yet.
    const Definition* find(const QByteArray& key) const;
    // A new definition under key, its id the prefix and a running number.
    const Definition& add(const QByteArray& key, const char* prefix, double width, double height);
    // The transform attribute (with its leading blank) that lays the definition over the box.
    static QByteArray placement(const Definition& definition, double x, double y, double width,
                                double height);

private:
    std::unordered_map<QByteArray, Definition> definitions_; // nodes stay where they are
};

} // namespace tuvo
