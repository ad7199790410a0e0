/*
 * Turns a picture's metadata into the texts of a dialog: a grid of summary facts and a grouped
 * list that stays hidden until the details button is clicked. setMetadata fills both from one
 * metadata object; the helpers above it choose the first key with a usable value, cut texts at a
 * zero character and format dates and positions. fillDetails sorts the raw "key=value" lines under
 * group headers by the prefix of the key. Captions are language text numbers, which translate
 * turns into words after construction, on showing and after each refill.
 */
#include "records/media/MediumMetadataForm.h"

#include "model/media/Metadata.h"

#include "platform/NumberText.h"
#include "platform/TextRoutines.h"
#include "settings/DateFormat.h"
#include "settings/DisplayFunctions.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

namespace tuvo {

// Starts empty; the window's destructor resets it, so that it does not outlive the window it
// points to.
TMediumMetadataForm* MediumMetadataForm = nullptr;

namespace {

// The headers of the details list's groups, by group.
constexpr int kGroupTexts[] = {30600, 30601, 30602, 30603, 30604, 30605, 30606, 30607, 30608};

// setMetadata looks up both references twice, to test that they are there and to take the
// hemisphere letter.
const QString kLatitudeRef = QStringLiteral("Exif.GPSInfo.GPSLatitudeRef");
const QString kLongitudeRef = QStringLiteral("Exif.GPSInfo.GPSLongitudeRef");

// The first value of the keys that shows something; "-" when none does.
QString firstValue(const TMetadata& metadata, std::initializer_list<const char*> keys)
{
    // The order of the keys is their priority. The cut at the zero character comes before the
    // test, so a value made of zero characters alone counts as empty and the next key is tried.
    for (const char* key : keys) {
        const QString value = MetadataShownText(metadata.value(QString::fromLatin1(key)));
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("-");
}

// Tests the formatted date, not the raw text: "0000:00:00 00:00:00" has no part that counts, so
// the search goes on with the next key. "-" when no key gives a date.
QString createdDate(const TMetadata& metadata)
{
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized",
                            "Exif.Image.DateTime", "XMP.CreateDate"}) {
        const QString date = ExifDateToStr(MetadataShownText(metadata.value(QString::fromLatin1(key))));
        if (!date.isEmpty())
            return date;
    }
    return QStringLiteral("-");
}

// Place, city, state and country from the IPTC record, else from the XMP location shown,
// else from the XMP location created.
QString locationText(const TMetadata& metadata)
{
    // Collects the parts of one source, whose keys are the prefix followed by the given names.
    auto parts = [&](const QString& prefix, const char* place, const char* city, const char* state,
                     const char* country, const char* countryCode) {
        auto value = [&](const char* name) {
            return MetadataShownText(metadata.value(QString(prefix + QLatin1StringView(name))));
        };
        // The country code only stands in for a missing country name; the two are not shown
        // together.
        QString countryText = value(country);
        if (countryText.isEmpty())
            countryText = value(countryCode);
        QStringList all{value(place), value(city), value(state), countryText};
        // Drops the missing parts, so that the joined text has no empty places between commas: a
        // city and a country alone give "City, Country".
        all.removeAll(QString());
        return all;
    };
    QStringList found = parts(QStringLiteral("IPTC."), "Location", "City", "State", "Country", "CountryCode");
    // The first source with any part wins as a whole and sources are not mixed: an IPTC record
    // holding only a country keeps both XMP locations out.
    for (const char* shownOrCreated : {"XMP.Iptc4xmpExt:LocationShown.rdf:Bag.rdf:li.Iptc4xmpExt:",
                                       "XMP.Iptc4xmpExt:LocationCreated.rdf:Bag.rdf:li.Iptc4xmpExt:"}) {
        if (!found.isEmpty())
            break;
        found = parts(QLatin1StringView(shownOrCreated), "Sublocation", "City", "ProvinceState",
                      "CountryName", "CountryCode");
    }
    return found.isEmpty() ? QStringLiteral("-") : found.join(QStringLiteral(", "));
}

// A label for a value, owned by the parent. Plain text is set because a label otherwise guesses
// the format, and a title with tags in it would be drawn as rich text instead of as written.
QLabel* valueLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(260);
    return label;
}

} // namespace

