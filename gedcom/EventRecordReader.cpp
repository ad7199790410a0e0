/*
 * Reads one event record, its own line and the lines below it, into a new event for a person, a
 * family or another owner. The event line fixes the code and decides whether its value is a type,
 * a descriptor or a mere sign that the event happened. A handler table then sends each line below
 * to a small method, while flags remember where the line's value went, so that continuation lines
 * and a later TYPE find it. Pointers are kept as ids in an import record. At the end, leftover
 * church-book texts become a citation, and a kind the owner may not have turns into a generic
 * event.
 */
#include "gedcom/EventRecordReader.h"

#include "gedcom/RecordReaderSupport.h"
#include "gedcom/TagHandlers.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/GISclasses.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

// Compares by position in the enum, both ends included, so the codes between evBAPL and evSLGS
// must stay together.
bool isLdsOrdinance(TEventCode code)
{
    return code >= evBAPL && code <= evSLGS;
}

// Depends on the enum order as well. For these codes `eventtype` holds the value of the fact and
// the descriptor its TYPE, the reverse of other events.
bool isAttribute(TEventCode code)
{
    return code >= evCAST && code <= evTITL;
}

// The church-book texts of one event (a church, a register, a register number) wait
// for the line that tells where they belong.
struct ChurchBook {
    QString church, reg, number;

    bool pending() const { return !church.isEmpty() || !reg.isEmpty() || !number.isEmpty(); }
    // Trimming removes the joining blank when one part is empty: no church and the register "1820"
    // give just "1820".
    QString churchAndRegister() const { return (church + QLatin1Char(' ') + reg).trimmed(); }
};

// Made for a single call of read(), since the flags and pending texts describe one event. The
// event is not added to the owner here; read() returns it to the caller.
class EventReader {
public:
    EventReader(TGedcomReader& f, TRecordWithEvents* owner, TIndividual* person, TFamily* family)
        : f(f), owner(owner), person(person), family(family)
    {
    }

    // The closing steps follow the last line because they need the whole event. The emptiness test
    // asks for the import record without creating one, and reclassify() comes last since it may
    // change the code and overrule `typeIsLineValue`.
    TEvent* read()
    {
        e = new TEvent();
        firstLine();
        // line() answers false when its line ends the event and was put back.
        ReadLinesBelow(f, [&](TAGs tag, TAGs parent, int depth) { return line(tag, parent, depth == 1); });
        // Texts that no SOUR line took up are turned into a citation here; otherwise they would be
        // lost with the reader.
        if (church.pending())
            e->AddSourceCit(createDummySource(church.churchAndRegister(), church.number));
        // An event line that says nothing more still says that the event happened.
        if (bareLine && e->Empty() && (!e->xrec() || e->xrec()->Empty()))
            e->occurred = true;
        e->typeIsLineValue = valueInType && !isAttribute(e->code);
        reclassify();
        return e;
    }

private:
    // Settles the code and the place of the line's value before any line below is read, since the
    // handlers branch on both. "BIRT Y" only sets `occurred`. "MARR Y" also puts "Y" into
    // `eventtype`, but leaves `valueInType` false, so a later TYPE replaces it instead of saving
    // it as a descriptor.
    void firstLine()
    {
        TEventCode code = eventcodefromFileTag(f.key(), f.tag());
        const QStringView value = f.valueView();
        // A doubled at-sign at the start stands for one: text, not a pointer.
        const QStringView whole = value.trimmed();
        const bool escapedAt = whole.startsWith(u"@@");
        // "@@home" becomes "@home". The view still points into the same buffer, which the offset
        // of the trailing blanks below relies on.
        const QStringView trimmed = escapedAt ? whole.mid(1) : whole;
        bareLine = trimmed.isEmpty();
        // A fact is an event of the file's own kind, read like one and written back
        // under its own tag.
        if (f.tag() == tagFACT) {
            code = evEVEN;
            e->isFact = true;
        }
        if (code == evNONE) {
            // A tag of its own names the event; its value is kept beside that name.
            code = evEVEN;
            e->eventtype = f.keyString();
            if (!trimmed.isEmpty()) {
                e->SetDescriptor(trimmed.toString());
                valueInDescriptor = true;
            }
        } else if (code == evEVEN || value != u"Y" || code == evDIV || code == evMARR) {
            // For "Tall" followed by two blanks, the trimmed text starts at 0 and has length 4, so
            // the blanks are taken from position 4 on. They wait in `trailingBlanks` and return
            // only if a CONC line follows.
            e->eventtype = f.shared(trimmed);
            // For an event of the file's own kind "Y" is a value like any other ("EVEN Y"
            // with the TYPE "Flag"); for the others it only says that they happened.
            valueInType = !e->eventtype.isEmpty() && (value != u"Y" || code == evEVEN);
            // Blanks at the end belong to the value when a CONC piece continues it.
            if (!e->eventtype.isEmpty() && value.size() > 0 && value.back().isSpace())
                trailingBlanks = value.mid(trimmed.data() - value.data() + trimmed.size()).toString();
        }
        if (value == u"Y")
            e->occurred = true;
        e->code = code;
        if (code == evMARC)
            FAMtree->GEDSource.hasMARC = true;
        if (code == evMARS)
            FAMtree->GEDSource.hasMARS = true;
        // Tests the text from before the at-sign was halved, and excludes the doubled form
        // explicitly, because "@@home" begins with an at-sign too. The id joins the event's notes.
        if (whole.startsWith(u'@') && !escapedAt) // a pointer (IsPointerValue)
            xr().HASHnotes.append(NoteIdEntry(PointerId(f.rawValue())));
    }

