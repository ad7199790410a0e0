#pragma once

#include "layout/fonts/FontFace.h"
#include "layout/fonts/SymbolFontMap.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

// Finds the faces of font names through fontconfig and hands out their metrics. One service
// answers both the PDF writer (which face a font key is written and embedded with) and the
// layout engine's measuring, so that screen, PDF and line breaks agree.
//
// The Windows faces that layouts name are stood in for by free faces of the same metrics:
// Arial, Times New Roman and Courier New by Liberation Sans, Serif and Mono; Tahoma by
// DejaVu Sans Condensed and Monotype Corsiva by URW's Z003 (no metric twin exists for those
// two).
// Text that the PDF writes in a standard font (Helvetica, Times, Courier, Symbol,
// ZapfDingbats) is measured with the URW faces that have exactly those fonts' metrics.
//
// A character that the face of its font lacks is measured and drawn in a face fontconfig
// finds for it (CJK in Noto Sans CJK, emoji in Symbola): outline faces that may be embedded
// only, as a PDF must hold the glyphs it shows; colour bitmap faces cannot be.
//
// A symbol font (Wingdings, Webdings, Symbol) that the machine has no face for is shown as the
// Unicode characters its codes stand for, in a free face that has them (Symbola, else DejaVu
// Sans): measuring, drawing and every file writer turn the codes into those characters.
//
// The service and its faces cache what they read and are used on the user-interface thread
// only.
namespace tuvo {

class FontService {
    struct Fallbacks;

public:
    // The fonts of the machine, as fontconfig's configuration finds them.
    static std::unique_ptr<FontService> system();
    // Only the given font files, nothing of the machine: metrics that never change.
    static std::unique_ptr<FontService> withFiles(const QStringList& files, QString* error);
    ~FontService();
    FontService(const FontService&) = delete;
    FontService& operator=(const FontService&) = delete;

    struct Match {
        const FontFace* face = nullptr; // null only when no font at all can be found
        // Empty when the family itself was found; otherwise what stands in for it.
        QString problem;
    };
    // The face of a family and style. A family the machine lacks gets the nearest face
    // fontconfig offers, or the fallback face, with a problem text for the user.
    Match find(const QString& family, bool bold, bool italic);
    // The face a font key is shown and embedded with (the stand-in for the Windows faces).
    Match faceForKey(const QString& key);
    // How a character of a text in a font key is measured and drawn.
    struct CharFace {
        const FontFace* face = nullptr;
        // A face other than the key's: the key's face lacks the character and fontconfig
        // found this one for it.
        bool fallback = false;
        // No face of the machine has the character: the key's face shows its empty box.
        bool missing = false;
    };
    // The faces of the characters of texts in one key. Asked for every character measured
    // or written, so it answers from caches: Latin text from a table, other characters from
    // what was found for them before.
    class CharFaces {
    public:
        CharFace operator()(char32_t c) const;
        // The character's advance in the face that draws it.
        int advance(char32_t c) const;
        // The character a character of the text is drawn as: for a symbol font shown in a free
        // face the character its code stands for, else the character itself.
        char32_t shown(char32_t c) const { return symbolToUnicode(symbols_, c); }
        bool mapsSymbols() const { return symbols_ != SymbolFont::None; }

    private:
        friend class FontService;
        FontService* service_ = nullptr;
        SymbolFont symbols_ = SymbolFont::None;
        const FontFace* standard_ = nullptr;
        const FontFace* own_ = nullptr;
        Fallbacks* fallbacks_ = nullptr;
    };
    CharFaces charFaces(const QString& key);
    // The face that measures and draws a character of a text in a font key: for keys written
    // as a standard PDF font, the face with that font's metrics while the character is
    // Windows-1252; else the key's own face, or when it lacks the character a face that has
    // it.
    CharFace faceForChar(const QString& key, char32_t c);
    // The width of a text in a font key, in 1/1000 em: the sum of its characters'
    // advances, without kerning or ligatures (PDF text has neither).
    qint64 textWidth(const QString& key, QStringView text);
    // The text as a font key shows it: the characters its codes stand for when the key is a
    // symbol font shown in a free face, else the text itself.
    QString shownText(const QString& key, QStringView text);

    // The family that stands in for a Windows face ("Arial" -> "Liberation Sans"), or the
    // name itself.
    static QString standInFamily(const QString& family);

private:
    struct Impl;
    explicit FontService(std::unique_ptr<Impl> impl);
    const FontFace* loadFace(const QString& file, int index);
    const FontFace* fallbackFace();
    // The free face that shows the characters of a symbol font's codes; null without one.
    const FontFace* freeSymbolFace(bool bold, bool italic);
    // The faces of one key: its own, and for a key written as a standard PDF font the face
    // with that font's metrics.
    struct KeyFaces {
        Match own;
        const FontFace* standard = nullptr;
        Fallbacks* fallbacks = nullptr;        // of the own face; none for a symbolic one
        SymbolFont symbols = SymbolFont::None; // a symbol font shown in a free face
    };
    const KeyFaces& facesOf(const QString& key);
    struct Known;
    const Known& lookUpCharFace(Fallbacks& fallbacks, const FontFace& own, char32_t c);
    CharFace searchFallback(Fallbacks& fallbacks, const FontFace& own, char32_t c);

    std::unique_ptr<Impl> d;
    std::map<std::pair<QString, int>, std::unique_ptr<FontFace>> faces_;
    QHash<QString, Match> matches_;     // by family + style
    QHash<QString, KeyFaces> keyFaces_; // by key
    // Per face, the faces that stand in for the characters it lacks.
    std::unordered_map<const FontFace*, std::unique_ptr<Fallbacks>> fallbacks_;
};

enum TEmbeddingLicense { elAllowed, elAllowedReadonly, elProhibited };

// Whether the face of a font key may be embedded in a document, by its OS/2 fsType bits:
// print-and-preview (4) allows it read-only, otherwise the restricted bit (2) forbids it.
// The font controls warn about prohibited faces; the PDF writer leaves their program out.
TEmbeddingLicense GetEmbeddingInfo(FontService& service, const QString& key);
TEmbeddingLicense embeddingLicense(const FontFace& face);

// The service the program measures and writes PDF fonts with. Start-up (or a test) installs
// one; without, the machine's fonts are used from the first call on.
FontService& fontService();
void installFontService(std::unique_ptr<FontService> service);
void resetFontService();

} // namespace tuvo
