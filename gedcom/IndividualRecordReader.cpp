#include "gedcom/IndividualRecordReader.h"

#include "gedcom/CustomTags.h"
#include "gedcom/EventRecordReader.h"
#include "gedcom/OtherRecordReaders.h"
#include "gedcom/RecordReaderSupport.h"
#include "gedcom/TagHandlers.h"
#include "model/Event.h"
#include "model/FamTree.h"
#include "model/ImportXref.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/Multimedia.h"
#include "model/Note.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

TDateTime dateWithoutTime(QStringView text)
{
    const QDate date = GEDdatetoDateTime(text);
    return date.isValid() ? DateTimeToTDateTime(QDateTime(date, QTime(0, 0))) : 0;
}

// The number standing right before `word` in text ("12 Jahre" gives 12 for "Jahre").
int numberBefore(const QString& text, const QString& word)
{
    const qsizetype at = text.indexOf(word);
    return at < 0 ? 0 : IntOr(text.left(at), 0);
}

} // namespace

bool IsGedcomEventTag(TAGs tag)
{
    return isEventTag(tag);
}

void READindi(TGedcomReader& f)
{
    IndividualReader(f).read();
}

void IndividualReader::read()
{
    p = new TIndividual();
    const std::string_view id = f.recordId();
    p->PrepareForImport(QByteArrayView(id.data(), qsizetype(id.size())));
    if (f.filesrc) {
        auto* cit = new TSourceCit();
        cit->SetSource(f.filesrc);
        p->AddSourceCit(cit);
    }
    start = f.level();
    ReadLinesBelow(f, [&](TAGs tag, TAGs parent, int depth) {
        if (depth >= levelTags.size())
            levelTags.resize(depth + 1);
        LevelTag& at = levelTags[depth];
        at.tag = tag;
        if (tag == tagunknown)
            at.key.assign(f.key());
        if (depth == 1)
            level1Tag = tag;
        line(tag, parent, depth);
        return true;
    });
    finish();
}

void IndividualReader::unknown(const QString& key)
{
    f.GEDCOMerror(2, QStringLiteral("INDI Tag unknown:"), key, true, p, f.trimmedValue());
}

TEvent* IndividualReader::addEvent(TEvent* e)
{
    p->AddEvent(e);
    e->entrynum = p->EventCount();
    return e;
}

TEvent* IndividualReader::addNewEvent(TEventCode code, const QString& type, const QString& place)
{
    auto* e = new TEvent(code);
    e->eventtype = type;
    e->place.name = place;
    return addEvent(e);
}

// The primary event of a kind, created (and, with a message, logged) when missing.
TEvent* IndividualReader::primaryEvent(TEventCode code, const char* implicitMessage)
{
    if (TEvent* e = p->FindPrimary(code))
        return e;
    if (implicitMessage)
        f.GEDCOMerror(2, QLatin1String(implicitMessage), QString(), false, p, QString());
    return addNewEvent(code, QString());
}

// RESN of the person (level 1) or of the name it stands under.
void IndividualReader::restrictionLine(TAGs parent, int depth)
{
    TRestrictionNotice restriction = resNone;
    TName* name = depth == 2 ? selectedByParent(parent) : nullptr;
    if ((depth != 1 && !name) || !RestrictionFromText(f.valueView(), restriction)) {
        unknown(f.keyString());
        return;
    }
    if (name)
        name->NeedRare().restriction = restriction;
    else
        p->restriction = restriction;
}

