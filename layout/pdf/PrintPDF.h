#pragma once

#include "layout/pdf/Bitmap32.h"
#include "layout/pdf/PdfGraphic.h"
#include "layout/pdf/PdfNumbers.h"
#include "platform/Color.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A small PDF 1.6 writer with a fixed vocabulary: lines, cubic curves, circles,
// rectangles, axial gradients, pictures with hard or soft masks and text runs. Every
// chart, list and book is exported through it.
//
//     TPrintPDF pdf;
//     pdf.FileName = path;  pdf.PageWidth = ...;  pdf.FontsList = {...};
//     if (!pdf.BeginDoc()) report(pdf.errorText());
//     ... draw page 1;  pdf.NewPage();  ... draw page 2 ...
//     if (!pdf.EndDoc()) report(pdf.errorText());
//
// Coordinates are page points with the origin at the top-left corner and y growing
// downwards; colours are 0x00BBGGRR, clNone meaning none. The file is written through
// SafeReplace: the target is replaced only when EndDoc succeeds, so a failed or abandoned
// export leaves the user's earlier file as it was. A drawing operation whose numbers would
// not be finite writes nothing, so the file stays readable.
namespace tuvo {

class SafeReplace;
class FontFace;
class FontService;

enum TFontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TPDFFont {
    QString Name = QStringLiteral("Courier New");
    unsigned Style = 0; // TFontStyle flags
    int Size = 12;      // points
};

// The key of a font in FontsList: its name, then "-Bold", "-BoldItalic" or "-Italic".
// Underline and strike-out do not change the key.
QString FontToName(const TPDFFont& font);

struct TPDFDocumentInformation {
    QString Title;
    QString Author;
    QString Creator;
    QString Keywords;
    QString Subject;
    QString Producer;
};

enum class TMaskType { mtNone, mtHardMask, mtSoftMask };

// An image resource written so far.
struct TPDFImage {
    int objreferenceid = 0; // object number
    int ImageListID = 0;    // the n of its resource name "/Im" n
    QString Name;           // the caller's key for reuse; may be empty
    float dx = 0;           // the size in points it was drawn at
    float dy = 0;
    bool ismask = false;
};

struct TPDFFontObject {
    int FontID = 0;
    QString FaceName;
    int FontObj = -1;
    int FontWidthsObj = -1;
    int FontDescObj = -1;
    int FontEmbedObj = -1;
};

class TPrintPDF {
public:
    TPrintPDF();
    ~TPrintPDF();
    TPrintPDF(const TPrintPDF&) = delete;
    TPrintPDF& operator=(const TPrintPDF&) = delete;

    // Properties, set before BeginDoc (the page size may change until EndDoc: all pages
    // get the size the writer has then).
    QString FileName;
    float PageWidth = 612;
    float PageHeight = 792;
    float PageUserUnit = 1;
    float LineWidth = 1; // stroke width in points of the next line, curve or rectangle
    bool Compress = true;
    TPDFFont Font;
    // Font keys of the document, each its font number "/F" n by position from 1. The
    // caller lists every font it will use before the first TextOut; TextOut adds a key it
    // has not seen, and the encoded variants of a key (same key again) that hold the
    // characters Windows-1252 cannot express.
    QStringList FontsList;
    // Where the faces of the fonts come from; the program's font service when null.
    FontService* Fonts = nullptr;
    TPDFDocumentInformation DocumentInformation;
    // Messages for the user collected while writing, to show after EndDoc.
    QStringList ErrorList;

    int PageNumber() const { return FPageNumber; }

    // Starts the document: page 1, the header and the document information. False with
    // errorText() when the file cannot be written.
    bool BeginDoc();
    // Ends the current page and starts the next.
    void NewPage();
    // Writes the rest and puts the file in place. False with errorText() on failure; the
    // target is then as it was before.
    bool EndDoc();
    const QString& errorText() const { return FError; }

