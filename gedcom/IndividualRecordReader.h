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
    // The answers to the tags of a person's lines (line() picks them from a table).
    void indiLineADDR(TAGs, TAGs, int);
    void indiLineResidence(TAGs, TAGs, int);
    void indiLineAFN(TAGs, TAGs, int);
    void indiLineAGE(TAGs, TAGs, int);
    void indiLineASSO(TAGs, TAGs, int);
    void indiLineRELA(TAGs, TAGs, int);
    void indiLineInlineMedium(TAGs, TAGs, int);
    void indiLineTITRE(TAGs, TAGs, int);
    void indiLineDeathCause(TAGs, TAGs, int);
    void indiLineCHAN(TAGs, TAGs, int);
    void indiLineMODIF(TAGs, TAGs, int);
    void indiLineCREA(TAGs, TAGs, int);
    void indiLineCREAT(TAGs, TAGs, int);
    void indiLineCONC(TAGs, TAGs, int);
    void indiLineGodfather(TAGs, TAGs, int);
    void indiLineGODP(TAGs, TAGs, int);
    void indiLineFACT(TAGs, TAGs, int);
    void indiLineHEIM(TAGs, TAGs, int);
    void indiLineFAMC(TAGs, TAGs, int);
    void indiLineFAMS(TAGs, TAGs, int);
    void indiLineFREL(TAGs, TAGs, int);
    void indiLineMREL(TAGs, TAGs, int);
    void indiLinePEDI(TAGs, TAGs, int);
    void indiLineSTAT(TAGs, TAGs, int);
    void indiLineOBJE(TAGs, TAGs, int);
    void indiLinexPHOTO(TAGs, TAGs, int);
    void indiLineREFN(TAGs, TAGs, int);
    void indiLineRIN(TAGs, TAGs, int);
    void indiLineRFN(TAGs, TAGs, int);
    void indiLineHomePerson(TAGs, TAGs, int);
    void indiLineRESN(TAGs, TAGs, int);
    void indiLineSEX(TAGs, TAGs, int);
    void indiLineSOUR(TAGs, TAGs, int);
    void indiLineTODO(TAGs, TAGs, int);
    void indiLineUID(TAGs, TAGs, int);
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
    bool notANameLine(TAGs tag, TAGs parent, int depth);
    QStringView nameValue();
    void nameFailed(const char* message);
    bool nameLineNAME(TAGs tag, TAGs parent, int depth);
    bool nameLineCONC(TAGs tag, TAGs parent, int depth);
    bool nameLineVariant(TAGs tag, TAGs parent, int depth);
    bool nameLineGIVN(TAGs tag, TAGs parent, int depth);
    bool nameLineSURN(TAGs tag, TAGs parent, int depth);
    bool nameLinePiece(TAGs tag, TAGs parent, int depth);
    bool nameLineTYPE(TAGs tag, TAGs parent, int depth);
    bool nameLineSECG(TAGs tag, TAGs parent, int depth);
    bool nameLineNAMS(TAGs tag, TAGs parent, int depth);
    bool nameLineNICK(TAGs tag, TAGs parent, int depth);
    bool nameLineRUFNAME(TAGs tag, TAGs parent, int depth);
    bool nameLineMARNM(TAGs tag, TAGs parent, int depth);
    bool nameLineALIA(TAGs tag, TAGs parent, int depth);
    bool nameLineAKA(TAGs tag, TAGs parent, int depth);
    bool nameLineAKAN(TAGs tag, TAGs parent, int depth);
    bool nameLineSURB(TAGs tag, TAGs parent, int depth);
    bool nameLineSOUR(TAGs tag, TAGs parent, int depth);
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
    // The main name is a further name of this program's file that is general because no
    // TYPE said otherwise (yet).
    bool mainNameGeneralByDefault = false;
    TName* romanName = nullptr;
    TName* phoneticName = nullptr;
    QByteArray givenValue; // as stored: mostly shares the given names it equals
};

} // namespace tuvo
