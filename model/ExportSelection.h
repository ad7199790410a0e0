#pragma once

#include "model/EventCodes.h"

#include <cstdint>
#include <vector>

// Which persons an export writes, and with what privacy. The selection is the set of
// persons of FAMtree in export mode (TIndividual::IsExporting); these routines only ever
// add persons to it. Clearing it is TFamTree::ClearAllTagsForExport.
namespace tuvo {

class TFamTree;
class TIndividual;

// How living persons are protected.
enum TOptionsLiving : std::uint8_t { olRemoveIndi, olRemoveData, olRemoveDataAndName, olAll };

// The choices of an export. The defaults are the ones the export wizard starts with.
struct TExportOptions {
    TOptionsLiving OptionsLiving = olAll;
    bool OptionsWithConfidentialData = false;
    bool OptionsWithSources = true;
    bool OptionsWithNotes = true;
    TMediaExportOption OptionsWithMedia = meoAll;
    bool OptionsINcludeMedia = false; // the media files are copied too (portable copy)
};

// Every person of the tree.
void ExportAll(TFamTree& tree);
// The person and every ancestor through every parent family. Walks a work list, so that a
// long chain of parents cannot exhaust the stack; the marks stop cycles.
void ExportAncestors(TIndividual* indi);
// The person, and down to kExportGenerations generations below (the person is generation
// 0): the partner of every partnership and its children. Partners' own parents and other
// partnerships are not followed.
inline constexpr int kExportGenerations = 100;
void ExportDescendents(TIndividual* indi);
// The ancestors of the person, then the descendants of every person marked when the pass
// over the tree's list reaches it.
void ExportRelatives(TIndividual* indi);

// The persons in export mode, in the tree's order.
std::vector<TIndividual*> ExportingPersons(const TFamTree& tree);

// How the writer is to write what PrepareExport marked.
struct TExportWriteArguments {
    bool full = false;                // the whole tree, nothing filtered
    bool reduceliving = false;        // living persons lose data
    bool keepfirstnameandsex = false; // reduced persons keep given names and sex
    bool exportfilename = false;      // media FILE lines carry the export file name
};

// Takes the living out of the selection when they are not exported, marks everything the
// export writes (TFamTree::PrepareForExport) and tells how to write it. The whole tree
// is written only when nothing is filtered and every person is selected.
TExportWriteArguments PrepareExport(TFamTree& tree, const TExportOptions& options);

} // namespace tuvo
