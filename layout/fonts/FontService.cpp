#include "layout/fonts/FontService.h"

#include "layout/fonts/FontKeys.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <vector>

namespace tuvo {

namespace {

struct Twin {
    const char* windowsFace;
    const char* standIn;
    const char* standardMetrics; // the URW face with the metrics of the PDF standard font
};

constexpr Twin kTwins[] = {
    {"Arial", "Liberation Sans", "Nimbus Sans"},
    {"Times New Roman", "Liberation Serif", "Nimbus Roman"},
    {"Courier New", "Liberation Mono", "Nimbus Mono PS"},
    {"Symbol", "Standard Symbols PS", "Standard Symbols PS"},
    {"ZapfDingBats", "D050000L", "D050000L"},
    // Tahoma is a narrow Verdana; Bitstream Vera, and so DejaVu Sans, was drawn to Verdana's
    // proportions, and its condensed cut comes nearest to Tahoma's widths.
    {"Tahoma", "DejaVu Sans Condensed", nullptr},
    // Monotype Corsiva is a chancery italic, as is URW's Zapf Chancery clone.
    {"Monotype Corsiva", "Z003", nullptr},
};

const Twin* twinOf(const QString& family)
{
    for (const Twin& twin : kTwins) {
        if (family.compare(QLatin1String(twin.windowsFace), Qt::CaseInsensitive) == 0)
            return &twin;
    }
    return nullptr;
}

QString fcString(FcPattern* pattern, const char* object, int n = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

} // namespace

struct FontService::Impl {
    FcConfig* config = nullptr;
    ~Impl()
    {
        if (config)
            FcConfigDestroy(config);
    }
};

// What a face's text knows of a character: the face that draws it and its advance there.
struct FontService::Known {
    CharFace drawn;
    int advance = 0;
    bool known = false;
};

struct FontService::Fallbacks {
    // Every face of the machine in fontconfig's order of preference for the face that lacks
    // characters (its family, weight and slant first); sorted on the first character missing.
    FcFontSet* candidates = nullptr;
    bool sorted = false;
    // What is known per character, in pages of 256 characters made on first use: every
    // character measured costs two index steps, as cheap as the face's own advance cache.
    using Page = std::array<Known, 256>;
    std::vector<std::unique_ptr<Page>> pages = std::vector<std::unique_ptr<Page>>(0x110000 / 256);

