#pragma once

#include "gedcom/WriteContext.h"
#include "model/EventCodes.h"

// The level-0 records of a GEDCOM file, one writer per kind. Each writes one record inside
// its own guard: any failure ends the write with EGedcomWriteError whose text names the
// record ("Error writing individual record for "Anna Berg" :<reason>").
namespace tuvo {

class TIndividual;
class TFamily;
class TNote;
class TMultimedia;
class TSource;
class TRepository;
class TLocation;
class TTask;
class TSubmitter;

// The child relation words of the pedigree lines ("BIRTH", "ADOPTED" ...); "?" for unknown.
QLatin1StringView ChildRelStr(TChildRelation relation);

void WriteIndividualRecord(TGedcomWriteContext& ctx, TIndividual& person);
void WriteFamilyRecord(TGedcomWriteContext& ctx, TFamily& family);
// The error of a failure while the record was written, as the record writers give it; for
// failures found after the record was formatted (its bytes could not go to the file).
QString RecordWriteErrorText(const TIndividual& person, const QString& reason);
QString RecordWriteErrorText(const TFamily& family, const QString& reason);
void WriteNoteRecord(TGedcomWriteContext& ctx, const TNote& note);
void WriteMediaRecord(TGedcomWriteContext& ctx, const TMultimedia& medium);
void WriteSourceRecord(TGedcomWriteContext& ctx, const TSource& source);
void WriteRepositoryRecord(TGedcomWriteContext& ctx, const TRepository& repository);
void WriteLocationRecord(TGedcomWriteContext& ctx, const TLocation& place);
void WriteTaskRecord(TGedcomWriteContext& ctx, const TTask& task);
// Whether a research task is written in this run.
bool TaskIsWritten(const TGedcomWriteContext& ctx, const TTask& task);
// The submitter record, always with the id "@SUBM@"; nullptr writes "NAME unknown" only.
void WriteSubmitterRecord(TGedcomWriteContext& ctx, const TSubmitter* submitter);

} // namespace tuvo
