#pragma once

#include <QString>

#include <vector>

// What the medium viewer takes from a picture's embedded metadata: whether there is any,
// the GPS position texts and the face regions.
namespace tuvo {

// A face region: name and rectangle as fractions of the picture's width and height.
struct TFaceTag {
    QString name;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
};

struct TPictureFacts {
    int lineCount = 0;
    QString latitude;
    QString latitudeRef;
    QString longitude;
    QString longitudeRef;
    std::vector<TFaceTag> regions;
};

// The facts of the picture file (its first 131,072 bytes); nothing for a file that cannot
// be read or holds no metadata.
TPictureFacts ReadPictureFacts(const QString& file);

} // namespace tuvo
