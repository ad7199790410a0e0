/*
 * Reads one FAM record into a new TFamily. A FamilyReader made for that record passes each line
 * below it to a handler chosen by tag, which sets a field of the family, files an id in its import
 * record, or lets a reader such as ReadEvent take the deeper lines. Some state carries over from
 * line to line: the last child, the religious marriage, the level 1 tag and the keys of the
 * current path. The order of lines therefore matters: relation lines apply to the CHIL line before
 * them, and witness lines to the marriages read so far.
 */
#include "gedcom/FamilyRecordReader.h"

#include "gedcom/EventRecordReader.h"
#include "gedcom/IndividualRecordReader.h"
#include "gedcom/RecordReaderSupport.h"
#include "gedcom/TagHandlers.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/Family.h"
#include "model/ImportXref.h"
#include "model/Note.h"
#include "model/SourceCit.h"

#include <QVarLengthArray>

namespace tuvo {

TChildRelation ChildRelationFromText(const QString& value)
{
    // The digit is cast, so the numeric values of TChildRelation are part of what files mean: "3"
    // gives the code with value 3. "6" and "12" fall through to the words and end as csUnknown.
    if (value.size() == 1 && value[0] >= QLatin1Char('0') && value[0] <= QLatin1Char('5'))
        return TChildRelation(value[0].unicode() - '0');
    const QString word = value.toUpper();
    if (word == QLatin1String("LEIBLICH") || word == QLatin1String("NATURAL"))
        return csGenetic;
    if (word == QLatin1String("ADOPTIERT") || word == QLatin1String("ADOPTED"))
        return csAdoptive;
    if (word == QLatin1String("FOSTER"))
        return csFoster;
    if (word == QLatin1String("STIEFKIND") || word == QLatin1String("STEP"))
        return csStep;
    if (word == QLatin1String("UNCERTAIN"))
        return csUnsecured;
    return csUnknown;
}

TMarriageStatus MarriageStatusFromText(const QString& value)
{
    // Cast like the child relation, but only up to 4: "5" ends as msUnknown.
    if (value.size() == 1 && value[0] >= QLatin1Char('0') && value[0] <= QLatin1Char('4'))
        return TMarriageStatus(value[0].unicode() - '0');
    if (value == QLatin1String("Verheiratet (2)") || value == QLatin1String("MARRIED"))
        return msMarried;
    if (value == QLatin1String("UNMARRIED"))
        return msUnmarried;
    if (value == QLatin1String("DIVORCED"))
        return msDivorced;
    if (value == QLatin1String("UNCERTAIN"))
        return msUnsecured;
    // The number in brackets belongs to the label and is not read as a code. The whole text must
    // match, so "Befreundet" alone gives msUnknown.
    if (value == QLatin1String("Befreundet (3)") || value == QLatin1String("In eheähnlicher Gemeinschaft (1)")
        || value == QLatin1String("NOT MARRIED") || value == QLatin1String("NEVER MARRIED"))
        return msUnmarried;
    return msUnknown;
}

namespace {

// Midnight of the given day, or 0 when the text yields no valid date.
TDateTime dateOnly(QStringView text)
{
    const QDate date = GEDdatetoDateTime(text);
    return date.isValid() ? DateTimeToTDateTime(QDateTime(date, QTime(0, 0))) : 0;
}

// Serves one record only: the child index, the religious marriage and the level keys are not
// reset, so a second read() would start with those of the first family.
class FamilyReader {
public:
    explicit FamilyReader(TGedcomReader& f) : f(f) {}

    void read()
    {
        fam = new TFamily();
        const std::string_view id = f.recordId();
        // The import record has to exist before x is taken from it, because the handlers write
        // through x without a check. x only borrows it; fam->xrec holds it.
        fam->XREFprepare(QByteArray(id.data(), qsizetype(id.size())));
        x = fam->xrec.get();
        // A source set for the whole file is cited first, ahead of the citations the record brings
        // itself.
        if (f.filesrc) {
            auto* cit = new TSourceCit();
            cit->SetSource(f.filesrc);
            fam->AddSourceCit(cit);
        }
        // Path, depth and level 1 tag are stored before line() runs, since the handlers look at
        // them. Lines that a nested reader such as ReadEvent consumes do not pass through here.
        ReadLinesBelow(f, [&](TAGs tag, TAGs parent, int level) {
            const qsizetype depth = level;
            // The list only grows. After a return to a shallower level the deeper slots still hold
            // old keys, so currentDepth marks where the valid ones end.
            if (depth >= levelKeys.size())
                levelKeys.resize(depth + 1);
            levelKeys[depth].assign(f.key());
            currentDepth = depth;
            if (depth == 1)
                level1Tag = tag;
            line(tag, parent);
            return true;
        });
    }

private:
    // Every event the family reader adds is numbered by the events it had before.
    TEvent* add(TEvent* e)
    {
        // Has to be taken before AddEvent raises the count: the first event gets 0, the third 2.
        e->entrynum = fam->EventCount();
        fam->AddEvent(e);
        return e;
    }