    // The import record, made when the event first names something: most events name
    // nothing, and a million of them would each carry an empty one.
    TEventXREF& xr()
    {
        if (!e->xrec())
            e->XREFprepare();
        return *e->xrec();
    }

    void unknown() { f.GEDCOMerror(2, QStringLiteral("unknown tag in EVENT: "), true, e); }

    TAddress& address() { return e->NeedAddress(); }

    // Handles one line below the event; false when the line ends the event.
    bool line(TAGs tag, TAGs parent, bool direct)
    {
        // CONC and CONT are taken out before the table because they need the `direct` flag, and
        // because a CONT can end the event, which the table's void handlers cannot report.
        if (tag == tagCONC)
            return concLine(parent, direct, f.value());
        if (tag == tagCONT)
            return contLine(parent, direct, f.value());
        using Self = EventReader;
        // One table serves all readers: it holds member pointers, and the reader is passed in at
        // the call. A tag not listed goes to otherTag(), which compares the key as text.
        static constexpr TTagHandlers<Self, void(TAGs)> handlers(
            &Self::otherTag,
            {
                {{tagADDR}, &Self::eventLineADDR},
                {{tagAGE}, &Self::eventLineAGE},
                {{tagAGNC}, &Self::eventLineAGNC},
                {{tagASSO, tanASSO, tanSHAR, tanWTN}, &Self::eventLineASSO},
                {{tagCAUS}, &Self::eventLineCAUS},
                {{tagCHAN}, &Self::eventLineCHAN},
                {{tanCREA}, &Self::eventLineCREA},
                {{tanCHUR}, &Self::eventLineCHUR},
                {{tanSTAM}, &Self::eventLineSTAM},
                {{tanREGNR}, &Self::eventLineREGNR},
                {{tagCOMM, tanCOM, tagNOTE}, &Self::eventLineCOMM},
                {{tanCONFIDENTIAL}, &Self::eventLineCONFIDENTIAL},
                {{tanCOR, tagHUSB, tagMAP, tagWIFE}, &Self::ignoredTag},
                {{tanCOU}, &Self::eventLineCOU},
                {{tagDATE}, &Self::eventLineDATE},
                {{tanDEP}, &Self::eventLineDEP},
                {{tagDIV}, &Self::eventLineDIV},
                {{tanEMA, tanEMAI, tagEMAIL, tanEMAIL, tanEMAL, tanEML}, &Self::eventLineEMA},
                {{tagFAMC}, &Self::eventLineFAMC},
                {{tagADOP}, &Self::eventLineADOP},
                {{tagFAX}, &Self::eventLineFAX},
                {{tanGODP}, &Self::eventLineGODP},
                {{tanLABL}, &Self::eventLineLABL},
                {{tanLAD}, &Self::eventLineLAD},
                {{tanLAM}, &Self::eventLineLAM},
                {{tanLAS}, &Self::eventLineLAS},
                {{tanLOD}, &Self::eventLineLOD},
                {{tanLOM}, &Self::eventLineLOM},
                {{tanLOS}, &Self::eventLineLOS},
                {{tagLATI}, &Self::eventLineLATI},
                {{tagLONG}, &Self::eventLineLONG},
                {{tanLOC}, &Self::eventLineLOC},
                {{tagOBJE}, &Self::eventLineOBJE},
                {{tagPHON}, &Self::eventLinePHON},
                {{tagPLAC}, &Self::eventLinePLAC},
                {{tagPOST}, &Self::eventLinePOST},
                {{tanPRI}, &Self::eventLinePRI},
                {{tagQUAY}, &Self::eventLineQUAY},
                {{tagRELA}, &Self::eventLineRELA},
                {{tagRELI}, &Self::eventLineRELI},
                {{tagRESN}, &Self::eventLineRESN},
                {{tanSIC}, &Self::eventLineSIC},
                {{tagSOUR}, &Self::eventLineSOUR},
                {{tagSTAT}, &Self::eventLineSTAT},
                {{tagTEMP}, &Self::eventLineTEMP},
                {{tagTYPE}, &Self::eventLineTYPE},
                {{tanUID}, &Self::eventLineUID},
                {{tanURL, tagWWW}, &Self::eventLineURL},
            });
        handlers(*this, tag, parent);
        return true;
    }

