#include "model/Name.h"

#include "platform/AllocateOnUse.h"

#include "formula/ParserObjects.h"
#include "formula/ParserTree.h"
#include "model/FamTree.h"
#include "model/NameTexts.h"
#include "model/Note.h"
#include "model/PropertyPaths.h"
#include "model/SourceCit.h"
#include "platform/TextRoutines.h"
#include "settings/Language.h"

#include <QAnyStringView>
#include <QUtf8StringView>

namespace tuvo {


namespace {

QString utf8Text(const QByteArray& text)
{
    return QString::fromUtf8(text);
}

// Each part followed by one blank when it is not empty; the whole trimmed.
void appendPart(QString& text, const QString& part)
{
    if (!part.isEmpty())
        text += part + u' ';
}

// TrimBlanksAndControls without making a string: blanks and control characters off both ends.
QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && text.front() <= u' ')
        text = text.mid(1);
    while (!text.isEmpty() && text.back() <= u' ')
        text.chop(1);
    return text;
}

bool hasVariants(const std::unique_ptr<TNames>& names)
{
    return names && !names->empty();
}

} // namespace

bool NameTextIs(const QByteArray& stored, QStringView text)
{
    // UTF-8 takes at least one byte for every UTF-16 unit (an invalid byte reads as one
    // unit), so fewer bytes than units never spell the text: the common case of a name
    // part still empty while a file is read.
    if (stored.size() < text.size())
        return false;
    // Nearly every name is ASCII, one unit per byte: compared here without decoding, up to
    // the first byte above ASCII.
    const char* bytes = stored.constData();
    const qsizetype size = stored.size();
    qsizetype i = 0;
    if (size == text.size()) {
        for (; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte >= 0x80)
                break;
            if (text[i].unicode() != byte)
                return false;
        }
        if (i == size)
            return true;
    } else {
        // More bytes than units: only characters of several bytes can make up for them.
        while (i < size && static_cast<unsigned char>(bytes[i]) < 0x80)
            ++i;
        if (i == size)
            return false;
    }
    return QAnyStringView::equal(text, QUtf8StringView(stored));
}

bool HasStraySlashes(QStringView text)
{
    return text.count(u'/') > 2;
}

TNameTextParts SplitAtLastSlashes(QStringView text)
{
    TNameTextParts parts;
    const qsizetype last = text.lastIndexOf(u'/');
    const qsizetype before = last > 0 ? text.lastIndexOf(u'/', last - 1) : -1;
    if (before < 0) {
        parts.given = text.trimmed();
        return parts;
    }
    parts.given = text.left(before).trimmed();
    parts.surname = text.mid(before + 1, last - before - 1).trimmed();
    return parts;
}

QByteArray TNameTextPool::encoded(QStringView text)
{
    if (text.isEmpty())
        return QByteArray();
    return m_texts.valueOf(text, [](QStringView t) { return t.toUtf8(); });
}

TNameExtension::TNameExtension() = default;
TNameExtension::~TNameExtension() = default;

TNameRareParts::TNameRareParts() = default;

TNameRareParts::~TNameRareParts()
{
    while (TSourceCit* cit = FSourceCits.TakeLast())
        delete cit;
}

// A tenth of a million names give a nickname or a surname prefix.
static_assert(sizeof(TNameExtension) <= 4 * sizeof(QByteArray) + sizeof(void*));

TName::TName() = default;
TName::~TName() = default;

// A million persons each have at least one name: the common parts stay inline, the rest
// goes to the extension.
static_assert(sizeof(TName) <= 2 * sizeof(QByteArray) + sizeof(void*) + 8);

namespace {

// A rare text of the name: empty while the name has no extension.
QByteArray rareText(const TName& name, QByteArray TNameExtension::*field)
{
    return name.extension ? name.extension.get()->*field : QByteArray();
}

// An empty text allocates no extension; one that exists takes any text.
void setRareText(TName& name, QByteArray TNameExtension::*field, const QByteArray& value)
{
    if (!value.isEmpty() || name.extension)
        name.NeedExtension().*field = value;
}

// The same for the rarest texts.
void setRarestText(TName& name, QByteArray TNameRareParts::*field, const QByteArray& value)
{
    if (!value.isEmpty() || name.rare())
        name.NeedRare().*field = value;
}

} // namespace

