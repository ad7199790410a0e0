#include "layout/pdf/PrintPDF.h"

#include "layout/pdf/PdfOp.h"
#include "layout/pdf/PdfStrings.h"
#include "layout/pdf/RunDeflate.h"
#include "layout/pdf/ShadowFuncs.h"
#include "platform/Clock.h"
#include "platform/SafeReplace.h"
#include "platform/TextRoutines.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tuvo {

namespace {

constexpr char kEol[] = "\r\n";

// The largest offset a cross-reference entry of ten digits can hold.
constexpr std::int64_t kMaxXrefOffset = 9'999'999'999LL;

QByteArray pdfLine(QByteArrayView text)
{
    QByteArray result(text.data(), text.size());
    result.append(kEol);
    return result;
}

QByteArray objectRef(int object)
{
    return QByteArray::number(object) + " 0 R";
}

} // namespace

// Setting up a zlib stream allocates and clears a few hundred kilobytes; a document of
// many small shadow images would spend most of its time on that. A reset stream gives the
// same bytes as a fresh one.
struct TPrintPDF::Deflater {
    z_stream stream{};
    bool ready = false;

    ~Deflater()
    {
        if (ready)
            deflateEnd(&stream);
    }

    QByteArray compress(const QByteArray& data)
    {
        if (!ready) {
            if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
                throw std::bad_alloc();
            ready = true;
        } else {
            deflateReset(&stream);
        }
        // zlib counts in 32 bits per call: a picture of more than 4 GB goes in by parts.
        constexpr qsizetype kPart = qsizetype(1) << 30;
        QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
        const char* next = data.constData();
        qsizetype left = data.size();
        int result = Z_OK;
        while (result != Z_STREAM_END) {
            if (stream.avail_in == 0 && left > 0) {
                const qsizetype part = std::min(left, kPart);
                stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(next));
                stream.avail_in = uInt(part);
                next += part;
                left -= part;
            }
            const qsizetype written = qsizetype(stream.total_out);
            stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
            stream.avail_out = uInt(std::min(out.size() - written, kPart));
            result = deflate(&stream, left == 0 ? Z_FINISH : Z_NO_FLUSH);
            // deflateBound leaves room for everything, so deflate always makes progress.
            if (result != Z_OK && result != Z_STREAM_END)
                throw std::bad_alloc();
        }
        out.truncate(qsizetype(stream.total_out));
        return out;
    }
};

TPrintPDF::TPrintPDF() = default;
TPrintPDF::~TPrintPDF() = default; // an unfinished file is dropped by SafeReplace

QByteArray TPrintPDF::compressed(const QByteArray& data)
{
    if (!FDeflater)
        FDeflater = std::make_unique<Deflater>();
    return FDeflater->compress(data);
}

QByteArray TPrintPDF::compressedRows(const QByteArray& data, int width, int height, int colours)
{
    return DeflateUpRows(reinterpret_cast<const std::uint8_t*>(data.constData()), width, height, colours);
}

void TPrintPDF::appendToFile(const QByteArray& bytes)
{
    if (FOutput)
        FOutput->write(bytes);
    ObjectOffset += bytes.size();
    ObjectOffsetList.push_back(ObjectOffset);
}

int TPrintPDF::writeFramed(const QByteArray& body, const char* open, const char* close)
{
    const int number = ++CurrentObjectNum;
    // Numbers are padded to the six places the object header always had.
    QByteArray text = QByteArray::number(number).leftJustified(6, ' ');
    text.append(" 0 obj\r\n");
    text.append(open);
    text.append(kEol);
    text.append(body);
    text.append(close);
    text.append(kEol);
    text.append("endobj\r\n");
    appendToFile(text);
    return number;
}

int TPrintPDF::writeDictionary(const QByteArray& body)
{
    return writeFramed(body, "<<", ">>");
}

int TPrintPDF::writeArray(const QByteArray& body)
{
    return writeFramed(body, "[", "]");
}