    void eventLineADDR(TAGs) { ReadAddressInto(f, e->NeedAddress()); }

    // The HUSB and WIFE lines are themselves ignored, but the AGE line below them arrives here
    // with that tag as its parent, which tells whose age it is.
    void eventLineAGE(TAGs parent)
    {
        if (parent == tagHUSB)
            e->NeedHusbAge().SetGEDstr(f.value());
        else if (parent == tagWIFE)
            e->NeedWifeAge().SetGEDstr(f.value());
        else if (parent == tagASSO)
            f.GEDCOMerror(2, QStringLiteral("AGE not supported in ASSO context"), true, e);
        else
            e->NeedAge().SetGEDstr(f.value());
    }

    void eventLineAGNC(TAGs) { e->SetAgency(f.valueWithConc()); }

    // Adds the witness at once; a role on a line below is then written to the last entry by
    // setLastRole(), so the order of lines links the two.
    void eventLineASSO(TAGs) { xr().AddWitness(IndividualIdEntry(PointerId(f.rawValue()))); }

    // An ordinance takes no cause, so the text is only reported. concLine() makes the same
    // distinction, or a continuation would bring a cause back in.
    void eventLineCAUS(TAGs)
    {
        if (isLdsOrdinance(e->code))
            f.GEDCOMerror(2,
                          QStringLiteral("CAUSe not supported in ") + QLatin1String(EventCodeStr[e->code])
                              + QLatin1String(" EVENT: "),
                          getLNG(5430), true, e, f.value());
        else
            e->SetCause(f.sharedValue());
    }

    void eventLineCHAN(TAGs) { e->SetModification(READchange(f)); }

    void eventLineCREA(TAGs) { e->SetCreation(READchange(f)); }

    // A second church closes the first: the church and its number become a citation, while the
    // register stays pending. For PRO-GEN files the value is the agency and does not wait for a
    // citation.
    void eventLineCHUR(TAGs)
    {
        if (!church.church.isEmpty()) {
            e->AddSourceCit(createDummySource(church.church, church.number));
            church.church.clear();
            church.number.clear();
        }
        if (ProducerStarts(f, "PRO-GEN"))
            e->SetAgency(f.value());
        else
            church.church = f.value();
    }

    // The counterpart for registers: a second one is cited with the pending number, and the church
    // stays for what follows.
    void eventLineSTAM(TAGs)
    {
        if (!church.reg.isEmpty()) {
            e->AddSourceCit(createDummySource(church.reg, church.number));
            church.reg.clear();
            church.number.clear();
        }
        church.reg = f.value();
    }

    // A second number closes the whole set. Church "A", register "1820" and numbers "5" and "6"
    // give a citation of "A 1820" with "5"; "6" then waits alone.
    void eventLineREGNR(TAGs)
    {
        if (!church.number.isEmpty()) {
            e->AddSourceCit(createDummySource(church.churchAndRegister(), church.number));
            church = ChurchBook();
        }
        church.number = f.value();
    }

    void eventLineCOMM(TAGs parent) { noteLine(parent); }

    void eventLineCONFIDENTIAL(TAGs)
    {
        if (f.value().trimmed() == QLatin1String("Y"))
            e->restriction = resConfidential;
        else
            unknown();
    }

    // Lines the event takes no value from.
    void ignoredTag(TAGs) {}

    void eventLineCOU(TAGs) { e->place.name += QLatin1String(", ") + f.value(); }

    // The quick reading of a plain date is tried first, and the general reader gets what it
    // refuses. "NOT MARRIED" is a statement and not a date, so it goes into the type.
    void eventLineDATE(TAGs)
    {
        if (f.takePlainDate(e->FDate))
            return; // never blank
        if (f.valueView() == u"NOT MARRIED")
            e->eventtype = f.value();
        else
            readDate(f.valueView());
    }