    // The given code replaces the one ReadEvent found. The type is replaced only with setType, so
    // that a plain evMARR keeps a type read from the file.
    TEvent* readAs(TEventCode code, const QString& type = {}, bool setType = false)
    {
        TEvent* e = ReadEvent(f, fam);
        e->code = code;
        if (setType)
            e->eventtype = type;
        return add(e);
    }

    // The child of the latest CHIL line, or nullptr before the first one. An index is kept instead
    // of a pointer because adding a child may move the entries, so do not hold the result across a
    // push_back.
    TFamilyChildXref* currentChild()
    {
        return childIndex >= 0 ? &x->HASHchildren[size_t(childIndex)] : nullptr;
    }

    void unknown() { f.GEDCOMerror(2, QStringLiteral("FAM Tag unknown:"), true, fam); }

    // Lets e-mail and phone lines gather in one residence, the primary one, and creates it only if
    // there is none. An ADDR line, by contrast, opens an event of its own each time.
    TEvent* residence()
    {
        if (TEvent* e = fam->FindPrimary(evRESI))
            return e;
        return add(new TEvent(evRESI));
    }

    void line(TAGs tag, TAGs parent)
    {
        using Self = FamilyReader;
        // The table is fixed at compile time and shared by all readers. A tag listed here goes to
        // its handler and misses the event, schema and path checks of other(), unless the handler
        // calls other() itself as childSealing does.
        static constexpr TTagHandlers<Self, void(TAGs, TAGs)> handlers(
            &Self::other, {
                              {{tagHUSB}, &Self::husband},
                              {{tagWIFE}, &Self::wife},
                              {{tagCHIL}, &Self::childLine},
                              {{tanFREL}, &Self::fatherRelation},
                              {{tanMREL}, &Self::motherRelation},
                              {{tagPEDI}, &Self::pedigree},
                              {{tanCSTA}, &Self::childStatusLine},
                              {{tanMSTAT, tanSTAT}, &Self::marriageStatus},
                              {{tanUMAR}, &Self::unmarried},
                              {{tanMARR}, &Self::marriedFlag},
                              {{tanVWMAST}, &Self::marriageStatusNumber},
                              {{tanUTYP}, &Self::unionType},
                              {{tagADDR}, &Self::address},
                              {{tanEMAL}, &Self::eMail},
                              {{tagPHON}, &Self::phone},
                              {{tanCLAW}, &Self::civilMarriage},
                              {{tanLIV}, &Self::livingTogether},
                              {{tanRMARR}, &Self::religiousMarriageLine},
                              {{tanORDI}, &Self::ordinance},
                              {{tanWITN}, &Self::marriageWitness},
                              {{tanMWITN}, &Self::civilMarriageWitness},
                              {{tanRWITN}, &Self::religiousMarriageWitness},
                              {{tagCOMM, tanCOMM, tagCONT, tanLABL, tagNOTE}, &Self::note},
                              {{tagSOUR}, &Self::citation},
                              {{tagOBJE}, &Self::medium},
                              {{tanNAME}, &Self::marriedName},
                              {{tagRIN}, &Self::recordId},
                              {{tagREFN}, &Self::referenceNumber},
                              {{tagRFN}, &Self::rfn},
                              {{tagTYPE}, &Self::type},
                              {{tagCHAN}, &Self::changed},
                              {{tanCREA}, &Self::created},
                              {{tanCREAT}, &Self::createdDate},
                              {{tanUID}, &Self::uid},
                              {{tagRESN}, &Self::restriction},
                              {{tagSLGC}, &Self::childSealing},
                          });
        // The first tag selects the handler; the second one and parent are passed on to it.
        handlers(*this, tag, tag, parent);
    }

    // A repeated HUSB line replaces the id of the earlier one, and the same holds for WIFE.
    void husband(TAGs, TAGs) { x->HASHhusband = IndividualIdEntry(PointerId(f.rawValue())); }

    void wife(TAGs, TAGs) { x->HASHwife = IndividualIdEntry(PointerId(f.rawValue())); }