int TPrintPDF::writeStreamObject(const QByteArray& data, const QByteArray& entries)
{
    const QByteArray payload = Compress ? compressed(data) : data;
    const int number = ++CurrentObjectNum;
    QByteArray text = QByteArray::number(number) + " 0 obj\r\n";
    text.append(pdfLine("<<"));
    text.append(pdfLine("/Length " + objectRef(number + 1)));
    text.append(entries);
    if (Compress)
        text.append(pdfLine("/Filter [/FlateDecode]"));
    text.append(pdfLine(">>"));
    text.append(pdfLine("stream"));
    text.append(payload);
    text.append(pdfLine("endstream"));
    text.append(pdfLine("endobj"));
    appendToFile(text);

    const int lengthNumber = ++CurrentObjectNum;
    QByteArray length = QByteArray::number(lengthNumber) + " 0 obj\r\n";
    length.append(pdfLine(QByteArray::number(payload.size())));
    length.append(pdfLine("endobj"));
    appendToFile(length);
    return number;
}

bool TPrintPDF::BeginDoc()
{
    FPageNumber = 1;
    CurrentObjectNum = 0;
    ObjectOffset = 0;
    ObjectOffsetList.clear();
    PageStreams.clear();
    FontObjectList.clear();
    ShadingObjectList.clear();
    ImageObjectList.clear();
    FError.clear();
    FOutput = std::make_unique<SafeReplace>(FileName);
    if (!FOutput->ok()) {
        FError = FOutput->errorText();
        FOutput.reset();
        return false;
    }
    const QByteArray header = pdfLine("%PDF-1.6");
    FOutput->write(header);
    ObjectOffset = header.size();
    ObjectOffsetList.push_back(ObjectOffset);
    OutputDocumentInfo();
    CanvasStream.clear();
    if (!FOutput->ok()) {
        FError = FOutput->errorText();
        return false;
    }
    return true;
}

void TPrintPDF::OutputDocumentInfo()
{
    const TPDFDocumentInformation& info = DocumentInformation;
    QByteArray body;
    body.append(pdfLine("/Producer (" + UTF16PDF(info.Producer) + ")"));
    body.append(pdfLine("/Author (" + UTF16PDF(info.Author) + ")"));
    const QByteArray created = clock().now().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    body.append(pdfLine("/CreationDate (D:" + created + ")"));
    body.append(pdfLine("/Creator (" + UTF16PDF(info.Creator) + ")"));
    body.append(pdfLine("/Keywords (" + UTF16PDF(info.Keywords) + ")"));
    body.append(pdfLine("/Subject (" + UTF16PDF(info.Subject) + ")"));
    body.append(pdfLine("/Title (" + UTF16PDF(info.Title) + ")"));
    body.append(pdfLine("/ModDate ()"));
    writeDictionary(body);
}

void TPrintPDF::EndStream()
{
    PageStreams.push_back(writeStreamObject(CanvasStream));
    CanvasStream.clear();
}

void TPrintPDF::NewPage()
{
    EndStream();
    ++FPageNumber;
}

bool TPrintPDF::EndDoc()
{
    if (!FOutput) {
        if (FError.isEmpty())
            FError = QStringLiteral("The document was not begun.");
        return false;
    }
    EndStream();
    OutputOutLine();
    OutputAllFonts();
    OutputAllShadings();
    OutputListOfResources();
    OutputListOfPages();
    OutputCatalog();
    bool ok = SetXref();
    if (ok) {
        ok = FOutput->commit();
        if (!ok)
            FError = FOutput->errorText();
    } else {
        FOutput->abandon();
    }
    FOutput.reset();
    return ok;
}

void TPrintPDF::OutputOutLine()
{
    OutLinesNum = writeDictionary(pdfLine("/Type /Outlines") + pdfLine("/Count 0"));
}