    // The note is remembered so that CONC and CONT lines below can extend it.
    void eventLineDEP(TAGs)
    {
        witnessNote = NewNoteWithLine(e, getLNG(9203) + QLatin1String(": ") + f.value());
    }

    // Changes the family's status and not the event, so it needs a family; for a person's event
    // the line is reported as unknown.
    void eventLineDIV(TAGs)
    {
        if (f.value().trimmed() == QLatin1String("Y") && family)
            family->MarriageStatus = msDivorced;
        else
            unknown();
    }

    void eventLineEMA(TAGs) { address().eMail << f.valueWithConc().trimmed(); }

    void eventLineFAMC(TAGs) { parentFamily(); }

    void eventLineADOP(TAGs parent) { adoptedBy(parent); }

    void eventLineFAX(TAGs) { address().fax << f.value().trimmed(); }

    void eventLineGODP(TAGs)
    {
        godparentNote = NewNoteWithLine(e, getLNG(9201) + QLatin1Char('/') + getLNG(9202)
                                               + QLatin1String(": ") + f.value());
    }

    void eventLineLABL(TAGs) { ReadNoteFor(f, e, xr().HASHnotes); }

    // The degrees line assigns while minutes and seconds add, so the degrees must come first or
    // they wipe out the rest. 10, 30 and 36 give 10 + 0.5 + 0.01 = 10.51.
    void eventLineLAD(TAGs) { xr().GEDlongitude = IntOr(f.value(), 0); }

    void eventLineLAM(TAGs) { xr().GEDlongitude += IntOr(f.value(), 0) / 60.0; }

    void eventLineLAS(TAGs) { xr().GEDlongitude += IntOr(f.value(), 0) / 3600.0; }

    // Latitude is built up in the same order, degrees first.
    void eventLineLOD(TAGs) { xr().GEDlatitude = IntOr(f.value(), 0); }

    void eventLineLOM(TAGs) { xr().GEDlatitude += IntOr(f.value(), 0) / 60.0; }

    void eventLineLOS(TAGs) { xr().GEDlatitude += IntOr(f.value(), 0) / 3600.0; }

    void eventLineLATI(TAGs) { xr().GEDlatitude = gedtodeg(f.value()); }

    void eventLineLONG(TAGs) { xr().GEDlongitude = gedtodeg(f.value()); }

    void eventLineLOC(TAGs)
    {
        // The id is a view that does not own its characters, so they are copied into the byte
        // array before the reader moves on.
        const std::string_view id = PointerId(f.rawValue());
        xr().IDlocation = QByteArray(id.data(), qsizetype(id.size()));
    }

    void eventLineOBJE(TAGs) { ReadMediumFor(f, e, xr().HASHmultimedias, xr().HASHnotes); }

    void eventLinePHON(TAGs) { address().phones << f.value(); }

    void eventLinePLAC(TAGs)
    {
        // In FTW files the PLAC line of an attribute carries its value, not a place. concLine()
        // repeats this test so that a continuation lands in the same field.
        if (isAttribute(e->code) && ProducerIs(f, "FTW")) {
            e->eventtype = f.value().trimmed();
            return;
        }
        const QStringView place = f.valueView().trimmed();
        // A value such as "@P12@" points to a location record and is kept as an id; other text is
        // the place name. The size is checked before the two characters are read.
        if (place.size() >= 2 && place[0] == u'@' && place[1] == u'P') {
            const std::string_view id = PointerId(f.rawValue());
            xr().IDlocation = QByteArray(id.data(), qsizetype(id.size()));
        } else {
            e->place.name = f.shared(place);
        }
    }

    void eventLinePOST(TAGs) { xr().GEDpostcode = f.value(); }

    void eventLinePRI(TAGs) { e->isprimary = true; }

    void eventLineQUAY(TAGs) { quality(f.value()); }

    void eventLineRELA(TAGs parent)
    {
        if (parent == tagASSO || parent == tanASSO)
            setLastRole(f.value());
        else
            f.GEDCOMerror(2, QStringLiteral("tag not supported in this context "), true, e);
    }

    void eventLineRELI(TAGs) { religion(f.value()); }

    void eventLineRESN(TAGs)
    {
        if (!RestrictionFromText(f.valueView(), e->restriction))
            unknown();
    }

