#pragma once

#include "layout/template/FramePicture.h"
#include "layout/template/LayoutTypes.h"
#include "layout/template/LiveCount.h"
#include "platform/Color.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}

// A layout template: which fields go into each box of a chart or report, in which fonts,
// inside which framed, filled, shaded or pictured box, how connectors look, how list
// entries are sorted, and the options of the output kind. The template is a tree of owned
// objects; Assign makes deep copies, so two templates never share anything.
//
// Units: frame paddings, margins, fixed sizes and indents whole millimetres; shadow
// offsets and blur millimetres (float); page geometry millimetres (double); line widths
// tenths of a millimetre; font sizes whole points; colours 0x00BBGGRR.
namespace tuvo {

class IniFile;
class TCSSstylesheet;
class TCSSdeclaration;

class TRenderFont {
public:
    TRenderFont();
    void Assign(const TRenderFont& source);
    // "Arial" 9 pt, black, no styles, no case conversion, normal script; keeps selected.
    void LoadDefaultFont();
    // Old layouts: "face", "size", "color", "bold", "italic", "underline", "uppercase".
    void ReadIniFont(const IniFile& ini, const QString& section, const QString& prefix);

    QString name;
    std::int32_t size = 9;
    TColor color = 0;
    TFontStyles style = 0;
    TCaseConversion caseconversion = ccNormal;
    TFontScript script = normalscript;
    bool selected = false; // run-time selection mark of the chart window
    TLiveCount<debugRENDERFONTcount> live_;
};

// True when inherited is null or any of name, size, colour, styles, case conversion or
// script differ.
bool FontIsDifferent(const TRenderFont& font, const TRenderFont* inherited);

class TConditionalRenderfont {
public:
    void Assign(const TConditionalRenderfont& source);

    QString condition;
    std::unique_ptr<TRenderFont> renderfont;
    TLiveCount<debugCONDITIONALRENDERFONTcount> live_;
};

// Alternative fonts; the first whose condition holds for a record wins.
class TConditionalRenderFonts {
public:
    // Takes ownership of the font; returns the new entry.
    TConditionalRenderfont* Add(const QString& condition, std::unique_ptr<TRenderFont> renderfont);
    void Assign(const TConditionalRenderFonts& source);
    void Clear() { items.clear(); }
    int Count() const { return int(items.size()); }
    TConditionalRenderfont* GetItem(int index) const { return items[std::size_t(index)].get(); }
    void SetItem(int index, std::unique_ptr<TConditionalRenderfont> item);
    void Delete(int index);

    std::vector<std::unique_ptr<TConditionalRenderfont>> items;
    TLiveCount<debugCONDITIONALRENDERFONTScount> live_;
};

// A box: padding, border, fill or gradient, background picture and shadow.
class TRenderFrame {
public:
    TRenderFrame();
    // Resets picture, paddings (1), margins and indent (0), border, fill, gradient, page
    // break and shadow switch; keeps size modes and setups, KeepAspectRatio, the shadow
    // parameters and selected.
    void Clear();
    void Assign(const TRenderFrame& source);

    // Makes newfile the picture reference and loads it; nothing when it is the current one.
    void SetPicFile(const QString& newfile);
    // Loads Apicmeta from apicfile.
    void NewLoadPic();

    // A CSS border-style keyword switches the border on or off (the style itself is not
    // kept); other texts, compared exactly, change nothing.
    void SetBorderStyle(const QString& AStyle);
    void SetPadding(int top, int right, int bottom, int left);
    // True when the box draws anything.
    bool active() const { return fill || line || picture; }

    // One declaration of a layout file's style sheet (frame properties). With condition
    // lists given, "-tuvo-define" adds a flag name and its condition. Throws
    // TCSSConversionError for a length that is not a number.
    void ApplyCSS(const TCSSdeclaration& declaration, QStringList* conditions, QStringList* flagnames);
    // The frame's declarations, each on its own line. With base, the declarations also undo
    // what base switches on and this frame does not (used for conditional frames, which a
    // reader starts as a copy of the basic frame).
    void SaveStyleToXMLStream(QByteArray& stream, const TRenderFrame* base = nullptr) const;
    // Old layouts: the frame keys after prefix in section; nothing unless "margin.top" is
    // set. Throws TCSSConversionError when a padding is not a whole number.
    void LoadFromIni(const IniFile* ini, const QString& section, const QString& prefix);

