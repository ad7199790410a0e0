#pragma once

#include "gedcom/GedcomReader.h"
#include "model/StringHashTable.h"

#include <QString>
#include <QVarLengthArray>

#include <string>
#include <vector>

// The reader of an INDI record: the person's own lines here, the name lines in
// IndividualNameRecordReader.cpp.
namespace tuvo {

class TEvent;
class TIndividual;
class TMultimedia;
class TName;
class TNote;

void READindi(TGedcomReader& f);

// The tags the individual and family readers hand to the event reader.
bool IsGedcomEventTag(TAGs tag);

// One person being read, with the state its lines share.
class IndividualReader {
public:
    explicit IndividualReader(TGedcomReader& f) : f(f) {}
    void read();

private:
    friend struct IndividualReaderTest;

    void line(TAGs tag, TAGs parent, int depth);
    void restrictionLine(TAGs parent, int depth);
    void otherLine(TAGs tag, TAGs parent, int depth);
    void byPath(TAGs tag, TAGs parent);
    QString tagPath() const;
    void noteLine(TAGs tag, TAGs parent, int depth);
    void residenceLine(TAGs tag);
    void ageText(const QString& value);
    void parentRelation(const char* side, int depth, TAGs parent, const char* context);
    void inlineMedium();
    TEvent* primaryEvent(TEventCode code, const char* implicitMessage);
    TEvent* addEvent(TEvent* e);
    TEvent* addNewEvent(TEventCode code, const QString& type, const QString& place = {});
    void finish();
    void unknown(const QString& key);

    // Name lines (IndividualNameRecordReader.cpp). True when the line was a name line.
    bool nameLine(TAGs tag, TAGs parent, int depth);
    bool nameInNote(const QString& value);
    TName* selectedByParent(TAGs parent) const;
    void nameLineNAME(QStringView value);
    void nameLineGIVN(TAGs parent, QStringView value);
    void nameLineSURN(TAGs parent, QStringView value);
    void nameLinePiece(TAGs tag, TAGs parent, QStringView value);
    void nameLineTYPE(TAGs parent, QStringView value);
    void nameLineSECG(QStringView value);
    void nameFromPath(const QString& value, const char* noteText);

    TGedcomReader& f;
    TIndividual* p = nullptr;
    int start = 0;
    // The tag of the line at each depth below the record, and the key of a line whose tag
    // is unknown; the usual depths stay inside the reader and a known tag costs no copy.
    struct LevelTag {
        TAGs tag = tagunknown;
        std::string key;
    };
    QVarLengthArray<LevelTag, 8> levelTags;
    TAGs level1Tag = tagunknown;

    // Person state.
    pStringHashTableEntry lastFamc = nullptr;
    QString pendingCause;
    bool hasPendingCause = false;
    QString pendingPhoto;
    TMultimedia* lastPhoto = nullptr;
    TEvent* title2 = nullptr;
    TEvent* title3 = nullptr;
    bool seenAFN = false, seenRIN = false, seenRFN = false;

    // Name state.
    TName* mainName = nullptr;
    TName* romanName = nullptr;
    TName* phoneticName = nullptr;
    QByteArray givenValue; // as stored: mostly shares the given names it equals
};

} // namespace tuvo
