#include "charts/output/PageReps.h"

#include "charts/output/GraphOutput.h"
#include "formula/ParserObjects.h"
#include "layout/contents/RepPaths.h"
#include "model/Date.h"
#include "model/FamTree.h"
#include "model/PropertyPaths.h"
#include "model/Submitter.h"
#include "model/TuvoObject.h"
#include "platform/Clock.h"
#include "platform/Latin1.h"
#include "settings/Language.h"

#include <QFileInfo>

namespace tuvo {

namespace {

TSubmitter* firstSubmitter()
{
    return FAMtree && FAMtree->SUBMitters ? FAMtree->SUBMitters->Items(0) : nullptr;
}

// The steps every one of these boxes answers first; nothing for any other field.
std::optional<QString> commonStep(const TInfoPath& step)
{
    if (step.field == kNewLineStep)
        return step.field;
    if (IsLiteral(step.field))
        return LiteralText(step.field);
    return std::nullopt;
}

// "1" on a page not laid out yet; else the page within the book.
QString pageNumberText(const TRep& rep, const TGraphOutput& output)
{
    return rep.page <= 0 ? QStringLiteral("1") : QString::number(output.bookpageoffset + rep.page);
}

QString todayText()
{
    const QDate today = clock().today();
    TDate date;
    date.notreetouch = true;
    date.day = std::uint16_t(today.day());
    date.month = std::uint16_t(today.month());
    date.year = std::uint16_t(today.year());
    return date.GetStr();
}

// The fields a page header shares with the areas of a user-defined page.
std::optional<QString> pageField(const TRep& rep, const TGraphOutput& output, const TInfoPath& step)
{
    if (step.field == L("TITLE"))
        return output.caption(rep.page);
    if (step.field == L("PAGENO"))
        return pageNumberText(rep, output);
    if (step.field == L("FILENAME"))
        return FAMtree ? QFileInfo(FAMtree->GEDfilename).fileName() : QString();
    if (step.field == L("DATE"))
        return todayText();
    if (step.field == L("LAYOUTNAME"))
        return output.LayoutName;
    if (step.field == L("SUBM")) {
        const TSubmitter* submitter = firstSubmitter();
        return submitter ? submitter->GetInfo(step.rest) : QString();
    }
    return std::nullopt;
}

// The subheader that governs page P (first) or the last further one that starts on it.
QString subHeaderTitle(const TSubHeaderSource& list, int P, bool first)
{
    const TRep* previous = nullptr;
    const TRep* firstHeader = nullptr;
    const TRep* lastHeader = nullptr;
    const bool kept = list.PageSubHeaders(P, firstHeader, lastHeader);
    for (int i = 0; !kept && i < list.EntryCount(); ++i) {
        const TRep* entry = list.Entry(i);
        if (!entry)
            continue;
        const bool isSubHeader = dynamic_cast<const TSubHeaderRep*>(entry) != nullptr;
        // A page that begins with entries stands under the subheader carried over.
        if (entry->page == P && !isSubHeader && !dynamic_cast<const TOutputRep*>(entry) && !firstHeader)
            firstHeader = previous;
        if (!isSubHeader)
            continue;
        if (entry->page < P)
            previous = entry;
        else if (entry->page == P) {
            if (!firstHeader)
                firstHeader = entry;
            else
                lastHeader = entry;
        }
    }
    if (first)
        return firstHeader ? firstHeader->GetInfo(QStringLiteral("TITLE")) : QStringLiteral("XXX");
    return lastHeader ? lastHeader->GetInfo(QStringLiteral("TITLE")) : QString();
}

void performTuvoMethod(TParserTree& p)
{
    if (p.FuncName().startsWith(L("TUVO."), Qt::CaseInsensitive))
        TuvoObject.PerformMethod(p);
}

void addTuvoEntry(TParserObjects& catalogue)
{
    catalogue.AddItem(QStringLiteral("TUVO"), vtNull, 0, TTuvoObject::getProperties());
}

std::unique_ptr<TParserObjects> pageCatalogue()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 8212);
    catalogue->AddItem(QStringLiteral("PAGENO"), vtString, 8213);
    catalogue->AddItem(QStringLiteral("FILENAME"), vtString, 8214);
    catalogue->AddItem(QStringLiteral("LAYOUTNAME"), vtString, 5699);
    catalogue->AddItem(QStringLiteral("DATE"), vtString, 8215);
    catalogue->AddItem(QStringLiteral("SUBM"), vtNull, 5850, TSubmitter::getProperties());
    addTuvoEntry(*catalogue);
    return catalogue;
}

