#include "layout/export/ContentsExport.h"

#include "layout/contents/BuildList.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/MeasureCanvas.h"
#include "layout/contents/RenderContents.h"
#include "layout/contents/Rep.h"
#include "layout/export/ExportText.h"
#include "layout/export/FileShadow.h"
#include "layout/export/FrameExport.h"
#include "layout/export/ShadowsAhead.h"
#include "layout/export/SvgPictures.h"
#include "layout/fonts/SymbolFontMap.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "platform/NumberText.h"
#include "platform/TextRoutines.h"

#include <QIODevice>

namespace tuvo {

namespace {


const QString kPageNumberPath = QStringLiteral("PAGENO");

const TRenderContent* itemOf(const TRenderContents& block, const TRenderListEntry& run)
{
    return run.idx >= 0 && run.idx < block.Count() ? block.GetItem(run.idx) : nullptr;
}

int fontPosition(const QStringList& fonts, const QString& name)
{
    for (qsizetype i = 0; i < fonts.size(); ++i)
        if (fonts.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// A text in a font as a file carries it: the codes of a symbol font become the characters
// they stand for, so that a reader without the font (and every plain text) shows a burial mark
// and not a letter.
QString fileText(const QString& font, QStringView text)
{
    return symbolTextToUnicode(symbolFontOf(font), text);
}

QString prefixFont(const TRenderContent& item, const TRenderListEntry& run)
{
    return item.prefix.fontname.isEmpty() ? run.f_name : item.prefix.fontname;
}

QString postfixFont(const TRenderContent& item, const TRenderListEntry& run)
{
    return item.postfix.fontname.isEmpty() ? run.f_name : item.postfix.fontname;
}

// The RTF state carried from run to run, so that only changes are written.
class RtfRuns {
public:
    RtfRuns(QIODevice& out, const QStringList& fonts, const QStringList& colors)
        : out_(out), fonts_(fonts), colors_(colors)
    {
    }

    void font(const QString& name)
    {
        if (name == font_ && fontSet_)
            return;
        out_.write("\\f" + QByteArray::number(fontPosition(fonts_, name)) + ' ');
        font_ = name;
        fontSet_ = true;
    }
    void alignment(TRenderAlignment alignment)
    {
        if (alignment == alignment_)
            return;
        if (alignment == raLeft)
            out_.write("\\ql ");
        else if (alignment == raRight)
            out_.write("\\qr ");
        else if (alignment == raCenter)
            out_.write("\\qc ");
        alignment_ = alignment;
    }
    void style(std::uint8_t style)
    {
        const auto toggle = [&](std::uint8_t bit, const char* on, const char* off) {
            if ((style & bit) != (style_ & bit))
                out_.write((style & bit) ? on : off);
        };
        toggle(fsBold, "\\b ", "\\b0 ");
        toggle(fsItalic, "\\i ", "\\i0 ");
        toggle(fsUnderline, "\\ul ", "\\ul0 ");
        style_ = style;
    }
    void colour(TColor color)
    {
        if (color == color_)
            return;
        out_.write("\\cf" + QByteArray::number(colors_.indexOf(ColorToStr(color)) + 1) + ' ');
        color_ = color;
    }
    void size(int points)
    {
        if (points == size_)
            return;
        out_.write("\\fs" + QByteArray::number(2 * points) + ' ');
        size_ = points;
    }

private:
    QIODevice& out_;
    const QStringList& fonts_;
    const QStringList& colors_;
    QString font_;
    bool fontSet_ = false;
    TRenderAlignment alignment_ = raLeft;
    std::uint8_t style_ = 0;
    TColor color_ = 0;
    int size_ = 0;
};

void writeRunText(QIODevice& out, const TRenderListEntry& run)
{
    if (run.u_start == 0) {
        writestringRTF(out, fileText(run.f_name, run.s));
        out.write(" ");
        return;
    }
    // u_start and u_end count from 1.
    writestringRTF(out, fileText(run.f_name, run.s.left(run.u_start - 1)));
    out.write("{\\ul ");
    writestringRTF(out, fileText(run.f_name, run.s.mid(run.u_start - 1, run.u_end - run.u_start + 1)));
    out.write("}");
    writestringRTF(out, fileText(run.f_name, run.s.mid(run.u_end)));
    out.write(" ");
}

// Runs of a positioned format: the rep's display list, built when it has none.
const TRenderList* positionedRuns(TRep& Rep, TMeasureCanvas* measure, bool RemoveEmptyLines)
{
    NeedDisplayList(measure, Rep, RemoveEmptyLines);
    return Rep.displaylist.get();
}

// Every run with a text whose item exists, from the rep's display list.
template <typename Fn> void forEachRun(TRep& Rep, TMeasureCanvas* measure, bool RemoveEmptyLines, Fn fn)
{
    const TRenderContents& block = *Rep.contents;
    for (const auto& entry : positionedRuns(Rep, measure, RemoveEmptyLines)->items)
        if (const TRenderContent* item = itemOf(block, *entry); item && !entry->s.isEmpty())
            fn(*entry, *item);
}

QByteArray styleWords(std::uint8_t style, const char* bold, const char* italic, const char* underline)
{
    QByteArray words;
    if (style & fsBold)
        words += bold;
    if (style & fsItalic)
        words += italic;
    if (style & fsUnderline)
        words += underline;
    return words;
}

// Font names as a CSS list of strings in single quotes, ready for a double-quoted attribute.
QByteArray cssFontNames(const QStringList& names)
{
    QByteArray list;
    for (const QString& name : names) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('\''), QStringLiteral("\\'"));
        list += (list.isEmpty() ? "'" : ", '") + EncodeXMLattribute(quoted) + "'";
    }
    return list;
}

// The CSS font-stretch keyword of an OS/2 width class; empty for normal width.
QByteArray cssStretch(int widthClass)
{
    static const char* const kKeywords[] = {
        "ultra-condensed", "extra-condensed", "condensed",      "semi-condensed", "",
        "semi-expanded",   "expanded",        "extra-expanded", "ultra-expanded"};
    return widthClass >= 1 && widthClass <= 9 ? QByteArray(kKeywords[widthClass - 1]) : QByteArray();
}

// The content of the main text: with an underlined range (in a font not underlined
// anyway) the range in its own element.
QByteArray underlinedContent(const TRenderListEntry& run, const QByteArray& open, const QByteArray& close)
{
    const auto encoded = [&run](QStringView text) { return EncodeHTMLentities(fileText(run.f_name, text)); };
    if ((run.f_style & fsUnderline) || (run.u_start == 0 && run.u_end == 0))
        return encoded(run.s);
    return encoded(QStringView(run.s).left(run.u_start - 1)) + open
           + encoded(QStringView(run.s).mid(run.u_start - 1, run.u_end - run.u_start + 1)) + close
           + encoded(QStringView(run.s).mid(run.u_end));
}

// The pieces of a run in the markup formats: an own-font prefix, the text, a postfix; x in
// mm from the run's left edge.
struct TextPiece {
    float x;
    QString font;
    QByteArray content;
    // The families a reader is to look for, and the width of the face measured.
    QStringList families = {font};
    QByteArray stretch = {};
};

std::vector<TextPiece> textPieces(const TRenderListEntry& run, const TRenderContent& item,
                                  const QByteArray& open, const QByteArray& close, TMeasureCanvas* measure)
{
    std::vector<TextPiece> pieces;
    if (run.wmm_prefix > 0 && !item.prefix.fontname.isEmpty())
        pieces.push_back(
            {0, item.prefix.fontname, EncodeHTMLentities(fileText(item.prefix.fontname, item.prefix.str))});
    pieces.push_back({run.wmm_prefix, run.f_name, underlinedContent(run, open, close)});
    if (run.wmm_postfix > 0)
        pieces.push_back({run.wmm - run.wmm_postfix, postfixFont(item, run),
                          EncodeHTMLentities(fileText(postfixFont(item, run), item.postfix.str))});
    // After the font's own name come the names of the face the text was measured in, with its
    // width: a reader that lacks the font draws the text in that face at the measured width
    // (and not in a wider face of its own choice, running into the next text). A symbol font
    // the measuring shows in a free face names only that face, so that a reader draws the
    // characters as they were measured.
    if (!measure)
        return pieces;
    for (TextPiece& piece : pieces) {
        measure->SetFontName(piece.font);
        measure->SetFontStyle(run.f_style);
        const TextMeasurer::MeasuredFace face = measure->MeasuredFace();
        if (face.families.isEmpty())
            continue;
        if (face.showsSymbolCodes)
            piece.families.clear();
        for (const QString& family : face.families)
            if (!piece.families.contains(family, Qt::CaseInsensitive))
                piece.families.append(family);
        piece.stretch = cssStretch(face.widthClass);
    }
    return pieces;
}

QByteArray mmNumber(float value)
{
    return NumberText::formatSignificant(double(value), 15).toLatin1() + "mm";
}

struct PictureBox {
    double x, y, w, h;
};

PictureBox pictureBox(const TRep& Rep, const TRenderListEntry& run)
{
    return {Rep.posx + run.xmm + run.wmm_prefix, Rep.posy + run.ymm,
            double(run.wmm) - run.wmm_prefix - run.wmm_postfix, run.hmm};
}

// The picture's own frame for a picture run: its reference between the two "@", fitted
// into the item frame's paddings in whole millimetres.
template <typename Write>
void writePicture(const QString& reference, const TRenderFrame& itemframe, const PictureBox& box, Write write)
{
    write(itemframe, box);
    TRenderFrame picture;
    picture.picture = true;
    picture.line = false;
    picture.fill = true;
    picture.KeepAspectRatio = true;
    picture.SetPicFile(reference.mid(1, reference.size() - 2));
    write(picture,
          PictureBox{double(RoundHalfEven(box.x + itemframe.FPaddingLeft)),
                     double(RoundHalfEven(box.y + itemframe.FPaddingTop)),
                     double(RoundHalfEven(box.w - itemframe.FPaddingLeft - itemframe.FPaddingRight)),
                     double(RoundHalfEven(box.h - itemframe.FPaddingTop - itemframe.FPaddingBottom))});
}

// The shadow as a luminance mask (white where dense) over a rectangle of its colour. With the
// document's pictures, one mask serves every box that casts the same shadow.
void writeShadowSVG(QIODevice& out, TRep& Rep, const TRenderFrame& frame, TMeasureCanvas* measure,
                    TSvgPictures* pictures, TShadowsAhead* ahead)
{
    const auto mask = ahead ? ahead->mask(Rep, frame, false) : MakeFileShadowMask(Rep, frame, measure, false);
    if (!mask)
        return;
    const QByteArray paint =
        " fill=\"#" + ColorToHtml(frame.shadowcolor).toLatin1() + "\" stroke=\"none\" mask=\"url(#";
    const QByteArray opacity =
        ")\" opacity=\"" + NumberText::formatSignificant(double(frame.shadowalpha), 15).toLatin1() + '"';
    // The picture's text written where it goes, without copies of its megabytes.
    const auto writeImage = [&](const QByteArray& place, const QByteArray& base64) {
        out.write("<image " + place
                  + " preserveAspectRatio=\"none meet\" xlink:href=\"data:image/jpeg;base64,");
        out.write(base64);
        out.write("\" />");
    };
    const QByteArray name = ShadowName(TShadowFormat::Svg, *mask, frame);
    const auto jpegText = [&] {
        return ahead ? ahead->picture(*mask, frame, name).bytes
                     : MakeShadowPicture(TShadowFormat::Svg, *mask, frame, false).bytes;
    };
    if (!pictures) {
        const QByteArray picture = jpegText();
        if (picture.isEmpty())
            return;
        const QByteArray id = "mask" + QByteArray::number(out.pos());
        const QByteArray place = "x=\"" + SvgNumber(mask->x) + "\" y=\"" + SvgNumber(mask->y) + "\" width=\""
                                 + SvgNumber(mask->width) + "\" height=\"" + SvgNumber(mask->height) + "\"";
        out.write("<mask id=\"" + id + "\">");
        writeImage(place, picture);
        out.write("</mask>");
        out.write("<rect " + place + paint + id + opacity + " />");
        return;
    }
    const TSvgPictures::Definition* kept = pictures->find(name);
    const QByteArray place =
        "x=\"0\" y=\"0\" width=\"" + SvgNumber(mask->width) + "\" height=\"" + SvgNumber(mask->height) + "\"";
    if (!kept) {
        const QByteArray picture = jpegText();
        if (picture.isEmpty())
            return;
        kept = &pictures->add(name, "shadow", mask->width, mask->height);
        out.write("<defs><mask id=\"" + kept->id + "\" maskUnits=\"userSpaceOnUse\" " + place + ">");
        writeImage(place, picture);
        out.write("</mask></defs>");
    }
    out.write("<rect " + place + paint + kept->id + opacity
              + TSvgPictures::placement(*kept, mask->x, mask->y, mask->width, mask->height) + " />");
}

} // namespace

void RenderSVG(QIODevice& out, TRep& Rep, TMeasureCanvas* measure, TSvgPictures* pictures,
               TShadowsAhead* ahead)
{
    const TRenderFrame* frame = Rep.contents ? Frame(*Rep.contents, Rep.RecordRep()) : nullptr;
    if (!frame)
        return;
    if (frame->shadow)
        writeShadowSVG(out, Rep, *frame, measure, pictures, ahead);
    RenderFrameSVG(*frame, out, Rep.posx, Rep.posy, Rep.dx, Rep.dy, pictures);
    forEachRun(Rep, measure, false, [&](const TRenderListEntry& run, const TRenderContent& item) {
        if (isPicture(run.s) && !run.newline) {
            if (item.frame)
                writePicture(run.s, *item.frame, pictureBox(Rep, run),
                             [&](const TRenderFrame& f, const PictureBox& b) {
                                 RenderFrameSVG(f, out, b.x, b.y, b.w, b.h, pictures);
                             });
            return;
        }
        const QByteArray ty = SvgNumber(double(float(Rep.posy + run.ymm) + run.baselinemm));
        const QByteArray styles = styleWords(run.f_style, "font-weight=\"bold\" ", "font-style=\"italic\" ",
                                             "text-decoration=\"underline\" ");
        for (const TextPiece& piece :
             textPieces(run, item, "<tspan text-decoration=\"underline\" >", "</tspan>", measure))
            out.write("<text x=\"" + SvgNumber(Rep.posx + run.xmm + piece.x) + "\" y=\"" + ty
                      + "\" font-family=\"" + cssFontNames(piece.families) + "\" font-size=\""
                      + QByteArray::number(run.f_size) + "pt\" fill=\"#" + ColorToHtml(run.f_color).toLatin1()
                      + "\" " + (piece.stretch.isEmpty() ? "" : "font-stretch=\"" + piece.stretch + "\" ")
                      + styles + ">" + piece.content + "</text>\r\n");
    });
}

void RenderHTML(QIODevice& out, TRep& Rep, TMeasureCanvas* measure)
{
    const TRenderFrame* frame = Rep.contents ? Frame(*Rep.contents, Rep.RecordRep()) : nullptr;
    if (!frame)
        return;
    RenderFrameHTML(*frame, out, Rep.posx, Rep.posy, Rep.dx, Rep.dy);
    forEachRun(Rep, measure, false, [&](const TRenderListEntry& run, const TRenderContent& item) {
        if (isPicture(run.s) && !run.newline)
            return;
        const QByteArray styles = styleWords(run.f_style, "font-weight:bold; ", "font-style:italic; ",
                                             "text-decoration:underline; ");
        for (const TextPiece& piece :
             textPieces(run, item, "<span style=\"text-decoration:underline; \">", "</span>", measure))
            out.write("<span style=\"position:absolute; left:" + mmNumber(run.xmm + piece.x) + "; top:"
                      + mmNumber(run.ymm) + "; font-family:" + cssFontNames(piece.families) + "; font-size:"
                      + QByteArray::number(run.f_size) + "pt; color:#" + ColorToHtml(run.f_color).toLatin1()
                      + "; " + (piece.stretch.isEmpty() ? "" : "font-stretch:" + piece.stretch + "; ")
                      + styles + "\">" + piece.content + "</span>\r\n");
    });
    out.write("</div>");
}

void RenderPDF(TPrintPDF& pdf, TRep& Rep, TMeasureCanvas* measure, bool RemoveEmptyLines,
               TShadowsAhead* ahead)
{
    const TRenderFrame* frame = Rep.contents ? Frame(*Rep.contents, Rep.RecordRep()) : nullptr;
    if (!frame)
        return;
    constexpr float k = float(72 / 25.4);
    if (frame->shadow) {
        const auto mask = ahead ? ahead->mask(Rep, *frame, RemoveEmptyLines)
                                : MakeFileShadowMask(Rep, *frame, measure, RemoveEmptyLines);
        if (mask) {
            const QString name = QString::fromLatin1(ShadowName(TShadowFormat::Pdf, *mask, *frame));
            const float x = float(mask->x) * k, y = float(mask->y) * k;
            const float width = float(mask->width) * k, height = float(mask->height) * k;
            if (!pdf.DrawImageAgain(x, y, width, height, name)) {
                const TShadowPicture picture =
                    ahead ? ahead->picture(*mask, *frame, name.toLatin1())
                          : MakeShadowPicture(TShadowFormat::Pdf, *mask, *frame, pdf.Compress);
                pdf.DrawMaskedRectangle(x, y, width, height,
                                        {picture.width, picture.height, picture.compressed, picture.bytes},
                                        name, frame->shadowcolor);
            }
        }
    }
    RenderFramePDF(*frame, pdf, k, Rep.posx, Rep.posy, Rep.dx, Rep.dy);
    const double dpmm = measure ? measure->dpmm() : 1;
    // Text widths as content building measures them: at three times the size.
    const auto widthPt = [&](const TRenderListEntry& run, const QString& text) {
        if (!measure)
            return 0.0f;
        measure->SetFontName(run.f_name);
        measure->SetFontSize(3.0 * run.f_size);
        measure->SetFontStyle(run.f_style);
        return float(measure->TextWidth(text) / dpmm / 3) * k;
    };
    forEachRun(Rep, measure, RemoveEmptyLines, [&](const TRenderListEntry& run, const TRenderContent& item) {
        if (isPicture(run.s) && !run.newline) {
            if (item.frame)
                writePicture(run.s, *item.frame, pictureBox(Rep, run),
                             [&](const TRenderFrame& f, const PictureBox& b) {
                                 RenderFramePDF(f, pdf, k, b.x, b.y, b.w, b.h);
                             });
            return;
        }
        const float x0 = float(Rep.posx) * k;
        const float top = float(Rep.posy) * k + run.ymm * k;
        const float h = run.hmm * k;
        const float base = run.baselinemm * k;
        const float x = (run.wmm_prefix + run.xmm) * k + x0;
        const auto textOut = [&](const QString& font, float at, const QString& text) {
            pdf.Font = TPDFFont{font, run.f_style, run.f_size};
            pdf.TextOut(at, top + base, text, run.f_color);
        };
        if (run.wmm_prefix > 0 && !item.prefix.fontname.isEmpty())
            textOut(item.prefix.fontname, x0 + run.xmm * k, item.prefix.str);
        textOut(run.f_name, x, run.s);
        // The underline is a bar from halfway between baseline and line bottom down to the bottom.
        const auto bar = [&](float from, float width) {
            pdf.LineWidth = 0;
            pdf.DrawRectangle(from, top + h, from + width, top + (base + h) / 2, 0x1FFFFFFF, run.f_color);
        };
        if (run.f_style & fsUnderline)
            bar(x, widthPt(run, run.s));
        else if (run.u_start != 0 || run.u_end != 0)
            bar(x + widthPt(run, run.s.left(run.u_start - 1)),
                widthPt(run, run.s.mid(run.u_start - 1, run.u_end - run.u_start + 1)));
        if (run.wmm_postfix > 0)
            textOut(item.postfix.fontname.isEmpty() ? run.f_name : item.postfix.fontname,
                    x0 + (run.xmm + run.wmm - run.wmm_postfix) * k, item.postfix.str);
    });
}

void RenderTXT(QIODevice& out, const TRep& Rep, double leftmargin)
{
    if (Rep.IsOverflow() || !Rep.contents)
        return;
    TRenderContents& block = *Rep.contents;
    TRenderList list;
    BuildList(block, nullptr, &Rep, 1, 1, list, true);
    const TRenderFrame* frame = Frame(block, &Rep);
    if (frame && frame->FPaddingTop > 0)
        out.write("\r\n");
    const QByteArray indent(qsizetype(std::max<std::int64_t>(0, RoundHalfEven(Rep.posx - leftmargin) / 4)),
                            ' ');
    bool fresh = true;
    const auto write = [&](const QString& text) {
        if (fresh)
            out.write(indent);
        writestringUTF8(out, text);
        fresh = false;
    };
    for (const auto& entry : list.items) {
        const TRenderListEntry& run = *entry;
        const TRenderContent* item = itemOf(block, run);
        if (!item)
            continue;
        if (run.wmm_prefix != 0)
            write(fileText(prefixFont(*item, run), item->prefix.str));
        // Pictures are files, not text: their reference stays out of the text.
        if (!run.s.isEmpty() && item->infostr != kPageNumberPath && !isPicture(run.s))
            write(fileText(run.f_name, run.s) + QLatin1Char(' '));
        if (run.wmm_postfix > 0)
            write(fileText(postfixFont(*item, run), item->postfix.str));
        if (run.newline && !fresh) {
            out.write("\r\n");
            fresh = true;
        }
    }
    if (!fresh)
        out.write("\r\n");
}

void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors, const TRep& Rep,
               bool RemoveEmptyLines, double leftmargin, double rightmarginpos, bool isleft, bool samey)
{
    if (Rep.IsOverflow() || !Rep.contents)
        return;
    TRenderContents& block = *Rep.contents;
    TRenderList list;
    BuildList(block, nullptr, &Rep, 1, 1, list, RemoveEmptyLines);
    const TRenderFrame* frame = Frame(block, &Rep);
    out.write("\r\n");
    if (frame && frame->pagebreakbefore == pbbAlways)
        out.write("\\pagebb ");
    if (frame) {
        const bool positioned = samey || (Rep.dx > 0 && Rep.posx + Rep.dx < rightmarginpos);
        if (positioned && isleft)
            out.write("{\\pard\\fs0\\par}");
        RenderFrameRTF(*frame, out, positioned, float(Rep.posx), float(Rep.posy), float(Rep.dx),
                       float(Rep.dy), float(leftmargin), colors);
    }
    if (list.Count() == 0)
        return;
    out.write("{");
    RtfRuns state(out, fonts, colors);
    bool fresh = true;
    for (const auto& entry : list.items) {
        const TRenderListEntry& run = *entry;
        const TRenderContent* item = itemOf(block, run);
        if (!item)
            continue;
        if (isPicture(run.s) && !run.newline) {
            out.write("{");
            if (item->frame)
                RenderFrameRTF(*item->frame, out, true, float(Rep.posx), float(Rep.posy), float(Rep.dx),
                               float(Rep.dy), float(leftmargin), colors);
            out.write("Picture}");
            continue;
        }
        if (!(run.wmm > 0 || !fresh || !RemoveEmptyLines))
            continue;
        state.alignment(item->alignment);
        const bool ownPrefix = run.wmm_prefix != 0 && !item->prefix.fontname.isEmpty();
        if (ownPrefix)
            state.font(item->prefix.fontname);
        state.style(run.f_style);
        state.colour(run.f_color);
        state.size(run.f_size);
        if (run.wmm_prefix != 0) {
            writestringRTF(out, fileText(prefixFont(*item, run), item->prefix.str));
            fresh = false;
        }
        state.font(run.f_name);
        if (item->infostr == kPageNumberPath) {
            out.write("\\chpgn ");
            fresh = false;
        } else if (!run.s.isEmpty()) {
            writeRunText(out, run);
            fresh = false;
        }
        if (run.wmm_postfix > 0) {
            if (!item->postfix.fontname.isEmpty())
                state.font(item->postfix.fontname);
            writestringRTF(out, fileText(postfixFont(*item, run), item->postfix.str));
            fresh = false;
        }
        if (run.newline) {
            out.write("\\line ");
            fresh = true;
        }
    }
    out.write("\\par }");
}

} // namespace tuvo
