// Text runs and the font objects of the PDF writer. Text is single-byte: Windows-1252
// bytes in the base font of the run.

#include "layout/pdf/PrintPDF.h"

#include "layout/pdf/PdfOp.h"
#include "layout/pdf/PdfStrings.h"
#include "platform/CodePages.h"

namespace tuvo {

namespace {

struct StandardFont {
    const char* key;
    const char* baseFont;
};

// The faces that PDF viewers always have, by the key of the face that stands for them.
constexpr StandardFont kStandardFonts[] = {
    {"Arial", "Helvetica"},
    {"Arial-Bold", "Helvetica-Bold"},
    {"Arial-BoldItalic", "Helvetica-BoldOblique"},
    {"Arial-Italic", "Helvetica-Oblique"},
    {"Times New Roman", "Times-Roman"},
    {"Times New Roman-Bold", "Times-Bold"},
    {"Times New Roman-BoldItalic", "Times-BoldItalic"},
    {"Times New Roman-Italic", "Times-Italic"},
    {"Courier New", "Courier"},
    {"Courier New-Bold", "Courier-Bold"},
    {"Courier New-BoldItalic", "Courier-BoldOblique"},
    {"Courier New-Italic", "Courier-Oblique"},
    {"Symbol", "Symbol"},
    // The key keeps its old spelling; the standard font's name is "ZapfDingbats".
    {"ZapfDingBats", "ZapfDingbats"},
};

const char* standardBaseFont(const QString& key)
{
    for (const StandardFont& font : kStandardFonts) {
        if (key == QLatin1String(font.key))
            return font.baseFont;
    }
    return nullptr;
}

// Until faces of the machine can be embedded, any other face is written as the
// Helvetica of its style, so that the text still shows.
const char* fallbackBaseFont(const QString& key)
{
    if (key.endsWith(QLatin1String("-BoldItalic")))
        return "Helvetica-BoldOblique";
    if (key.endsWith(QLatin1String("-Bold")))
        return "Helvetica-Bold";
    if (key.endsWith(QLatin1String("-Italic")))
        return "Helvetica-Oblique";
    return "Helvetica";
}

bool isSymbolFace(const QString& key)
{
    return key == QLatin1String("Wingdings") || key == QLatin1String("Wingdings 2")
           || key == QLatin1String("Wingdings 3") || key == QLatin1String("Webdings");
}

QByteArray line(const QByteArray& text)
{
    return text + "\r\n";
}

} // namespace

QString FontToName(const TPDFFont& font)
{
    const bool bold = font.Style & fsBold;
    const bool italic = font.Style & fsItalic;
    if (bold && italic)
        return font.Name + QLatin1String("-BoldItalic");
    if (bold)
        return font.Name + QLatin1String("-Bold");
    if (italic)
        return font.Name + QLatin1String("-Italic");
    return font.Name;
}

int TPrintPDF::baseFontNumber()
{
    const QString key = FontToName(Font);
    qsizetype index = FontsList.indexOf(key);
    if (index < 0) {
        // A font the caller did not list would leave the run without a font resource.
        FontsList.append(key);
        index = FontsList.size() - 1;
    }
    return int(index + 1);
}

void TPrintPDF::TextOut(float X, float Y, const QString& Text, TColor color)
{
    if (Text.isEmpty())
        return;
    const double unit = PageUserUnit;
    const codepages::EncodeResult encoded = codepages::encode(CodePage::Windows1252, Text);
    Op op;
    op.op("BT");
    op.num(X / unit).num((PageHeight - Y) / unit).op("Td");
    op.color(color).op("rg");
    op.token("/F" + QByteArray::number(baseFontNumber())).num(Font.Size / unit).op("Tf");
    op.token("(" + PDFescape(encoded.bytes) + ")").op("Tj");
    op.op("ET");
    appendOp(op);
}

void TPrintPDF::OutputAllFonts()
{
    for (qsizetype i = 0; i < FontsList.size(); ++i) {
        const QString& key = FontsList[i];
        const char* baseFont = standardBaseFont(key);
        if (!baseFont)
            baseFont = fallbackBaseFont(key);
        QByteArray body;
        body.append(line("/Type /Font"));
        body.append(line("/Name /F" + QByteArray::number(i + 1)));
        body.append(line("/Subtype /Type1"));
        body.append(line(QByteArray("/BaseFont /") + baseFont));
        body.append(line(isSymbolFace(key) ? "/Encoding /MacRomanEncoding" : "/Encoding /WinAnsiEncoding"));
        TPDFFontObject object;
        object.FontID = int(i + 1);
        object.FaceName = key;
        object.FontObj = writeDictionary(body);
        FontObjectList.push_back(object);
    }
}

} // namespace tuvo