TNameExtension& TName::NeedExtension()
{
    return allocateOnUse(extension);
}

TNameRareParts& TName::NeedRare()
{
    return allocateOnUse(NeedExtension().rare);
}

QByteArray TName::GetNamePrefix() const
{
    return rareText(*this, &TNameExtension::FNPFX);
}

QByteArray TName::GetNameSuffix() const
{
    return rareText(*this, &TNameExtension::FNSFX);
}

QByteArray TName::GetSurnamePrefix() const
{
    return rareText(*this, &TNameExtension::FSPFX);
}

QByteArray TName::GetNickname() const
{
    return rareText(*this, &TNameExtension::FNICK);
}

void TName::SetNickname(const QByteArray& value)
{
    setRareText(*this, &TNameExtension::FNICK, value);
}

void TName::SetNamePrefix(const QByteArray& value)
{
    setRareText(*this, &TNameExtension::FNPFX, value);
}

void TName::SetNameSuffix(const QByteArray& value)
{
    setRareText(*this, &TNameExtension::FNSFX, value);
}

void TName::SetGEDTextAsRead(const QByteArray& value)
{
    setRarestText(*this, &TNameRareParts::FGEDText, value);
}

void TName::SetSurnamePrefix(const QByteArray& value)
{
    setRareText(*this, &TNameExtension::FSPFX, value);
}

TNotes& TName::GetNotes()
{
    return allocateOnUse(NeedRare().FNotes);
}

TSourceCits& TName::GetSourceCits()
{
    return NeedRare().FSourceCits;
}

TNames& TName::GetRomanized()
{
    return allocateOnUse(NeedRare().FRomanized);
}

TNames& TName::GetPhonetic()
{
    return allocateOnUse(NeedRare().FPhonetic);
}

bool TName::HasRomanized() const
{
    return rare() && hasVariants(rare()->FRomanized);
}

bool TName::HasPhonetic() const
{
    return rare() && hasVariants(rare()->FPhonetic);
}

int TName::NoteCount() const
{
    return rare() && rare()->FNotes ? rare()->FNotes->count() : 0;
}

int TName::SourceCitsCount() const
{
    return rare() ? rare()->FSourceCits.count() : 0;
}

TNote* TName::Note(int index) const
{
    return rare() && rare()->FNotes ? rare()->FNotes->Items(index) : nullptr;
}

TSourceCit* TName::SourceCit(int index) const
{
    return rare() ? rare()->FSourceCits.Items(index) : nullptr;
}

const TSourceCits* TName::SourceCits() const
{
    return SourceCitsCount() > 0 ? &rare()->FSourceCits : nullptr;
}

void TName::AddNote(TNote* note)
{
    if (!note || HasNote(note))
        return;
    GetNotes().Add(note);
    TreeTouch();
}

void TName::AddSourceCit(TSourceCit* cit)
{
    if (!cit || (rare() && rare()->FSourceCits.contains(cit)))
        return;
    GetSourceCits().Add(cit);
    TreeTouch();
}

void TName::DropNote(TNote* note)
{
    if (!rare() || !rare()->FNotes)
        return;
    while (rare()->FNotes->Remove(note)) {
    }
}

void TName::DropSourceCit(TSourceCit* cit)
{
    if (!cit || !rare())
        return;
    bool attached = false;
    while (rare()->FSourceCits.Remove(cit))
        attached = true;
    if (attached)
        delete cit;
}

void TName::DropSource(const TSource* source)
{
    if (!rare())
        return;
    TSourceCits& cits = rare()->FSourceCits;
    for (int i = cits.count(); i-- > 0;) {
        TSourceCit* cit = cits.Items(i);
        if (cit && cit->source() == source) {
            cits.Delete(i);
            delete cit;
        }
    }
    for (const auto* variants : {rare()->FRomanized.get(), rare()->FPhonetic.get()})
        if (variants)
            for (const auto& variant : *variants)
                variant->DropSource(source);
}

