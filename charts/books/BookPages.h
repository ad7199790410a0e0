#pragma once

#include "charts/lists/GraphList.h"

// The two pages a book opens with: the title page, whose single area the layout fills,
// and the table of contents, one line per listed section with the book page it starts on.
namespace tuvo {

class TTableOfContents final : public TGraphList {
public:
    TTableOfContents();
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

class TUserDefinedPage final : public TGraphList {
public:
    void Build() override;
    QString caption(int page) const override;
    std::vector<TRenderContents*> UsedContentsList() override;
};

} // namespace tuvo
