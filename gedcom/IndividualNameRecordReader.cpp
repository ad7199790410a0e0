// The name lines of an INDI record: NAME with its pieces, variants and types, the
// name-like tags of other producers, and names some producers write as note text.
#include "gedcom/IndividualRecordReader.h"

#include "gedcom/RecordReaderSupport.h"
#include "gedcom/TagHandlers.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/NameTexts.h"
#include "model/Note.h"
#include "model/SourceCit.h"

namespace tuvo {

namespace {

QByteArray utf8(QStringView text)
{
    return text.toUtf8();
}

// The text between slashes: a name of nothing but a surname.
QString surnameOnly(QStringView text)
{
    return QLatin1Char('/') + text.toString() + QLatin1Char('/');
}

// The NAME text with the CONC lines that continue it. A CONC may come after the NAME's other
// lines, so the text is kept while the person is read; as a NAME is hardly ever continued,
// one room in the thread serves every person instead of a copy for each. Every NAME line
// sets it before a CONC below that NAME can read it.
QString& nameText()
{
    thread_local QString text;
    return text;
}

QString text(const QByteArray& utf8Text)
{
    return QString::fromUtf8(utf8Text);
}

// More slashes than the two around a surname: the text cannot tell its parts apart. It is
// kept as read, given names and surname are guessed until GIVN and SURN lines below it
// give them, and only NSFX gives a suffix.
void keepTextIfAmbiguous(TName* name, QStringView nameText)
{
    if (!name || !HasStraySlashes(nameText))
        return;
    const TNameTextParts parts = SplitAtLastSlashes(nameText);
    name->FFirstName = parts.given.toUtf8();
    name->FLastName = parts.surname.toUtf8();
    name->SetNameSuffix({});
    name->FCulturalOrder = namFirstLast;
    name->SetGEDTextAsRead(nameText.toUtf8());
}

bool textKeptAsRead(const TName* name)
{
    return name && !name->GetGEDTextAsRead().isEmpty();
}

} // namespace

TName* IndividualReader::selectedByParent(TAGs parent) const
{
    switch (parent) {
    case tagNAME:
        return mainName;
    case tagROMN:
        return romanName;
    case tagFONE:
        return phoneticName;
    default:
        return nullptr;
    }
}

bool IndividualReader::nameLine(TAGs tag, TAGs parent, int depth)
{
    using Self = IndividualReader;
    static constexpr TTagHandlers<Self, bool(TAGs, TAGs, int)> handlers(
        &Self::notANameLine, {
                                 {{tagNAME}, &Self::nameLineNAME},
                                 {{tagCONC}, &Self::nameLineCONC},
                                 {{tagROMN, tagFONE}, &Self::nameLineVariant},
                                 {{tagGIVN}, &Self::nameLineGIVN},
                                 {{tagSURN, tanSURN}, &Self::nameLineSURN},
                                 {{tagNPFX, tagNSFX, tagSPFX}, &Self::nameLinePiece},
                                 {{tagTYPE}, &Self::nameLineTYPE},
                                 {{tanSECG}, &Self::nameLineSECG},
                                 {{tanNAMS}, &Self::nameLineNAMS},
                                 {{tagNICK}, &Self::nameLineNICK},
                                 {{tanRUFNAME}, &Self::nameLineRUFNAME},
                                 {{tanMARNM}, &Self::nameLineMARNM},
                                 {{tagALIA}, &Self::nameLineALIA},
                                 {{tanAKA, tanALIA2}, &Self::nameLineAKA},
                                 {{tanAKAN}, &Self::nameLineAKAN},
                                 {{tagSURB}, &Self::nameLineSURB},
                                 {{tagSOUR}, &Self::nameLineSOUR},
                             });
    return handlers(*this, tag, tag, parent, depth);
}

bool IndividualReader::notANameLine(TAGs, TAGs, int)
{
    return false;
}

// Only GIVN takes its continuation lines; the other values are looked at where the reader
// decoded them and copied only into what is kept.
QStringView IndividualReader::nameValue()
{
    return f.valueView();
}

void IndividualReader::nameFailed(const char* message)
{
    f.GEDCOMerror(2, QLatin1String(message), true, p);
}

bool IndividualReader::nameLineNAME(TAGs, TAGs, int)
{
    nameLineNAME(nameValue());
    return true;
}

bool IndividualReader::nameLineCONC(TAGs, TAGs parent, int)
{
    const QStringView value = nameValue();
    if (parent == tagNAME) {
        if (!mainName) {
            nameFailed("Concatenation of Name failed");
            return true;
        }
        nameText() += value;
        mainName->SetGEDName(QStringView(nameText()));
        keepTextIfAmbiguous(mainName, nameText());
        return true;
    }
    if (parent == tagSURN) {
        if (!selectedByParent(parent))
            nameFailed("Concatenation of Name failed");
        return true;
    }
    return false;
}

bool IndividualReader::nameLineVariant(TAGs tag, TAGs parent, int depth)
{
    const QStringView value = nameValue();
    const bool roman = tag == tagROMN;
    if (depth != 2 || parent != tagNAME || !mainName) {
        nameFailed(roman ? "ROMN Tag out of context:" : "FONE Tag out of context:");
        return true;
    }
    auto variant = std::make_unique<TName>();
    variant->FCode = roman ? romanOther : phonOther;
    variant->SetGEDName(value);
    TName* made = variant.get();
    (roman ? mainName->GetRomanized() : mainName->GetPhonetic()).push_back(std::move(variant));
    (roman ? romanName : phoneticName) = made;
    return true;
}

bool IndividualReader::nameLineGIVN(TAGs, TAGs parent, int)
{
    nameLineGIVN(parent, f.valueWithConcView());
    return true;
}

bool IndividualReader::nameLineSURN(TAGs, TAGs parent, int)
{
    nameLineSURN(parent, nameValue());
    return true;
}

bool IndividualReader::nameLinePiece(TAGs tag, TAGs parent, int)
{
    nameLinePiece(tag, parent, nameValue().trimmed());
    return true;
}

bool IndividualReader::nameLineTYPE(TAGs, TAGs parent, int)
{
    nameLineTYPE(parent, nameValue());
    return true;
}

bool IndividualReader::nameLineSECG(TAGs, TAGs, int)
{
    nameLineSECG(nameValue());
    return true;
}

bool IndividualReader::nameLineNAMS(TAGs, TAGs, int)
{
    const QStringView value = nameValue();
    if (!p->LastNameIs(value))
        p->NameAdd(namUnspecified, surnameOnly(value.trimmed()));
    return true;
}

bool IndividualReader::nameLineNICK(TAGs, TAGs parent, int)
{
    const QStringView value = nameValue();
    // Below a name it is that name's nickname; a NICK of its own is a called name.
    if (TName* name = selectedByParent(parent))
        name->SetNickname(utf8(value.trimmed()));
    else if (!value.isEmpty())
        p->NameAdd(namCalled, value);
    return true;
}

bool IndividualReader::nameLineRUFNAME(TAGs, TAGs parent, int)
{
    if (selectedByParent(parent) && mainName)
        mainName->SetRufname(utf8(nameValue()));
    return true;
}

bool IndividualReader::nameLineMARNM(TAGs, TAGs, int)
{
    p->NameAdd(namMarried, surnameOnly(nameValue()));
    return true;
}

bool IndividualReader::nameLineALIA(TAGs, TAGs, int)
{
    const QStringView value = nameValue();
    if (value.trimmed().startsWith(QLatin1Char('@'))) {
        // A pointer to the person's alias record: kept as a link between the two.
        p->TempImport()->Rare().Asso.push_back(
            TAssoTemp{IndividualIdEntry(PointerId(f.rawValue())), QString(), true});
    } else if (value.contains(QLatin1Char('@')))
        f.GEDCOMerror(2, QStringLiteral("INDI Tag unknown:"), true, p);
    else
        p->NameAdd(namAlias, value);
    return true;
}

bool IndividualReader::nameLineAKA(TAGs, TAGs, int)
{
    p->NameAdd(namAlias, nameValue());
    return true;
}

bool IndividualReader::nameLineAKAN(TAGs, TAGs, int)
{
    p->NameAdd(namWrittenVersion, surnameOnly(nameValue()));
    return true;
}

bool IndividualReader::nameLineSURB(TAGs, TAGs, int)
{
    const QStringView value = nameValue();
    if (!p->LastNameIs(value)) {
        p->NameAdd(namMarried, surnameOnly(p->GetLastName()));
        p->SetLastName(value.toString());
    }
    return true;
}

bool IndividualReader::nameLineSOUR(TAGs, TAGs parent, int depth)
{
    if (depth != 2 || parent != tagNAME)
        return false;
    if (f.producerName() == QLatin1String("EasyTree"))
        p->AddSourceCit(ReadSourceCit(f).release());
    else if (p->NameCount() > 0)
        p->NameAddSourceCit(p->NameCount() - 1, ReadSourceCit(f).release());
    else
        p->AddSourceCit(ReadSourceCit(f).release());
    return true;
}

void IndividualReader::nameLineNAME(QStringView value)
{
    QString& kept = nameText();
    kept.truncate(0);
    kept += value;
    TName* made = nullptr;
    mainNameGeneralByDefault = false;
    if (value.startsWith(QLatin1String("a.k.a. ")))
        made = p->NameAdd(namAlias, value.mid(7));
    else if (value.startsWith(QLatin1String("marr. ")))
        made = p->NameAdd(namMarried, value.mid(6));
    else if (value.startsWith(QLatin1String("VARIATION ")))
        made = p->NameAdd(namWrittenVersion, value.mid(10));
    else if (p->FirstNameIs(QStringView()) && p->LastNameIs(QStringView())) {
        p->SetNameFast(value, &f.surnamePool());
        made = p->NameGet(0);
    } else {
        // A further name is an alias unless its TYPE says otherwise. This program writes a
        // TYPE for every kind of name but the general one: in its own files a further name
        // without one is a general name.
        mainNameGeneralByDefault = ProducerIsThisProgram(f);
        made = p->NameAdd(mainNameGeneralByDefault ? namUnspecified : namAlias, value);
    }
    keepTextIfAmbiguous(made, value);
    mainName = made;
}

void IndividualReader::nameLineGIVN(TAGs parent, QStringView value)
{
    // A TYPE RUF below may need the trimmed text; where it is the given names already
    // stored (nearly always), they are shared rather than encoded again.
    const QStringView trimmed = value.trimmed();
    const TName* first = p->NameGet(0);
    givenValue = first && p->FirstNameIs(trimmed) ? first->FFirstName : utf8(trimmed);
    if (TName* selected = selectedByParent(parent); textKeptAsRead(selected)) {
        selected->FFirstName = givenValue;
        return;
    }
    // The line belongs to the name it stands under; below no name, to the person's.
    TName* selected = selectedByParent(parent);
    const TName* own = selected ? selected : first;
    if (own ? NameTextIs(own->FFirstName, value) : value.isEmpty())
        return;
    if (selected) {
        const QString suffix = text(selected->GetNameSuffix());
        if (!trimmed.isEmpty() && suffix.startsWith(trimmed)) {
            selected->FFirstName = givenValue;
            selected->SetNameSuffix(utf8(QStringView(suffix).mid(trimmed.size()).trimmed()));
            selected->FCulturalOrder = namLastFirst;
        }
    }
    if (p->NameCount() > 1 || parent != tagNAME) {
        // A further name without given names takes them from its GIVN line; given names
        // spelled another way are written back as spelled.
        if (selected && selected != p->NameGet(0) && selected->FFirstName.isEmpty())
            selected->FFirstName = givenValue;
        else if (selected && selected != p->NameGet(0) && trimmed != selected->FirstNamePlain()
                 && GivenNameWords(selected->FirstNamePlain()) == GivenNameWords(value))
            selected->NeedRare().FGIVNText = utf8(trimmed);
        return;
    }
    TName* only = p->NameGet(0);
    const QString plain = only ? GivenNameWords(only->FirstNamePlain()) : QString();
    const QString v = GivenNameWords(value);
    // The same given names spelled another way are written back as spelled.
    if (only && plain == v && trimmed != only->FirstNamePlain()) {
        only->NeedRare().FGIVNText = utf8(trimmed);
        return;
    }
    if (plain == v || plain.startsWith(v + QLatin1Char(' '))
        || plain.contains(QLatin1Char(' ') + v + QLatin1Char(' ')) || plain.endsWith(QLatin1Char(' ') + v))
        return;
    p->NameAdd(namWrittenVersion, value.toString() + QLatin1String("//"));
}

// Surnames are compared trimmed and regardless of case: SURN LEE below NAME /Lee/ is the
// same surname, not a second one. A SURN line below a NAME belongs to that name, whichever
// of the person's names it is; one that stands below no name is compared with the
// person's surname.
void IndividualReader::nameLineSURN(TAGs parent, QStringView value)
{
    const QStringView trimmed = value.trimmed();
    TName* selected = selectedByParent(parent);
    if (textKeptAsRead(selected)) {
        selected->FLastName = utf8(trimmed);
        return;
    }
    TName* own = selected ? selected : p->NameGet(0);
    if (own ? NameTextIs(own->FLastName, value) : value.isEmpty())
        return;
    if (own && SameSurname(text(own->Lastname()), trimmed)) {
        // The same surname in another case is written back in it.
        if (trimmed != QStringView(text(own->Lastname())).trimmed())
            own->NeedRare().FSURNText = utf8(trimmed);
        return;
    }
    if (!selected) {
        p->NameAdd(namWrittenVersion, surnameOnly(value));
        return;
    }
    const QString surname = text(selected->Lastname());
    if (surname.isEmpty())
        selected->FLastName = utf8(trimmed);
    else if (!surname.contains(trimmed, Qt::CaseInsensitive))
        selected->FLastName = utf8((surname + QLatin1Char(' ') + trimmed.toString()).trimmed());
}

// NPFX, NSFX, SPFX (value trimmed): the piece is cut out of the given names or surname
// where the NAME text carried it. A NAME text that lacks a piece its lines give is kept as
// read, with its parts from its lines, so that it is written back as it came.
void IndividualReader::nameLinePiece(TAGs tag, TAGs parent, QStringView value)
{
    if (TName* selected = selectedByParent(parent);
        selected && selected == mainName && !value.isEmpty() && !textKeptAsRead(selected)) {
        const QString given = text(selected->Firstname());
        const bool inText = tag == tagNPFX ? given.startsWith(value)
                            : tag == tagSPFX
                                ? text(selected->Lastname()).startsWith(value)
                                : text(selected->GetNameSuffix()) == value || given.endsWith(value);
        if (!inText)
            selected->SetGEDTextAsRead(nameText().toUtf8());
    }
    TName* selected = selectedByParent(parent);
    if (!selected) {
        const QString gedName = tag == tagNPFX   ? value.toString() + QLatin1String("//")
                                : tag == tagNSFX ? QLatin1String("//") + value.toString()
                                                 : surnameOnly(value);
        mainNameGeneralByDefault = false;
        mainName = p->NameAdd(namUnspecified, gedName);
        return;
    }
    const QByteArray piece = utf8(value);
    if (tag == tagSPFX) {
        const QString surname = text(selected->Lastname());
        if (!value.isEmpty() && surname.startsWith(value))
            selected->FLastName = utf8(QStringView(surname).mid(value.size()).trimmed());
        selected->SetSurnamePrefix(piece);
        return;
    }
    const QString given = text(selected->Firstname());
    if (tag == tagNPFX) {
        if (!value.isEmpty() && given.startsWith(value))
            selected->FFirstName = utf8(QStringView(given).mid(value.size()).trimmed());
        selected->SetNamePrefix(piece);
    } else {
        selected->SetNameSuffix(piece);
        if (!value.isEmpty() && given.endsWith(value))
            selected->FFirstName = utf8(QStringView(given).chopped(value.size()).trimmed());
    }
}

void IndividualReader::nameLineTYPE(TAGs parent, QStringView value)
{
    auto unknownType = [&] { f.GEDCOMerror(2, QStringLiteral("INDI Tag unknown:"), true, p); };
    const QStringView word = value.trimmed();
    switch (level1Tag) {
    case tagNICK:
        p->NameAdd(namCalled, value);
        return;
    case tagREFN:
        p->SetLastUserReferenceNumberType(word.toString());
        return;
    case tagNAME:
        break;
    default:
        unknownType();
        return;
    }
    if (parent == tagNAME && mainName) {
        if (word == QLatin1String("aka"))
            mainName->FCode = namAlias;
        else if (word == QLatin1String("variant"))
            mainName->FCode = namWrittenVersion;
        else if (word == QLatin1String("married"))
            mainName->FCode = namMarried;
        else if (word == QLatin1String("called"))
            mainName->FCode = namCalled;
        else if (!word.isEmpty()) {
            // A type without a code of its own ("maiden", "birth", ...) is kept as its word,
            // and leaves a further name an alias, as in any other file.
            mainName->NeedRare().FType = word.toUtf8();
            if (mainNameGeneralByDefault)
                mainName->FCode = namAlias;
        }
        mainNameGeneralByDefault = false;
    } else if (parent == tagROMN && romanName) {
        if (word == QLatin1String("pinyin"))
            romanName->FCode = romanPinyin;
        else if (word == QLatin1String("romaji"))
            romanName->FCode = romanRomaji;
        else if (word == QLatin1String("wadegiles"))
            romanName->FCode = romanWadegiles;
        else
            unknownType();
    } else if (parent == tagFONE && phoneticName) {
        if (word == QLatin1String("hangul"))
            phoneticName->FCode = phonHangul;
        else if (word == QLatin1String("kana"))
            phoneticName->FCode = phonKana;
        else
            unknownType();
    } else if (parent == tagGIVN && word == QLatin1String("RUF") && mainName) {
        mainName->SetRufname(givenValue);
    } else {
        unknownType();
    }
}

// A second given name joins the given names unless it is one of them already.
void IndividualReader::nameLineSECG(QStringView value)
{
    const QString second = value.trimmed().toString();
    if (second.isEmpty())
        return;
    const QString given = p->GetFirstName();
    if (given.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(second))
        return;
    p->SetFirstName((given + QLatin1Char(' ') + second).trimmed());
}

void IndividualReader::nameFromPath(const QString& value, const char* noteText)
{
    mainNameGeneralByDefault = false;
    mainName = p->NameAdd(namUnspecified, value);
    auto* note = new TNote();
    note->Text << QLatin1String(noteText);
    mainName->AddNote(note);
}

bool IndividualReader::nameInNote(const QString& value)
{
    if (value.size() >= 2 && value[0] == QLatin1Char('\t')) {
        const QStringView rest = QStringView(value).mid(1);
        if (rest.startsWith(QLatin1String("1  NAME VARIATION"))) {
            p->NameAdd(namWrittenVersion, value.mid(18));
            return true;
        }
        if (rest.startsWith(QLatin1String("1  NAME marr."))) {
            p->NameAdd(namMarried, value.mid(14));
            return true;
        }
        if (rest.startsWith(QLatin1String("1  NAME a.k.a."))) {
            p->NameAdd(namAlias, value.mid(15));
            return true;
        }
    }
    const QString trimmed = value.trimmed();
    static const QString marker = QStringLiteral("Geburtsname: ");
    if (trimmed.startsWith(marker)
        && (ProducerIs(f, "Familienchronik") || ProducerIs(f, "Ahnen-Chronik-3")
            || ProducerIs(f, "Ahnen-Chronik-4"))) {
        p->NameAdd(namMarried, QLatin1Char('/') + p->GetLastName() + QLatin1Char('/'));
        p->SetLastName(trimmed.mid(marker.size()).trimmed());
        return true;
    }
    return false;
}

} // namespace tuvo