void TPrintPDF::OutputAllShadings()
{
    for (const QByteArray& key : FShadingList) {
        const qsizetype dash = key.indexOf('-');
        QByteArray function;
        function.append(pdfLine("/FunctionType 2"));
        function.append(pdfLine("/Domain [0.0 1.0]"));
        function.append(pdfLine("/C0 [" + key.left(dash) + "]"));
        function.append(pdfLine("/C1 [" + key.mid(dash + 1) + "]"));
        function.append(pdfLine("/N 1.0"));
        const int functionNum = writeDictionary(function);
        QByteArray shading;
        shading.append(pdfLine("/Extend[false false]"));
        shading.append(pdfLine("/ColorSpace/DeviceRGB"));
        shading.append(pdfLine("/Function " + objectRef(functionNum)));
        shading.append(pdfLine("/Coords[0 0 1 0]"));
        shading.append(pdfLine("/ShadingType 2"));
        ShadingObjectList.push_back(writeDictionary(shading));
    }
}

void TPrintPDF::OutputListOfResources()
{
    QByteArray body;
    body.append(pdfLine("/ProcSet [ /PDF /Text /ImageC]"));
    body.append(pdfLine("/XObject << "));
    for (const TPDFImage& image : ImageObjectList)
        body.append(pdfLine("/Im" + QByteArray::number(image.ImageListID) + " " + objectRef(image.objreferenceid)));
    body.append(pdfLine(">>"));
    body.append(pdfLine("/Font << "));
    for (std::size_t i = 0; i < FontObjectList.size(); ++i)
        body.append(
            pdfLine("/F" + QByteArray::number(qsizetype(i + 1)) + " " + objectRef(FontObjectList[i].FontObj) + " "));
    body.append(pdfLine(">>"));
    body.append(pdfLine("/Shading << "));
    for (std::size_t i = 0; i < ShadingObjectList.size(); ++i)
        body.append(
            pdfLine("/Sh" + QByteArray::number(qsizetype(i + 1)) + " " + objectRef(ShadingObjectList[i]) + " "));
    body.append(pdfLine(">>"));
    ResourceNum = writeDictionary(body);
}

void TPrintPDF::OutputListOfPages()
{
    const int treeNumber = CurrentObjectNum + 1;
    QByteArray tree;
    tree.append(pdfLine("/Type /Pages"));
    tree.append(pdfLine("/Kids ["));
    for (std::size_t i = 0; i < PageStreams.size(); ++i)
        tree.append(pdfLine(objectRef(treeNumber + 1 + int(i))));
    tree.append(pdfLine("]"));
    tree.append(pdfLine("/Count " + QByteArray::number(qsizetype(PageStreams.size()))));
    ParentNum = writeDictionary(tree);

    const double unit = PageUserUnit;
    for (const int stream : PageStreams) {
        QByteArray page;
        page.append(pdfLine("/Type /Page"));
        page.append(pdfLine("/Parent " + objectRef(ParentNum)));
        if (PageUserUnit != 1)
            page.append(pdfLine("/UserUnit " + FloatToPDF(PageUserUnit)));
        page.append(pdfLine("/MediaBox [ 0 0 " + FloatToPDF(PageWidth / unit) + " "
                         + FloatToPDF(PageHeight / unit) + "]"));
        page.append(pdfLine("/Contents " + objectRef(stream)));
        page.append(pdfLine("/Resources " + objectRef(ResourceNum)));
        writeDictionary(page);
    }
}

void TPrintPDF::OutputCatalog()
{
    CatalogNum = writeDictionary(pdfLine("/Type /Catalog") + pdfLine("/Pages " + objectRef(ParentNum))
                                 + pdfLine("/Outlines " + objectRef(OutLinesNum)));
}

bool TPrintPDF::SetXref()
{
    const std::int64_t xrefOffset = ObjectOffset;
    if (xrefOffset > kMaxXrefOffset) {
        FError = QStringLiteral("The PDF file would be larger than its cross-reference table can address.");
        return false;
    }
    const int count = CurrentObjectNum;
    QByteArray text;
    text.reserve(64 + qsizetype(count) * 20);
    text.append(pdfLine("xref"));
    text.append(pdfLine("0 " + QByteArray::number(count + 1)));
    text.append(pdfLine("0000000000 65535 f"));
    for (int k = 1; k <= count; ++k) {
        text.append(
            QByteArray::number(qlonglong(ObjectOffsetList[std::size_t(k - 1)])).rightJustified(10, '0'));
        text.append(" 00000 n\r\n");
    }
    text.append(pdfLine("trailer"));
    text.append(pdfLine("<< /Size " + QByteArray::number(count + 1)));
    text.append(pdfLine("/Root " + objectRef(CatalogNum)));
    text.append(pdfLine("/Info 1 0 R"));
    text.append(pdfLine(">>"));
    text.append(pdfLine("startxref"));
    text.append(pdfLine(QByteArray::number(qlonglong(xrefOffset))));
    text.append(pdfLine("%%EOF"));
    if (FOutput)
        FOutput->write(text);
    ObjectOffset += text.size();
    return true;
}