void IndividualReader::line(TAGs tag, TAGs parent, int depth)
{
    if (nameLine(tag, parent, depth))
        return;
    using Self = IndividualReader;
    static constexpr TTagHandlers<Self, void(TAGs, TAGs, int)> handlers(
        &Self::otherLine,
        {
            {{tagADDR}, &Self::indiLineADDR},
            {{tagADR1, tagADR2, tagADR3, tanADR4, tanEMA, tanEMAI, tagEMAIL, tanEMAIL, tanEMAL, tanEML,
              tagFAX, tagPHON, tagPLAC},
             &Self::indiLineResidence},
            {{tagAFN}, &Self::indiLineAFN},
            {{tagAGE}, &Self::indiLineAGE},
            {{tagASSO}, &Self::indiLineASSO},
            {{tagRELA}, &Self::indiLineRELA},
            {{tanAUDIO, tanDOC, tanPHOTO}, &Self::indiLineInlineMedium},
            {{tanTITRE}, &Self::indiLineTITRE},
            {{tagCAUS, tanDCAUSE}, &Self::indiLineDeathCause},
            {{tagCHAN}, &Self::indiLineCHAN},
            {{tanMODIF}, &Self::indiLineMODIF},
            {{tanCREA}, &Self::indiLineCREA},
            {{tanCREAT}, &Self::indiLineCREAT},
            {{tagCOMM, tanCOMM, tagCONT, tanLABL, tagMEDI, tagNOTE, tanNOTP}, &Self::noteLine},
            {{tagCONC}, &Self::indiLineCONC},
            {{tanCWITN, tanGODF}, &Self::indiLineGodfather},
            {{tanGODP}, &Self::indiLineGODP},
            {{tagFACT}, &Self::indiLineFACT},
            {{tanHEIM}, &Self::indiLineHEIM},
            {{tagFAMC}, &Self::indiLineFAMC},
            {{tagFAMS}, &Self::indiLineFAMS},
            {{tanFREL}, &Self::indiLineFREL},
            {{tanMREL}, &Self::indiLineMREL},
            {{tagPEDI}, &Self::indiLinePEDI},
            {{tagSTAT}, &Self::indiLineSTAT},
            {{tagOBJE}, &Self::indiLineOBJE},
            {{tanxPHOTO}, &Self::indiLinexPHOTO},
            {{tagREFN}, &Self::indiLineREFN},
            {{tagRIN}, &Self::indiLineRIN},
            {{tagRFN}, &Self::indiLineRFN},
            {{tanROOT, tanSTP}, &Self::indiLineHomePerson},
            {{tagRESN}, &Self::indiLineRESN},
            {{tagSEX}, &Self::indiLineSEX},
            {{tagSOUR}, &Self::indiLineSOUR},
            {{tanTODO}, &Self::indiLineTODO},
            {{tanUID}, &Self::indiLineUID},
        });
    handlers(*this, tag, tag, parent, depth);
}

void IndividualReader::indiLineADDR(TAGs, TAGs, int depth)
{
    if (depth == 2 && level1Tag == tanEMAI) {
        primaryEvent(evRESI, nullptr)->NeedAddress().eMail << f.value().trimmed();
    } else {
        ReadAddressInto(f, addNewEvent(evRESI, QString())->NeedAddress());
    }
}

void IndividualReader::indiLineResidence(TAGs tag, TAGs, int)
{
    residenceLine(tag);
}

void IndividualReader::indiLineAFN(TAGs, TAGs, int)
{
    if (!seenAFN)
        p->SetAncestralFileNumber(f.value().trimmed());
    else
        f.GEDCOMerror(2, QStringLiteral("only one AFN per individual allowed."), false, nullptr);
    seenAFN = true;
}

void IndividualReader::indiLineAGE(TAGs, TAGs, int)
{
    ageText(f.value());
}

void IndividualReader::indiLineASSO(TAGs, TAGs, int)
{
    p->TempImport()->Rare().Asso.push_back(TAssoTemp{IndividualIdEntry(PointerId(f.rawValue())), QString()});
}

void IndividualReader::indiLineRELA(TAGs, TAGs parent, int)
{
    if ((parent == tagASSO || parent == tanASSO) && p->TempImport()->LastAsso())
        p->TempImport()->LastAsso()->relation = f.value();
    else
        f.GEDCOMerror(1, QStringLiteral("Tag RELA not inside ASSO structure. ") + getname(p), false, p);
}

void IndividualReader::indiLineInlineMedium(TAGs, TAGs, int)
{
    inlineMedium();
}

void IndividualReader::indiLineTITRE(TAGs, TAGs, int)
{
    if (lastPhoto)
        lastPhoto->title = f.value();
}