    // The addition belongs to the place name already read, so it is accepted only below PLAC and
    // only with text.
    void eventLineSIC(TAGs parent)
    {
        if (!f.value().isEmpty() && parent == tagPLAC)
            e->place.name += QLatin1Char(' ') + f.value();
        else
            unknown();
    }

    void eventLineSOUR(TAGs parent) { citation(parent); }

    void eventLineSTAT(TAGs parent)
    {
        // An ordinance's status has no place in an event: it is kept as a note.
        if (parent == tagDATE)
            dateStatus(f.value());
        else
            unknown();
    }

    void eventLineTEMP(TAGs) { e->SetTemple(f.value().toUtf8()); }

    // The parent decides the meaning: below tanWTN it is the role of the last witness, and below
    // tagASSO the line is passed over without a message.
    void eventLineTYPE(TAGs parent)
    {
        if (parent == tanWTN)
            setLastRole(f.value());
        else if (parent == tagASSO)
            ;
        else
            typeLine(f.valueWithConc());
    }

    void eventLineUID(TAGs) { ReadUid(f, e, f.rawValue()); }

    void eventLineURL(TAGs) { address().WebURL << f.valueWithConc().trimmed(); }

    void otherTag(TAGs parent) { byKey(parent, f.value()); }

    // A date the date reader cannot make anything of must not cost the event: it still
    // says that the event happened.
    void readDate(QStringView value)
    {
        // When the reader cannot take the date from its current line, the text itself is parsed
        // into the same date.
        if (!f.takeDate(e->FDate))
            e->FDate.SetGEDstr(value);
        if (e->FDate.IsBlank() && !value.trimmed().isEmpty())
            e->occurred = true;
    }

    // TYPE classifies an attribute, whose value stays its `eventtype`; for other events it
    // is the `eventtype`, and a value the event line gave moves aside instead of being lost.
    void typeLine(const QString& type)
    {
        if (isAttribute(e->code)) {
            e->SetDescriptor(type);
            return;
        }
        // This word never replaces a type text that is already there.
        if (type == QLatin1String("Lebenslauf") && !e->eventtype.isEmpty())
            return;
        // "EVEN Blue" with "TYPE Flag" ends with the type "Flag" and the descriptor "Blue". Both
        // flags change together, so that later continuation lines follow "Blue" to the descriptor
        // and a second TYPE does not move "Flag" there.
        if (valueInType) {
            e->SetDescriptor(e->eventtype);
            valueInType = false;
            valueInDescriptor = true;
        }
        e->eventtype = type;
    }

    void noteLine(TAGs parent)
    {
        // Below PLAC some producers use the note for the place itself: one has more of the place
        // name in it, another a note on the shared location. Other notes belong to the event.
        if (parent == tagPLAC && ProducerStarts(f, "Pro-S-Ahn")) {
            e->place.name += QLatin1String(", ") + f.value();
        } else if (parent == tagPLAC && ProducerStarts(f, "GESW2010")) {
            // Read without an owner, because the location may already have the same note from
            // another event. The text decides: a duplicate is deleted here, and a new note goes to
            // the location.
            TNote* note = ReadNote(f, TNoteOwner());
            if (!note)
                return;
            TLocation* place = FAMtree->Locations->GetItemByName(e->place.name);
            for (int i = 0; i < place->NotesCount(); ++i) {
                if (place->Note(i)->Text == note->Text) {
                    delete note;
                    return;
                }
            }
            place->AddNote(note);
        } else {
            ReadNoteFor(f, e, xr().HASHnotes);
        }
    }

    // An empty note gets the text as its first line, because last() must not be called on an empty
    // list.
    static void appendToLastLine(TNote* note, const QString& text)
    {
        if (!note)
            return;
        if (note->Text.isEmpty())
            note->Text << text;
        else
            note->Text.last() += text;
    }

    // The parent is tested before `direct`, so text that continues a place, a cause or a note goes
    // back to that field. The last two branches serve the event line's own value, in the
    // descriptor or in the type.
    bool concLine(TAGs parent, bool direct, const QString& value)
    {
        if (parent == tagPLAC) {
            if (isAttribute(e->code) && ProducerIs(f, "FTW"))
                e->eventtype += value;
            else
                e->place.name += value.trimmed();
        } else if (parent == tagCAUS && !isLdsOrdinance(e->code)) {
            e->SetCause(e->Cause() + value);
        } else if (parent == tanGODP) {
            appendToLastLine(godparentNote, value);
        } else if (parent == tanDEP || parent == tanWITN) {
            appendToLastLine(witnessNote, value);
        } else if (direct && valueInDescriptor) {
            // The value of the event's line went aside for a TYPE: the text goes on there.
            e->SetDescriptor(e->Descriptor() + value);
        } else if (direct) {
            // Only the first piece gets the saved blanks back: "Tall", its two blanks and "man"
            // are joined again, and a further piece follows without a gap.
            e->eventtype += trailingBlanks + value;
            trailingBlanks.clear();
        } else {
            unknown();
        }
        return true;
    }