void TPrintPDF::appendOp(const Op& op)
{
    if (op.finite)
        CanvasStream.append(op.text);
}

// --- drawing -----------------------------------------------------------------------------

void TPrintPDF::DrawLine(float x1, float y1, float x2, float y2, TColor color)
{
    const double unit = PageUserUnit;
    Op op;
    op.num(x1 / unit).num((PageHeight - y1) / unit).op("m");
    op.num(x2 / unit).num((PageHeight - y2) / unit).op("l");
    op.num(LineWidth / unit).op("w");
    op.color(color).op("RG");
    op.op("S");
    appendOp(op);
}

void TPrintPDF::DrawArc(float x1, float y1, float x2, float y2, float xcontrol1, float ycontrol1,
                        float xcontrol2, float ycontrol2, TColor color)
{
    const double unit = PageUserUnit;
    const double h = PageHeight;
    Op op;
    op.num(x1 / unit).num((h - y1) / unit).op("m");
    op.num(xcontrol1 / unit).num((h - ycontrol1) / unit);
    op.num(xcontrol2 / unit).num((h - ycontrol2) / unit);
    op.num(x2 / unit).num((h - y2) / unit).op("c");
    op.num(LineWidth / unit).op("w");
    op.color(color).op("RG");
    op.op("S");
    appendOp(op);
}

void TPrintPDF::DrawCircle(float x1, float y1, float r, TColor color)
{
    // Handles of half a radius: the circle the program has always drawn, slightly flatter
    // than a true one.
    const float x = x1;
    const float y = y1;
    const float h = r / 2;
    DrawArc(x - r, y, x, y - r, x - r, y - h, x - h, y - r, color);
    DrawArc(x, y - r, x + r, y, x + h, y - r, x + r, y - h, color);
    DrawArc(x + r, y, x, y + r, x + r, y + h, x + h, y + r, color);
    DrawArc(x, y + r, x - r, y, x - h, y + r, x - r, y + h, color);
}

namespace {

// The "re" line of a rectangle.
void rectangleLine(TPrintPDF::Op& op, double x1, double y1, double x2, double y2, double pageHeight,
                   double unit)
{
    op.num(x1 / unit).num((pageHeight - y1) / unit).num((x2 - x1) / unit).num((y1 - y2) / unit).op("re");
}

} // namespace

void TPrintPDF::DrawRectangle(float x1, float y1, float x2, float y2, TColor linecolor,
                              TColor fillcolor)
{
    const bool stroke = linecolor != clNone && LineWidth > 0;
    const bool fill = fillcolor != clNone;
    if (!stroke && !fill)
        return;
    const double unit = PageUserUnit;
    Op op;
    rectangleLine(op, x1, y1, x2, y2, PageHeight, unit);
    op.num(LineWidth / unit).op("w");
    if (stroke)
        op.color(linecolor).op("RG");
    if (fill)
        op.color(fillcolor).op("rg");
    op.op(!fill ? "S" : !stroke ? "f" : "B");
    appendOp(op);
}