bool TName::HasNote(const TNote* note) const
{
    return rare() && rare()->FNotes && rare()->FNotes->contains(note);
}

bool TName::HasSource(const TSource* source) const
{
    if (!rare())
        return false;
    for (const TSourceCit* cit : rare()->FSourceCits)
        if (cit && cit->source() == source)
            return true;
    for (const auto* variants : {rare()->FRomanized.get(), rare()->FPhonetic.get()})
        if (variants)
            for (const auto& variant : *variants)
                if (variant->HasSource(source))
                    return true;
    return false;
}

void TName::AddNoteByHashId(QByteArrayView id)
{
    // Without a tree being read there is no id table to resolve against.
    if (!FAMtree || !FAMtree->Notes || !FAMtree->Notes->IDhashTable)
        return;
    const QByteArray trimmed = id.toByteArray().trimmed();
    pStringHashTableEntry entry =
        FAMtree->Notes->IDhashTable->Add(std::string_view(trimmed.constData(), size_t(trimmed.size())), 0);
    allocateOnUse(NeedRare().FIDhashNotes).push_back(entry);
}

void TName::XRef()
{
    if (!rare() || !rare()->FIDhashNotes)
        return;
    const auto entries = std::move(rare()->FIDhashNotes);
    for (pStringHashTableEntry entry : *entries)
        if (entry)
            AddNote(static_cast<TNote*>(entry->ptr));
}

namespace {

// The text a file wrote for a part of a name while it still spells that part, else the part.
QString lineText(const QByteArray& written, const QString& part, bool (*same)(QStringView, QStringView))
{
    if (!written.isEmpty()) {
        const QString text = QString::fromUtf8(written);
        if (same(text, part))
            return text;
    }
    return part;
}

} // namespace

QString TName::GivenLineText() const
{
    return lineText(rare() ? rare()->FGIVNText : QByteArray(), FirstNamePlain(), SameGivenNames);
}

QString TName::SurnameLineText() const
{
    return lineText(rare() ? rare()->FSURNText : QByteArray(), QString::fromUtf8(FLastName), SameSurname);
}

QByteArray TName::GetRufname() const
{
    if (!FFirstName.contains('_'))
        return {};
    const QString text = utf8Text(FFirstName);
    const TCallNameMarks marks = CallNameMarks(text);
    QString result;
    for (qsizetype k = 0; k + 1 < marks.size(); k += 2)
        result = TrimBlanksAndControls(result + u' ' + text.mid(marks[k] + 1, marks[k + 1] - marks[k] - 1));
    return result.toUtf8();
}

void TName::SetRufname(const QByteArray& value)
{
    // An empty call name would only put a pair of underscores in front of the names.
    if (value.isEmpty() || GetRufname() == value)
        return;
    const QString given = utf8Text(FFirstName);
    const QString call = utf8Text(value);
    // Only a whole given name is marked: one that starts and ends at the ends of the text
    // or at a character that parts name words ("Anne" in "Annemarie Anne" is the second
    // name, "Paul" in "Jean (Paul)" the word in parentheses), the same characters that
    // tell the marks apart when the name is shown and written. Nothing around it is dropped.
    const auto isBoundary = [](QChar ch) { return IsNameWordDelimiter(ch); };
    qsizetype c = given.indexOf(call);
    while (c >= 0) {
        const qsizetype end = c + call.size();
        if ((c == 0 || isBoundary(given[c - 1])) && (end == given.size() || isBoundary(given[end])))
            break;
        c = given.indexOf(call, c + 1);
    }
    QString result;
    if (c >= 0)
        result = given.left(c) + u'_' + call + u'_' + given.mid(c + call.size());
    else
        result = u'_' + call + QStringLiteral("_ ") + given;
    FFirstName = TrimBlanksAndControls(result).toUtf8();
}

