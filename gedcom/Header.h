#pragma once

#include <QString>

// The HEAD record: the facts of the file and its producer, its character set, and the
// custom tags that the producer is known to use for events.
namespace tuvo {

class TGedcomReader;

// Called on the HEAD line; reads every deeper line.
void ReadHead(TGedcomReader& f);
// The producer presets of a HEAD.SOUR value (custom event tags, the character set).
void ApplyProducerPresets(TGedcomReader& f, const QString& sour);

} // namespace tuvo