void TPrintPDF::DrawGradient(float x1, float y1, float x2, float y2, TColor fillcolor,
                             TColor gradientcolor, double angle)
{
    const double width = double(x2) - x1;
    const double height = double(y2) - y1;
    const double d = std::sqrt(width * width + height * height);
    // Two coinciding corners leave no direction (the angle below would be NaN), and a
    // rectangle without extent along the axis (a line along it) would need a singular
    // matrix: such a gradient paints nothing and is left out.
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(angle))
        return;
    const double pi = std::numbers::pi;
    const double a = std::asin(height / d);
    const double h = (270 - angle) * pi / 180;
    const double v = std::max(std::abs(d * std::cos(h - a)), std::abs(d * std::cos(h - (pi - a))));
    if (!(v >= 1e-4))
        return;
    const double unit = PageUserUnit;
    const double cosH = std::cos(h);
    const double sinH = std::sin(h);
    const double e = -v * cosH / 2 + v * sinH / 2 + (double(x1) + x2) / 2;
    const double f = -v * sinH / 2 - v * cosH / 2 + PageHeight - (double(y1) + y2) / 2;

    Op op;
    op.op("q");
    rectangleLine(op, x1, y1, x2, y2, PageHeight, unit);
    op.op("W n");
    op.num(v * cosH / unit).num(v * sinH / unit).num(-v * sinH / unit).num(v * cosH / unit);
    op.num(e / unit).num(f / unit).op("cm");
    if (!op.finite)
        return;

    const QByteArray key = ColorToPDF(fillcolor) + " - " + ColorToPDF(gradientcolor);
    auto found = std::find(FShadingList.begin(), FShadingList.end(), key);
    if (found == FShadingList.end())
        found = FShadingList.insert(FShadingList.end(), key);
    const qsizetype s = (found - FShadingList.begin()) + 1;
    op.token("/Sh" + QByteArray::number(s)).op("sh");
    op.op("Q");
    appendOp(op);
}

// --- images ------------------------------------------------------------------------------

int TPrintPDF::OutputBitmap(const ImageData& image, TMaskType maskType, int maskObject, int softMaskObject)
{
    const bool predicted = Compress && image.predictRows && image.format != ImageData::OneBit;
    const int colours = image.format == ImageData::Rgb ? 3 : 1;
    QByteArray payload = !Compress   ? image.bytes
                         : predicted ? compressedRows(image.bytes, image.width, image.height, colours)
                                     : compressed(image.bytes);
    return OutputEncoded({image.width, image.height, image.format, Compress, predicted, std::move(payload)},
                         maskType, maskObject, softMaskObject);
}

int TPrintPDF::OutputEncoded(const EncodedImage& image, TMaskType maskType, int maskObject,
                             int softMaskObject)
{
    ++NumberofImages;
    const int colours = image.format == ImageData::Rgb ? 3 : 1;
    const QByteArray& payload = image.payload;
    const int number = ++CurrentObjectNum;
    QByteArray text = QByteArray::number(number) + " 0 obj\r\n";
    text.append(pdfLine("<< /Type /XObject"));
    text.append(pdfLine("/Subtype /Image"));
    text.append(pdfLine("/Width " + QByteArray::number(image.width)));
    text.append(pdfLine("/Height " + QByteArray::number(image.height)));
    text.append(pdfLine("/Length " + QByteArray::number(payload.size())));
    text.append(pdfLine("/Name /Im" + QByteArray::number(NumberofImages)));
    if (maskType == TMaskType::mtHardMask)
        text.append(pdfLine("/ImageMask true"));
    if (maskObject > 0)
        text.append(pdfLine("/Mask " + objectRef(maskObject)));
    if (softMaskObject > 0)
        text.append(pdfLine("/SMask " + objectRef(softMaskObject)));
    switch (image.format) {
    case ImageData::OneBit:
        text.append(pdfLine("/BitsPerComponent 1"));
        if (maskType != TMaskType::mtHardMask)
            text.append(pdfLine("/ColorSpace /DeviceGray"));
        break;
    case ImageData::Gray:
        text.append(pdfLine("/BitsPerComponent 8"));
        text.append(pdfLine("/ColorSpace /DeviceGray"));
        break;
    case ImageData::Rgb:
        text.append(pdfLine("/BitsPerComponent 8"));
        text.append(pdfLine("/ColorSpace /DeviceRGB"));
        break;
    }
    if (image.compressed)
        text.append(pdfLine("/Filter [/FlateDecode]"));
    if (image.predicted)
        text.append(pdfLine("/DecodeParms [<< /Predictor 12 /Colors " + QByteArray::number(colours)
                         + " /BitsPerComponent 8 /Columns " + QByteArray::number(image.width) + " >>]"));
    text.append(pdfLine(">>"));
    text.append(pdfLine("stream"));
    text.append(payload);
    text.append(kEol);
    text.append(pdfLine("endstream"));
    text.append(pdfLine("endobj"));
    appendToFile(text);
    return number;
}

