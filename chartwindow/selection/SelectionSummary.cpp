/*
 * Reduces the selected fonts and boxes to the values they share, with a stand-out value such as
 * clNone, 0 or -1 where they differ. FontSelectionState counts how many fonts have each style and
 * compares the totals with the number counted. SelectionValues takes its font part from there,
 * then goes over the boxes separately for borders, fill and shadow. Both only read the selection
 * and build their result anew on each call.
 */
#include "chartwindow/selection/SelectionSummary.h"

#include "charts/selection/Selection.h"
#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"

namespace tuvo {

namespace {

// A value every entry shares, or `mixed` once two differ.
template <typename T> class Common {
public:
    // Starting at the mixed value means that no entries and differing entries give the same
    // result.
    explicit Common(T mixed) : m_mixed(mixed), m_value(mixed) {}
    void take(const T& value)
    {
        // Once mixed, the value stays mixed: sizes 10, 12, 12 give 10, then 0, then 0 again, since
        // 12 differs from 0. The separate flag is needed because the first entry must be accepted
        // whatever it is.
        if (!m_any)
            m_value = value;
        else if (!(m_value == value))
            m_value = m_mixed;
        m_any = true;
    }
    T value() const { return m_value; }

private:
    T m_mixed;
    T m_value;
    bool m_any = false;
};

enum class FillKind { picture, gradient, solid };

FillKind fillKind(const TRenderFrame& f)
{
    // A picture wins over a gradient and a gradient over a plain colour when several flags are
    // set. The fill flag is not looked at, so callers leave out unfilled boxes themselves.
    return f.picture ? FillKind::picture : f.gradient ? FillKind::gradient : FillKind::solid;
}

bool sameFill(const TRenderFrame& a, const TRenderFrame& b)
{
    // Only fields that matter for the kind are compared below: two boxes with the same picture
    // match even if their unused gradient colours differ.
    if (fillKind(a) != fillKind(b))
        return false;
    switch (fillKind(a)) {
    case FillKind::picture:
        return a.apicfile == b.apicfile;
    case FillKind::gradient:
        return a.fillcolor == b.fillcolor && a.gradientcolor == b.gradientcolor
               && a.gradientangle == b.gradientangle;
    case FillKind::solid:
        return a.fillcolor == b.fillcolor;
    }
    return false;
}

} // namespace

TFontSelectionState FontSelectionState(const TChartSelection& selection)
{
    TFontSelectionState state;
    Common<QString> name{QString()};
    Common<int> size{0};
    Common<TColor> color{clNone};
    int bold = 0, italic = 0, underline = 0, sub = 0, super = 0, normal = 0, smallcaps = 0, upper = 0;
    int center = 0, right = 0, left = 0, floatLeft = 0, floatRight = 0;
    for (std::size_t i = 0; i < selection.sel_fonts().size(); ++i) {
        // Both lists share one index. A line with a box of its own is skipped, so its font affects
        // neither the counts nor the common values.
        const TRenderContent* line = selection.sel_fontc()[i];
        if (line && line->frame)
            continue;
        const TRenderFont& f = *selection.sel_fonts()[i];
        ++state.counted;
        name.take(f.name);
        size.take(f.size);
        color.take(f.color);
        // Styles are bits that can be combined, so one font may raise several of these counts,
        // whereas script and case each hold a single value.
        bold += (f.style & fsBold) != 0;
        italic += (f.style & fsItalic) != 0;
        underline += (f.style & fsUnderline) != 0;
        sub += f.script == subscript;
        super += f.script == superscript;
        normal += f.caseconversion == ccNormal;
        smallcaps += f.caseconversion == ccSmallCaps;
        upper += f.caseconversion == ccUpperCase;
        // A font without a line counts as left aligned.
        const TRenderAlignment alignment = line ? line->alignment : raLeft;
        center += alignment == raCenter;
        right += alignment == raRight;
        left += alignment == raLeft;
        floatLeft += alignment == raFloatLeft;
        floatRight += alignment == raFloatRight;
    }
    const int n = state.counted;
    // The test for n > 0 keeps all style marks off when nothing is counted, where 0 == 0 would
    // otherwise set them.
    auto all = [n](int count) { return n > 0 && count == n; };
    state.name = name.value();
    state.size = size.value();
    state.color = color.value();
    state.bold = all(bold);
    state.italic = all(italic);
    state.underline = all(underline);
    state.subscript = all(sub);
    state.superscript = all(super);
    state.normalcase = all(normal);
    state.smallcaps = all(smallcaps);
    state.uppercase = all(upper);
    // Each counted line has one alignment, so with n > 0 at most one total can equal n. Two left
    // and one right line match no total and give none.
    if (center == n)
        state.alignment = TSelectedAlignment::center; // also when nothing is counted
    else if (right == n)
        state.alignment = TSelectedAlignment::right;
    else if (left == n)
        state.alignment = TSelectedAlignment::left;
    else if (floatLeft == n)
        state.alignment = TSelectedAlignment::floatLeft;
    else if (floatRight == n)
        state.alignment = TSelectedAlignment::floatRight;
    else
        state.alignment = TSelectedAlignment::none;
    return state;
}

TSelectionValues SelectionValues(const TChartSelection& selection)
{
    TSelectionValues v;
    const TFontSelectionState fonts = FontSelectionState(selection);
    v.FontName = fonts.name;
    v.FontSize = fonts.size;
    v.FontColor = fonts.color;

    const std::vector<TRenderFrame*>& frames = selection.sel_frames();
    Common<TColor> lineColor{clNone};
    // -1 stands for differing widths, since 0 already means no border.
    Common<double> lineWidth{-1};
    int bordered = 0;
    for (const TRenderFrame* f : frames)
        if (f->line) {
            ++bordered;
            lineColor.take(f->linecolor);
            lineWidth.take(double(f->linewidth));
        }

    const TRenderFrame* first = nullptr;
    TColorSelectionMode mode = csmTransparent;
    Common<TColor> tintFill{clNone};
    Common<TColor> tintLine{clNone};
    int colorized = 0;
    for (const TRenderFrame* f : frames) {
        if (!f->fill)
            continue;
        // The first filled box sets the mode and is the one the others are compared with. A single
        // mismatch turns the mode to csmNone, and the test above keeps it there.
        if (!first) {
            first = f;
            mode = f->picture ? csmImage : f->gradient ? csmGradient : csmSolid;
        } else if (mode != csmNone && !sameFill(*first, *f)) {
            mode = csmNone;
        }
        // A tinted picture uses fillcolor and linecolor as its two tints, so they are gathered
        // apart from the border colours.
        if (f->picture && f->colorize) {
            ++colorized;
            tintFill.take(f->fillcolor);
            tintLine.take(f->linecolor);
        }
    }

    const int n = int(frames.size());
    // This comes first so that an empty selection ends here and does not pass the next test as 0
    // == 0. Of three untinted boxes with two bordered, neither total reaches 3, and the width
    // becomes -1.
    if (bordered == 0 && colorized == 0) {
        v.BorderColor = clNone;
        v.LineWidth = 0;
    } else if (bordered == n) {
        v.BorderColor = lineColor.value();
        v.LineWidth = lineWidth.value();
    } else if (colorized == n) {
        v.BorderColor = tintLine.value();
        v.LineWidth = 0;
        // Set after the fill comparison, so it replaces whatever mode that arrived at.
        mode = csmColorizeImage;
    } else {
        v.BorderColor = clNone;
        v.LineWidth = -1;
    }
    // Past this point the modes that read first are sure to have a filled box.
    if (!first)
        mode = csmTransparent;

    v.FillMode = mode;
    v.FillColor = clNone;
    v.GradientColor = clNone;
    v.GradientAngle = 0;
    // Mixed and absent fills both leave the colours at clNone; FillMode alone tells them apart.
    switch (mode) {
    case csmNone:
    case csmTransparent:
        break;
    case csmGradient:
        v.FillColor = first->fillcolor;
        v.GradientColor = first->gradientcolor;
        v.GradientAngle = first->gradientangle;
        break;
    case csmSolid:
        v.FillColor = first->fillcolor;
        break;
    case csmImage:
        v.Picture = first->apicfile;
        break;
    case csmColorizeImage:
        v.FillColor = tintFill.value();
        v.BorderColor = tintLine.value();
        v.Picture = first->apicfile;
        break;
    }

    Common<TColor> shadowColor{clNone};
    // These starting values are also what differing shadows report, so two alphas of 0.2 and 0.8
    // give 0.5.
    Common<double> x{0}, y{0}, blur{0}, alpha{0.5};
    int shadowed = 0;
    for (const TRenderFrame* f : frames)
        if (f->shadow) {
            ++shadowed;
            shadowColor.take(f->shadowcolor);
            x.take(double(f->shadowxmm));
            y.take(double(f->shadowymm));
            blur.take(double(f->shadowgaussmm));
            alpha.take(double(f->shadowalpha));
        }
    // The colour is given only when all boxes have a shadow and agree on it; clNone covers no
    // shadow, some shadows and differing colours, while clBtnFace marks an empty selection.
    v.ShadowColor = n == 0 ? clBtnFace : shadowed == n ? shadowColor.value() : clNone;
    // One shadowed box is enough for the measures to be reported, taken from the shadowed boxes
    // alone. With none, the defaults of the result stand.
    if (shadowed > 0) {
        v.ShadowXmm = x.value();
        v.ShadowYmm = y.value();
        v.ShadowGaussMM = blur.value();
        v.ShadowAlpha = alpha.value();
    }
    return v;
}

} // namespace tuvo