    bool contLine(TAGs parent, bool direct, const QString& value)
    {
        if (parent == tanGODP) {
            if (godparentNote)
                godparentNote->Text << value;
        } else if (parent == tanDEP) {
            if (witnessNote)
                witnessNote->Text << value;
        } else if (ProducerIs(f, "AHNENWIN-4.0")) {
            // For this producer a CONT that continues neither of the two notes ends the event. The
            // line is put back before the false return, so the code after this event can still
            // read it.
            f.UNGETline();
            return false;
        } else if (direct) {
            continueLineValue(value);
        } else {
            unknown();
        }
        return true;
    }

    // CONT right below the event: the value of the event's line goes on in a new line of
    // it ("DSCR Tall" with "CONT Blue eyes"). An event whose line gave no value takes the
    // text into its type.
    void continueLineValue(const QString& value)
    {
        // Follows the value to wherever it went. If the event line gave none and a TYPE said
        // "Flag", the text "red" makes the type "Flag red", joined by a blank and not by a line
        // break.
        if (valueInDescriptor)
            e->SetDescriptor(e->Descriptor() + QLatin1Char('\n') + value);
        else if (isAttribute(e->code) || valueInType)
            e->eventtype += QLatin1Char('\n') + value;
        else
            e->eventtype += QLatin1Char(' ') + value.trimmed();
    }

    // Three cases: a child sealing only stores the link; an adoption, birth or christening of a
    // person also records a parent family; anything else is reported and changes nothing.
    void parentFamily()
    {
        if (e->code == evSLGC) {
            // The family of the parents a child was sealed to: a link of the sealing.
            xr().HASHfamily = FamilyIdEntry(PointerId(f.rawValue()));
            return;
        }
        TIndividualTempImport* block = person ? person->TempImport() : nullptr;
        if (!block || (e->code != evADOP && e->code != evBIRT && e->code != evCHR)) {
            f.GEDCOMerror(2, QStringLiteral("event tag FAMC not supported in this context "), true, e);
            return;
        }
        pStringHashTableEntry entry = FamilyIdEntry(PointerId(f.rawValue()));
        // The event keeps the family it names, beside the parent family the link gives.
        xr().HASHfamily = entry;
        // The first family named takes the main place and later ones are appended, so the order in
        // the file decides which comes first.
        if (!block->HASHfirstparents)
            block->HASHfirstparents = entry;
        else
            block->Rare().HASHmoreparents.append(entry);
        // The relation is recorded when the FAMC line is read, because an ADOP line below it
        // narrows this very entry through LastAsso().
        TAssoTemp& implied = block->Rare().Asso.emplace_back(
            TAssoTemp{entry, e->code == evADOP ? QStringLiteral("ADOPTED") : QStringLiteral("BIRTH")});
        implied.fromEvent = true;
    }

    // "ADOP HUSB" below an adoption's FAMC: only that parent adopted; the other parent's
    // relation to the child stays unknown.
    void adoptedBy(TAGs parent)
    {
        // Upper-casing lets "husb" match as well. A word outside the three gives adNone, which the
        // test below reports without touching the event.
        const QString word = f.value().trimmed().toUpper();
        const TAdoptedBy by = word == QLatin1String("BOTH")   ? adBoth
                              : word == QLatin1String("HUSB") ? adHusband
                              : word == QLatin1String("WIFE") ? adWife
                                                              : adNone;
        TIndividualTempImport* block = person ? person->TempImport() : nullptr;
        if (parent != tagFAMC || e->code != evADOP || by == adNone || !block || !block->LastAsso()) {
            unknown();
            return;
        }
        e->SetAdoptedBy(by);
        // BOTH leaves the relation at "ADOPTED", as parentFamily() set it; HUSB narrows it to
        // "FATHER-ADOPTED" and WIFE to "MOTHER-ADOPTED".
        if (by != adBoth)
            block->LastAsso()->relation =
                by == adHusband ? QStringLiteral("FATHER-ADOPTED") : QStringLiteral("MOTHER-ADOPTED");
    }