void IndividualReader::indiLineDeathCause(TAGs, TAGs, int)
{
    if (TEvent* death = p->FindPrimary(evDEAT)) {
        death->SetCause(f.value());
    } else {
        pendingCause = f.value();
        hasPendingCause = true;
    }
}

void IndividualReader::indiLineCHAN(TAGs, TAGs, int)
{
    p->SetModification(READchange(f));
}

void IndividualReader::indiLineMODIF(TAGs, TAGs, int)
{
    p->SetModification(dateWithoutTime(f.value()));
}

void IndividualReader::indiLineCREA(TAGs, TAGs, int)
{
    p->SetCreation(READchange(f));
}

void IndividualReader::indiLineCREAT(TAGs, TAGs, int)
{
    p->SetCreation(dateWithoutTime(f.value()));
}

void IndividualReader::indiLineCONC(TAGs, TAGs parent, int)
{
    if (parent == tagCAUS || parent == tanDCAUSE) {
        if (TEvent* death = p->FindPrimary(evDEAT))
            death->SetCause(death->Cause() + f.value());
        else
            pendingCause += f.value();
    } else if (parent == tanTITL2 && title2) {
        title2->eventtype += f.value();
    } else if (parent == tanTITL3 && title3) {
        title3->eventtype += f.value();
    } else {
        f.GEDCOMerror(2, QStringLiteral("INDI Tag not supported in this context:"), true, p);
    }
}

void IndividualReader::indiLineGodfather(TAGs, TAGs, int)
{
    TEvent* christening = primaryEvent(evCHR, "implicit declaration of CHR");
    if (!christening->xrec())
        christening->XREFprepare();
    christening->xrec()->AddWitness(IndividualIdEntry(PointerId(f.rawValue())), QStringLiteral("GODPARENT"));
}

void IndividualReader::indiLineGODP(TAGs, TAGs, int)
{
    TEvent* christening = primaryEvent(evCHR, "implicit declaration of CHR");
    if (!christening->xrec())
        christening->XREFprepare();
    ReadNoteFor(f, christening, christening->xrec()->HASHnotes);
}

void IndividualReader::indiLineFACT(TAGs, TAGs, int)
{
    addEvent(ReadEvent(f, p));
}

void IndividualReader::indiLineHEIM(TAGs, TAGs, int)
{
    TEvent* e = ReadEvent(f, p);
    e->code = evEVEN;
    e->eventtype = QStringLiteral("Bürgerort");
    addEvent(e);
}

void IndividualReader::indiLineFAMC(TAGs, TAGs, int)
{
    TIndividualTempImport* block = p->TempImport();
    lastFamc = FamilyIdEntry(PointerId(f.rawValue()));
    if (!block->HASHfirstparents)
        block->HASHfirstparents = lastFamc;
    else
        block->Rare().HASHmoreparents.append(lastFamc);
}

void IndividualReader::indiLineFAMS(TAGs, TAGs, int)
{
    if (!PointerId(f.rawValue()).empty())
        p->TempImport()->HASHmarriages.append(FamilyIdEntry(PointerId(f.rawValue())));
    else
        f.GEDCOMerror(1, QStringLiteral("empty marriage pointer"), false, nullptr);
}

void IndividualReader::indiLineFREL(TAGs, TAGs parent, int depth)
{
    parentRelation("FATHER-", depth, parent, "_FREL not supported in this context.");
}

void IndividualReader::indiLineMREL(TAGs, TAGs parent, int depth)
{
    parentRelation("MOTHER-", depth, parent, "_MREL not supported in this context.");
}

void IndividualReader::indiLinePEDI(TAGs, TAGs parent, int depth)
{
    if (depth != 2 || parent != tagFAMC) {
        f.GEDCOMerror(2, QStringLiteral("PEDI not supported in this context."), false, nullptr);
        return;
    }
    const QString word = f.value().toUpper();
    if (word == QLatin1String("ADOPTED") || word == QLatin1String("BIRTH") || word == QLatin1String("FOSTER"))
        p->TempImport()->Rare().Asso.push_back(TAssoTemp{lastFamc, word});
    else
        f.GEDCOMerror(2, QStringLiteral("PEDI type not supported."), false, nullptr);
}

