#pragma once

#include "charts/output/GraphOutput.h"

#include <utility>

// A book chains outputs (title page, table of contents, trees, lists, pedigree pages) into
// one document whose page numbers run on from section to section. It maps book pages to
// section pages, hands its paper and margins down, lays the sections out in order and
// draws or writes the section that holds a page.
namespace tuvo {

class TGraphBook final : public TGraphOutput {
public:
    TGraphBook();
    ~TGraphBook() override;

    void Build() override;
    // Lays out sections in order until the book page is ready. When a section shows the
    // book's page count, the whole book is laid out, and the sections that showed it (or
    // an unknown first page of another section) are laid out a second time with the count.
    void PreparePage(int page) override;
    void Throw() override;
    void ThrowDisplayLists() override;
    // The caption of the section page that makes the book page, laid out first when it is
    // not yet; empty outside the book.
    QString caption(int page) const override;
    void Render(double zoom, bool showselection, bool hideshadows) override;
    // A book has no SVG form: its trees would make several drawings in one file.
    void RenderSVG(QIODevice& out) override;
    void RenderHTML(QIODevice& out) override;
    // One byte order mark at the start, then every section's text.
    void RenderTXT(QIODevice& out) override;
    void RenderRTF(QIODevice& out, const QStringList& fonts, const QStringList& colors) override;
    void RenderPDF(TPrintPDF& pdf, const QStringList& fonts) override;
    void SelectIndi(TIndividual* indi) override;
    TRep* RepAt(int pg, double x, double y) override;
    void RepsIn(int pg, double ax, double ay, double adx, double ady, std::vector<TRep*>& repl) override;
    std::unique_ptr<TBookmark> CreateBookmark() override;
    TGraphOutputList* BookSections() override { return &sections; }
    QStringList EnumFontNames(bool seperatestyles) const override;
    QStringList EnumColors() const override;
    bool OffersRTF() const override;
    bool OffersSVG() const override { return false; }

    // The section (from 0) and its page (from 1) that make a book page, after laying the
    // book out up to it; {-1, -1} outside the book.
    std::pair<int, int> PageToSection(int pageno);

    TGraphOutputList sections;

private:
    // The same from what is laid out already.
    std::pair<int, int> Locate(int pageno) const;
    void TakePaper();
    // The section of the page to draw (destpage), given that page and the canvas; nullptr
    // outside the book.
    TGraphOutput* SectionToDraw();
    // Hands paper, margins, canvas and host to a section.
    void Equip(TGraphOutput& section);
    // Lays the section out up to its page (INT_MAX: to its end) a page at a time, so the
    // user sees progress and may cancel; false when cancelled.
    bool PrepareSection(TGraphOutput& section, int upto, int index);
    // The sections' offsets from their page counts; true when one changed.
    bool Renumber();
    // The sum of the sections' page counts.
    std::int32_t PageCount() const;

    bool preparing = false;
};

// Makes the factory give books, their title page and their table of contents.
void RegisterBookKinds();

} // namespace tuvo
