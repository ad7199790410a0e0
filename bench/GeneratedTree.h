#pragma once

// What the report benchmarks share: the engine set up in English, a generated family file
// read into a new tree, and the fields of their layouts.
#include "bench/GeneratedGedcom.h"
#include "gedcom/GedcomReader.h"
#include "gedcom/ReaderDispatch.h"
#include "gedcom/TagTable.h"
#include "layout/contents/RecordReps.h"
#include "layout/template/RenderSettings.h"
#include "model/EventCodes.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "settings/Language.h"

#include <memory>

namespace tuvo::bench {

// Generates a family file of the given size and reads it into a new tree; false when it
// could not be written or read. The caller removes the file. ancestorGenerations as for
// generateTempGedcom.
inline bool readGeneratedTree(std::int64_t persons, GeneratedGedcom& file, int ancestorGenerations = 0)
{
    setLanguage(lngENGLISH);
    InstallRepFactory();
    InitEventCodeTables();
    InitGEDCOMtags();
    InstallRecordReaders();
    if (!generateTempGedcom(persons, file, ancestorGenerations))
        return false;
    NewFamTree();
    TGedcomReadOptions options;
    options.filename = file.name;
    options.ExceptionsToNotesSetting = etnNoNotes;
    return READgedcomFile(options).ok();
}

// The generated tree of that size as the open tree, read once while the size stays the same;
// false when it could not be made.
inline bool generatedTreeOf(std::int64_t persons, int ancestorGenerations = 0)
{
    static std::int64_t loaded = 0;
    static int loadedGenerations = 0;
    if (loaded == persons && loadedGenerations == ancestorGenerations && FAMtree)
        return true;
    GeneratedGedcom file;
    const bool ok = readGeneratedTree(persons, file, ancestorGenerations);
    QFile::remove(file.name);
    loaded = ok ? persons : 0;
    loadedGenerations = ancestorGenerations;
    return ok;
}

// The first person of the open tree from the position on (step 1) or back (step -1) who
// has parents, so that a walk over relatives has somewhere to go; about half of the
// generated persons have none.
inline TIndividual* withParents(int position, int step)
{
    const TIndividuals& persons = *FAMtree->INDIviduals;
    for (; position >= 0 && position < persons.count(); position += step)
        if (persons[position]->ChildOfFamilies.count() > 0)
            return persons[position];
    return persons[0];
}

// A field of a layout block in 10 pt Arial.
inline void addField(TRenderContents& block, const char* path, bool newline = false)
{
    auto item = std::make_unique<TRenderContent>(QString::fromUtf8(path), raLeft);
    item->newline = newline;
    item->basicfont.name = QStringLiteral("Arial");
    item->basicfont.size = 10;
    block.Add(std::move(item));
}

// A4 upright with 10 mm margins, and a header with the title and "page/pages".
inline void a4WithPageHeader(TRenderSettings& layout)
{
    layout.PaperWidth = 210;
    layout.PaperHeight = 297;
    layout.PrintWidth = 190;
    layout.LeftMargin = layout.RightMargin = layout.TopMargin = layout.BottomMargin = 10;
    for (const char* path : {"TITLE", "\" \"", "PAGENO", "\"/\"", "NUMPAGES"})
        addField(layout.HeaderContents(), path);
}

} // namespace tuvo::bench
