/*
 * Holds the tables behind the Format page's galleries and conditional formats, and translates
 * between gallery items, commands, captions and values. One direction of work goes from a table
 * entry to a frame or font through the apply functions; the other recognises which entry a
 * selection's values correspond to. Directions are numbered like a numeric keypad, with 7 at the
 * top left and 5 in the centre, and keypadDirection converts a gallery position to that number.
 * The tables are built on first use and stay unchanged afterwards, so references to them remain
 * valid.
 */
#include "uicore/FormatPresets.h"

#include "layout/pdf/PrintPDF.h"
#include "layout/template/RenderSettings.h"

#include <cmath>

namespace tuvo {

namespace {

// The seven colours of the box gallery's columns.
constexpr std::array<TColor, kBoxGalleryColumns> kColumnColors = {
    htmlColor(0x000000), htmlColor(0x4F81BD), htmlColor(0xC0504D), htmlColor(0x9BBB59),
    htmlColor(0x8064A2), htmlColor(0x4BACC6), htmlColor(0xF79646)};
constexpr TColor kWhite = htmlColor(0xFFFFFF);
constexpr TColor kBlack = htmlColor(0x000000);

// Builds one gallery cell: the row picks the kind of box and the column its colour. Parts not set
// keep the preset's defaults, so a row without a border or shadow has clNone there.
TFrameStylePreset boxStyle(int row, int column)
{
    const TColor c = kColumnColors[std::size_t(column)];
    TFrameStylePreset p;
    switch (row) {
    case 0:
        p.fill = c;
        break;
    case 1:
        p.fill = kWhite;
        p.border = c;
        p.borderwidth = 2.0f;
        break;
    case 2:
    case 3:
        p.fill = c;
        p.gradient = kWhite;
        // Row 2 runs the gradient at 180 degrees and row 3 at 135; otherwise the two rows are
        // alike.
        p.gradientangle = row == 2 ? 180 : 135;
        p.border = c;
        p.borderwidth = 1.0f;
        break;
    case 4:
        p.fill = kWhite;
        p.border = c;
        p.borderwidth = 2.0f;
        p.shadowcolor = kBlack;
        p.shadowx = p.shadowy = 1.0f;
        p.shadowalpha = kPresetShadowAlpha;
        break;
    default:
        // A built-in frame picture tinted with the column's colour.
        p.fill = row == 10 ? c : kWhite;
        // The number is padded to two digits: row 5 gives "*CFRAME00" and row 10 "*CFRAME05". The
        // border colour is set without a width, because applyFrameStylePreset uses it here to tint
        // the picture and draws no line.
        p.colorizedpic = QStringLiteral("*CFRAME%1").arg(row - 5, 2, 10, QLatin1Char('0'));
        p.border = c;
        break;
    }
    return p;
}

// For a preset without a shadow only the colour counts, whatever offsets the selection still
// reports. The casts compare in the preset's single precision, since a fraction held in double
// precision need not equal its float counterpart.
bool sameShadow(const TFrameStylePreset& p, const TSelectionValues& s)
{
    if (p.shadowcolor == clNone)
        return s.ShadowColor == clNone;
    return s.ShadowColor == p.shadowcolor && float(s.ShadowXmm) == p.shadowx
           && float(s.ShadowYmm) == p.shadowy && float(s.ShadowGaussMM) == p.shadowgauss
           && float(s.ShadowAlpha) == p.shadowalpha;
}

// Tests gradient, then picture, then solid fill, the same precedence as applyFrameStylePreset, so
// a style that was applied is recognised by the same branch. The border width is not compared, so
// a box whose border was only made thicker still matches.
bool matches(const TFrameStylePreset& p, const TSelectionValues& s)
{
    bool look = false;
    if (p.gradient != clNone)
        look = s.FillMode == csmGradient && s.FillColor == p.fill && s.GradientColor == p.gradient
               && s.GradientAngle == p.gradientangle && s.BorderColor == p.border;
    else if (!p.colorizedpic.isEmpty())
        look = s.FillMode == csmColorizeImage && s.BorderColor == p.border && s.FillColor == p.fill
               && s.Picture == p.colorizedpic;
    else
        look = s.FillMode == csmSolid && s.FillColor == p.fill && s.BorderColor == p.border;
    return look && sameShadow(p, s);
}

// Items 0 to 8 of a 3 x 3 gallery show these directions.
constexpr std::array<int, 9> kKeypad = {7, 8, 9, 4, 5, 6, 1, 2, 3};

// By direction 1 to 9 (index 0 unused).
constexpr std::array<int, 10> kGradientAngles = {0, -135, 180, 135, -90, 0, 90, -45, 0, 45};
// Offsets are in millimetres with y growing downwards: direction 3, the lower right key, gives (2,
// 2).
constexpr std::array<TShadowOffset, 10> kShadowOffsets = {
    {{0, 0}, {-2, 2}, {0, 2}, {2, 2}, {-2, 0}, {0, 0}, {2, 0}, {-2, -2}, {0, -2}, {2, -2}}};

} // namespace

const std::array<TFrameStylePreset, kBoxGalleryCount>& BoxGallery()
{
    static const std::array<TFrameStylePreset, kBoxGalleryCount> gallery = [] {
        std::array<TFrameStylePreset, kBoxGalleryCount> table;
        // Cells are numbered row by row. With seven columns, item 15 is row 2, column 1: the
        // second colour fading to white.
        for (int i = 0; i < kBoxGalleryCount; ++i)
            table[std::size_t(i)] = boxStyle(i / kBoxGalleryColumns, i % kBoxGalleryColumns);
        return table;
    }();
    return gallery;
}

std::optional<int> matchBoxStyle(const TSelectionValues& s)
{
    if (s.FillMode == csmNone)
        return std::nullopt;
    // Only two states go on to the comparison: a coloured border with a positive width, or a width
    // of exactly 0. A width without a colour matches no style.
    const bool bordered = s.BorderColor != clNone && s.LineWidth > 0;
    if (!bordered && s.LineWidth != 0)
        return std::nullopt;
    // The loop does not stop at a hit, so the last of several fitting styles is returned.
    std::optional<int> found;
    for (int i = 0; i < kBoxGalleryCount; ++i)
        if (matches(BoxGallery()[std::size_t(i)], s))
            found = i;
    return found;
}

int directionFromCaption(const QString& caption, QChar letter)
{
    // With the letter H, "H3" gives 3. Anything that does not fit, including the longer centre
    // captions such as "H5D", gives 5, so the result is always a valid direction.
    if (caption.size() == 2 && caption[0] == letter && caption[1] >= u'1' && caption[1] <= u'9')
        return caption[1].digitValue();
    return 5;
}

std::optional<int> gradientAngleOfDirection(int direction)
{
    // The centre has no angle. Its table entry is 0, which is also the angle of direction 8, so
    // returning it would confuse the two.
    if (direction < 1 || direction > 9 || direction == 5)
        return std::nullopt;
    return kGradientAngles[std::size_t(direction)];
}

TShadowOffset shadowOffsetOfDirection(int direction)
{
    // Unlike for gradients, 5 is accepted here and stands for a shadow directly behind the box,
    // with offset (0, 0).
    if (direction < 1 || direction > 9)
        return {};
    return kShadowOffsets[std::size_t(direction)];
}

int keypadDirection(int item)
{
    // Item 0 is the top left, direction 7. An item outside the gallery counts as the centre.
    return item >= 0 && item < 9 ? kKeypad[std::size_t(item)] : 5;
}

std::optional<int> gradientGalleryItem(double angle)
{
    // An angle of 45 belongs to direction 9 and so to item 2. The comparison is exact and does not
    // normalise: 225 is not found, though -135 is in the table. The centre yields no angle and is
    // skipped.
    for (int item = 0; item < 9; ++item)
        if (const auto a = gradientAngleOfDirection(keypadDirection(item)); a && double(*a) == angle)
            return item;
    return std::nullopt;
}

std::optional<int> shadowGalleryItem(double xmm, double ymm)
{
    for (int item = 0; item < 9; ++item) {
        const int direction = keypadDirection(item);
        const TShadowOffset o = shadowOffsetOfDirection(direction);
        // The centre is left out, so an offset of (0, 0) selects no item; (2, 2) is direction 3,
        // item 8.
        if (direction != 5 && double(o.x) == xmm && double(o.y) == ymm)
            return item;
    }
    return std::nullopt;
}

bool isHardShadow(const TSelectionValues& s)
{
    // The offset is not looked at, so a shadow in any direction qualifies; shadowGalleryItem finds
    // the direction.
    return s.ShadowColor == kBlack && s.ShadowGaussMM == 0 && float(s.ShadowAlpha) == kPresetShadowAlpha;
}

bool isSoftShadow(const TSelectionValues& s)
{
    return s.ShadowColor == kBlack && float(s.ShadowGaussMM) == kSoftShadowBlur
           && float(s.ShadowAlpha) == kPresetShadowAlpha;
}

int gradientAngleFromField(const QString& text)
{
    bool number = false;
    // " 45 " gives 45, while an empty field, "12.5" or a number with a degree sign fails to
    // convert and gives 0.
    const int angle = text.trimmed().toInt(&number);
    return number ? angle : 0;
}

// Widths are in tenths of a millimetre. The rows must stay in ascending order, because
// borderWidthEntry takes the last threshold exceeded.
const std::array<TBorderWidthDef, 9>& borderWidths()
{
    // Points times 25.4 / 72 times 10, in single precision; each threshold lies 0.01 pt
    // below its width.
    static const std::array<TBorderWidthDef, 9> widths = {{
        {"BoxBorder1f4pt", "1/4 pt", 0.8819444f, 0.846667},
        {"BoxBorder1f2pt", "1/2 pt", 1.7638888f, 1.728611},
        {"BoxBorder3f4pt", "3/4 pt", 2.6458333f, 2.610556},
        {"BoxBorder1pt", "1 pt", 3.5277777f, 3.4925},
        {"BoxBorder1p1f2pt", "1 1/2 pt", 5.2916665f, 5.256389},
        {"BoxBorder2p1f4pt", "2 1/4 pt", 7.9375f, 7.902222},
        {"BoxBorder3pt", "3 pt", 10.583333f, 10.548056},
        {"BoxBorder4p1f2pt", "4 1/2pt", 15.875f, 15.839722},
        {"BoxBorder6pt", "6 pt", 21.166666f, 21.131389},
    }};
    return widths;
}

std::optional<int> borderWidthEntry(double width)
{
    // A width of 3.0 exceeds 2.610556 but not 3.4925, so it returns entry 2, the 3/4 pt row. A
    // width beyond the last row still gives entry 8, and one not above the first threshold gives
    // nothing.
    std::optional<int> entry;
    for (int i = 0; i < int(borderWidths().size()); ++i)
        if (width > borderWidths()[std::size_t(i)].threshold)
            entry = i;
    return entry;
}

const std::array<TDirectionGalleryDef, 4>& directionGalleries()
{
    // The third column names the centre command in full, because only the soft shadow gallery
    // forms it as prefix plus 5.
    static const std::array<TDirectionGalleryDef, 4> galleries = {{
        {"BoxGradientLightGallery", "FormatBoxLightGradient", "FormatBoxLightGradient5dummy", "L"},
        {"BoxGradientDarkGallery", "FormatBoxDarkGradient", "FormatBoxDarkGradient5dummy", "D"},
        {"BoxShadowPresetsHardGallery", "FormatBoxHardShadow", "FormatBoxHardShadow5dummy", "H"},
        {"BoxShadowPresetsSoftGallery", "FormatBoxSoftShadow", "FormatBoxSoftShadow5", "S"},
    }};
    return galleries;
}

QString directionCommand(const TDirectionGalleryDef& gallery, int item)
{
    // Item 0 of the hard shadow gallery gives "FormatBoxHardShadow7".
    const int direction = keypadDirection(item);
    if (direction == 5)
        return QLatin1String(gallery.centre);
    return QLatin1String(gallery.prefix) + QString::number(direction);
}

QString directionCaption(const TDirectionGalleryDef& gallery, int item)
{
    // Captions must stay readable by directionFromCaption with the gallery's letter: "D9" gives
    // back 9, and each centre caption below gives back 5.
    const int direction = keypadDirection(item);
    const QString letter = QLatin1String(gallery.letter);
    if (direction != 5)
        return letter + QString::number(direction);
    // The centre items carry captions that name no direction.
    if (letter == u"L")
        return QLatin1String(gallery.centre);
    if (letter == u"D")
        return QStringLiteral("D5dummy");
    if (letter == u"H")
        return QStringLiteral("H5D");
    return QStringLiteral("S5");
}

const std::vector<TContentPresetCommand>& contentPresetCommands()
{
    // The numbers do not identify a row: the Edit rows share 3605, and the indi and indi2 rows
    // share 3820 to 3824. Edit rows have a null last field because they name no preset.
    static const std::vector<TContentPresetCommand> commands = {
        {"FormatContentsHeaderNone", 3804, "header", "NONE"},
        {"FormatContentsHeaderStandard", 3800, "header", "STANDARD"},
        {"FormatContentsHeaderUserTitle", 3801, "header", "USERTITLE"},
        {"FormatContentsHeaderSubm", 3802, "header", "SUBM"},
        {"FormatContentsHeaderComplete", 3803, "header", "COMPLETE"},
        {"FormatContentsHeaderEdit", 3605, "header", nullptr},
        {"FormatContentsFooterNone", 3813, "footer", "NONE"},
        {"FormatContentsFooterStandard", 3810, "footer", "STANDARD"},
        {"FormatContentsFooterUserTitle", 3811, "footer", "USERTITLE"},
        {"FormatContentsFooterExtended", 3812, "footer", "EXTENDED"},
        {"FormatContentsFooterEdit", 3605, "footer", nullptr},
        {"FormatContentsIndi1Standard", 3820, "indi", "STANDARD"},
        {"FormatContentsIndi1StandardPlusOccupation", 3821, "indi", "OCCUPATION"},
        {"FormatContentsIndi1StandardPlusPhoto", 3822, "indi", "PHOTO"},
        {"FormatContentsIndi1Extended", 3823, "indi", "EXTENDED"},
        {"FormatContentsIndi1Complete", 3824, "indi", "COMPLETE"},
        {"FormatContentsIndi1Edit", 3605, "indi", nullptr},
        {"FormatContentsIndi2Standard", 3820, "indi2", "STANDARD"},
        {"FormatContentsIndi2StandardPlusOccupation", 3821, "indi2", "OCCUPATION"},
        {"FormatContentsIndi2StandardPlusPhoto", 3822, "indi2", "PHOTO"},
        {"FormatContentsIndi2Extended", 3823, "indi2", "EXTENDED"},
        {"FormatContentsIndi2Complete", 3824, "indi2", "COMPLETE"},
        {"FormatContentsIndi2Edit", 3605, "indi2", nullptr},
        {"FormatContentsFamNone", 3834, "family", "NONE"},
        {"FormatContentsFamStandard", 3830, "family", "STANDARD"},
        {"FormatContentsFamStandardPlusPhoto", 3831, "family", "PHOTO"},
        {"FormatContentsFamExtended", 3832, "family", "EXTENDED"},
        {"FormatContentsFamComplete", 3833, "family", "COMPLETE"},
        {"FormatContentsFamEdit", 3605, "family", nullptr},
        {"FormatContentsSubheaderNone", 3840, "subheader", "NONE"},
        {"FormatContentsSubheaderStandard", 3841, "subheader", "STANDARD"},
        {"FormatContentsSubheaderGenerationname", 3842, "subheader", "GENERATIONNAME"},
        {"FormatContentsSubheaderEdit", 3605, "subheader", nullptr},
        {"FormatContentsSubheader2Edit", 3605, "subheader2", nullptr},
        {"FormatContentsSubheader3Edit", 3605, "subheader3", nullptr},
        {"FormatContentsSubheader4Edit", 3605, "subheader4", nullptr},
        {"FormatContentsBackgroundNone", 3850, "background", "NONE"},
        {"FormatContentsBackgroundEdit", 3605, "background", nullptr},
        {"FormatContentsEventEdit", 3605, "event", nullptr},
        {"FormatContentsSourceEdit", 3605, "source", nullptr},
        {"FormatContentsLocationEdit", 3605, "location", nullptr},
        {"FormatContentsTaskEdit", 3605, "task", nullptr},
        {"FormatContentsTOCentryEdit", 3605, "toc", nullptr},
        {"FormatContentsUserDefinedEdit", 3605, "user", nullptr},
    };
    return commands;
}

// Condition that an ancestor belongs to the i-th of k equal groups of its generation, counted from
// 0. Generation g holds the numbers 2^g to 2^(g+1)-1, so dividing by 2^g and subtracting 1 gives a
// position from 0 up to but not including 1. Number 13 in generation 3 with k = 4: 13/8 - 1 =
// 0.625, times 4 is 2.5, so group 2. Dots are removed from KEKULE before it is read as a number.
QString lineageCondition(int k, int i)
{
    return QStringLiteral("FLOOR(%1*(N(SUBSTITUTE(KEKULE,\".\",\"\"))/2^GENERATION-1),1)=%2").arg(k).arg(i);
}

namespace {

// Sets the fill colour alone; the other members stay unset, and applyFrameChange leaves those
// parts of the box as they are.
TFrameChange fillColor(std::uint32_t rgb)
{
    TFrameChange change;
    change.fillcolor = htmlColor(rgb);
    return change;
}

TFrameConditionalPreset lineage(const char* action, const std::vector<std::uint32_t>& colors)
{
    TFrameConditionalPreset preset{action, {}, {}, true};
    preset.basic.fill = true;
    preset.basic.fillcolor = htmlColor(0xF0F0F0);
    // The number of colours is the number of groups. The groups follow the ancestor numbers, so
    // the first half of the colours goes to the father's side (number 2 and his ancestors) and the
    // second half to the mother's.
    const int k = int(colors.size());
    for (int i = 0; i < k; ++i)
        preset.rules.push_back({lineageCondition(k, i), fillColor(colors[std::size_t(i)])});
    return preset;
}

} // namespace

const std::vector<TFrameConditionalPreset>& frameConditionalPresets()
{
    static const std::vector<TFrameConditionalPreset> presets = [] {
        const QString male = QStringLiteral("SEX=\"M\"");
        const QString female = QStringLiteral("SEX=\"F\"");
        const QString deceased = QStringLiteral("DECEASED<>\"\"");
        std::vector<TFrameConditionalPreset> table;

        // A person whose sex is neither M nor F meets neither rule and keeps the basic grey.
        TFrameConditionalPreset bySexFill{"FormatConditionalBySexFillColor", {}, {}};
        bySexFill.basic.fill = true;
        bySexFill.basic.fillcolor = htmlColor(0xE0E0E0);
        bySexFill.rules = {{male, fillColor(0xDBE5F1)}, {female, fillColor(0xF2DCDB)}};
        table.push_back(bySexFill);

        TFrameConditionalPreset bySexBorder{"FormatConditionalBySexBorderStyle", {}, {}};
        // The switches are set to false rather than left unset, because an unset one would let a
        // picture or gradient the box had before show through.
        TFrameChange& plain = bySexBorder.basic;
        plain.fill = true;
        plain.colorize = plain.picture = plain.gradient = false;
        plain.line = true;
        plain.fillcolor = htmlColor(0xFFFFFF);
        plain.linecolor = htmlColor(0x000000);
        plain.linewidth = 0.5f;
        // Starts from the same grey as the male rule, then swaps the line for a tinted frame
        // picture.
        TFrameChange framed = fillColor(0xD0D0D0);
        framed.picturename = QStringLiteral("*CFRAME03");
        framed.picture = framed.colorize = true;
        framed.line = false;
        bySexBorder.rules = {{male, fillColor(0xD0D0D0)}, {female, framed}};
        table.push_back(bySexBorder);

        TFrameConditionalPreset byLivingFill{"FormatConditionalByLivingFillColor", {}, {}};
        byLivingFill.basic.fill = true;
        byLivingFill.basic.fillcolor = htmlColor(0xF0F0F0);
        byLivingFill.rules = {{deceased, fillColor(0xB0B0B0)}};
        table.push_back(byLivingFill);

        TFrameConditionalPreset byLivingBorder{"FormatConditionalByLivingBorderStyle", {}, {}};
        // The basic look has no line; the rule turns it on at 4.0, which is 0.4 mm, together with
        // a frame picture.
        byLivingBorder.basic.line = false;
        byLivingBorder.basic.linewidth = 0.5f;
        TFrameChange mourning = fillColor(0xD0D0D0);
        mourning.line = true;
        mourning.linewidth = 4.0f;
        mourning.picturename = QStringLiteral("*CFRAME08");
        mourning.picture = mourning.colorize = true;
        byLivingBorder.rules = {{deceased, mourning}};
        table.push_back(byLivingBorder);

        table.push_back(lineage("FormatConditionalByLineage2", {0x95B3D7, 0xD99694}));
        table.push_back(lineage("FormatConditionalByLineage4", {0x95B3D7, 0xC3D69B, 0xD99694, 0xFAC08F}));
        table.push_back(lineage("FormatConditionalByLineage8", {0x95B3D7, 0xA6C6E6, 0xC3D69B, 0xD6E6A6,
                                                                0xD99694, 0xE6A8A8, 0xFAC08F, 0xFFD596}));
        return table;
    }();
    return presets;
}

const std::vector<TFontConditionalPreset>& fontConditionalPresets()
{
    static const std::vector<TFontConditionalPreset> presets = [] {
        // Setting bold to false removes the weight a text had, whereas the colour changes leave
        // bold unset and so keep it.
        TFontChange grey, blue, red, regular, bold;
        grey.color = htmlColor(0x808080);
        blue.color = htmlColor(0x1F497D);
        red.color = htmlColor(0xC0504D);
        regular.bold = false;
        bold.bold = true;
        return std::vector<TFontConditionalPreset>{
            {"FormatConditionalBySexTextColor",
             grey,
             {{QStringLiteral("SEX=\"M\""), blue}, {QStringLiteral("SEX=\"F\""), red}}},
            {"FormatConditionalByLivingTextStyle", regular, {{QStringLiteral("DECEASED<>\"\""), bold}}},
        };
    }();
    return presets;
}

void applyFrameStylePreset(TRenderFrame& f, const TFrameStylePreset& preset)
{
    // Without a fill, a gradient or picture in the preset is ignored as well. Border and shadow
    // are still handled below.
    if (preset.fill == clNone) {
        f.colorize = f.fill = f.gradient = f.picture = false;
        f.fillcolor = clNone;
        f.SetPicFile(QString());
    } else {
        f.fillcolor = preset.fill;
        f.fill = true;
        // A gradient takes precedence over a picture when a preset names both. Each branch also
        // switches off what the others turn on, so nothing of the box's former fill remains.
        if (preset.gradient != clNone) {
            f.colorize = false;
            f.gradient = true;
            f.gradientcolor = preset.gradient;
            f.gradientangle = preset.gradientangle;
            f.SetPicFile(QString());
            f.picture = false;
        } else if (!preset.colorizedpic.isEmpty()) {
            // The border colour tints the picture's lines.
            f.colorize = true;
            f.gradient = false;
            f.line = false;
            // Needed even though the line is off, because the colour is used for the tint.
            f.linecolor = preset.border;
            f.SetPicFile(preset.colorizedpic);
            f.picture = true;
        } else {
            f.colorize = f.gradient = false;
            f.SetPicFile(QString());
            f.picture = false;
        }
    }
    // A frame picture brings its own edge, so no line is drawn around it even though the preset
    // has a border colour.
    if (preset.border == clNone || !preset.colorizedpic.isEmpty()) {
        f.line = false;
    } else {
        f.line = true;
        f.linecolor = preset.border;
        f.linewidth = preset.borderwidth;
    }
    // Without a shadow only the switch changes; the frame keeps its former shadow colour and
    // offsets.
    f.shadow = preset.shadowcolor != clNone;
    if (f.shadow) {
        f.shadowcolor = preset.shadowcolor;
        f.shadowxmm = preset.shadowx;
        f.shadowymm = preset.shadowy;
        f.shadowgaussmm = preset.shadowgauss;
        f.shadowalpha = preset.shadowalpha;
    }
}

// Copies the parts that the change sets and leaves the rest alone. The tests ask whether a value
// is present, not whether it is true, so a switch set to false is applied as well.
void applyFrameChange(TRenderFrame& f, const TFrameChange& change)
{
    if (change.fill)
        f.fill = *change.fill;
    if (change.colorize)
        f.colorize = *change.colorize;
    if (change.picture)
        f.picture = *change.picture;
    if (change.gradient)
        f.gradient = *change.gradient;
    if (change.line)
        f.line = *change.line;
    if (change.fillcolor)
        f.fillcolor = *change.fillcolor;
    if (change.linecolor)
        f.linecolor = *change.linecolor;
    if (change.linewidth)
        f.linewidth = *change.linewidth;
    // An empty name means no change, so a change cannot clear the name; it turns a picture off
    // through its picture switch.
    if (!change.picturename.isEmpty())
        f.SetPicFile(change.picturename);
}

void applyFontChange(TRenderFont& f, const TFontChange& change)
{
    if (change.color)
        f.color = *change.color;
    // Only the bold bit is touched, so other style bits such as italic survive.
    if (change.bold)
        f.style = *change.bold ? TFontStyles(f.style | fsBold) : TFontStyles(f.style & ~fsBold);
}

} // namespace tuvo