    Fallbacks() = default;
    Fallbacks(const Fallbacks&) = delete;
    Fallbacks& operator=(const Fallbacks&) = delete;
    ~Fallbacks()
    {
        if (candidates)
            FcFontSetDestroy(candidates);
    }
};

FontService::FontService(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
FontService::~FontService() = default;

std::unique_ptr<FontService> FontService::system()
{
    auto impl = std::make_unique<Impl>();
    impl->config = FcInitLoadConfigAndFonts();
    return std::unique_ptr<FontService>(new FontService(std::move(impl)));
}

std::unique_ptr<FontService> FontService::withFiles(const QStringList& files, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->config = FcConfigCreate();
    for (const QString& file : files) {
        if (!FcConfigAppFontAddFile(impl->config,
                                    reinterpret_cast<const FcChar8*>(file.toUtf8().constData()))) {
            *error = QStringLiteral("Cannot read the font file %1.").arg(file);
            return nullptr;
        }
    }
    return std::unique_ptr<FontService>(new FontService(std::move(impl)));
}

QString FontService::standInFamily(const QString& family)
{
    const Twin* twin = twinOf(family);
    return twin ? QString::fromLatin1(twin->standIn) : family;
}

const FontFace* FontService::loadFace(const QString& file, int index)
{
    const auto key = std::make_pair(file, index);
    const auto found = faces_.find(key);
    if (found != faces_.end())
        return found->second.get();
    QString error;
    std::unique_ptr<FontFace> face = FontFace::open(file, index, &error);
    // A file that cannot be read is remembered as such, so it is not read again for each text.
    const FontFace* result = face.get();
    faces_.emplace(key, std::move(face));
    return result;
}

FontService::Match FontService::find(const QString& family, bool bold, bool italic)
{
    const QString cacheKey =
        family.toLower() + QLatin1Char('\n') + QString::number(int(bold) + 2 * int(italic));
    const auto cached = matches_.constFind(cacheKey);
    if (cached != matches_.constEnd())
        return *cached;

    Match match;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(d->config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(d->config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found) {
        const QString file = fcString(found, FC_FILE);
        int index = 0;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        bool sameFamily = false;
        QString foundFamily;
        for (int n = 0;; ++n) {
            const QString candidate = fcString(found, FC_FAMILY, n);
            if (candidate.isEmpty())
                break;
            if (n == 0)
                foundFamily = candidate;
            if (candidate.compare(family, Qt::CaseInsensitive) == 0)
                sameFamily = true;
        }
        FcPatternDestroy(found);
        // The low 16 bits are the face; the high ones name an instance of a variable font.
        if (!file.isEmpty())
            match.face = loadFace(file, index & 0xFFFF);
        if (match.face && !sameFamily)
            match.problem =
                QStringLiteral("No font file for %1 found; %2 stands in.").arg(family, foundFamily);
    }
    if (!match.face) {
        match.face = fallbackFace();
        match.problem = match.face ? QStringLiteral("No font file for %1 found; %2 stands in.")
                                         .arg(family, match.face->familyName())
                                   : QStringLiteral("No font file for %1 found.").arg(family);
    }
    matches_.insert(cacheKey, match);
    return match;
}

const FontFace* FontService::fallbackFace()
{
    // Any face fontconfig knows, in its own order: the document must still show its text.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(d->config, pattern, objects);
    const FontFace* face = nullptr;
    for (int i = 0; set && i < set->nfont && !face; ++i) {
        const QString file = fcString(set->fonts[i], FC_FILE);
        int index = 0;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        if (!file.isEmpty())
            face = loadFace(file, index & 0xFFFF);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return face;
}

const FontService::KeyFaces& FontService::facesOf(const QString& key)
{
    const auto cached = keyFaces_.constFind(key);
    if (cached != keyFaces_.constEnd())
        return *cached;
    KeyFaces faces;
    const FontKey parts = parseFontKey(key);
    const Twin* twin = twinOf(parts.family);
    if (!twin) {
        faces.own = find(parts.family, parts.bold, parts.italic);
    } else {
        faces.own = find(QString::fromLatin1(twin->standIn), parts.bold, parts.italic);
        if (!faces.own.problem.isEmpty()) {
            faces.own.problem = QStringLiteral("No font file for %1 (%2) found.")
                                    .arg(parts.family, QLatin1String(twin->standIn));
            if (faces.own.face)
                faces.own.problem = faces.own.problem.chopped(1)
                                    + QStringLiteral("; %1 stands in.").arg(faces.own.face->familyName());
        }
    }
    if (standardBaseFont(key)) {
        if (twin && twin->standardMetrics) {
            const Match match = find(QString::fromLatin1(twin->standardMetrics), parts.bold, parts.italic);
            if (match.problem.isEmpty())
                faces.standard = match.face;
        }
        // Without the URW face the metric-compatible stand-in measures nearly the same.
        if (!faces.standard)
            faces.standard = faces.own.face;
    }
    const SymbolFont symbols = symbolFontOf(parts.family);
    if (symbols != SymbolFont::None && (!faces.own.face || !faces.own.problem.isEmpty())) {
        // The machine lacks the symbol font (Symbol's metric twin addresses its codes itself):
        // whatever face fontconfig offered would show the codes as letters, or as another
        // font's pictures. The text becomes the characters the codes stand for, in the free
        // face that has them.
        faces.symbols = symbols;
        faces.standard = nullptr;
        if (const FontFace* free = freeSymbolFace(parts.bold, parts.italic)) {
            faces.own.face = free;
            faces.own.problem = QStringLiteral("No font file for %1 found; %2 stands in.")
                                    .arg(parts.family, free->familyName());
        }
    }
    if (faces.own.face && !faces.own.face->isSymbolic()) {
        std::unique_ptr<Fallbacks>& fallbacks = fallbacks_[faces.own.face];
        if (!fallbacks)
            fallbacks = std::make_unique<Fallbacks>();
        faces.fallbacks = fallbacks.get();
    }
    return *keyFaces_.insert(key, faces);
}

const FontFace* FontService::freeSymbolFace(bool bold, bool italic)
{
    for (const char* family : {"Symbola", "DejaVu Sans"}) {
        const Match match = find(QString::fromLatin1(family), bold, italic);
        if (match.face && match.problem.isEmpty() && !match.face->isSymbolic())
            return match.face;
    }
    return nullptr;
}

FontService::Match FontService::faceForKey(const QString& key)
{
    return facesOf(key).own;
}

FontService::CharFaces FontService::charFaces(const QString& key)
{
    const KeyFaces& faces = facesOf(key);
    CharFaces result;
    result.service_ = this;
    result.standard_ = faces.standard;
    result.own_ = faces.own.face;
    result.fallbacks_ = faces.fallbacks;
    result.symbols_ = faces.symbols;
    return result;
}

FontService::CharFace FontService::CharFaces::operator()(char32_t c) const
{
    c = shown(c);
    if (standard_ && isAnsiChar(c))
        return {standard_};
    // A symbolic face is addressed by codes: it draws what it has and nothing else does.
    if (!fallbacks_)
        return {own_};
    return service_->lookUpCharFace(*fallbacks_, *own_, c).drawn;
}

int FontService::CharFaces::advance(char32_t c) const
{
    c = shown(c);
    if (standard_ && isAnsiChar(c))
        return standard_->advance(c);
    if (!fallbacks_)
        return own_ ? own_->advance(c) : 0;
    return service_->lookUpCharFace(*fallbacks_, *own_, c).advance;
}

const FontService::Known& FontService::lookUpCharFace(Fallbacks& fallbacks, const FontFace& own, char32_t c)
{
    if (c > 0x10FFFF)
        c = QChar::ReplacementCharacter;
    std::unique_ptr<Fallbacks::Page>& page = fallbacks.pages[c >> 8];
    if (!page)
        page = std::make_unique<Fallbacks::Page>();
    Known& known = (*page)[c & 0xFF];
    if (!known.known) {
        known.drawn = searchFallback(fallbacks, own, c);
        known.advance = known.drawn.face->advance(c);
        known.known = true;
    }
    return known;
}

FontService::CharFace FontService::searchFallback(Fallbacks& fallbacks, const FontFace& own, char32_t c)
{
    if (own.glyphIndex(c))
        return {&own};
    // Controls and format characters draw nothing in any face.
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return {&own};
    default:
        break;
    }
    if (!fallbacks.sorted) {
        fallbacks.sorted = true;
        FcPattern* pattern = FcPatternCreate();
        const QByteArray family = own.familyName().toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, own.isBold() ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, own.isItalic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(d->config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        fallbacks.candidates = FcFontSort(d->config, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
    }
    for (int i = 0; fallbacks.candidates && i < fallbacks.candidates->nfont; ++i) {
        FcPattern* candidate = fallbacks.candidates->fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch
            || !FcCharSetHasChar(charset, FcChar32(c)))
            continue;
        // A PDF embeds outlines: colour bitmap faces (emoji) and bitmap faces are left out.
        FcBool flag = FcFalse;
        if (FcPatternGetBool(candidate, FC_COLOR, 0, &flag) == FcResultMatch && flag)
            continue;
        if (FcPatternGetBool(candidate, FC_OUTLINE, 0, &flag) == FcResultMatch && !flag)
            continue;
        const QString file = fcString(candidate, FC_FILE);
        int index = 0;
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        if (file.isEmpty())
            continue;
        const FontFace* face = loadFace(file, index & 0xFFFF);
        if (face && face != &own && !face->isSymbolic() && face->glyphIndex(c)
            && embeddingLicense(*face) != elProhibited)
            return {face, true, false};
    }
    return {&own, false, true};
}

FontService::CharFace FontService::faceForChar(const QString& key, char32_t c)
{
    return charFaces(key)(c);
}

qint64 FontService::textWidth(const QString& key, QStringView text)
{
    const CharFaces faces = charFaces(key);
    qint64 width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter; // as QString::toUcs4 gives it to the PDF writer
        width += faces.advance(c);
    }
    return width;
}

QString FontService::shownText(const QString& key, QStringView text)
{
    return symbolTextToUnicode(facesOf(key).symbols, text);
}

TEmbeddingLicense embeddingLicense(const FontFace& face)
{
    const int fsType = face.fsType();
    if (fsType & 4)
        return elAllowedReadonly;
    if (fsType & 2)
        return elProhibited;
    return elAllowed;
}

TEmbeddingLicense GetEmbeddingInfo(FontService& service, const QString& key)
{
    const FontFace* face = service.faceForKey(key).face;
    return face ? embeddingLicense(*face) : elAllowed;
}

namespace {
std::unique_ptr<FontService> gFontService;
}

FontService& fontService()
{
    if (!gFontService)
        gFontService = FontService::system();
    return *gFontService;
}

void installFontService(std::unique_ptr<FontService> service)
{
    gFontService = std::move(service);
}

void resetFontService()
{
    gFontService.reset();
}

} // namespace tuvo
