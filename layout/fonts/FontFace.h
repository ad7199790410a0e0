#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

// One face of a font file, read through FreeType, with every metric in units of 1/1000 em,
// unhinted: the numbers that go into a PDF's /Widths and that the layout engine measures
// with are the same. Widths are whole units (rounded), as the PDF writes them.
namespace tuvo {

struct FontBox {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
};

class FontFace {
public:
    // The face `index` of a font file (a collection holds several). Null with *error when the
    // file cannot be read or is not a font FreeType can use.
    static std::unique_ptr<FontFace> open(const QString& path, int index, QString* error);
    // The same from the bytes of a font file.
    static std::unique_ptr<FontFace> fromData(QByteArray data, int index, QString* error,
                                              const QString& path = {});
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const QString& path() const { return path_; }
    int index() const { return index_; }
    QString familyName() const;
    QString styleName() const;
    // Every family name the face answers to, the most particular first: a condensed face
    // that FreeType calls "DejaVu Sans" (with "Condensed" in its style) is "DejaVu Sans
    // Condensed" to older software. familyName() is among them.
    QStringList familyNames() const;
    // OS/2 usWidthClass: 1 ultra-condensed, 3 condensed, 4 semi-condensed, 5 normal (also
    // for a face without one), up to 9 ultra-expanded.
    int widthClass() const;
    // The face's PostScript name as its "name" table gives it; may be empty.
    QByteArray postscriptName() const;
    bool isCollection() const;
    // PostScript (CFF) outlines in an OpenType wrapper, rather than TrueType outlines.
    bool isCff() const { return cff_; }
    // A face addressed by one-byte codes rather than characters (a Windows symbol font).
    bool isSymbolic() const { return symbolic_; }
    bool isFixedPitch() const;
    bool isSerif() const;
    bool isScript() const;
    bool isItalic() const;
    bool isBold() const;
    // OS/2 fsType: the embedding permission bits.
    int fsType() const;

    // Ascent and descent as the Windows text metrics give them (OS/2 usWinAscent and
    // usWinDescent, else hhea), descent positive. Line height is their sum.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int capHeight() const;
    int italicAngle() const; // degrees, whole
    FontBox bbox() const;

    // 0 when the face has no glyph for the character.
    unsigned glyphIndex(char32_t c) const;
    unsigned glyphCount() const;
    // The advance width of a glyph.
    int glyphAdvance(unsigned glyph) const;
    // The advance width of a character as it is written in this face: its glyph (the
    // missing-glyph box when it has none); in a symbolic face the glyph of its code, zero
    // when the face has no code for it.
    int advance(char32_t c) const;

    // Symbolic faces are addressed by one-byte codes: the glyph of a code, and the code of a
    // character (its low byte below 256, the private-use block F000-F0FF, or the code whose
    // glyph the character's glyph is); -1 when there is none.
    unsigned codeGlyph(int code) const;
    int symbolCode(char32_t c) const;

    // The number a PDF's CID font addresses a glyph by: its CID in a CID-keyed face, else
    // the glyph number itself.
    unsigned cid(unsigned glyph) const;

    // The glyph's name in the face's own tables (CFF charset or "post"); empty when none.
    QByteArray glyphName(unsigned glyph) const;

    // The font program of this face alone, as a PDF embeds it: the file itself, or for a
    // face of a collection the face's tables as a font file of their own. Empty with *error
    // when it cannot be built.
    QByteArray fontProgram(QString* error) const;

private:
    QStringList readFamilyNames() const;
    struct Impl;
    explicit FontFace(std::unique_ptr<Impl> impl);
    void readMetrics();

    std::unique_ptr<Impl> d;
    QString path_;
    int index_ = 0;
    bool cff_ = false;
    bool symbolic_ = false;
    int ascent_ = 0;
    int descent_ = 0;
    int unitsPerEm_ = 1000;
    mutable std::unordered_map<char32_t, int> advances_;
};

} // namespace tuvo
