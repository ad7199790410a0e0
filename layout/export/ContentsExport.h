#pragma once

#include <QStringList>

class QIODevice;

// A box's contents written into the flowing export formats. Both build the runs afresh
// without measuring and leave line breaking to the reader of the file.
namespace tuvo {

class TMeasureCanvas;
class TPrintPDF;
class TRep;
class TShadowsAhead;
class TSvgPictures;

// Plain text in UTF-8: one line per laid-out line, indented one blank for every 4 mm the
// box stands right of leftmargin. Page numbers and pictures are left out. An overflow rep
// writes nothing (its base rep writes the whole text).
void RenderTXT(QIODevice& out, const TRep& Rep, double leftmargin);
// RTF paragraphs. fonts and colors are the document's tables as the caller wrote them
// (font names compared without regard to case; a missing colour is "\cf0", a missing font
// position -1). samey: the rep stands on the row of the one written before it.
void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors, const TRep& Rep,
               bool RemoveEmptyLines, double leftmargin, double rightmarginpos, bool isleft, bool samey);

// The positioned formats place each run at its laid-out place. They use the rep's display
// list, building it on measure when the rep has none (the rep's size and page stay).
//
// SVG elements in user units of 1/96 inch; texts, font names and attributes escaped. With
// the document's pictures, frame pictures and shadows alike are embedded once. A shadow is
// taken from ahead when given (its pictures made for this document's pictures).
void RenderSVG(QIODevice& out, TRep& Rep, TMeasureCanvas* measure, TSvgPictures* pictures = nullptr,
               TShadowsAhead* ahead = nullptr);
// An absolutely positioned block holding spans placed in mm within it; no shadows and no
// pictures.
void RenderHTML(QIODevice& out, TRep& Rep, TMeasureCanvas* measure);
// Shadow, box and text on the current PDF page; a shadow like one drawn before in the
// document is drawn from the same image. A shadow is taken from ahead when given (its
// pictures made for this document).
void RenderPDF(TPrintPDF& pdf, TRep& Rep, TMeasureCanvas* measure, bool RemoveEmptyLines,
               TShadowsAhead* ahead = nullptr);

} // namespace tuvo