    void childLine(TAGs, TAGs)
    {
        // A CHIL line alone does not tell how the child is related; PEDI and the
        // relation lines say it where the file knows it.
        TFamilyChildXref child;
        child.frel = csUnknown;
        child.mrel = csUnknown;
        child.hashchild = IndividualIdEntry(PointerId(f.rawValue()));
        x->HASHchildren.push_back(std::move(child));
        // From here until the next CHIL line, relation, status and sealing lines apply to this
        // child.
        childIndex = int(x->HASHchildren.size()) - 1;
    }

    void fatherRelation(TAGs, TAGs)
    {
        // A relation line ahead of any CHIL line has no child to describe and is dropped without a
        // message.
        if (TFamilyChildXref* child = currentChild())
            child->frel = ChildRelationFromText(f.value());
    }

    void motherRelation(TAGs, TAGs)
    {
        if (TFamilyChildXref* child = currentChild())
            child->mrel = ChildRelationFromText(f.value());
    }

    void pedigree(TAGs, TAGs)
    {
        // Only "BIOLOGICAL", in any case, sets both relations. Other values leave what FREL, MREL
        // or CSTA lines said before.
        if (TFamilyChildXref* child = currentChild();
            child && f.value().toUpper() == QLatin1String("BIOLOGICAL"))
            child->frel = child->mrel = csGenetic;
    }

    void childStatusLine(TAGs, TAGs) { childStatus(f.value()); }

    // The last status line wins even if its text is not recognised: it then sets msUnknown over an
    // earlier known status.
    void marriageStatus(TAGs, TAGs) { fam->MarriageStatus = MarriageStatusFromText(f.value()); }

    void unmarried(TAGs, TAGs) { fam->MarriageStatus = msUnmarried; }

    void marriedFlag(TAGs, TAGs)
    {
        // Only "N" has an effect; another value leaves the status as it was.
        if (f.value() == QLatin1String("N"))
            fam->MarriageStatus = msUnmarried;
    }

    // This numbering differs from both MarriageStatusFromText and unionType, so the three cannot
    // share a table: "4" is divorced here but unmarried in unionType. A number not listed, such as
    // "3", is reported and the status stays.
    void marriageStatusNumber(TAGs, TAGs)
    {
        if (f.value() == QLatin1String("1"))
            fam->MarriageStatus = msMarried;
        else if (f.value() == QLatin1String("2") || f.value() == QLatin1String("5")
                 || f.value() == QLatin1String("7") || f.value() == QLatin1String("8"))
            fam->MarriageStatus = msUnmarried;
        else if (f.value() == QLatin1String("4"))
            fam->MarriageStatus = msDivorced;
        else
            unknown();
    }

    void unionType(TAGs, TAGs)
    {
        if (f.value() == QLatin1String("1") || f.value() == QLatin1String("2"))
            fam->MarriageStatus = msMarried;
        else if (f.value() == QLatin1String("3"))
            fam->MarriageStatus = msDivorced;
        else if (f.value() == QLatin1String("4") || f.value() == QLatin1String("5"))
            fam->MarriageStatus = msUnmarried;
        else
            f.GEDCOMerror(2, QStringLiteral("FAM UTYP f.value() unknown:"), true, fam);
    }

    void address(TAGs, TAGs)
    {
        auto* e = new TEvent(evRESI);
        ReadAddressInto(f, e->NeedAddress());
        // Added last, when the address has been read in full.
        add(e);
    }

    void eMail(TAGs, TAGs) { residence()->NeedAddress().eMail << f.value().trimmed(); }

    void phone(TAGs, TAGs) { residence()->NeedAddress().phones << f.value(); }

    // The German text is stored as the event's type and is what tells this evEVEN from others, so
    // changing it changes the imported data.
    void civilMarriage(TAGs, TAGs) { readAs(evEVEN, QStringLiteral("Standesamtliche Eheschließung"), true); }

    void livingTogether(TAGs, TAGs) { readAs(evEVEN, QStringLiteral("Lebensgemeinschaft"), true); }

    // The event has the same code as any other marriage, so only this pointer tells the witness
    // handlers which one is religious. A later RMARR line takes its place.
    void religiousMarriageLine(TAGs, TAGs) { religiousMarriage = readAs(evMARR); }

    void ordinance(TAGs, TAGs)
    {
        // The tag counts as a marriage only in files whose producer starts with PRO-GEN; in others
        // it is reported as unknown.
        if (ProducerStarts(f, "PRO-GEN"))
            readAs(evMARR);
        else
            unknown();
    }

    void marriageWitness(TAGs, TAGs) { witness(fam->FindPrimary(evMARR), false); }

