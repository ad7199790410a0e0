#include "charts/books/BookPages.h"

#include "charts/output/PageReps.h"
#include "layout/template/RenderSettings.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

constexpr int kTextTableOfContents = 11015;
constexpr int kTextTitlePage = 11017;

} // namespace

TTableOfContents::TTableOfContents()
{
    // The table does not list itself.
    bookincludeintoc = false;
}

void TTableOfContents::Build()
{
    StartBuild();
    optionalfields = {};
    if (book)
        if (TGraphOutputList* sections = book->BookSections())
            for (const auto& section : *sections)
                if (section->bookincludeintoc)
                    replist.Add(std::make_unique<TTableOfContentsRep>(this, section.get(), &replist,
                                                                      &rendersettings->TOCcontents()));
    EndBuild();
}

QString TTableOfContents::caption(int) const
{
    return getLNG(kTextTableOfContents);
}

std::vector<TRenderContents*> TTableOfContents::UsedContentsList()
{
    std::vector<TRenderContents*> used = TGraphList::UsedContentsList();
    used.push_back(&rendersettings->TOCcontents());
    return used;
}

void TUserDefinedPage::Build()
{
    StartBuild();
    replist.Add(std::make_unique<TFreeRep>(this, &replist, &rendersettings->UserDefinedContents()));
    EndBuild();
}

QString TUserDefinedPage::caption(int) const
{
    return getLNG(kTextTitlePage);
}

std::vector<TRenderContents*> TUserDefinedPage::UsedContentsList()
{
    std::vector<TRenderContents*> used = TGraphList::UsedContentsList();
    used.push_back(&rendersettings->UserDefinedContents());
    return used;
}

} // namespace tuvo