void IndividualReader::indiLineSTAT(TAGs, TAGs parent, int depth)
{
    if (depth != 2 || parent != tagFAMC)
        f.GEDCOMerror(2, QStringLiteral("STAT not supported in this context."), false, nullptr);
    else if (f.value().toUpper() == QLatin1String("CHALLENGED"))
        p->TempImport()->Rare().Asso.push_back(TAssoTemp{lastFamc, QStringLiteral("UNCERTAIN")});
    else
        f.GEDCOMerror(2, QStringLiteral("STAT type not supported."), false, nullptr);
}

void IndividualReader::indiLineOBJE(TAGs, TAGs, int)
{
    auto& rare = p->TempImport()->Rare();
    // A medium the link calls primary is the person's picture, written back as one.
    if (ReadMediumFor(f, p, rare.HASHmultimedias, rare.HASHnotes) && p->photoLine == TIndividual::photoNone)
        p->photoLine = TIndividual::photoAndLink;
}

void IndividualReader::indiLinexPHOTO(TAGs, TAGs, int)
{
    pendingPhoto = f.value().trimmed();
}

void IndividualReader::indiLineREFN(TAGs, TAGs, int)
{
    p->AddUserReferenceNumber(f.value().trimmed(), QString());
}

void IndividualReader::indiLineRIN(TAGs, TAGs, int)
{
    if (!seenRIN)
        p->SetAutomatedRecordID(f.value().trimmed());
    else
        f.GEDCOMerror(2, QStringLiteral("only one RIN per individual allowed."), false, nullptr);
    seenRIN = true;
}

void IndividualReader::indiLineRFN(TAGs, TAGs, int)
{
    if (!seenRFN)
        p->SetRecordFileNumber(f.value().trimmed());
    else
        f.GEDCOMerror(2, QStringLiteral("only one RFN per individual allowed."), false, nullptr);
    seenRFN = true;
}

void IndividualReader::indiLineHomePerson(TAGs, TAGs, int)
{
    FAMtree->HomeIndividual = p;
}

void IndividualReader::indiLineRESN(TAGs, TAGs parent, int depth)
{
    restrictionLine(parent, depth);
}

void IndividualReader::indiLineSEX(TAGs, TAGs, int)
{
    p->SetSexFast(reinterpret_cast<const char16_t*>(f.value().utf16()));
}

void IndividualReader::indiLineSOUR(TAGs, TAGs parent, int depth)
{
    // A citation of an association backs the link, not the person.
    if (parent == tagASSO && depth == 2 && p->TempImport()->LastAsso())
        p->TempImport()->LastAsso()->citations.push_back(ReadSourceCit(f));
    else
        p->AddSourceCit(ReadSourceCit(f).release());
}

void IndividualReader::indiLineTODO(TAGs, TAGs, int)
{
    ReadTask(f, p);
}

void IndividualReader::indiLineUID(TAGs, TAGs, int)
{
    ReadUid(f, p, f.rawValue());
}

// Residence lines written straight into the record: they go to the primary residence.
void IndividualReader::residenceLine(TAGs tag)
{
    TEvent* residence = primaryEvent(evRESI, nullptr);
    TAddress& a = residence->NeedAddress();
    const QString value = f.value();
    switch (tag) {
    case tagPHON:
        a.phones << value;
        break;
    case tanEMA:
    case tagEMAIL:
    case tanEMAIL:
    case tanEMAL:
    case tanEML:
        a.eMail << value.trimmed();
        break;
    case tagFAX:
        a.fax << value.trimmed();
        break;
    case tagPLAC:
        if (value.trimmed().startsWith(QLatin1String("@P"))) {
            if (!residence->xrec())
                residence->XREFprepare();
            const std::string_view id = PointerId(f.rawValue());
            residence->xrec()->IDlocation = QByteArray(id.data(), qsizetype(id.size()));
        } else {
            residence->place.name = value.trimmed();
        }
        break;
    default: // ADR1-ADR4, EMAI
        if (!value.isEmpty())
            a.postal << value;
    }
}