    void DrawLine(float x1, float y1, float x2, float y2, TColor color);
    // A cubic Bezier curve from (x1, y1) to (x2, y2) with two control points.
    void DrawArc(float x1, float y1, float x2, float y2, float xcontrol1, float ycontrol1, float xcontrol2,
                 float ycontrol2, TColor color);
    void DrawCircle(float x1, float y1, float r, TColor color);
    void DrawRectangle(float x1, float y1, float x2, float y2, TColor linecolor, TColor fillcolor);
    // An axial gradient from fillcolor to gradientcolor clipped to the rectangle; angle in
    // degrees (0: fill colour at the top, 90: fill colour on the right).
    void DrawGradient(float x1, float y1, float x2, float y2, TColor fillcolor, TColor gradientcolor,
                      double angle);
    // Places a picture; an earlier image of the same objectname is reused. With colorize
    // the picture's red, green and blue become the colours red, green and blue.
    void DrawGraphic(float X, float Y, float dx, float dy, const PdfGraphic* AGraphic,
                     const QString& objectname, bool colorize, std::uint32_t red, std::uint32_t green,
                     std::uint32_t blue);
    // A rectangle of one colour whose opacity follows the grey picture (dark = opaque),
    // scaled by Alpha (0 to 1): soft shadows.
    void DrawMaskedRectangle(float X, float Y, float dx, float dy, const TGrayBitmap8& AGraphic,
                             const QString& objectname, TColor fillcolor, float Alpha);
    // The opacity of such a rectangle made ready away from the document, on any thread: the
    // grey picture scaled by Alpha and, with compress (the document's Compress), compressed as
    // the document writes it. Drawn, it gives the same bytes as the grey picture would.
    struct SoftMask {
        int width = 0;
        int height = 0;
        bool compressed = false;
        QByteArray payload;
    };
    static SoftMask PrepareSoftMask(const TGrayBitmap8& AGraphic, float Alpha, bool compress);
    void DrawMaskedRectangle(float X, float Y, float dx, float dy, const SoftMask& mask,
                             const QString& objectname, TColor fillcolor);
    // A drawing (a picture that is not a bitmap, such as a drawn frame) made ready away from
    // the document, on any thread, as DrawGraphic writes it at dx by dy points: its hard mask
    // and its colours over black, compressed when compress (the document's Compress) says so.
    struct PreparedDrawing {
        int width = 0;
        int height = 0;
        bool compressed = false;
        QByteArray mask;
        QByteArray colours;
    };
    static PreparedDrawing PrepareDrawing(const PdfGraphic& graphic, float dx, float dy, bool colorize,
                                          std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                          bool compress);
    // The pixel size of a drawing at dx by dy points: drawings of one name and size are one image.
    static QSize DrawingSize(const PdfGraphic& graphic, float dx, float dy);
    // Drawings prepared ahead, asked for by objectname and pixel size where DrawGraphic writes
    // a new image of a drawing; without one, DrawGraphic prepares it itself.
    std::function<std::optional<PreparedDrawing>(const QString& objectname, QSize size)> DrawingsAhead;
    // Places the image written last under objectname again, stretched over the rectangle;
    // false (nothing drawn) when the document has none of that name.
    bool DrawImageAgain(float X, float Y, float dx, float dy, const QString& objectname);
    // Whether the document holds an image written under objectname.
    bool HasImage(const QString& objectname) const;
    // One text run in the current Font, (X, Y) the left end of its baseline.
    void TextOut(float X, float Y, const QString& Text, TColor color);

    // The lines of one drawing operation (PdfOp.h); internal.
    class Op;

private:
    void appendToFile(const QByteArray& bytes);
    int writeDictionary(const QByteArray& body); // "<<" body ">>": returns its number
    int writeArray(const QByteArray& body);      // "[" body "]"
    int writeFramed(const QByteArray& body, const char* open, const char* close);
    // A stream with its length object after it; entries are further dictionary lines.
    int writeStreamObject(const QByteArray& data, const QByteArray& entries = {});
    void EndStream();
    void OutputDocumentInfo();
    void OutputOutLine();
    void OutputAllFonts();
    void OutputAllShadings();
    void OutputListOfResources();
    void OutputListOfPages();
    void OutputCatalog();
    bool SetXref();
    void appendOp(const Op& op);

