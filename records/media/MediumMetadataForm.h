#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTreeWidget;

// The window with what is known about a picture: its file, its size, a summary of its
// metadata (title, date, author, copyright, location, GPS position) and, on request, every
// metadata line grouped by the block it came from. It only reads the metadata.
namespace tuvo {

class TMetadata;

// The groups of the details list; the list shows them in the order of
// TMediumMetadataForm::kGroupOrder.
enum TMetadataGroup : int {
    mgExifImage,
    mgExifPhoto,
    mgExifGPS,
    mgExifIop,
    mgIPTC,
    mgXMP,
    mgXMPRegionsMWG,
    mgXMPRegionsMP,
    mgOther,
};

// A metadata key's group and the caption the details list gives it.
struct TMetadataCaption {
    TMetadataGroup group;
    QString caption;
};
TMetadataCaption MetadataCaption(const QString& key);

// An EXIF date ("YYYY:MM:DD hh:mm:ss") or an XMP date ("YYYY-MM-DD...") in the user's date
// format; a missing day or month shows as "?", a date without any part as an empty text.
QString ExifDateToStr(const QString& date);

// Decimal degrees (a text with "." as separator) as degrees, minutes and whole seconds,
// followed by the first character of the hemisphere reference: 48.5 and "N" give
// 48° 30' 0" N.
QString GpsPositionText(const QString& degrees, const QString& reference);

// A metadata value as a window shows it: up to its first zero character (EXIF texts keep
// their closing zero).
QString MetadataShownText(const QString& value);

class TMediumMetadataForm : public QDialog {
    Q_OBJECT
public:
    explicit TMediumMetadataForm(QWidget* parent = nullptr);
    ~TMediumMetadataForm() override;

    // Called in this order before the window is shown.
    void setFile(const QString& fileName);
    void setImageSize(int width, int height);
    void setMetadata(const TMetadata& metadata);

    static const TMetadataGroup kGroupOrder[9];

    QLabel* FileCreated = nullptr;
    QLabel* Filename = nullptr;
    QLabel* Filesize = nullptr;
    QLabel* ImageSize = nullptr;
    QLabel* Author = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Latitude = nullptr;
    QLabel* Longitude = nullptr;
    QLabel* Location = nullptr;
    QLabel* Title = nullptr;
    QPushButton* DetailsButton = nullptr;
    QTreeWidget* ExifView = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void fillDetails(const TMetadata& metadata);

    QString FFilename;
    struct Caption {
        QLabel* label;
        int text;
    };
    QList<Caption> m_captions;
};

// The metadata window while it is open.
extern TMediumMetadataForm* MediumMetadataForm;

} // namespace tuvo