void IndividualReader::ageText(const QString& value)
{
    TAge age;
    const qsizetype years = value.indexOf(QLatin1String("Jahre"));
    if (years >= 0) {
        age.years = IntOr(value.left(years), 0);
        QString rest = value.mid(years + 5);
        if (const qsizetype plus = rest.indexOf(QLatin1Char('+')); plus >= 0)
            rest = rest.mid(plus + 1);
        age.months = numberBefore(rest, QStringLiteral("Mo"));
    } else if (value.contains(QLatin1String("Mon."))) {
        age.months = numberBefore(value, QStringLiteral("Mon."));
    } else {
        unknown(f.keyString());
        return;
    }
    primaryEvent(evDEAT, nullptr)->NeedAge() = age;
}

void IndividualReader::parentRelation(const char* side, int depth, TAGs parent, const char* context)
{
    if (depth == 2 && parent == tagFAMC)
        p->TempImport()->Rare().Asso.push_back(TAssoTemp{lastFamc, QLatin1String(side) + f.value().toUpper()});
    else
        f.GEDCOMerror(2, QLatin1String(context), false, nullptr);
}

// AUDIO, DOC, PHOTO: a medium named after its running number; the value's first word is
// dropped, the rest is the file.
void IndividualReader::inlineMedium()
{
    const QByteArray id = "PHOTO" + QByteArray::number(f.ObjeInlineNumber++);
    auto* medium = new TMultimedia(id);
    const QString value = f.value();
    const qsizetype blank = value.indexOf(QLatin1Char(' '));
    const QString path = blank >= 0 ? value.mid(blank + 1) : value;
    medium->filename = path.left(std::max<qsizetype>(0, path.size() - 4));
    medium->format = path.right(3).toUpper();
    lastPhoto = medium;
    p->TempImport()->Rare().HASHmultimedias.append(MultimediaIdEntry(id.toStdString()));
}

void IndividualReader::noteLine(TAGs tag, TAGs parent, int depth)
{
    if (nameInNote(f.value()))
        return;
    TNote* note = nullptr;
    TName* name = nullptr;
    if (depth == 2 && parent == tagNAME)
        name = mainName;
    else if (depth == 2 && parent == tagROMN)
        name = romanName;
    else if (depth == 2 && parent == tagFONE)
        name = phoneticName;
    if (name) {
        TNoteOwner owner;
        owner.name = name;
        note = ReadNote(f, owner);
    } else {
        note = ReadNoteFor(f, p, p->TempImport()->Rare().HASHnotes);
    }
    if (ProducerIs(f, "GEN-Master-3.0"))
        CompatGenMasterHandleNote(p, note);
    if (tag == tanNOTP && note)
        note->restriction = resConfidential;
}

QString IndividualReader::tagPath() const
{
    const QString key = f.keyString();
    if (key.startsWith(QLatin1String("GP.")))
        return key;
    QString path;
    for (qsizetype d = 1; d + 1 < levelTags.size() && d < f.level() - start; ++d) {
        const LevelTag& at = levelTags[d];
        path += (at.tag != tagunknown ? QLatin1String(TagText(at.tag))
                                      : QLatin1String(at.key.data(), qsizetype(at.key.size())))
                + QLatin1Char('.');
    }
    return path + key;
}

void IndividualReader::otherLine(TAGs tag, TAGs parent, int depth)
{
    if (isEventTag(tag)) {
        TEvent* e = ReadEvent(f, p);
        if (e->code == evBAPM && ProducerStarts(f, "GenDaWin(c)"))
            e->code = evCHR;
        addEvent(e);
        return;
    }
    if (const TSchemaTag* schema = f.SchemaTagsIndi.Find(f.key())) {
        const QString label = schema->taglabel;
        TEvent* e = ReadEvent(f, p);
        e->code = evEVEN;
        e->eventtype = label;
        addEvent(e);
        return;
    }
    if (tag == tagDATE && parent == tanCREAT) {
        p->SetCreation(dateWithoutTime(f.value()));
        return;
    }
    (void)depth;
    byPath(tag, parent);
}

