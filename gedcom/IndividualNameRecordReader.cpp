// The name lines of an INDI record: NAME with its pieces, variants and types, the
// name-like tags of other producers, and names some producers write as note text.
#include "gedcom/IndividualRecordReader.h"

#include "gedcom/RecordReaderSupport.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/Name.h"
#include "model/Note.h"
#include "model/SourceCit.h"

namespace tuvo {

namespace {

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString text(const QByteArray& utf8Text)
{
    return QString::fromUtf8(utf8Text);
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
    switch (tag) {
    case tagNAME:
    case tagCONC:
    case tagROMN:
    case tagFONE:
    case tagGIVN:
    case tagSURN:
    case tanSURN:
    case tagNPFX:
    case tagNSFX:
    case tagSPFX:
    case tagTYPE:
    case tanSECG:
    case tanNAMS:
    case tagNICK:
    case tanRUFNAME:
    case tanMARNM:
    case tagALIA:
    case tanAKA:
    case tanALIA2:
    case tanAKAN:
    case tagSURB:
    case tagSOUR:
        break;
    default:
        return false;
    }
    const QString value = tag == tagGIVN ? f.valueWithConc() : f.value();
    auto failed = [&](const char* message) { f.GEDCOMerror(2, QLatin1String(message), true, p); };
    switch (tag) {
    case tagNAME:
        nameLineNAME(value);
        return true;
    case tagCONC:
        if (parent == tagNAME) {
            if (!mainName) {
                failed("Concatenation of Name failed");
                return true;
            }
            nameBuffer += value;
            mainName->SetGEDName(utf8(nameBuffer));
            return true;
        }
        if (parent == tagSURN) {
            if (!selectedByParent(parent))
                failed("Concatenation of Name failed");
            return true;
        }
        return false;
    case tagROMN:
    case tagFONE: {
        const bool roman = tag == tagROMN;
        if (depth != 2 || parent != tagNAME || !mainName) {
            failed(roman ? "ROMN Tag out of context:" : "FONE Tag out of context:");
            return true;
        }
        auto variant = std::make_unique<TName>();
        variant->FCode = roman ? romanOther : phonOther;
        variant->SetGEDName(utf8(value));
        TName* made = variant.get();
        (roman ? mainName->GetRomanized() : mainName->GetPhonetic()).push_back(std::move(variant));
        (roman ? romanName : phoneticName) = made;
        return true;
    }
    case tagGIVN:
        nameLineGIVN(parent, value);
        return true;
    case tagSURN:
    case tanSURN:
        nameLineSURN(parent, value);
        return true;
    case tagNPFX:
    case tagNSFX:
    case tagSPFX:
        nameLinePiece(tag, parent, value.trimmed());
        return true;
    case tagTYPE:
        nameLineTYPE(parent, value);
        return true;
    case tanSECG:
        nameLineSECG(value);
        return true;
    case tanNAMS:
        if (value != p->GetLastName())
            p->NameAdd(namUnspecified, QLatin1Char('/') + value.trimmed() + QLatin1Char('/'));
        return true;
    case tagNICK:
        if (!value.isEmpty())
            p->NameAdd(namCalled, value);
        return true;
    case tanRUFNAME:
        if (selectedByParent(parent) && mainName)
            mainName->SetRufname(utf8(value));
        return true;
    case tanMARNM:
        p->NameAdd(namMarried, QLatin1Char('/') + value + QLatin1Char('/'));
        return true;
    case tagALIA:
        if (value.contains(QLatin1Char('@')))
            f.GEDCOMerror(2, QStringLiteral("INDI Tag unknown:"), true, p);
        else
            p->NameAdd(namAlias, value);
        return true;
    case tanAKA:
    case tanALIA2:
        p->NameAdd(namAlias, value);
        return true;
    case tanAKAN:
        p->NameAdd(namWrittenVersion, QLatin1Char('/') + value + QLatin1Char('/'));
        return true;
    case tagSURB:
        if (value != p->GetLastName()) {
            p->NameAdd(namMarried, QLatin1Char('/') + p->GetLastName() + QLatin1Char('/'));
            p->SetLastName(value);
        }
        return true;
    case tagSOUR:
        if (depth != 2 || parent != tagNAME)
            return false;
        if (f.producerName() == QLatin1String("EasyTree"))
            p->AddSourceCit(ReadSourceCit(f).release());
        else if (p->NameCount() > 0)
            p->NameAddSourceCit(p->NameCount() - 1, ReadSourceCit(f).release());
        else
            p->AddSourceCit(ReadSourceCit(f).release());
        return true;
    default:
        return false;
    }
}

void IndividualReader::nameLineNAME(const QString& value)
{
    nameBuffer = value;
    TName* made = nullptr;
    if (value.startsWith(QLatin1String("a.k.a. ")))
        made = p->NameAdd(namAlias, value.mid(7));
    else if (value.startsWith(QLatin1String("marr. ")))
        made = p->NameAdd(namMarried, value.mid(6));
    else if (value.startsWith(QLatin1String("VARIATION ")))
        made = p->NameAdd(namWrittenVersion, value.mid(10));
    else if (p->GetFirstName().isEmpty() && p->GetLastName().isEmpty()) {
        p->SetNameFast(reinterpret_cast<const char16_t*>(value.utf16()));
        made = p->NameGet(0);
    } else {
        made = p->NameAdd(namAlias, value);
    }
    mainName = made;
}

void IndividualReader::nameLineGIVN(TAGs parent, const QString& value)
{
    givenValue = value.trimmed();
    if (p->GetFirstName() == value)
        return;
    if (TName* selected = selectedByParent(parent)) {
        const QString suffix = text(selected->GetNameSuffix());
        if (!givenValue.isEmpty() && suffix.startsWith(givenValue)) {
            selected->FFirstName = utf8(givenValue);
            selected->SetNameSuffix(utf8(suffix.mid(givenValue.size()).trimmed()));
            selected->FCulturalOrder = namLastFirst;
        }
    }
    if (p->NameCount() > 1 || parent != tagNAME)
        return;
    const QString plain = p->NameGet(0) ? p->NameGet(0)->FirstNamePlain() : QString();
    const QString v = value;
    if (plain == v || plain.startsWith(v + QLatin1Char(' '))
        || plain.contains(QLatin1Char(' ') + v + QLatin1Char(' ')) || plain.endsWith(QLatin1Char(' ') + v))
        return;
    p->NameAdd(namWrittenVersion, value + QLatin1String("//"));
}

void IndividualReader::nameLineSURN(TAGs parent, const QString& value)
{
    if (value == p->GetLastName())
        return;
    TName* selected = selectedByParent(parent);
    if (!selected) {
        p->NameAdd(namWrittenVersion, QLatin1Char('/') + value + QLatin1Char('/'));
        return;
    }
    const QString surname = text(selected->Lastname());
    const QString trimmed = value.trimmed();
    if (surname.isEmpty())
        selected->FLastName = utf8(trimmed);
    else if (!surname.contains(value))
        selected->FLastName = utf8((surname + QLatin1Char(' ') + trimmed).trimmed());
}

// NPFX, NSFX, SPFX (value trimmed): the piece is cut out of the given names or surname
// where the NAME text carried it.
void IndividualReader::nameLinePiece(TAGs tag, TAGs parent, const QString& value)
{
    TName* selected = selectedByParent(parent);
    if (!selected) {
        const QString gedName = tag == tagNPFX   ? value + QLatin1String("//")
                                : tag == tagNSFX ? QLatin1String("//") + value
                                                 : QLatin1Char('/') + value + QLatin1Char('/');
        mainName = p->NameAdd(namUnspecified, gedName);
        return;
    }
    const QString given = text(selected->Firstname());
    if (tag == tagNPFX) {
        if (!value.isEmpty() && given.startsWith(value))
            selected->FFirstName = utf8(given.mid(value.size()).trimmed());
        selected->SetNamePrefix(utf8(value));
    } else if (tag == tagNSFX) {
        selected->SetNameSuffix(utf8(value));
        if (!value.isEmpty() && given.endsWith(value))
            selected->FFirstName = utf8(given.left(given.size() - value.size()).trimmed());
    } else {
        const QString surname = text(selected->Lastname());
        if (!value.isEmpty() && surname.startsWith(value))
            selected->FLastName = utf8(surname.mid(value.size()).trimmed());
        selected->SetSurnamePrefix(utf8(value));
    }
}

void IndividualReader::nameLineTYPE(TAGs parent, const QString& value)
{
    auto unknownType = [&] { f.GEDCOMerror(2, QStringLiteral("INDI Tag unknown:"), true, p); };
    const QString word = value.trimmed();
    switch (level1Tag) {
    case tagNICK:
        p->NameAdd(namCalled, value);
        return;
    case tagREFN:
        p->SetLastUserReferenceNumberType(word);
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
        mainName->SetRufname(utf8(givenValue));
    } else {
        unknownType();
    }
}

// A second given name joins the given names unless it is one of them already.
void IndividualReader::nameLineSECG(const QString& value)
{
    const QString second = value.trimmed();
    if (second.isEmpty())
        return;
    const QString given = p->GetFirstName();
    if (given.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(second))
        return;
    p->SetFirstName((given + QLatin1Char(' ') + second).trimmed());
}

void IndividualReader::nameFromPath(const QString& value, const char* noteText)
{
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
