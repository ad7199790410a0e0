#pragma once

#include "layout/contents/Rep.h"

#include <QString>

#include <cstdint>
#include <memory>

// The boxes that belong to an output itself rather than to a record: page header, footer
// and background, the areas of a user-defined page, the entries of a table of contents,
// and the subheaders of lists and generation headers of trees. Their field paths answer
// from the output: title, page number, page count, file name, date, layout, submitter.
namespace tuvo {

class TParserObjects;

// What a header or footer asks a list about its entries, to name the subheaders of a
// page. The list engine implements it.
class TSubHeaderSource {
public:
    virtual ~TSubHeaderSource() = default;
    // The list's entries in list order, subheaders, headers and footers included.
    virtual int EntryCount() const = 0;
    virtual const TRep* Entry(int index) const = 0;
    // The subheader that governs a page and the last further one on it, for a list that
    // keeps them page by page (either may be null); false to have the entries walked.
    virtual bool PageSubHeaders(int page, const TRep*& first, const TRep*& last) const
    {
        (void)page, (void)first, (void)last;
        return false;
    }
};

// The header, footer or background of a page of a tree or list.
class TOutputRep final : public TRep {
public:
    TOutputRep(TGraphOutput* _output, TRepOwnerList* ARepList, TRenderContents* AContents);
    ~TOutputRep() override;

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString& Info) const override;
    void PerformMethod(TParserTree& p) const override;
    static std::unique_ptr<TParserObjects> getProperties();

    TGraphOutput* output = nullptr; // not owned
};

// An area of a user-defined page.
class TFreeRep final : public TRep {
public:
    TFreeRep(TGraphOutput* AParentOutput, TRepOwnerList* ARepList, TRenderContents* AContents);

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString&) const override { return 1; }
    void PerformMethod(TParserTree& p) const override;
    static std::unique_ptr<TParserObjects> getProperties();
};

// One entry of a book's table of contents.
class TTableOfContentsRep final : public TRep {
public:
    TTableOfContentsRep(TGraphOutput* AParentOutput, TGraphOutput* AReferencedOutput, TRepOwnerList* ARepList,
                        TRenderContents* AContents);
    ~TTableOfContentsRep() override;

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString&) const override { return 1; }
    void PerformMethod(TParserTree& p) const override;
    static std::unique_ptr<TParserObjects> getProperties();

    TGraphOutput* referencedoutput = nullptr; // the section it stands for; not owned
};

// A subheader of a list or a generation header of a tree.
class TSubHeaderRep final : public TRep {
public:
    TSubHeaderRep(std::int32_t Alng_prefix, const QString& Atitle, TRenderContents* AContents,
                  TGraphOutput* AParentOutput, TRepOwnerList* AParentList);

    QString GetInfo(const QString& Info) const override;
    int GetInfoCount(const QString&) const override { return 1; }
    void PerformMethod(TParserTree& p) const override;
    static std::unique_ptr<TParserObjects> getProperties();

    std::int32_t lng_prefix = 0; // user text put before the title; 0 for none
    QString title;
    std::int32_t generation = 0;
};

// Lets the reps of records read their output's book offset. Called once at start-up.
void InstallOutputPageReader();

} // namespace tuvo
