/*
 * Holds the data of a layout template: a fixed set of content areas, each with a frame,
 * conditional frames and a list of items that carry their own fonts and frames, plus two sort
 * lists and page settings. Copying is deep and runs top down, as TRenderSettings::Assign calls the
 * Assign of its parts, which clone what they own, so two templates share no objects. Lists own
 * their entries through unique_ptr, and the pointers that the Add methods return are borrowed.
 * Pictures are loaded when a frame's file name changes and cloned when a frame is copied.
 */
#include "layout/template/RenderSettings.h"

namespace tuvo {

// The position is the area number and must match kAreaModes: index 3 is "partnership" here and
// cmFam there. Inserting or moving a name means changing both tables together.
const QStringView kContentAreaNames[kContentAreaCount] = {
    u"background", u"indi",       u"indi2",      u"partnership", u"event",  u"header",
    u"subheader",  u"subheader2", u"subheader3", u"subheader4",  u"footer", u"source",
    u"location",   u"task",       u"toc",        u"user",
};

namespace {
// Several areas share a mode, so an area cannot be found from its mode: indices 6 to 9 are all
// cmSubheader, and background, header and footer are all cmBackground.
constexpr TDataMode kAreaModes[kContentAreaCount] = {
    cmBackground, cmIndi,      cmIndi,       cmFam,    cmEvent,    cmBackground, cmSubheader, cmSubheader,
    cmSubheader,  cmSubheader, cmBackground, cmSource, cmLocation, cmTask,       cmTOC,       cmUserDef,
};
} // namespace

// ---- fonts

TRenderFont::TRenderFont()
{
    LoadDefaultFont();
    selected = false;
}

void TRenderFont::Assign(const TRenderFont& source)
{
    *this = source;
}

void TRenderFont::LoadDefaultFont()
{
    name = QStringLiteral("Arial");
    size = 9;
    color = 0;
    style = 0;
    caseconversion = ccNormal;
    script = normalscript;
}

// A missing inherited font counts as different. The selected flag is left out of the comparison,
// since it does not change how text looks.
bool FontIsDifferent(const TRenderFont& font, const TRenderFont* inherited)
{
    return !inherited || font.name != inherited->name || font.size != inherited->size
           || font.color != inherited->color || font.style != inherited->style
           || font.caseconversion != inherited->caseconversion || font.script != inherited->script;
}

// Copies the font by value into an object of its own. An existing font object is reused, so
// pointers to it stay valid unless the source has no font, in which case it is destroyed.
void TConditionalRenderfont::Assign(const TConditionalRenderfont& source)
{
    condition = source.condition;
    if (!source.renderfont) {
        renderfont.reset();
        return;
    }
    if (!renderfont)
        renderfont = std::make_unique<TRenderFont>();
    renderfont->Assign(*source.renderfont);
}

// Takes ownership of the font, which may be null. The returned pointer survives growth of the
// list, because the vector moves only the unique_ptr and not the entry, and it ends with the
// entry.
TConditionalRenderfont* TConditionalRenderFonts::Add(const QString& condition,
                                                     std::unique_ptr<TRenderFont> renderfont)
{
    auto entry = std::make_unique<TConditionalRenderfont>();
    entry->condition = condition;
    entry->renderfont = std::move(renderfont);
    items.push_back(std::move(entry));
    return items.back().get();
}

// The source must be another list, as this one is emptied before the copying starts. Pointers to
// the old entries become invalid.
void TConditionalRenderFonts::Assign(const TConditionalRenderFonts& source)
{
    Clear();
    for (const auto& item : source.items) {
        auto copy = std::make_unique<TConditionalRenderfont>();
        copy->Assign(*item);
        items.push_back(std::move(copy));
    }
}

// Replaces an existing entry and destroys the old one; index is not checked and must lie within
// the list.
void TConditionalRenderFonts::SetItem(int index, std::unique_ptr<TConditionalRenderfont> item)
{
    items[std::size_t(index)] = std::move(item);
}

// Later entries move down by one, so indices held by callers shift; index must name an existing
// entry.
void TConditionalRenderFonts::Delete(int index)
{
    items.erase(items.begin() + index);
}

// ---- frames

TRenderFrame::TRenderFrame() = default;

void TRenderFrame::Clear()
{
    // Going through SetPicFile releases the loaded picture along with its name.
    SetPicFile(QString());
    picture = false;
    colorize = false;
    FPaddingTop = FPaddingBottom = FPaddingLeft = FPaddingRight = 1;
    FMarginTop = FMarginBottom = FMarginLeft = FMarginRight = 0;
    Indent = 0;
    line = false;
    linecolor = 0;
    linewidth = 2.0f;
    fill = false;
    fillcolor = 0xFFFFFF;
    gradient = false;
    gradientcolor = 0xFF0000;
    gradientangle = 0;
    pagebreakbefore = pbbAuto;
    shadow = false;
}

void TRenderFrame::Assign(const TRenderFrame& source)
{
    if (this == &source)
        return;
    // The picture is cloned and the name set directly, not through SetPicFile, so copying a frame
    // does not read the file again and works even if the file has since gone.
    Apicmeta = ClonePicture(source.Apicmeta.get());
    apicfile = source.apicfile;
    FPaddingTop = source.FPaddingTop;
    FPaddingBottom = source.FPaddingBottom;
    FPaddingLeft = source.FPaddingLeft;
    FPaddingRight = source.FPaddingRight;
    FMarginTop = source.FMarginTop;
    FMarginBottom = source.FMarginBottom;
    FMarginLeft = source.FMarginLeft;
    FMarginRight = source.FMarginRight;
    WidthMode = source.WidthMode;
    WidthSetup = source.WidthSetup;
    HeightMode = source.HeightMode;
    HeightSetup = source.HeightSetup;
    Indent = source.Indent;
    pagebreakbefore = source.pagebreakbefore;
    line = source.line;
    linecolor = source.linecolor;
    linewidth = source.linewidth;
    fill = source.fill;
    fillcolor = source.fillcolor;
    gradient = source.gradient;
    gradientcolor = source.gradientcolor;
    gradientangle = source.gradientangle;
    shadow = source.shadow;
    shadowxmm = source.shadowxmm;
    shadowymm = source.shadowymm;
    shadowgaussmm = source.shadowgaussmm;
    shadowcolor = source.shadowcolor;
    shadowalpha = source.shadowalpha;
    picture = source.picture;
    colorize = source.colorize;
    KeepAspectRatio = source.KeepAspectRatio;
    selected = source.selected;
}

void TRenderFrame::SetPicFile(const QString& newfile)
{
    // The same name keeps the picture already loaded; to read a file again under an unchanged
    // name, call NewLoadPic.
    if (newfile == apicfile)
        return;
    Apicmeta.reset();
    apicfile = newfile;
    NewLoadPic();
}

void TRenderFrame::NewLoadPic()
{
    // Only the result of AllowedLayoutPicture is loaded, while apicfile keeps the name as it was
    // given.
    Apicmeta = LoadLayoutPicture(AllowedLayoutPicture(apicfile));
}

// Makes the picture the frame's filling, without border line, gradient or colouring. The picture
// flag is set whether or not the file can be loaded.
void SetBackgroundPicture(TRenderFrame& f, const QString& file)
{
    f.line = false;
    f.fill = true;
    f.gradient = false;
    f.picture = true;
    f.colorize = false;
    f.SetPicFile(file);
}

// Reduces a CSS border style to line on or off. The match is case-sensitive, and an unlisted word
// leaves line as it was: "dashed" turns it on, "hidden" off, and "Dashed" changes nothing.
void TRenderFrame::SetBorderStyle(const QString& AStyle)
{
    static const QStringList on = {
        QStringLiteral("solid"), QStringLiteral("dotted"), QStringLiteral("dashed"), QStringLiteral("groove"),
        QStringLiteral("ridge"), QStringLiteral("inset"),  QStringLiteral("outset")};
    if (on.contains(AStyle))
        line = true;
    else if (AStyle == QLatin1String("none") || AStyle == QLatin1String("hidden"))
        line = false;
}

// The arguments run clockwise from the top, as in the CSS padding shorthand, so swapping right and
// left is an easy mistake.
void TRenderFrame::SetPadding(int top, int right, int bottom, int left)
{
    FPaddingTop = top;
    FPaddingRight = right;
    FPaddingBottom = bottom;
    FPaddingLeft = left;
}

// Follows the same scheme as the conditional font: a null source frame drops this one, otherwise
// the existing frame object is refilled, and its picture is cloned with it.
void TConditionalRenderFrame::Assign(const TConditionalRenderFrame& source)
{
    condition = source.condition;
    if (!source.renderframe) {
        renderframe.reset();
        return;
    }
    if (!renderframe)
        renderframe = std::make_unique<TRenderFrame>();
    renderframe->Assign(*source.renderframe);
}

// Takes over the frame, null included; the returned pointer is valid while the entry stays in the
// list.
TConditionalRenderFrame* TConditionalRenderFrames::Add(const QString& condition,
                                                       std::unique_ptr<TRenderFrame> renderframe)
{
    auto entry = std::make_unique<TConditionalRenderFrame>();
    entry->condition = condition;
    entry->renderframe = std::move(renderframe);
    items.push_back(std::move(entry));
    return items.back().get();
}

// Empties this list first, so the source must be a different one.
void TConditionalRenderFrames::Assign(const TConditionalRenderFrames& source)
{
    Clear();
    for (const auto& item : source.items) {
        auto copy = std::make_unique<TConditionalRenderFrame>();
        copy->Assign(*item);
        items.push_back(std::move(copy));
    }
}

void TConditionalRenderFrames::SetItem(int index, std::unique_ptr<TConditionalRenderFrame> item)
{
    items[std::size_t(index)] = std::move(item);
}

// ---- items and areas

TRenderContent::TRenderContent(const QString& info, TRenderAlignment align)
    : infostr(info), newline(info.contains(QLatin1String("<NEWLINE>"))), alignment(align)
{
}

// The constructor sets newline only when the text contains "<NEWLINE>". Here the text is empty, so
// the flag is set by hand, and it cannot be worked out again from infostr.
std::unique_ptr<TRenderContent> TRenderContent::CreateNewline()
{
    auto item = std::make_unique<TRenderContent>(QString(), raLeft);
    item->newline = true;
    return item;
}

void TRenderContent::Assign(const TRenderContent& source)
{
    if (this == &source)
        return;
    basicfont.Assign(source.basicfont);
    // The copy is finished before it replaces the old list, and a source without conditional fonts
    // removes those held here.
    if (source.conditionalfonts) {
        auto copy = std::make_unique<TConditionalRenderFonts>();
        copy->Assign(*source.conditionalfonts);
        conditionalfonts = std::move(copy);
    } else {
        conditionalfonts.reset();
    }
    infostr = source.infostr;
    newline = source.newline;
    alignment = source.alignment;
    tabpos = source.tabpos;
    prefix = source.prefix;
    postfix = source.postfix;
    if (source.frame) {
        auto copy = std::make_unique<TRenderFrame>();
        copy->Assign(*source.frame);
        frame = std::move(copy);
    } else {
        frame.reset();
    }
}

TRenderContents::TRenderContents(TDataMode mode) : datamode(mode) {}

void TRenderContents::Assign(const TRenderContents& source)
{
    // Without this check, Clear would empty the source before it is copied.
    if (this == &source)
        return;
    Clear();
    datamode = source.datamode;
    caption = source.caption;
    captionorientation = source.captionorientation;
    basicframe.Assign(source.basicframe);
    // No else branch is needed, because Clear has already dropped the conditional frames.
    if (source.conditionalframes) {
        conditionalframes = std::make_unique<TConditionalRenderFrames>();
        conditionalframes->Assign(*source.conditionalframes);
    }
    for (const auto& item : source.items) {
        auto copy = std::make_unique<TRenderContent>(item->infostr, item->alignment);
        // Assign also overwrites the newline flag that the constructor derived from the text. An
        // item from CreateNewline has empty text, is built with false and gets its true back here.
        copy->Assign(*item);
        items.push_back(std::move(copy));
    }
}

// Empties the area but keeps its datamode and caption, so it can be filled again as the same kind
// of area.
void TRenderContents::Clear()
{
    conditionalframes.reset();
    basicframe.Clear();
    items.clear();
}

TRenderContent* TRenderContents::Add(std::unique_ptr<TRenderContent> item)
{
    items.push_back(std::move(item));
    return items.back().get();
}

// ---- sort lists

TSortEntry* TSortList::AddSort(const QString& infostr, TSortNullMode nullmode, bool createsubheader)
{
    auto entry = std::make_unique<TSortEntry>();
    entry->infostr = infostr;
    entry->nullhandling = nullmode;
    entry->createsubheader = createsubheader;
    entry->ascending = true;
    // Subheader entries are numbered from 1 in the order they are added, and the others are not
    // counted: flags true, false, true give the first entry 1 and the third 2.
    if (createsubheader) {
        int before = 0;
        for (const auto& item : items)
            before += item->createsubheader ? 1 : 0;
        entry->subheadernum = before + 1;
    }
    items.push_back(std::move(entry));
    return items.back().get();
}

void TSortList::Assign(const TSortList& source)
{
    if (this == &source)
        return;
    Clear();
    for (const auto& item : source.items) {
        TSortEntry* entry = AddSort(item->infostr, item->nullhandling, item->createsubheader);
        // AddSort numbers afresh, so the source's number is put back. If a list holds just one
        // subheader entry with number 2, AddSort would make it 1.
        entry->subheadernum = item->subheadernum;
        entry->ascending = item->ascending;
    }
}

// Resets only the working value of each entry; order, numbers and sort direction stay. Assign does
// not carry this value over to a copy.
void TSortList::ClearTemp()
{
    for (const auto& item : items)
        item->temp_lastsubheader.clear();
}

void TSortList::SetItem(int index, std::unique_ptr<TSortEntry> entry)
{
    items[std::size_t(index)] = std::move(entry);
}

// ---- the template

TRenderSettings::TRenderSettings()
{
    // Creates each area once, with the mode from its table position, so no slot is null
    // afterwards.
    for (int i = 0; i < kContentAreaCount; ++i)
        areas[std::size_t(i)] = std::make_unique<TRenderContents>(kAreaModes[i]);
}

void TRenderSettings::Assign(const TRenderSettings& source)
{
    if (this == &source)
        return;
    graphtype = source.graphtype;
    // Areas are refilled in place, so references to an area stay valid, while pointers to its
    // items do not.
    for (int i = 0; i < kContentAreaCount; ++i)
        Area(i).Assign(source.Area(i));
    ConnectorStyle.Assign(source.ConnectorStyle);
    SortList.Assign(source.SortList);
    SortList2.Assign(source.SortList2);
    Condition = source.Condition;
    AutoOrientation = source.AutoOrientation;
    AutoMinMargins = source.AutoMinMargins;
    GenerationLimitPerPage = source.GenerationLimitPerPage;
    GenerationLimitAncestors = source.GenerationLimitAncestors;
    GenerationLimitDescendants = source.GenerationLimitDescendants;
    CreateFamilyFrames = source.CreateFamilyFrames;
    CreateGenerationHeaders = source.CreateGenerationHeaders;
    CreateAssociatedElements = source.CreateAssociatedElements;
    IncludeGeneration0Siblings = source.IncludeGeneration0Siblings;
    ImplexHandling = source.ImplexHandling;
    IndentGenerations = source.IndentGenerations;
    LeftMargin = source.LeftMargin;
    TopMargin = source.TopMargin;
    RightMargin = source.RightMargin;
    BottomMargin = source.BottomMargin;
    Overlap = source.Overlap;
    PaperWidth = source.PaperWidth;
    PaperHeight = source.PaperHeight;
    PrintWidth = source.PrintWidth;
    PrintHeight = source.PrintHeight;
}

} // namespace tuvo
