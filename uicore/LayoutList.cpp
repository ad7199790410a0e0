#include "uicore/LayoutList.h"

#include "controls/IconSet.h"
#include "controls/ImageList.h"
#include "layout/template/LayoutNames.h"
#include "settings/ProgramSettings.h"

#include <QBuffer>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <pugixml.hpp>

#include <algorithm>

namespace tuvo {

namespace {

// A preview is a small picture; anything larger is not decoded.
constexpr int kMaxPreviewSide = 1024;

// The preview's picture, or a null image when the data is no readable PNG of sensible size.
// The reader's allocation limit guards what the size check lets through.
QImage decodePreview(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPreviewSide || size.height() > kMaxPreviewSide)
        return {};
    return reader.read();
}

// The index of the document's last matching preview in images, or defaultimg.
int previewPicture(const pugi::xml_document& document, const QString& imageres, int defaultimg,
                   TImageList* images)
{
    int result = defaultimg;
    if (!images)
        return result;
    const QByteArray wantedId = "preview" + imageres.toUtf8();
    static const QByteArray kPngPrefix("data:image/png;base64,");
    // Only the last preview counts: a file with many is decoded once, not once per picture.
    pugi::xml_attribute last;
    for (pugi::xml_node div : document.document_element().child("body").children()) {
        if (div.type() != pugi::node_element || qstrcmp(div.attribute("class").value(), "preview") != 0)
            continue;
        const pugi::xml_node img = div.child("img");
        if (!img || wantedId != img.attribute("id").value())
            continue;
        const pugi::xml_attribute src = img.attribute("src");
        if (QByteArray::fromRawData(src.value(), qstrlen(src.value())).startsWith(kPngPrefix))
            last = src;
    }
    if (!last)
        return result;
    const QByteArray src = QByteArray::fromRawData(last.value(), qstrlen(last.value()));
    const QImage picture = decodePreview(QByteArray::fromBase64(src.mid(kPngPrefix.size())));
    if (!picture.isNull())
        result = images->add(picture.convertToFormat(QImage::Format_ARGB32));
    return result;
}

// Adds the template read from the file under the name; a file that is not XML is skipped.
void addTemplate(const QString& path, const QString& name, int defaultimg, const QString& imageres,
                 TImageList* images, std::vector<TLayoutListEntry>& list)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLayoutFileBytes)
        return;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    // The document type is skipped, never expanded.
    if (!document.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default,
                              pugi::encoding_utf8)
        || !document.document_element())
        return;
    list.push_back({name, previewPicture(document, imageres, defaultimg, images)});
}

} // namespace

void BuildListOfLayouts(const QString& FileExtension, std::vector<TLayoutListEntry>& list, int defaultimg,
                        const QString& imageres, TImageList* images)
{
    list.clear();
    if (images)
        while (images->count() > 2)
            images->deleteEx(images->count() - 1);
    for (const TBuiltInLayout& layout : builtInLayouts(FileExtension))
        addTemplate(QStringLiteral(":/layouts/") + QLatin1String(layout.resource), QLatin1String(layout.name),
                    defaultimg, imageres, images, list);
    const QString folder = LayoutFolder();
    if (!folder.isEmpty()) {
        // Ordinary files only: folders and hidden files are not templates.
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.") + FileExtension}, QDir::Files, QDir::NoSort);
        for (const QFileInfo& info : files)
            if (info.suffix() == FileExtension)
                addTemplate(info.filePath(), info.completeBaseName(), defaultimg, imageres, images, list);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(list.begin(), list.end(), [&](const TLayoutListEntry& a, const TLayoutListEntry& b) {
        return collator.compare(a.name, b.name) < 0;
    });
}

void FillLayoutFixedPictures(TImageList& images)
{
    images.clear();
    // The command's drawing (its lists are 16 and 32 pixels), drawn at the gallery's size.
    images.add(IconSet::builtIn().actionIcon(QStringLiteral("LayoutManageMenu")).pixmap(48, 48).toImage());
    QImage mark(48, 48, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    {
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2B, 0x78, 0x3C));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8.2), QPointF(7, 10.8), QPointF(11.5, 5.2)}));
    }
    images.add(mark);
}

} // namespace tuvo
