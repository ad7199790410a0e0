#include "layout/export/ContentsExport.h"

#include "layout/contents/BuildList.h"
#include "layout/contents/Conditions.h"
#include "layout/contents/Rep.h"
#include "layout/export/ExportText.h"
#include "layout/export/FrameExport.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/CSS.h"
#include "layout/template/RenderSettings.h"
#include "platform/Delphi.h"

#include <QIODevice>

namespace tuvo {

namespace {

using delphi::Round;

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
        writestringRTF(out, run.s);
        out.write(" ");
        return;
    }
    // u_start and u_end count from 1.
    writestringRTF(out, run.s.left(run.u_start - 1));
    out.write("{\\ul ");
    writestringRTF(out, run.s.mid(run.u_start - 1, run.u_end - run.u_start + 1));
    out.write("}");
    writestringRTF(out, run.s.mid(run.u_end));
    out.write(" ");
}

} // namespace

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
    const QByteArray indent(qsizetype(std::max<std::int64_t>(0, Round(Rep.posx - leftmargin) / 4)), ' ');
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
            write(item->prefix.str);
        // Pictures are files, not text: their reference stays out of the text.
        if (!run.s.isEmpty() && item->infostr != kPageNumberPath && !isPicture(run.s))
            write(run.s + QLatin1Char(' '));
        if (run.wmm_postfix > 0)
            write(item->postfix.str);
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
        RenderFrameRTF(*frame, out, positioned, float(Rep.posx), float(Rep.posy), float(Rep.dx), float(Rep.dy),
                       float(leftmargin), colors);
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
            writestringRTF(out, item->prefix.str);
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
            writestringRTF(out, item->postfix.str);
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