    void civilMarriageWitness(TAGs, TAGs)
    {
        // The primary marriage may be the religious one, for example when RMARR came first. The
        // second marriage is then taken, and if that is null, witness() adds a new one.
        TEvent* marriage = fam->FindPrimary(evMARR);
        if (marriage && marriage == religiousMarriage)
            marriage = fam->FindNth(evMARR, 2);
        witness(marriage, false);
    }

    void religiousMarriageWitness(TAGs, TAGs) { witness(religiousMarriage, true); }

    void note(TAGs, TAGs) { ReadNoteFor(f, fam, x->Rare().HASHnotes); }

    void citation(TAGs, TAGs) { fam->AddSourceCit(ReadSourceCit(f).release()); }

    void medium(TAGs, TAGs) { ReadMediumFor(f, fam, x->Rare().HASHmultimedias, x->Rare().HASHnotes); }

    void marriedName(TAGs, TAGs) { x->Rare().MarriedName = f.value().trimmed(); }

    void recordId(TAGs, TAGs) { fam->SetAutomatedRecordID(f.value().trimmed()); }

    void referenceNumber(TAGs, TAGs) { fam->AddUserReferenceNumber(f.value().trimmed(), QString()); }

    void rfn(TAGs, TAGs)
    {
        // The value is kept as a reference number of type "RFN", so the message reports a
        // conversion and not a loss.
        fam->AddUserReferenceNumber(f.value().trimmed(), QStringLiteral("RFN"));
        f.GEDCOMerror(1, QStringLiteral("RFN tag not supported in in FAMily. Converting to REFN:"), true,
                      fam);
    }

    void type(TAGs, TAGs)
    {
        // Completes the number added last, as in a REFN line followed by a TYPE line below it. A
        // TYPE line at level 1 has already made itself the level 1 tag and is therefore reported.
        if (level1Tag == tagREFN)
            fam->SetLastUserReferenceNumberType(f.value().trimmed());
        else
            f.GEDCOMerror(2, QStringLiteral("TYPE tag not supported in this context:"), true, fam);
    }

    void changed(TAGs, TAGs) { fam->SetModification(READchange(f)); }

    void created(TAGs, TAGs) { fam->SetCreation(READchange(f)); }

    void createdDate(TAGs, TAGs) { fam->SetCreation(dateOnly(f.value())); }

    void uid(TAGs, TAGs) { ReadUid(f, fam, f.rawValue()); }

    void restriction(TAGs, TAGs)
    {
        // The depth is tested first, so a RESN line deeper in the record never reaches
        // fam->restriction.
        if (currentDepth != 1 || !RestrictionFromText(f.valueView(), fam->restriction))
            unknown();
    }

    void childSealing(TAGs tag, TAGs parent)
    {
        // The sealing belongs to the child and not to the family's events, hence no owner and no
        // entrynum. The cast picks one ReadEvent overload, as a bare nullptr would fit all three.
        if (currentDepth == 2 && parent == tagCHIL && currentChild()) {
            // Some producers write a child's sealing under its CHIL line.
            TEvent* sealing = ReadEvent(f, static_cast<TRecordWithEvents*>(nullptr));
            sealing->code = evSLGC;
            currentChild()->Rare().sealings.push_back(sealing);
        } else {
            // Anywhere else the tag is treated as if the table did not list it.
            other(tag, parent);
        }
    }