    std::unique_ptr<TLayoutPicture> Apicmeta;
    QString apicfile;
    std::int32_t FPaddingTop = 1, FPaddingBottom = 1, FPaddingLeft = 1, FPaddingRight = 1;
    std::int32_t FMarginTop = 0, FMarginBottom = 0, FMarginLeft = 0, FMarginRight = 0;
    TSizeMode WidthMode = smNoConstraint;
    std::int32_t WidthSetup = 40;
    TSizeMode HeightMode = smNoConstraint;
    std::int32_t HeightSetup = 40;
    double Indent = 0; // whole millimetres; positive indents every line but the first
    TPageBreakBefore pagebreakbefore = pbbAuto;
    bool line = false;
    TColor linecolor = 0;
    float linewidth = 2.0f; // tenths of a millimetre
    bool fill = false;
    TColor fillcolor = 0xFFFFFF;
    bool gradient = false;
    TColor gradientcolor = 0xFF0000;
    std::int32_t gradientangle = 0; // the CSS angle plus 180
    bool shadow = false;
    float shadowxmm = 0, shadowymm = 0, shadowgaussmm = 0;
    TColor shadowcolor = 0;
    float shadowalpha = 0; // opacity: 0 invisible, 1 fully covering
    bool picture = false;
    bool colorize = false;
    bool KeepAspectRatio = false;
    bool selected = false;
    TLiveCount<debugRENDERFRAMEcount> live_;
};

// The box shows the picture file as its background: filled, without border, gradient or
// colouring.
void SetBackgroundPicture(TRenderFrame& f, const QString& file);

class TConditionalRenderFrame {
public:
    void Assign(const TConditionalRenderFrame& source);

    QString condition;
    std::unique_ptr<TRenderFrame> renderframe;
    TLiveCount<debugCONDITIONALRENDERFRAMEcount> live_;
};

class TConditionalRenderFrames {
public:
    TConditionalRenderFrame* Add(const QString& condition, std::unique_ptr<TRenderFrame> renderframe);
    void Assign(const TConditionalRenderFrames& source);
    void Clear() { items.clear(); }
    int Count() const { return int(items.size()); }
    TConditionalRenderFrame* GetItem(int index) const { return items[std::size_t(index)].get(); }
    void SetItem(int index, std::unique_ptr<TConditionalRenderFrame> item);

    std::vector<std::unique_ptr<TConditionalRenderFrame>> items;
    TLiveCount<debugCONDITIONALRENDERFRAMEScount> live_;
};

struct TRenderPrefix {
    bool enabled = false;
    QString str;
    QString fontname; // empty: the item's font
    bool operator==(const TRenderPrefix&) const = default;
};

// One item of a content area: a field path, a literal in double quotes or a formula
// ("=...") in double quotes, or a line break (optionally with a repeat path).
class TRenderContent {
public:
    TRenderContent(const QString& infostr, TRenderAlignment alignment);
    static std::unique_ptr<TRenderContent> CreateNewline();
    void Assign(const TRenderContent& source);

    TRenderFont basicfont;
    std::unique_ptr<TConditionalRenderFonts> conditionalfonts;
    QString infostr;
    bool newline = false;
    TRenderAlignment alignment = raLeft;
    float tabpos = 12.0f; // mm
    TRenderPrefix prefix;
    TRenderPrefix postfix;
    std::unique_ptr<TRenderFrame> frame;
    QString tmp_cssclass; // class name while a layout file is written
    TLiveCount<debugRENDERCONTENTcount> live_;