// The display order, which differs from the enumeration: the photo block comes before the image
// block. Each group must stand here once, since fillDetails creates the headers from this list and
// then uses one for every group.
const TMetadataGroup TMediumMetadataForm::kGroupOrder[9] = {
    mgExifPhoto, mgExifImage, mgExifGPS, mgExifIop, mgIPTC, mgXMP, mgXMPRegionsMWG, mgXMPRegionsMP, mgOther,
};

// Finds the group by the first matching prefix and cuts that prefix off: "XMP.dc:title" gives
// mgXMP and "dc:title". The two region prefixes must stay before the plain "XMP.", which would
// otherwise take their keys too. A key without a known prefix goes to mgOther with its full name.
TMetadataCaption MetadataCaption(const QString& key)
{
    static const struct {
        const char* prefix;
        TMetadataGroup group;
    } kPrefixes[] = {
        {"Exif.Image.", mgExifImage},
        {"Exif.Photo.", mgExifPhoto},
        {"Exif.GPSInfo.", mgExifGPS},
        {"Exif.Iop.", mgExifIop},
        {"IPTC.", mgIPTC},
        {"XMP.mwg-rs:Regions.", mgXMPRegionsMWG},
        {"XMP.MP:RegionInfo.", mgXMPRegionsMP},
        {"XMP.", mgXMP},
    };
    for (const auto& [prefix, group] : kPrefixes) {
        const QLatin1StringView start(prefix);
        if (key.startsWith(start))
            return {group, key.mid(start.size())};
    }
    return {mgOther, key};
}

// A text that begins with a zero character becomes empty, which the callers treat like a missing
// value.
QString MetadataShownText(const QString& value)
{
    const qsizetype zero = value.indexOf(QChar(0));
    return zero < 0 ? value : value.left(zero);
}

// Reads the parts by position alone, so the separators may be ":" or "-". A part that cannot be
// read counts as 0, meaning missing. For "2021:07:00" the order DMY gives month and year only,
// while MDY keeps the place of the day with "?".
QString ExifDateToStr(const QString& date)
{
    // Positions in the text count from 1: year 1-4, month 6-7, day 9-10.
    const int year = ParseIntOr(OneBasedMid(date, 1, 4), 0);
    const int month = ParseIntOr(OneBasedMid(date, 6, 2), 0);
    const int day = ParseIntOr(OneBasedMid(date, 9, 2), 0);
    if (year == 0 && month == 0 && day == 0)
        return {};
    const QString d = day == 0                ? QStringLiteral("?")
                      : DateFormat.Day2digits ? QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'))
                                              : QString::number(day);
    // Three and four digits stand for two sets of month names, taken from the texts after 8820 and
    // 8800: July is 8827 or 8807. A month above 12 has no name there and falls through to its
    // plain number.
    QString m;
    if (month == 0)
        m = QStringLiteral("?");
    else if (DateFormat.MonthDigits == 2)
        m = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    else if (DateFormat.MonthDigits == 3 && month <= 12)
        m = getLNG(8820 + month);
    else if (DateFormat.MonthDigits == 4 && month <= 12)
        m = getLNG(8800 + month);
    else
        m = QString::number(month);
    const QString y = QString::number(year);
    const QString& s1 = DateFormat.Seperator1;
    const QString& s2 = DateFormat.Seperator2;
    // Orders with the year in the middle always show all three parts. DMY and YMD leave out a
    // missing day, and a missing month with it; MDY and YDM leave out both only when both are
    // missing.
    switch (DateFormat.order) {
    case DMY:
        return day ? d + s1 + m + s2 + y : month ? m + s2 + y : y;
    case DYM:
        return d + s1 + y + s2 + m;
    case MDY:
        return month || day ? m + s1 + d + s2 + y : y;
    case MYD:
        return m + s1 + y + s2 + d;
    case YMD:
        return day ? y + s1 + m + s2 + d : month ? y + s1 + m : y;
    case YDM:
        return month || day ? y + s1 + d + s2 + m : y;
    }
    return {};
}