namespace {

// Red, green, blue rows of a bitmap; its colour bytes as they stand (a premultiplied pixel
// thus shows over black).
QByteArray rgbBytes(const TBitmap32& bitmap)
{
    QByteArray bytes(qsizetype(bitmap.width()) * bitmap.height() * 3, Qt::Uninitialized);
    char* out = bytes.data();
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* p = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4) {
            *out++ = char(p[2]);
            *out++ = char(p[1]);
            *out++ = char(p[0]);
        }
    }
    return bytes;
}

// 1 where the picture leaves the page clear, 0 where it covers it: per channel the drawing
// over white AND NOT the drawing over black, then the nearer of black and white. The squared
// distances compare as the channels' sum does: sum((255 - v)^2) < sum(v^2) exactly when
// 3 * 255^2 < 510 * sum(v), that is when the sum is 383 or more.
QByteArray hardMaskBits(const TBitmap32& overWhite, const TBitmap32& overBlack)
{
    const int rowBytes = (overWhite.width() + 7) / 8;
    QByteArray bits(qsizetype(rowBytes) * overWhite.height(), '\0');
    for (int y = 0; y < overWhite.height(); ++y) {
        const std::uint8_t* w = overWhite.row(y);
        const std::uint8_t* k = overBlack.row(y);
        char* out = bits.data() + qsizetype(y) * rowBytes;
        for (int x = 0; x < overWhite.width(); ++x) {
            int sum = 0;
            for (int c = 0; c < 3; ++c)
                sum += w[x * 4 + c] & ~k[x * 4 + c] & 0xFF;
            if (sum >= 383)
                out[x / 8] = char(out[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return bits;
}

// The raster size of a picture drawn at dx by dy points.
QSize rasterSize(const PdfGraphic& graphic, float dx, float dy)
{
    if (graphic.kind() != PdfGraphic::Kind::Metafile) {
        const QSize own = graphic.pixelSize();
        return own.isEmpty() ? QSize(1, 1) : own;
    }
    const auto round = [](double value) { return double(RoundHalfEven(value)); };
    double width = round(double(dx) / 72 * 300);
    double height = round(double(dy) / 72 * 300);
    if (width * height > 8'000'000) {
        const double factor = std::sqrt(8'000'000 / (width * height));
        width = round(width * factor);
        height = round(height * factor);
    }
    if (width > 5000) {
        height = round(height * 5000 / width);
        width = 5000;
    }
    if (height > 5000) {
        width = round(width * 5000 / height);
        height = 5000;
    }
    return {int(std::max(width, 1.0)), int(std::max(height, 1.0))};
}

} // namespace

TPrintPDF::PreparedDrawing TPrintPDF::PrepareDrawing(const PdfGraphic& graphic, float dx, float dy,
                                                     bool colorize, std::uint32_t red, std::uint32_t green,
                                                     std::uint32_t blue, bool compress)
{
    const QSize size = rasterSize(graphic, dx, dy);
    TBitmap32 overBlack = TBitmap32::filled(size.width(), size.height(), 0x000000);
    graphic.drawStretched(overBlack);
    TBitmap32 overWhite = TBitmap32::filled(size.width(), size.height(), 0xFFFFFF);
    graphic.drawStretched(overWhite);
    PreparedDrawing drawing{size.width(), size.height(), compress, hardMaskBits(overWhite, overBlack), {}};
    if (colorize)
        Colorize(overBlack, red, green, blue);
    drawing.colours = rgbBytes(overBlack);
    if (compress) {
        drawing.mask = Deflater().compress(drawing.mask);
        // A drawn picture (a frame) is flat colours and rows alike: predicted rows in runs.
        drawing.colours = DeflateUpRows(reinterpret_cast<const std::uint8_t*>(drawing.colours.constData()),
                                        drawing.width, drawing.height, 3);
    }
    return drawing;
}

QSize TPrintPDF::DrawingSize(const PdfGraphic& graphic, float dx, float dy)
{
    return rasterSize(graphic, dx, dy);
}

int TPrintPDF::outputPicture(const PdfGraphic& graphic, const QString& objectname, float dx, float dy,
                             bool colorize, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    if (const TBitmap32* bitmap = graphic.bitmap()) {
        if (!colorize)
            return OutputBitmap({bitmap->width(), bitmap->height(), ImageData::Rgb, rgbBytes(*bitmap)},
                                TMaskType::mtNone, 0, 0);
        TBitmap32 recoloured = *bitmap;
        Colorize(recoloured, red, green, blue);
        return OutputBitmap({recoloured.width(), recoloured.height(), ImageData::Rgb, rgbBytes(recoloured)},
                            TMaskType::mtNone, 0, 0);
    }
    std::optional<PreparedDrawing> ahead;
    if (DrawingsAhead && !objectname.isEmpty())
        ahead = DrawingsAhead(objectname, rasterSize(graphic, dx, dy));
    const PreparedDrawing drawing =
        ahead ? std::move(*ahead) : PrepareDrawing(graphic, dx, dy, colorize, red, green, blue, Compress);
    // The mask uncompressed rows; the colours predicted rows when compressed.
    const int mask = OutputEncoded(
        {drawing.width, drawing.height, ImageData::OneBit, drawing.compressed, false, drawing.mask},
        TMaskType::mtHardMask, 0, 0);
    return OutputEncoded(
        {drawing.width, drawing.height, ImageData::Rgb, drawing.compressed, drawing.compressed, drawing.colours},
        TMaskType::mtNone, mask, 0);
}

TPrintPDF::Op TPrintPDF::imagePlacement(float X, float Y, float dx, float dy) const
{
    const double unit = PageUserUnit;
    Op op;
    op.op("q");
    op.num(dx / unit).num(0).num(0).num(dy / unit).num(X / unit).num((PageHeight - Y - dy) / unit).op("cm");
    return op;
}

void TPrintPDF::placeImage(Op& placement, int imageListId)
{
    placement.token("/Im" + QByteArray::number(imageListId)).op("Do");
    placement.op("Q");
    appendOp(placement);
}

void TPrintPDF::DrawGraphic(float X, float Y, float dx, float dy, const PdfGraphic* AGraphic,
                            const QString& objectname, bool colorize, std::uint32_t red, std::uint32_t green,
                            std::uint32_t blue)
{
    if (!AGraphic)
        return;
    if (AGraphic->bitmap() && AGraphic->bitmap()->isEmpty())
        return; // an image of no pixels is no valid PDF image
    Op placement = imagePlacement(X, Y, dx, dy);
    if (!placement.finite)
        return;
    const bool isBitmap = AGraphic->kind() == PdfGraphic::Kind::Bitmap;
    const TPDFImage* reuse = nullptr;
    if (!objectname.isEmpty()) {
        for (const TPDFImage& image : ImageObjectList) {
            if (image.Name == objectname && (isBitmap || (image.dx >= dx && image.dy >= dy)))
                reuse = &image;
        }
    }
    int imageListId = 0;
    if (reuse) {
        imageListId = reuse->ImageListID;
    } else {
        TPDFImage image;
        image.objreferenceid = outputPicture(*AGraphic, objectname, dx, dy, colorize, red, green, blue);
        image.ImageListID = NumberofImages;
        image.Name = objectname;
        image.dx = dx;
        image.dy = dy;
        ImageObjectList.push_back(image);
        imageListId = image.ImageListID;
    }
    placeImage(placement, imageListId);
}

bool TPrintPDF::HasImage(const QString& objectname) const
{
    return !objectname.isEmpty()
           && std::any_of(ImageObjectList.begin(), ImageObjectList.end(),
                          [&](const TPDFImage& image) { return image.Name == objectname; });
}

bool TPrintPDF::DrawImageAgain(float X, float Y, float dx, float dy, const QString& objectname)
{
    if (objectname.isEmpty())
        return false;
    const auto kept = std::find_if(ImageObjectList.rbegin(), ImageObjectList.rend(),
                                   [&](const TPDFImage& image) { return image.Name == objectname; });
    if (kept == ImageObjectList.rend())
        return false;
    Op placement = imagePlacement(X, Y, dx, dy);
    if (placement.finite)
        placeImage(placement, kept->ImageListID);
    return true;
}

TPrintPDF::SoftMask TPrintPDF::PrepareSoftMask(const TGrayBitmap8& AGraphic, float Alpha, bool compress)
{
    // The soft mask is the inverted grey scaled by the opacity.
    std::uint8_t opacity[256];
    for (int grey = 0; grey < 256; ++grey)
        opacity[grey] =
            std::uint8_t(std::clamp<std::int64_t>(RoundHalfEven((255 - grey) * (long double)Alpha), 0, 255));
    SoftMask mask{AGraphic.width(), AGraphic.height(), compress, {}};
    QByteArray bytes(qsizetype(mask.width) * mask.height, Qt::Uninitialized);
    const std::size_t rowBytes = std::size_t(mask.width);
    char* out = bytes.data();
    for (int y = 0; y < mask.height; ++y, out += rowBytes) {
        const std::uint8_t* row = AGraphic.row(y);
        // A shadow is mostly rows alike.
        if (y > 0 && std::memcmp(row, AGraphic.row(y - 1), rowBytes) == 0) {
            std::memcpy(out, out - rowBytes, rowBytes);
            continue;
        }
        for (std::size_t x = 0; x < rowBytes; ++x)
            out[x] = char(opacity[row[x]]);
    }
    // Compressed, the rows are predicted, as OutputBitmap writes a soft picture.
    mask.payload = compress ? DeflateUpRows(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            mask.width, mask.height, 1)
                            : bytes;
    return mask;
}

void TPrintPDF::DrawMaskedRectangle(float X, float Y, float dx, float dy, const TGrayBitmap8& AGraphic,
                                    const QString& objectname, TColor fillcolor, float Alpha)
{
    if (AGraphic.isEmpty() || !imagePlacement(X, Y, dx, dy).finite)
        return;
    DrawMaskedRectangle(X, Y, dx, dy, PrepareSoftMask(AGraphic, Alpha, Compress), objectname, fillcolor);
}

void TPrintPDF::DrawMaskedRectangle(float X, float Y, float dx, float dy, const SoftMask& mask,
                                    const QString& objectname, TColor fillcolor)
{
    if (mask.width <= 0 || mask.height <= 0)
        return;
    Op placement = imagePlacement(X, Y, dx, dy);
    if (!placement.finite)
        return;
    TPDFImage maskImage;
    maskImage.objreferenceid = OutputEncoded(
        {mask.width, mask.height, ImageData::Gray, mask.compressed, mask.compressed, mask.payload},
        TMaskType::mtSoftMask, 0, 0);
    maskImage.ImageListID = NumberofImages;
    maskImage.dx = dx;
    maskImage.dy = dy;
    ImageObjectList.push_back(maskImage);

    QByteArray rgb;
    rgb.append(char(fillcolor & 0xFF));
    rgb.append(char((fillcolor >> 8) & 0xFF));
    rgb.append(char((fillcolor >> 16) & 0xFF));
    TPDFImage colour;
    colour.objreferenceid =
        OutputBitmap({1, 1, ImageData::Rgb, rgb}, TMaskType::mtNone, 0, maskImage.objreferenceid);
    colour.ImageListID = NumberofImages;
    colour.Name = objectname;
    colour.dx = dx;
    colour.dy = dy;
    ImageObjectList.push_back(colour);
    placeImage(placement, colour.ImageListID);
}

} // namespace tuvo