    // Layout files.
    void SaveStyleToXMLstream(QByteArray& stream, const QString& area, const QStringList& conditions,
                              const TRenderFont* inherited) const;
    void SaveContentToXMLstream(QByteArray& stream) const;
    // Ini layouts (old format).
    static std::unique_ptr<TRenderContent> CreateFromIni(const IniFile* ini, const QString& itemprefix,
                                                         const QString& section, const QString& mainsection,
                                                         const QString& layoutname);
    // storedinfo is the item's text as the old file stores it (escaped); the style keys are
    // found under it.
    void LoadIniStyle(const IniFile* ini, const QString& layoutname, const QString& itemprefix,
                      const QString& storedinfo, const QString& mainsection);
};

// One content area (block): its items in reading order and its boxes.
class TRenderContents {
public:
    explicit TRenderContents(TDataMode datamode);
    void Assign(const TRenderContents& source);
    // Drops conditional frames, resets the basic frame, frees every item.
    void Clear();
    void ClearConditionals() { conditionalframes.reset(); }
    int Count() const { return int(items.size()); }
    TRenderContent* GetItem(int index) const { return items[std::size_t(index)].get(); }
    TRenderContent* Add(std::unique_ptr<TRenderContent> item);

    std::vector<std::unique_ptr<TRenderContent>> items;
    TDataMode datamode;
    TRenderFrame basicframe;
    std::unique_ptr<TConditionalRenderFrames> conditionalframes;
    QString caption; // shown by the chart window while editing; not stored
    TCaptionOrientation captionorientation = coLeft;
    TLiveCount<debugRENDERCONTENTScount> live_;

    // Layout files.
    void SaveStyleToXMLstream(QByteArray& stream, const QString& area);
    void SaveContentToXMLstream(QByteArray& stream, const QString& area) const;
    void LoadFromXMLnode(const pugi::xml_node& block, const QString& area, const TCSSstylesheet& sheet);
    // Built-in defaults (old layouts): frames and items of a design.
    void LoadDefaultFrames(const QString& design, const QString& mainsection, const QString& prefix,
                           const QString& section);
    void LoadDefaultContents(const IniFile* ini, const QString& design, const QString& prefix,
                             const QString& section, const QString& mainsection);
    // Old layouts.
    void LoadFromIni(const IniFile* ini, const QString& layoutname, const QString& prefix,
                     const QString& section, const QString& mainsection);
};

// The look of connector lines. Every field starts at zero; the readers set them.
class TRenderConnector {
public:
    void Assign(const TRenderConnector& source) { *this = source; }
    void SaveStyleToXMLstream(QByteArray& stream) const;
    void LoadFromXMLnode(const QString& kindname, const TCSSstylesheet& sheet);

    TColor linecolorMarried = 0;
    TColor linecolorUnmarried = 0;
    TColor linecolorDivorced = 0;
    TColor linecolorMarriageUnknown = 0;
    TColor linecolorMarriageUnsecured = 0;
    TColor linecolorChild = 0;
    TColor linecolorAdopted = 0;
    TColor linecolorChildUnsecured = 0;
    TConnectorLinkStyle linkstyle = clDirect;
    float linewidth = 0;  // tenths of a millimetre
    float lineradius = 0; // mm
    bool selected = false;
};

struct TSortEntry {
    QString infostr;
    TSortNullMode nullhandling = sortnullslast;
    bool createsubheader = false;
    std::int32_t subheadernum = 0; // 1 to 4; 0 counts as 1
    bool ascending = true;
    QString temp_lastsubheader; // run-time only
};

class TSortList {
public:
    // Appends an ascending entry; a subheader-creating entry gets the next subheader number.
    TSortEntry* AddSort(const QString& infostr, TSortNullMode nullmode, bool createsubheader);
    void Assign(const TSortList& source);
    void Clear() { items.clear(); }
    void ClearTemp();
    int Count() const { return int(items.size()); }
    TSortEntry* GetItem(int index) const { return items[std::size_t(index)].get(); }
    void SetItem(int index, std::unique_ptr<TSortEntry> entry);

    void SaveToXMLstream(QByteArray& stream, const QString& classname) const;
    void LoadFromXMLnode(const pugi::xml_node& division);
    void LoadFromIni(const IniFile* ini, const QString& prefix, const QString& section);

    std::vector<std::unique_ptr<TSortEntry>> items;
};

// The sixteen content areas, in the order every walk over them takes.
inline constexpr int kContentAreaCount = 16;
// Their class names in layout files and, with a ".", their prefixes in old layouts.
extern const QStringView kContentAreaNames[kContentAreaCount];

class TRenderSettings {
public:
    TRenderSettings();
    TRenderSettings(const TRenderSettings&) = delete;
    TRenderSettings& operator=(const TRenderSettings&) = delete;
    void Assign(const TRenderSettings& source);