// Rounds once to whole seconds before splitting, so that a carry reaches the minutes and degrees:
// 10.99999 is 39599.964 seconds, becomes 39600 and shows as 11° 0' 0" rather than 10° 59' 60". A
// text that is no number counts as 0.
QString GpsPositionText(const QString& degrees, const QString& reference)
{
    const double read = double(NumberText::parseNumber(degrees.trimmed()).value_or(0));
    // To whole seconds; half a second away from zero so that the cuts below round.
    double v = double(RoundHalfEven((long double)read * 3600)) / 3600;
    const double sign = v > 0 ? 1 : v < 0 ? -1 : 0;
    v += sign / 7200;
    // Minutes and seconds come from the absolute value, so that only the degrees can carry a sign.
    // For 48.5 the products are a little over 2910 minutes and 174600 seconds, which leave 30 and
    // 0 after the remainder by 60.
    const double whole = std::fabs(v);
    const auto wholeDegrees = std::int64_t(sign * std::trunc(whole));
    const auto minutes = std::int64_t(std::trunc(whole * 60)) % 60;
    const auto seconds = std::int64_t(std::trunc(whole * 3600)) % 60;
    return QStringLiteral("%1° %2' %3\" %4")
        .arg(wholeDegrees)
        .arg(minutes)
        .arg(seconds)
        .arg(reference.left(1));
}