    struct ImageData {
        int width = 0;
        int height = 0;
        enum Format { Rgb, Gray, OneBit } format = Rgb;
        QByteArray bytes; // rows top-down without padding
        // Compressed with each row as its difference to the row above (grey and colour): for
        // soft and flat pictures of many rows alike.
        bool predictRows = false;
    };
    int OutputBitmap(const ImageData& image, TMaskType maskType, int maskObject, int softMaskObject);
    // The image's stream as written: compressed when asked, predicted rows where it says so.
    struct EncodedImage {
        int width = 0;
        int height = 0;
        ImageData::Format format = ImageData::Rgb;
        bool compressed = false;
        bool predicted = false;
        QByteArray payload;
    };
    int OutputEncoded(const EncodedImage& image, TMaskType maskType, int maskObject, int softMaskObject);
    int outputPicture(const PdfGraphic& graphic, const QString& objectname, float dx, float dy, bool colorize,
                      std::uint32_t red,
                      std::uint32_t green, std::uint32_t blue);
    // "q" and the matrix that puts an image's unit square on the rectangle; placeImage adds
    // the image and "Q" and appends it to the page.
    Op imagePlacement(float X, float Y, float dx, float dy) const;
    void placeImage(Op& placement, int imageListId);
    int baseFontNumber();
    FontService& fonts();
    // The font number and code of a character that Windows-1252 cannot express: its place
    // in an encoded variant of the key, 255 characters to a variant.
    std::pair<int, int> variantCode(const QString& key, char32_t c);
    void OutputFont(int number, const QString& key);
    // A face that stands in for characters the fonts of their runs lack has one FontsList
    // entry (named by its family) and is written as a composite font that addresses its
    // glyphs by number, holding only the glyphs the document shows.
    struct FallbackFont {
        int number = 0; // the FontsList position, from 1
        const FontFace* face = nullptr;
        std::map<unsigned, char32_t> glyphs; // glyph number -> the character it shows
    };
    bool isFallbackEntry(qsizetype index) const;
    // The font number of the face's entry and the two-byte code of the character in it.
    std::pair<int, unsigned> fallbackCode(const FontFace& face, char32_t c);
    void OutputFallbackFont(const FallbackFont& font);
    int writeFontWidths(const FontFace& face, const std::u32string* set);
    int writeFontFile(const QString& key, const FontFace& face, const QByteArray& program);
    void addError(const QString& message);

    // Per FontsList entry, the characters of an encoded variant in code order; none for a
    // base font.
    std::vector<std::optional<std::u32string>> FontSets;
    std::vector<FallbackFont> FallbackFonts;
    // A face's descriptor is written once and shared by the base font and all variants of
    // that face, and so is its font program.
    struct FaceObjects {
        int descriptor = -1;
        int fontFile = -1;
    };
    std::vector<std::pair<const FontFace*, FaceObjects>> FaceObjectList;

    QByteArray compressed(const QByteArray& data);
    QByteArray compressedRows(const QByteArray& data, int width, int height, int colours);

    struct Deflater; // one zlib stream reused for every stream of the document
    std::unique_ptr<Deflater> FDeflater;
    std::unique_ptr<SafeReplace> FOutput;
    QString FError;
    int FPageNumber = 0;
    std::vector<QByteArray> FShadingList; // keys of the gradients, in order of first use
    std::vector<TPDFFontObject> FontObjectList;
    std::vector<TPDFImage> ImageObjectList;
    std::vector<int> ShadingObjectList;
    std::vector<int> PageStreams;
    int ParentNum = 0;
    int ResourceNum = 0;
    int OutLinesNum = 0;
    int CatalogNum = 0;
    int NumberofImages = 0;
    int CurrentObjectNum = 0;
    // Offsets are 64-bit: documents full of photographs pass 2 GB.
    std::int64_t ObjectOffset = 0;
    std::vector<std::int64_t> ObjectOffsetList; // [0] end of the header, [k] end of object k
    QByteArray CanvasStream;
};

} // namespace tuvo
