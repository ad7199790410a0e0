/*
 * Creates the items and sort keys the content dialog adds, and reads or rewrites the quoted part
 * of an item's path. A path is plain text: optional steps, then a literal in quotes, with an
 * equals sign after the opening quote marking a formula. The functions that take a path return a
 * new string or item and leave the argument as it was; only KeepSubheaderOnFirst changes the list
 * it is given.
 */
#include "chartwindow/ContentListEdits.h"

#include <algorithm>

namespace tuvo {

namespace {

const QString kNewline = QStringLiteral("<NEWLINE>");
const QString kFormulaStart = QStringLiteral("\"=");

// The marker is looked up before the new text goes in, so entered text that contains a marker is
// left alone. Without a marker the path comes back unchanged.
QString replaceLast(const QString& path, const QString& marker, const QString& by)
{
    QString result = path;
    const qsizetype at = result.lastIndexOf(marker);
    if (at >= 0)
        result.replace(at, marker.size(), by);
    return result;
}

} // namespace

std::unique_ptr<TRenderContent> NewContentItem(const QString& path, TRenderAlignment alignment)
{
    if (path == kNewline)
        return TRenderContent::CreateNewline();
    auto item = std::make_unique<TRenderContent>(path, alignment);
    item->basicfont.name.clear();
    // "PICTURE.<NEWLINE>" contains PICTURE as well; the newline test keeps such a line break from
    // getting a picture box.
    if (!item->newline && path.contains(QLatin1String("PICTURE"))) {
        item->frame = std::make_unique<TRenderFrame>();
        item->frame->WidthMode = smConstant;
        item->frame->WidthSetup = 40;
        item->frame->HeightMode = smConstant;
        item->frame->HeightSetup = 40;
    }
    return item;
}

std::unique_ptr<TSortEntry> NewSortKey(const QString& path)
{
    auto key = std::make_unique<TSortEntry>();
    key->infostr = path;
    key->nullhandling = sortnullslast;
    key->ascending = true;
    key->createsubheader = false;
    return key;
}

QString WithUserText(const QString& path, const QString& text)
{
    return replaceLast(path, QStringLiteral("<USER>"), QLatin1Char('"') + text + QLatin1Char('"'));
}

QString WithExpression(const QString& path, const QString& formula)
{
    return replaceLast(path, QStringLiteral("<EXPRESSION>"), kFormulaStart + formula + QLatin1Char('"'));
}

bool IsFormulaPath(const QString& infostr)
{
    return infostr.contains(kFormulaStart);
}

bool IsTextPath(const QString& infostr)
{
    // A formula has a quote too, so it must be ruled out here. A text that begins with an equals
    // sign counts as a formula.
    return infostr.contains(QLatin1Char('"')) && !IsFormulaPath(infostr);
}

QString FormulaOfPath(const QString& infostr)
{
    const qsizetype at = infostr.indexOf(kFormulaStart);
    if (at < 0)
        return {};
    const qsizetype from = at + kFormulaStart.size();
    // For A."=1+2" the size is 8 and from is 4, which leaves 3 characters: 1+2. The lower bound of
    // 0 matters when the closing quote is absent, as mid with a negative length returns the whole
    // rest.
    return infostr.mid(from, std::max<qsizetype>(0, infostr.size() - 1 - from));
}

QString TextOfPath(const QString& infostr)
{
    const qsizetype at = infostr.indexOf(QLatin1Char('"'));
    if (at < 0)
        return {};
    return infostr.mid(at + 1, std::max<qsizetype>(0, infostr.size() - 2 - at));
}

QString ReplaceFormula(const QString& infostr, const QString& formula)
{
    // Searches for the bare quote, so a text item can become a formula as well. Without a quote
    // the result is the formula alone; left with -1 would keep the entire old path.
    const qsizetype at = infostr.indexOf(QLatin1Char('"'));
    return infostr.left(std::max<qsizetype>(0, at)) + kFormulaStart + formula + QLatin1Char('"');
}

QString ReplaceText(const QString& infostr, const QString& text)
{
    const qsizetype at = infostr.indexOf(QLatin1Char('"'));
    return infostr.left(std::max<qsizetype>(0, at)) + QLatin1Char('"') + text + QLatin1Char('"');
}

// formerFirst is taken before the edit and must still be alive here. If A with a subheader and B
// without one change places, B ends up with it and A without.
void KeepSubheaderOnFirst(TSortList& list, TSortEntry* formerFirst)
{
    if (list.items.empty() || !formerFirst || list.items.front().get() == formerFirst)
        return;
    TSortEntry& first = *list.items.front();
    std::swap(first.createsubheader, formerFirst->createsubheader);
    std::swap(first.subheadernum, formerFirst->subheadernum);
}

} // namespace tuvo