// Builds the widgets without their language texts. translate must come last, because it uses the
// captions, the button and the list.
TMediumMetadataForm::TMediumMetadataForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MediumMetadataForm"));
    FileCreated = valueLabel(this);
    Filename = valueLabel(this);
    Filesize = valueLabel(this);
    ImageSize = valueLabel(this);
    Author = valueLabel(this);
    Copyright = valueLabel(this);
    Latitude = valueLabel(this);
    Longitude = valueLabel(this);
    Location = valueLabel(this);
    Title = valueLabel(this);

    auto* facts = new QGridLayout;
    facts->setColumnStretch(1, 1);
    const std::pair<QLabel*, int> rows[] = {
        {Title, 5310},  {Filename, 5882},  {Filesize, 5884}, {ImageSize, 5887}, {FileCreated, 5886},
        {Author, 5888}, {Copyright, 5889}, {Location, 5101}, {Latitude, 5111},  {Longitude, 5110},
    };
    for (const auto& [value, text] : rows) {
        auto* caption = new QLabel(this);
        caption->setBuddy(value);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        caption->setForegroundRole(QPalette::PlaceholderText);
        // Read once before adding, since the caption makes the grid grow and the value has to land
        // in the same row.
        const int row = facts->rowCount();
        facts->addWidget(caption, row, 0);
        facts->addWidget(value, row, 1);
        m_captions.append({caption, text});
    }

    ExifView = new QTreeWidget(this);
    ExifView->setColumnCount(2);
    ExifView->setHeaderHidden(true);
    ExifView->setRootIsDecorated(true);
    ExifView->setUniformRowHeights(true);
    ExifView->setAlternatingRowColors(true);
    ExifView->setSelectionMode(QAbstractItemView::SingleSelection);
    ExifView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExifView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ExifView->header()->setStretchLastSection(true);
    ExifView->setMinimumSize(480, 300);
    // Hidden explicitly, so that showing the dialog does not show the list as well.
    ExifView->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    DetailsButton = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Opens the details for good: the button goes away and nothing here hides the list again.
    connect(DetailsButton, &QPushButton::clicked, this, [this] {
        DetailsButton->hide();
        ExifView->show();
        ExifView->setFocus();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(facts);
    layout->addWidget(ExifView, 1);
    layout->addWidget(buttons);
    translate();
}

// Clears the global pointer only if it names this window, so that an entry for another one stays.
TMediumMetadataForm::~TMediumMetadataForm()
{
    if (MediumMetadataForm == this)
        MediumMetadataForm = nullptr;
}

// A header's text is found through the group stored in its item data, not through its position,
// because the display order differs from the enumeration and empty groups are removed.
void TMediumMetadataForm::translate()
{
    setWindowTitle(getLNG(3126));
    for (const Caption& caption : std::as_const(m_captions))
        caption.label->setText(getLNG(caption.text));
    DetailsButton->setText(getLNG(5356));
    for (int i = 0; i < ExifView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* header = ExifView->topLevelItem(i);
        header->setText(0, getLNG(kGroupTexts[header->data(0, Qt::UserRole).toInt()]));
    }
}

// Takes up the dialog font and the language anew on every showing, before the base class handles
// the event.
void TMediumMetadataForm::showEvent(QShowEvent* event)
{
    setFont(DialogFont(font()));
    translate();
    QDialog::showEvent(event);
}

// A file that does not exist shows "?" as its size.
void TMediumMetadataForm::setFile(const QString& fileName)
{
    FFilename = fileName;
    Filename->setText(fileName);
    const QFileInfo file(fileName);
    Filesize->setText(file.exists() ? FormatFileSize(file.size()) : QStringLiteral("?"));
}

void TMediumMetadataForm::setImageSize(int width, int height)
{
    ImageSize->setText(QString::number(width) + QStringLiteral(" x ") + QString::number(height));
}

void TMediumMetadataForm::setMetadata(const TMetadata& metadata)
{
    const QString latitudeRef = MetadataShownText(metadata.value(kLatitudeRef));
    const QString longitudeRef = MetadataShownText(metadata.value(kLongitudeRef));
    // A position needs both references. If one is missing, both lines are left empty, as a number
    // without its hemisphere would be ambiguous.
    if (!metadata.value(kLatitudeRef).isEmpty() && !metadata.value(kLongitudeRef).isEmpty()) {
        Latitude->setText(GpsPositionText(metadata.value(u"Exif.GPSInfo.GPSLatitude"), latitudeRef));
        Longitude->setText(GpsPositionText(metadata.value(u"Exif.GPSInfo.GPSLongitude"), longitudeRef));
    } else {
        Latitude->clear();
        Longitude->clear();
    }
    Title->setText(
        firstValue(metadata, {"Exif.Image.ImageDescription", "Exif.Image.XPTitle", "Exif.Image.XPSubject",
                              "IPTC.Description", "XMP.dc:title", "XMP.dc:description"}));
    FileCreated->setText(createdDate(metadata));
    Author->setText(firstValue(metadata, {"Exif.Image.Artist", "Exif.Image.XPAuthor", "IPTC.Creator",
                                          "XMP.dc:creator", "XMP.tiff:artist"}));
    Copyright->setText(firstValue(metadata, {"Exif.Image.Copyright", "IPTC.Rights", "XMP.dc:rights"}));
    Location->setText(locationText(metadata));
    fillDetails(metadata);
}

// Rebuilds the list from nothing, so it may be called again for other metadata. All headers are
// created first, in display order, so that each line can go straight under its group.
void TMediumMetadataForm::fillDetails(const TMetadata& metadata)
{
    ExifView->clear();
    QTreeWidgetItem* headers[std::size(kGroupTexts)] = {};
    for (const TMetadataGroup group : kGroupOrder) {
        auto* header = new QTreeWidgetItem(ExifView);
        header->setData(0, Qt::UserRole, int(group));
        // Takes effect only for an item already in a tree, which the constructor call above
        // ensures.
        header->setFirstColumnSpanned(true);
        header->setFlags(Qt::ItemIsEnabled);
        QFont bold = header->font(0);
        bold.setBold(true);
        header->setFont(0, bold);
        headers[group] = header;
    }
    for (const QString& line : metadata.lines) {
        // Splits at the first "=" only, so a value may contain more of them: "XMP.dc:title=a=b"
        // gives the value "a=b". A line without "=" is all key, with an empty value.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = equals < 0 ? line : line.left(equals);
        const TMetadataCaption caption = MetadataCaption(key);
        auto* item = new QTreeWidgetItem(headers[caption.group]);
        item->setText(0, caption.caption);
        item->setText(1, MetadataShownText(equals < 0 ? QString() : line.mid(equals + 1)));
        item->setToolTip(1, item->text(1));
    }
    // Groups without lines are not shown.
    for (QTreeWidgetItem* header : headers) {
        // Deleting an item also takes it out of its tree.
        if (header->childCount() == 0)
            delete header;
        else
            header->setExpanded(true);
    }
    // The new headers have no text until this call.
    translate();
}

} // namespace tuvo
