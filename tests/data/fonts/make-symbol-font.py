#!/usr/bin/python3
# Builds TestSymbols.ttf, a tiny symbol font of the project's own (TrueType outlines, a
# Windows symbol cmap (3,0) only, like the Windows picture fonts): codes 0x20 (space), 0x41
# (a filled square), 0x42 (a triangle) and 0x43 (a wide bar). Run once with
# python3-fonttools installed; the result is committed.
#   /usr/bin/python3 make-symbol-font.py
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import cmap_format_4


def polygon(points):
    pen = TTGlyphPen(None)
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()
    return pen.glyph()


order = [".notdef", "space", "square", "triangle", "bar"]
glyphs = {
    ".notdef": polygon([(50, 0), (50, 700), (450, 700), (450, 0)]),
    "space": TTGlyphPen(None).glyph(),
    "square": polygon([(100, 0), (100, 800), (900, 800), (900, 0)]),
    "triangle": polygon([(50, 0), (500, 800), (950, 0)]),
    "bar": polygon([(50, 200), (50, 500), (1450, 500), (1450, 200)]),
}
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder(order)
fb.setupCharacterMap({0x20: "space"})  # replaced below by the symbol map
fb.setupGlyf(glyphs)
fb.setupHorizontalMetrics({".notdef": (500, 50), "space": (300, 0), "square": (1000, 100),
                           "triangle": (1000, 50), "bar": (1500, 50)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": "Tuvo Test Symbols", "styleName": "Regular",
                   "psName": "TuvoTestSymbols"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
            sFamilyClass=12 << 8, fsType=0)
fb.setupPost()
symbols = cmap_format_4(4)
symbols.platformID, symbols.platEncID, symbols.language = 3, 0, 0
symbols.cmap = {0xF020: "space", 0xF041: "square", 0xF042: "triangle", 0xF043: "bar"}
fb.font["cmap"].tables = [symbols]
fb.save("TestSymbols.ttf")