TOutputPageInfo pageInfoOf(const TGraphOutput* output)
{
    return output ? TOutputPageInfo{output->bookpageoffset, output->book != nullptr} : TOutputPageInfo{};
}

} // namespace

void InstallOutputPageReader()
{
    setOutputPageReader(&pageInfoOf);
}

// ---- page header, footer and background

TOutputRep::TOutputRep(TGraphOutput* _output, TRepOwnerList* ARepList, TRenderContents* AContents)
    : TRep(AContents, _output, ARepList, nullptr), output(_output)
{
}

TOutputRep::~TOutputRep()
{
    output = nullptr;
}

QString TOutputRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (auto common = commonStep(step))
        return *common;
    if (!output)
        return {};
    if (auto shared = pageField(*this, *output, step))
        return *shared;
    if (step.field == L("NUMPAGES"))
        return output->NumPagesText();
    if (step.field == L("SUBHEADERS")) {
        const auto* list = dynamic_cast<const TSubHeaderSource*>(output);
        if (list && step.rest == L("FIRST"))
            return subHeaderTitle(*list, page, true);
        if (list && step.rest == L("LAST"))
            return subHeaderTitle(*list, page, false);
    }
    return {};
}

int TOutputRep::GetInfoCount(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (step.field == L("SUBM"))
        if (const TSubmitter* submitter = firstSubmitter())
            return submitter->GetInfoCount(step.rest);
    return 1;
}

void TOutputRep::PerformMethod(TParserTree& p) const
{
    performTuvoMethod(p);
}

std::unique_ptr<TParserObjects> TOutputRep::getProperties()
{
    return pageCatalogue();
}

// ---- areas of a user-defined page

TFreeRep::TFreeRep(TGraphOutput* AParentOutput, TRepOwnerList* ARepList, TRenderContents* AContents)
    : TRep(AContents, AParentOutput, ARepList, nullptr)
{
}

QString TFreeRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (auto common = commonStep(step))
        return *common;
    if (!parentoutput)
        return {};
    return pageField(*this, *parentoutput, step).value_or(QString());
}

void TFreeRep::PerformMethod(TParserTree& p) const
{
    performTuvoMethod(p);
}

std::unique_ptr<TParserObjects> TFreeRep::getProperties()
{
    return pageCatalogue();
}

// ---- table of contents

TTableOfContentsRep::TTableOfContentsRep(TGraphOutput* AParentOutput, TGraphOutput* AReferencedOutput,
                                         TRepOwnerList* ARepList, TRenderContents* AContents)
    : TRep(AContents, AParentOutput, ARepList, nullptr), referencedoutput(AReferencedOutput)
{
}

TTableOfContentsRep::~TTableOfContentsRep()
{
    referencedoutput = nullptr;
}

QString TTableOfContentsRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (auto common = commonStep(step))
        return *common;
    if (!referencedoutput)
        return {};
    if (step.field == L("TITLE"))
        return referencedoutput->caption(0);
    if (step.field == L("XREFPAGENO")) {
        // A section not laid out yet has no offset: the table is laid out again later.
        if (referencedoutput->preparedpages <= 0 && referencedoutput != parentoutput) {
            if (parentoutput)
                parentoutput->relayout = true;
            return QStringLiteral("#NA#");
        }
        return QString::number(referencedoutput->bookpageoffset + 1);
    }
    return {};
}

void TTableOfContentsRep::PerformMethod(TParserTree& p) const
{
    performTuvoMethod(p);
}

std::unique_ptr<TParserObjects> TTableOfContentsRep::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 8212);
    catalogue->AddItem(QStringLiteral("XREFPAGENO"), vtString, 8213);
    addTuvoEntry(*catalogue);
    return catalogue;
}

// ---- subheaders

TSubHeaderRep::TSubHeaderRep(std::int32_t Alng_prefix, const QString& Atitle, TRenderContents* AContents,
                             TGraphOutput* AParentOutput, TRepOwnerList* AParentList)
    : TRep(AContents, AParentOutput, AParentList, nullptr), lng_prefix(Alng_prefix), title(Atitle)
{
}

QString TSubHeaderRep::GetInfo(const QString& Info) const
{
    const TInfoPath step = SplitInfo(Info);
    if (auto common = commonStep(step))
        return *common;
    if (step.field == L("TITLE"))
        return lng_prefix > 0 ? getLNG(lng_prefix) + title : title;
    if (step.field == L("PAGENO"))
        return QString::number(page);
    return {};
}

void TSubHeaderRep::PerformMethod(TParserTree& p) const
{
    performTuvoMethod(p);
}

std::unique_ptr<TParserObjects> TSubHeaderRep::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TITLE"), vtString, 5682);
    addTuvoEntry(*catalogue);
    return catalogue;
}

} // namespace tuvo