    // The areas in their fixed order: background, indi, indi2, partnership, event, header,
    // subheader, subheader2, subheader3, subheader4, footer, source, location, task, toc, user.
    TRenderContents& Area(int index) { return *areas[std::size_t(index)]; }
    const TRenderContents& Area(int index) const { return *areas[std::size_t(index)]; }

    TRenderContents& BackgroundContents() { return Area(0); }
    TRenderContents& IndiContents() { return Area(1); }
    TRenderContents& IndiContents2() { return Area(2); }
    TRenderContents& MarriageContents() { return Area(3); }
    TRenderContents& EventContents() { return Area(4); }
    TRenderContents& HeaderContents() { return Area(5); }
    TRenderContents& SubHeaderContents() { return Area(6); }
    TRenderContents& SubHeaderContents2() { return Area(7); }
    TRenderContents& SubHeaderContents3() { return Area(8); }
    TRenderContents& SubHeaderContents4() { return Area(9); }
    TRenderContents& FooterContents() { return Area(10); }
    TRenderContents& SourceContents() { return Area(11); }
    TRenderContents& LocationContents() { return Area(12); }
    TRenderContents& TaskContents() { return Area(13); }
    TRenderContents& TOCcontents() { return Area(14); }
    TRenderContents& UserDefinedContents() { return Area(15); }

    // ---- layout files (XHTML with the template's style sheet)
    // The whole document; with bookmark, without byte-order mark, XML declaration,
    // document type and browser style sheet. Previews are PNG files, empty for none.
    void SaveToXMLstream(QByteArray& stream, bool bookmark, const QByteArray& preview96x96 = {},
                         const QByteArray& preview48x48 = {});
    void SaveToXMLstring(QByteArray& text, bool bookmark);
    // Saves the file through a temporary file; false and *error when that fails.
    bool SaveToXMLFile(const QString& filename, QString* error = nullptr, const QByteArray& preview96x96 = {},
                       const QByteArray& preview48x48 = {});
    void SaveStylesToXMLStream(QByteArray& stream);
    void SaveContentsToXMLStream(QByteArray& stream) const;

    // Set graphtype first. False when the document cannot be read or a value in it is not
    // a number; what was read until then stays.
    bool LoadFromXMLnode(const pugi::xml_node& root);
    bool LoadFromXMLFile(const QString& filename);
    // A built-in template, ":/layouts/<name>" ("Standard_TuvoChartLayout"); names compare
    // without regard to case. False when there is none.
    bool LoadFromXMLResource(const QString& name);
    bool LoadFromXML(const QByteArray& text);

    // ---- old INI layouts
    // layoutfolder is where layoutname + ".layout" is looked for when no file is given
    // (empty: the user's documents folder). False when that file does not exist or a
    // frame value is not a whole number.
    bool LoadFromIniFile(const QString& layoutname, const QString& mainsection, const QString& section,
                         const IniFile* loadfromini = nullptr, const QString& layoutfolder = {});

    TGraphType graphtype = gtNone;
    std::array<std::unique_ptr<TRenderContents>, kContentAreaCount> areas;
    TRenderConnector ConnectorStyle;
    TSortList SortList;
    TSortList SortList2;
    QString Condition;
    bool AutoOrientation = false;
    bool AutoMinMargins = false;
    std::int32_t GenerationLimitPerPage = 0;
    std::int32_t GenerationLimitAncestors = 0;
    std::int32_t GenerationLimitDescendants = 0;
    bool CreateFamilyFrames = false;
    bool CreateGenerationHeaders = false;
    TCreateAssociatedElements CreateAssociatedElements = caeNone;
    bool IncludeGeneration0Siblings = false;
    TImplexHandling ImplexHandling = ihLink;
    std::int32_t IndentGenerations = 12;
    double LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    double Overlap = 0;
    double PaperWidth = 0, PaperHeight = 0;
    double PrintWidth = 0, PrintHeight = 0;
    TLiveCount<debugRENDERSETTINGScount> live_;
};

// Reduces a template to what a layout file holds: after this, writing and reading the
// template back gives the same template. The one list of what the file format does not
// keep.
void KeepOnlyWhatLayoutFilesHold(TRenderSettings& settings);

} // namespace tuvo