    // In files of the GESW programs the letter qualifies the date already read, so it sets the
    // relation of the date. Elsewhere the value is kept as a note.
    void quality(const QString& value)
    {
        if (ProducerStarts(f, "GESW")) {
            if (value == QLatin1String("r"))
                e->FDate.relation = rel_calculated;
            else if (value == QLatin1String("u"))
                e->FDate.relation = rel_about;
            else
                unknown();
            return;
        }
        NewNoteWithLine(e, QualityNoteText(value));
    }

    // A role line names no person: it always goes to the latest witness, and without one it is
    // ignored.
    void setLastRole(const QString& value)
    {
        if (!xr().GEDwitnessfunc.isEmpty())
            xr().GEDwitnessfunc.last() = value;
    }

    // The owner's religion: one RELI event. A second, different religion is logged so that
    // it is not lost without a trace.
    void religion(const QString& value)
    {
        if (!owner)
            return;
        // The search ends at the first event that is a RELI or has the same text as its type. A
        // match of the second kind also prevents a new event, but is not logged as a conflict.
        TEvent* existing = nullptr;
        for (int i = 0; i < owner->EventCount() && !existing; ++i) {
            TEvent* other = owner->GetEvent(i);
            if (other->code == evRELI || other->eventtype == value)
                existing = other;
        }
        if (!existing) {
            auto* reli = new TEvent(evRELI);
            reli->eventtype = value;
            owner->AddEvent(reli);
            reli->entrynum = owner->EventCount();
        } else if (existing->code == evRELI && existing->eventtype != value) {
            f.GEDCOMerror(1, QStringLiteral("a second religion is not kept: "), false, e);
        }
    }

    // A citation below the event's PLAC line backs the place and stays with it.
    void citation(TAGs parent)
    {
        // A real citation takes up the waiting church-book texts. The number becomes the page and
        // replaces one read from the citation.
        std::unique_ptr<TSourceCit> cit = ReadSourceCit(f);
        if (!church.number.isEmpty())
            cit->page = church.number;
        if ((!church.church.isEmpty() || !church.reg.isEmpty()) && cit->source()) {
            TSource* source = cit->source();
            // The title is a list of lines, so it is joined, extended and split again, which adds
            // the text to its last line: "Register" with church "A" and register "1820" becomes
            // "Register A 1820".
            const QString join = church.churchAndRegister();
            const QString title = (source->title.join(QLatin1Char('\n')) + QLatin1Char(' ') + join).trimmed();
            source->title = title.split(QLatin1Char('\n'));
            source->Abbr = (source->Abbr + QLatin1Char(' ') + join).trimmed();
        }
        // Cleared so that read() does not cite the same texts a second time at the end.
        church = ChurchBook();
        if (parent == tagPLAC)
            e->AddPlaceSourceCit(cit.release());
        else
            e->AddSourceCit(cit.release());
    }

    // The letters are case-sensitive, and the set differs from that in quality(): here the
    // calculated date is "R", there "r". "!" is accepted and leaves the date as it is.
    void dateStatus(const QString& value)
    {
        TDate& date = e->FDate;
        if (value == QLatin1String("c") || value == QLatin1String("u"))
            date.relation = rel_about;
        else if (value == QLatin1String("n"))
            date.relation = rel_after;
        else if (value == QLatin1String("v"))
            date.relation = rel_before;
        else if (value == QLatin1String("?"))
            date.relation = rel_estimated;
        else if (value == QLatin1String("R"))
            date.relation = rel_calculated;
        else if (value != QLatin1String("!"))
            unknown();
    }