QByteArray TName::GetGedName() const
{
    const QString given = FirstNamePlain();
    const QString surname = TrimBlanksAndControls(utf8Text(GetSurnamePrefix()) + u' ' + utf8Text(FLastName));
    const QString prefix = utf8Text(GetNamePrefix());
    const QString suffix = utf8Text(GetNameSuffix());
    QString text;
    if (FCulturalOrder == namFirstLast)
        text = TrimBlanksAndControls(prefix + u' ' + given) + QStringLiteral(" /") + surname
               + QStringLiteral("/ ") + TrimBlanksAndControls(suffix);
    else
        text = (prefix.isEmpty() ? QString() : TrimBlanksAndControls(prefix) + u' ') + u'/' + surname
               + QStringLiteral("/ ") + TrimBlanksAndControls(given + u' ' + suffix);
    return text.toUtf8();
}

void TName::SetGEDName(const QByteArray& value)
{
    SetGEDName(QStringView(utf8Text(value)));
}

void TName::SetGEDName(QStringView text)
{
    if (rare())
        rare()->FGEDText.clear();
    // The parts are looked at where they stand in the text; only a part with marks to
    // change is copied first.
    QStringView preceding = text;
    QStringView surname;
    QStringView appended;
    if (const qsizetype a = text.indexOf(u'/'); a >= 0) {
        const qsizetype b = text.indexOf(u'/', a + 1);
        preceding = text.left(a);
        // An unclosed surname runs to the end of the text; dropping it would lose it.
        surname = b >= 0 ? text.mid(a + 1, b - a - 1) : text.mid(a + 1);
        if (b >= 0)
            appended = text.mid(b + 1);
    }
    // Underscores stay as they are: in the given names only those enclosing whole words are
    // call-name marks, and surnames have none.
    surname = trimBlanks(surname.trimmed());
    preceding = trimBlanks(preceding);
    appended = trimBlanks(appended);

    FCulturalOrder = namFirstLast;
    if (!NameTextIs(FLastName, surname)) {
        FLastName = surname.toUtf8();
        TreeTouch();
    }
    if (!NameTextIs(FFirstName, preceding)) {
        FFirstName = preceding.toUtf8();
        TreeTouch();
    }
    if (FFirstName.isEmpty() && !appended.isEmpty()) {
        FFirstName = appended.toUtf8();
        FCulturalOrder = namLastFirst;
        TreeTouch();
    }
}

QString TName::FirstNamePlain() const
{
    return NameToPlain(utf8Text(FFirstName));
}

namespace {

// The name's parts in its cultural order, blanks between, with the given names as given.
QString fullnameWith(const TName& name, const QString& given)
{
    QString text;
    appendPart(text, utf8Text(name.GetNamePrefix()));
    if (name.FCulturalOrder == namFirstLast)
        appendPart(text, given);
    appendPart(text, utf8Text(name.GetSurnamePrefix()));
    appendPart(text, utf8Text(name.FLastName));
    if (name.FCulturalOrder == namLastFirst)
        appendPart(text, given);
    text += utf8Text(name.GetNameSuffix());
    return TrimBlanksAndControls(text);
}

} // namespace

QString TName::Fullname() const
{
    return fullnameWith(*this, utf8Text(FFirstName));
}

QString TName::FullnamePlain() const
{
    return fullnameWith(*this, FirstNamePlain());
}

QString TName::FullnameHTML() const
{
    // Every part is user text; it is escaped like the given names so that a "<" in a
    // surname cannot swallow the rest of the line.
    const QString given = NameToHtml(utf8Text(FFirstName));
    const QString surnamePrefix = utf8Text(GetSurnamePrefix()).toHtmlEscaped();
    const QString surname = utf8Text(FLastName).toHtmlEscaped();
    QString text;
    appendPart(text, utf8Text(GetNamePrefix()).toHtmlEscaped());
    if (FCulturalOrder == namFirstLast)
        appendPart(text, given);
    if (!surnamePrefix.isEmpty() || !surname.isEmpty())
        text += QStringLiteral("<b>") + (surnamePrefix.isEmpty() ? QString() : surnamePrefix + u' ') + surname
                + QStringLiteral("</b> ");
    if (FCulturalOrder == namLastFirst)
        appendPart(text, given);
    text += utf8Text(GetNameSuffix()).toHtmlEscaped();
    return TrimBlanksAndControls(text);
}