    void other(TAGs tag, TAGs parent)
    {
        // The checks run from event tags through schema tags to single paths, and the first match
        // ends the search. A schema entry thus cannot redefine a known event tag.
        if (IsGedcomEventTag(tag)) {
            TEvent* e = ReadEvent(f, fam);
            // Numbered here because the branches below call AddEvent directly or through
            // keepOccurred, not through add().
            e->entrynum = fam->EventCount();
            // "Y", "N" and "NOT MARRIED" found as the type are statements about the couple and not
            // kinds of event, so they set the status. A marriage or divorce with another type is
            // simply added and leaves the status alone.
            if (e->code == evMARR && e->eventtype == QLatin1String("Y")) {
                fam->MarriageStatus = msMarried;
                keepOccurred(e);
            } else if (e->code == evMARR && e->eventtype == QLatin1String("NOT MARRIED")) {
                fam->MarriageStatus = msUnmarried;
                // Never added to the family, so it must be freed here; only the status remains.
                delete e;
            } else if (e->code == evDIV && e->eventtype == QLatin1String("N")) {
                // "Not divorced" is more than the married status says: the statement
                // follows the unknown-tag setting.
                fam->MarriageStatus = msMarried;
                delete e;
                // Tag and value are spelled out because ReadEvent has already read on past the DIV
                // line.
                f.GEDCOMerror(2, QStringLiteral("FAM Tag unknown:"), QStringLiteral("DIV"), false, fam,
                              QStringLiteral("N"));
            } else if (e->code == evDIV && e->eventtype == QLatin1String("Y")) {
                fam->MarriageStatus = msDivorced;
                keepOccurred(e);
            } else {
                fam->AddEvent(e);
            }
            return;
        }
        // Looked up by the key's text, not by its tag code. The label becomes the type of a
        // general event.
        if (const TSchemaTag* schema = f.SchemaTagsFam.Find(f.key())) {
            readAs(evEVEN, schema->taglabel, true);
            return;
        }
        // The path must be exactly this key, so the line counts only directly below the record;
        // below a child the path would be "CHIL._UPD".
        if (tagPath() == QLatin1String("_UPD")) {
            fam->SetModification(ReadMyHeritageUPD(f.value()));
            return;
        }
        // Replaces the creation date that createdDate took from the CREAT line itself.
        if (tag == tagDATE && parent == tanCREAT) {
            fam->SetCreation(dateOnly(f.value()));
            return;
        }
        unknown();
    }

    // A "Y" marriage or divorce says that it happened: the event stays, marked so, even
    // without any further line.
    void keepOccurred(TEvent* e)
    {
        // The "Y" has done its work as a flag and must not stay as the event's type.
        e->eventtype.clear();
        fam->AddEvent(e);
    }

    void witness(TEvent* marriage, bool religious)
    {
        // The witness needs a marriage to hang on, so a missing one is added. A religious one is
        // also remembered, so that the next RWITN line joins it instead of adding another.
        if (!marriage) {
            f.GEDCOMerror(2, QStringLiteral("implicit declaration of MARR"), QString(), false, fam,
                          QString());
            marriage = add(new TEvent(evMARR));
            if (religious)
                religiousMarriage = marriage;
        }
        // A marriage created above has no import record yet, unlike one that came from ReadEvent.
        if (!marriage->xrec())
            marriage->XREFprepare();
        marriage->xrec()->AddWitness(IndividualIdEntry(PointerId(f.rawValue())),
                                     QStringLiteral("WITNESS_OF_MARRIAGE"));
    }

    // CSTA "@C3@": the child-status name number 3 of the file.
    void childStatus(const QString& value)
    {
        bool ok = false;
        // Drops the first two characters and the last: "@C3@" leaves "3" and gives slot 3. "@C@"
        // leaves nothing, the conversion fails and the name stays empty, as it does for a slot
        // above 9.
        const int slot = value.size() >= 3 ? value.mid(2, value.size() - 3).toInt(&ok) : -1;
        const QString name = ok && slot >= 0 && slot < 10 ? f.CompatCSTA[size_t(slot)] : QString();
        TFamilyChildXref* child = currentChild();
        const QString word = name.toUpper();
        if (word == QLatin1String("ADOPTIERT")) {
            if (child)
                child->frel = child->mrel = csAdoptive;
        } else if (word == QLatin1String("PFLEGEKIND")) {
            if (child)
                child->frel = child->mrel = csFoster;
        } else if (child && !name.isEmpty()) {
            // A name that is neither of the two known words is kept as the child's short note, so
            // the relations stay unchanged.
            child->Rare().shortnote = name;
        }
    }

    TGedcomReader& f;
    TFamily* fam = nullptr;
    TFamilyXREF* x = nullptr;
    // -1 until the first CHIL line.
    int childIndex = -1;
    // Points to an event the family already has; it is compared by address.
    TEvent* religiousMarriage = nullptr;
    TAGs level1Tag = tagunknown;
    // The keys of the line and its ancestors below the record, joined by ".".
    QString tagPath() const
    {
        QString path;
        // Starts at 1 because slot 0 holds no line below the record, and stops at currentDepth
        // because deeper slots may hold keys of earlier lines.
        for (qsizetype d = 1; d <= currentDepth && d < levelKeys.size(); ++d) {
            if (d > 1)
                path += QLatin1Char('.');
            path += QString::fromLatin1(levelKeys[d].data(), qsizetype(levelKeys[d].size()));
        }
        return path;
    }

    // Short keys stay inside the strings and the usual depths inside the reader.
    QVarLengthArray<std::string, 8> levelKeys;
    qsizetype currentDepth = 0;
};

} // namespace

void READfam(TGedcomReader& f)
{
    FamilyReader(f).read();
}

} // namespace tuvo