    // Handles tags that are told apart by their text, some only below a certain parent. The order
    // matters at the end: whatever no branch takes is reported as unknown.
    void byKey(TAGs parent, const QString& value)
    {
        const std::string_view key = f.key();
        if (key == "_TYPE" && parent == tagPHON) {
            if (!address().phones.isEmpty())
                address().phones.last() += QLatin1String(" (") + value + QLatin1Char(')');
        } else if (key == "SITE" || key == "_SITE") {
            e->SetAgency(value);
        } else if (key == "_ZUS") {
            e->place.name = (value + QLatin1Char(' ') + e->place.name).trimmed();
        } else if (key == "_MAIDENHEAD") {
            // The start values lie outside any real coordinate and are used only if the conversion
            // succeeds, so a bad locator leaves coordinates read earlier untouched.
            double longitude = -1000, latitude = -1000;
            if (MaidenheadLoc2Deg(value, longitude, latitude)) {
                xr().GEDlongitude = longitude;
                xr().GEDlatitude = latitude;
            }
        } else if (key == "_WITN") {
            QString text = value;
            if (e->code == evMARR)
                text = getLNG(9203) + QLatin1String(": ") + value;
            else if (e->code == evCHR)
                text = getLNG(9201) + QLatin1String(": ") + value;
            // Stored in the same field as the tanDEP note, so later continuation lines extend
            // whichever of the two was read last.
            witnessNote = NewNoteWithLine(e, text);
        } else if ((key == "ROLE" && parent == tanSHAR) || (key == "_WGFM" && parent == tagASSO)) {
            setLastRole(value);
        } else if (key == "FROM") {
            e->FDate.SetGEDstr(QStringLiteral("FROM ") + value);
        } else if (key == "TO") {
            // Completes a date that already has a relation: "FROM 1900" and then "TO 1910" puts
            // 1910 into the second date fields and makes the relation a from-to span. Without an
            // earlier relation it becomes an open "TO 1910".
            if (e->FDate.relation != rel_none) {
                TDate to;
                to.SetGEDstr(value);
                e->FDate.day2 = to.day;
                e->FDate.month2 = to.month;
                e->FDate.year2 = to.year;
                e->FDate.relation = rel_from_to;
            } else {
                e->FDate.SetGEDstr(QStringLiteral("TO ") + value);
            }
        } else if (!f.hasLevel() && value.startsWith(QLatin1String("NOTE "))) {
            // A line without a level number that starts with "NOTE " is rescued as a note; the
            // five characters cut off are the word and its blank.
            NewNoteWithLine(e, value.mid(5));
        } else if (key == "RIN" && value.startsWith(QLatin1String("MH:"))) {
        } else {
            unknown();
        }
    }

    // Events a person or family may not have become generic events named after their kind.
    void reclassify()
    {
        // Runs only after all lines are read, because the handlers branch on the original code.
        // The ranges follow the enum order. For an owner that is neither a family nor a person,
        // `allowed` stays true and the event keeps its kind.
        const int code = e->code;
        bool allowed = true;
        if (family)
            allowed = code == evEVEN || code == evCENS || code == evRESI || code == evNCHI
                      || (code >= evANUL && code <= evMARS) || code == evSLGS;
        else if (person)
            allowed = (code >= evEVEN && code <= evTITL) || (code >= evBAPL && code <= evSLGC);
        if (allowed)
            return;
        // The language texts for the kinds are numbered from 9100 by event code, so the name is
        // looked up with the original code. Trimming drops the joining blank if there was no type
        // text.
        e->eventtype = (getLNG(9100 + code) + QLatin1Char(' ') + e->eventtype).trimmed();
        e->code = evEVEN;
        // The kind's name now leads the text: it is a TYPE, unless it has more than one line,
        // which only the event line's value keeps (on CONT lines).
        e->typeIsLineValue = e->eventtype.text().contains(QLatin1Char('\n'));
    }

    // Held by reference, so the file reader must outlive this object.
    TGedcomReader& f;
    // Needed for the religion, which becomes an event of the owner; it may be null, and the
    // religion is then skipped.
    TRecordWithEvents* owner;
    TIndividual* person = nullptr;
    TFamily* family = nullptr;
    TEvent* e = nullptr;

    ChurchBook church;
    bool bareLine = false;          // the event line had no value
    bool valueInType = false;       // `eventtype` holds the event line's value, not a TYPE
    bool valueInDescriptor = false; // the event line's value went to the descriptor
    QString trailingBlanks;         // cut from the event line's value, for a CONC that continues it
    // Null until such a line is read; continuation lines test for that before they add text.
    TNote* godparentNote = nullptr;
    TNote* witnessNote = nullptr;
};

} // namespace

// The casts find out the kind of owner: at most the matching pointer is set and the other is null.
// An owner of a third kind leaves both null, which turns off the steps that need a person or a
// family.
TEvent* ReadEvent(TGedcomReader& f, TRecordWithEvents* owner)
{
    return EventReader(f, owner, dynamic_cast<TIndividual*>(owner), dynamic_cast<TFamily*>(owner)).read();
}

// The kind is known from the parameter, so no cast is needed; the null family makes DIV lines
// unknown here.
TEvent* ReadEvent(TGedcomReader& f, TIndividual* person)
{
    return EventReader(f, person, person, nullptr).read();
}

// With a null person, FAMC lines other than those of a child sealing are reported and ADOP lines
// are unknown.
TEvent* ReadEvent(TGedcomReader& f, TFamily* family)
{
    return EventReader(f, family, nullptr, family).read();
}

} // namespace tuvo