QString TName::Description() const
{
    const QString surname = utf8Text(FLastName);
    const QString given = utf8Text(FFirstName);
    const QString base = !surname.isEmpty() && !given.isEmpty() ? surname + QStringLiteral(", ") + given
                         : surname.isEmpty()                    ? given
                                                                : surname;
    switch (FCode) {
    case namCalled:
        return getLNG(9210) + u' ' + base;
    case namAlias:
        return getLNG(9211) + u' ' + base;
    case namWrittenVersion:
        return getLNG(9213) + u' ' + base;
    case namMarried:
        return getLNG(9212) + u' ' + surname;
    default:
        return base;
    }
}

QString TName::GetInfo(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    TEvalHooks hooks;
    hooks.info = [this](const QString& identifier) { return GetInfo(identifier); };
    hooks.perform = [](TParserTree&) {}; // names offer no script functions
    if (auto common = CommonInfoStep(step.field, &hooks))
        return *common;
    const QString& field = step.field;
    if (field == QLatin1String("FULLNAME"))
        return Fullname();
    if (field == QLatin1String("FIRSTNAMES") || field == QLatin1String("FIRSTNAME"))
        return utf8Text(FFirstName);
    if (field == QLatin1String("LASTNAME"))
        return utf8Text(FLastName);
    if (field == QLatin1String("SUFFIX"))
        return utf8Text(GetNameSuffix());
    if (field == QLatin1String("PREFIX"))
        return utf8Text(GetNamePrefix());
    if (field == QLatin1String("SPREFIX"))
        return utf8Text(GetSurnamePrefix());
    if (field == QLatin1String("TYPE"))
        return FCode == namUnspecified ? QString() : getLNG(9210 + int(FCode));
    if (field == QLatin1String("NOTES")) {
        const TNote* note = Note(InfoListPosition(step.index, NoteCount()));
        return note ? note->GetInfo(step.rest) : QString();
    }
    if (field == QLatin1String("SOURCES")) {
        const TSourceCit* cit = SourceCit(InfoListPosition(step.index, SourceCitsCount()));
        if (!cit)
            return QString();
        if (step.rest == QLatin1String("INDEX"))
            return step.index;
        return cit->GetInfo(step.rest);
    }
    return QString();
}

std::unique_ptr<TParserObjects> TName::getProperties()
{
    auto catalogue = std::make_unique<TParserObjects>();
    catalogue->AddItem(QStringLiteral("TYPE"), vtString, 8190);
    catalogue->AddItem(QStringLiteral("FULLNAME"), vtString, 5015);
    catalogue->AddItem(QStringLiteral("PREFIX"), vtString, 5071);
    catalogue->AddItem(QStringLiteral("FIRSTNAMES"), vtString, 5012);
    catalogue->AddItem(QStringLiteral("SPREFIX"), vtString, 5072);
    catalogue->AddItem(QStringLiteral("LASTNAME"), vtString, 5011);
    catalogue->AddItem(QStringLiteral("SUFFIX"), vtString, 5073);
    catalogue->AddItem(QStringLiteral("SOURCES"), vtArray, 5150, TSourceCit::getProperties());
    catalogue->AddItem(QStringLiteral("NOTES"), vtArray, 5200, TNote::getProperties());
    return catalogue;
}

int TName::GetInfoCount(const QString& path) const
{
    const TInfoPath step = SplitInfo(path);
    if (step.field == kNewLineStep)
        return 1;
    if (step.field == QLatin1String("NOTES"))
        return NoteCount();
    if (step.field == QLatin1String("SOURCES"))
        return SourceCitsCount();
    return 0;
}

} // namespace tuvo