void IndividualReader::byPath(TAGs, TAGs)
{
    const std::string_view key = f.key();
    const QString value = f.value();
    if (key == "_MILI") {
        addEvent(ReadEvent(f, p));
        return;
    }
    if (key == "_LEBENSORT") {
        addNewEvent(evRESI, QStringLiteral("Lebensort"), value);
        return;
    }
    if (key == "_BUERGERORT") {
        addNewEvent(evEVEN, QStringLiteral("Bürgerort"), value);
        return;
    }
    if (key == "_DIVERSES") {
        ReadAhnenforscher2000diverses(f, p);
        return;
    }
    const QString path = tagPath();
    auto eventWithNote = [&](const QString& type) {
        auto* e = new TEvent(evEVEN);
        e->eventtype = type;
        e->XREFprepare();
        ReadNoteFor(f, e, e->xrec()->HASHnotes);
        addEvent(e);
    };
    if (path == QLatin1String("_TITL2") || path == QLatin1String("_TITL3")) {
        TEvent* e = addNewEvent(evTITL, value);
        (path == QLatin1String("_TITL2") ? title2 : title3) = e;
    } else if (value.startsWith(QLatin1Char('@')) && path == QLatin1String("MILI")) {
        eventWithNote(QStringLiteral("Military"));
    } else if (path.startsWith(QLatin1Char('_')) && value.startsWith(QLatin1Char('@'))
               && f.producerName() == QLatin1String("EasyTree")) {
        eventWithNote(path);
    } else if (path == QLatin1String("EARL") && value == QLatin1String("Y")) {
        if (!f.CompatEARL) {
            f.CompatEARL = new TNote(QByteArrayLiteral("@EARL_Y@"));
            f.CompatEARL->Text << QStringLiteral("Earliest Ancestor");
        }
        p->AddNote(f.CompatEARL);
    } else if (path == QLatin1String("EMPL") || path == QLatin1String("HONO")) {
        const bool german = LNG == lngGERMAN;
        const QString type = path == QLatin1String("EMPL")
                                 ? (german ? QStringLiteral("Beschäftigung") : QStringLiteral("Employment"))
                                 : (german ? QStringLiteral("Ehrung") : QStringLiteral("Honor"));
        TEvent* e = ReadEvent(f, p);
        e->code = evEVEN;
        e->eventtype = type;
        addEvent(e);
    } else if (path == QLatin1String("EYES") && !value.trimmed().isEmpty()) {
        addNewEvent(evDSCR, QStringLiteral("Eyes: ") + value.trimmed());
    } else if (path == QLatin1String("_UPD")) {
        p->SetModification(ReadMyHeritageUPD(value));
    } else if (path == QLatin1String("NAME._FORMERNAME")) {
        nameFromPath(value, "former name");
    } else if (path == QLatin1String("NAME._RNAME")) {
        nameFromPath(value, "religious name");
    } else {
        unknown(path);
    }
}

void IndividualReader::finish()
{
    if (!pendingPhoto.isEmpty()) {
        const std::string photo = pendingPhoto.toStdString();
        pStringHashTableEntry entry = MultimediaIdEntry(PointerId(photo));
        THashList& media = p->TempImport()->Rare().HASHmultimedias;
        const qsizetype at = media.indexOf(entry);
        p->photoLine = at < 0 ? TIndividual::photoOnly : TIndividual::photoAndLink;
        if (at < 0)
            media.prepend(entry);
        else if (at > 0)
            media.move(at, 0);
    }
    if (hasPendingCause) {
        if (TEvent* death = p->FindPrimary(evDEAT)) {
            death->SetCause(pendingCause);
        } else {
            f.GEDCOMerror(2, QStringLiteral("implicit declaration of DEAT"), QString(), false, p, QString());
            addNewEvent(evDEAT, QString())->SetCause(pendingCause);
        }
    }
}

} // namespace tuvo
