/*
 * Turns one SOUR or REPO record into a TSource or TRepository, choosing the field for each line by
 * its tag path. ReadLinesBelow hands over the lines, TagPath joins a line's key to those of its
 * parents, and a chain of comparisons finds the place for the value. The readers of notes, media,
 * change stamps and addresses take the lines below their own line, so these do not come back as
 * paths. What later lines depend on (the open note, the last call number, the last events, a
 * further repository) stays in SourceReader between lines, and finish() settles what can be
 * decided only after the last line.
 */
#include "gedcom/SourceRecordReader.h"

#include "gedcom/RecordReaderSupport.h"
#include "model/FamTree.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "platform/AllocateOnUse.h"
#include "settings/Language.h"

namespace tuvo {

namespace {

// The tag path of each line below a record: its key, after its parent's path and ".".
class TagPath {
public:
    // startLevel is the level of the record line itself, so a line one level below it has depth 1
    // and a path of one key.
    explicit TagPath(int startLevel) : start(startLevel) {}
    // The result refers to a member that the next call overwrites; use it before asking for
    // another line. Call it for each line handed over, or the parents of later lines are wrong.
    const QString& next(TGedcomReader& f)
    {
        const size_t depth = size_t(std::max(1, f.level() - start));
        // The list only grows. Keys deeper than the current line stay behind, but the loop stops
        // at depth: after REPO, CALN, MEDI ("REPO.CALN.MEDI") a TITL at the first level gives just
        // "TITL".
        if (keys.size() < depth)
            keys.resize(depth);
        keys[depth - 1] = f.keyString();
        path.clear();
        for (size_t d = 0; d < depth; ++d) {
            if (d)
                path += QLatin1Char('.');
            path += keys[d];
        }
        return path;
    }

private:
    int start;
    std::vector<QString> keys;
    QString path;
};

// Serves the CONC lines: the piece joins the last line without a blank. In an empty list it starts
// the first line, so no text is lost when the line it continues is missing.
void appendToLast(QStringList& list, const QString& text)
{
    if (list.isEmpty())
        list << text;
    else
        list.last() += text;
}

// A repository named in a source: the first of that exact name, or a new one.
TRepository* repositoryNamed(const QString& name, const QByteArray& newId = {})
{
    // The lookup comes first so that sources naming the same holder share one repository. newId is
    // used only for a new one; without it the new repository has had no XREFprepare call, which
    // the REPO.NOTE branch allows for.
    if (TRepository* found = FAMtree->REPOsitories->Find(name))
        return found;
    auto* repository = new TRepository();
    repository->name = name;
    if (!newId.isEmpty())
        repository->XREFprepare(newId);
    return repository;
}

// Reads a single source record: the members carry state from one line to the next and are not
// reset, so each record needs a reader of its own.
class SourceReader {
public:
    explicit SourceReader(TGedcomReader& f) : f(f) {}

    void read()
    {
        s = new TSource();
        const std::string_view id = f.recordId();
        // Must come before the first line: line() and finish() use s->xrec without testing it.
        s->XREFprepare(QByteArray(id.data(), qsizetype(id.size())));
        TagPath paths(f.level());
        ReadLinesBelow(f, [&](TAGs, TAGs, int) {
            line(paths.next(f));
            return true;
        });
        finish();
    }

private:
    // Finds the place for one line. The order of the tests matters: continuation lines of an open
    // note come first, and an inline REPO.NOTE or DATA.NOTE is caught before the branches that
    // pass the same paths to the note reader.
    void line(const QString& path)
    {
        const QString value = f.value();
        auto is = [&path](const char* text) { return path == QLatin1String(text); };
        // The continuation lines of a note kept with the repository link or the data.
        if (openNote && (is("REPO.NOTE.CONT") || is("DATA.NOTE.CONT"))) {
            *openNote << value;
            return;
        }
        if (openNote && (is("REPO.NOTE.CONC") || is("DATA.NOTE.CONC"))) {
            appendToLast(*openNote, value);
            return;
        }
        // Any other line closes the note. This also drops the pointer before a branch below can
        // add to the list it points into.
        openNote = nullptr;
        // A value that begins with "@" is taken as a pointer to a note record and left to
        // ReadNoteFor; anything else is the note's own text.
        const bool inlineNote = !value.trimmed().startsWith(QLatin1Char('@'));
        if (is("ABBR")) {
            s->Abbr = value;
        } else if (is("ABBR.CONT")) {
            // Abbr is a single string, so a new line becomes a blank, while a CONC piece is joined
            // as it is: "Parish" with CONT "books" gives "Parish books".
            s->Abbr += QLatin1Char(' ') + value;
        } else if (is("ABBR.CONC")) {
            s->Abbr += value;
        } else if (is("TITL") || is("TITL.CONT")) {
            s->title << value;
        } else if (is("TITL.CONC")) {
            appendToLast(s->title, value);
        } else if (is("AUTH") || is("AUTH.CONT")) {
            s->Author << value;
        } else if (is("AUTH.CONC")) {
            appendToLast(s->Author, value);
        } else if (is("TEXT") || is("TEXT.CONT")) {
            s->Text << value;
        } else if (is("TEXT.CONC")) {
            appendToLast(s->Text, value);
        } else if (is("PUBL") || is("PUBL.CONT")) {
            s->PublicationFacts << value;
        } else if (is("PUBL.CONC")) {
            appendToLast(s->PublicationFacts, value);
        } else if (is("RIN")) {
            s->SetAutomatedRecordID(value);
        } else if (is("_UID")) {
            ReadUid(f, s, f.rawValue());
        } else if (is("REPO")) {
            repository(value);
        } else if (is("REPO.NOTE") && inlineNote && (furtherRepository || s->xrec->HASHrepository)) {
            // A note below a link to a repository record speaks of this holding of the source.
            TSourceCallNumbers& link =
                furtherRepository ? allocateOnUse(furtherRepository->CallNumbers) : s->NeedCallNumbers();
            // The note stays with the call numbers of the repository last named, the further one
            // if there is one. Its CONT and CONC lines arrive here as paths of their own, hence
            // openNote.
            link.notes.push_back(QStringList{value});
            openNote = &link.notes.back();
        } else if (is("DATA.NOTE") && inlineNote) {
            s->DataNotes.push_back(QStringList{value});
            openNote = &s->DataNotes.back();
        } else if (is("REPO.NOTE")) {
            // Reached by a pointer, or by an inline note when the source's only repository was
            // given by name. In the second case the note belongs to that repository. A further
            // repository given by pointer has no object yet, so its pointer notes go to the
            // source.
            TRepository* holder = furtherRepository ? furtherRepository->repository : s->Repository;
            if (holder) {
                // A repository made from a bare name may have no import record yet; the note ids
                // below need one.
                if (!holder->xrec)
                    holder->XREFprepare(QByteArray());
                holder->xrec->import_FTWflag = true;
                ReadNoteFor(f, holder, holder->xrec->HASHnotes);
            } else {
                ReadNoteFor(f, s, s->xrec->HASHnotes);
            }
        } else if (is("CALN") || is("REPO.CALN")) {
            // The call numbers of a further repository stay with it.
            TSourceCallNumbers& numbers = is("REPO.CALN") && furtherRepository
                                              ? allocateOnUse(furtherRepository->CallNumbers)
                                              : s->NeedCallNumbers();
            // The list takes over the number, and callNumber keeps a plain pointer to it for the
            // MEDI line that may follow.
            numbers.Add(std::make_unique<TSourceCallNumber>(value, smtUnknown));
            callNumber = numbers.items.back().get();
        } else if (is("REPO.CALN.MEDI")) {
            if (callNumber) {
                // The kind is looked up in upper case, while mediumText keeps the file's own
                // spelling.
                callNumber->mediatype = StringToMediaType(value.trimmed().toUpper());
                callNumber->mediumText = value.trimmed();
            }
        } else if (is("DATA")) {
        } else if (is("AGNC") || is("DATA.AGNC")) {
            s->DataAgency = value;
        } else if (is("DATA.EVEN")) {
            dataEvents(value);
        } else if (is("DATA.EVEN.DATE")) {
            // One DATE line serves every event of the EVEN line above: after "BIRT, DEAT" both
            // entries get the period.
            for (TSourceEvent* entry : lastEvents)
                entry->dateperiod.SetGEDstr(value);
        } else if (is("DATA.EVEN.PLAC")) {
            for (TSourceEvent* entry : lastEvents)
                entry->place.name = value;
        } else if (is("NOTE") || is("DATA.NOTE")) {
            // For DATA.NOTE only pointers come this far, since inline text was taken above.
            ReadNoteFor(f, s, s->xrec->HASHnotes);
        } else if (is("OBJE")) {
            ReadMediumFor(f, s, s->xrec->HASHmultimedias, s->xrec->HASHnotes);
        } else if (is("CHAN")) {
            s->SetModification(READchange(f));
        } else if (is("CREA")) {
            s->SetCreation(READchange(f));
        } else if (is("_ITALIC") || is("_PAREN")) {
            sharedMarkNote(is("_ITALIC"), value);
        } else if (is("QUAY")) {
            s->PublicationFacts << QualityNoteText(value);
        } else if (is("REFN")) {
            s->AddUserReferenceNumber(value.trimmed(), QString());
        } else if (is("REFN.TYPE")) {
            s->SetLastUserReferenceNumberType(value.trimmed());
        } else if (is("MEDI") || is("REGI.CONT") || is("EDTR.CONT")
                   || (is("_TYPE") && value == QLatin1String("Database GenDaWin"))) {
            s->PublicationFacts << value;
        } else if (is("TYPE")) {
            s->PublicationFacts << value;
            // Kept a second time for finish(), which uses it as the title of a source that has
            // none.
            pendingType = value;
        } else if (const char* label = publicationLabel(path)) {
            s->PublicationFacts << QLatin1String(label) + value;
        } else if (is("EDTR.CONC") || is("REGI.CONC")) {
            appendToLast(s->PublicationFacts, value);
        } else if (const char* label = authorLabel(path)) {
            s->Author << QLatin1String(label) + value;
        } else if (const char* label = titleLabel(path)) {
            s->title << QLatin1String(label) + value;
        } else if (is("PERI.CONT")) {
            s->title << value;
        } else if (is("PERI.CONC")) {
            appendToLast(s->title, value);
        } else if (is("DETA") || is("-DET")) {
            s->Text << QStringLiteral("Detail: ") + value;
        } else if (is("OWNR")) {
            if (!s->Repository && s->xrec->HASHrepository) {
                auto* owner = new TRepository();
                owner->name = value;
                owner->XREFprepare(QByteArrayLiteral("EASYTREEREPOSITORY"));
                s->Repository = owner;
            } else {
                s->Text << QStringLiteral("Owner :") + value;
            }
        } else if (is("LOCA")) {
            // Only noted here: whether the place becomes a repository or a line of text depends on
            // a REPO line that may still follow.
            pendingLocation = value.trimmed();
        } else if ((is("KTIT") || is("_KTIT")) && !value.contains(QLatin1Char('@'))) {
            s->Abbr = value;
        } else if (is("TITL.NOTE") && value.trimmed().isEmpty()) {
        } else if (is("_UPD")) {
            s->SetModification(ReadMyHeritageUPD(value));
        } else {
            // Reports the whole path, not just the last tag, so that the log shows under which
            // parent the unknown line stood.
            f.GEDCOMerror(2, QStringLiteral("SOUR Tag unknown:"), path, true, s, value);
        }
    }

    using LabelTable = std::pair<const char*, const char*>;
    // The label a custom line's text gets in the source's texts, or nullptr.
    template <std::size_t N> static const char* labelFor(const LabelTable (&labels)[N], const QString& path)
    {
        for (const auto& [tag, label] : labels)
            if (path == QLatin1String(tag))
                return label;
        // A nullptr lets the chain in line() go on to the next table. The match is on the full
        // path, so "VOL" directly below the record gets its label but "DATA.VOL" does not.
        return nullptr;
    }
    static const char* publicationLabel(const QString& path)
    {
        static const LabelTable labels[] = {{"EDTN", "Edition: "},  {"URL", "URL: "},
                                            {"_LEVEL", "Level "},   {"EDTR", "Editor: "},
                                            {"REGI", "Register: "}, {"VOL", "Volume: "}};
        return labelFor(labels, path);
    }
    static const char* authorLabel(const QString& path)
    {
        static const LabelTable labels[] = {{"INFT", "Informant: "},   {"_MAI", "Email: "},
                                            {"CPLR", "Compiler: "},    {"SUBM", "Submitter: "},
                                            {"INTE", "Interviewee: "}, {"INTV", "Interviewer: "}};
        return labelFor(labels, path);
    }
    static const char* titleLabel(const QString& path)
    {
        static const LabelTable labels[] = {{"DATE", "Date: "},     {"PAGE", "Page: "},
                                            {"FILE", "Filename: "}, {"FILN", "Filenumber: "},
                                            {"PLAC", "Locality: "}, {"PERI", "Periodikum: "},
                                            {"_JAG", "Jahrgang: "}};
        return labelFor(labels, path);
    }

    void repository(const QString& value)
    {
        const QString trimmed = value.trimmed();
        // A new REPO line ends the further repository before it; without this, notes and call
        // numbers of the new one could go to the old.
        furtherRepository = nullptr;
        if (s->Repository || s->xrec->HASHrepository) {
            // A second repository holding the source: kept beside the first with its own
            // call numbers.
            auto& links = allocateOnUse(s->MoreRepositories);
            links.emplace_back();
            // Points into the list and holds until the next REPO line adds a link; that line sets
            // it anew.
            furtherRepository = &links.back();
            pStringHashTableEntry entry = nullptr;
            if (trimmed.startsWith(QLatin1Char('@')))
                entry = RepositoryIdEntry(PointerId(f.rawValue()));
            else if (!trimmed.isEmpty())
                furtherRepository->repository = repositoryNamed(trimmed);
            else
                furtherRepository->repository = new TRepository();
            // Keeps the two lists in step: entry i belongs to link i. For the second link the list
            // is brought to size 1, then the entry is added as number 2. The entry is null when
            // the repository was given by name or left blank, as the link then holds the object
            // itself.
            s->xrec->HASHmorerepositories.resize(links.size() - 1);
            s->xrec->HASHmorerepositories.push_back(entry);
            return;
        }
        // A pointer gives just the id's entry, and s->Repository stays null; code that asks
        // whether the source has a repository must therefore test both.
        if (trimmed.startsWith(QLatin1Char('@')))
            s->xrec->HASHrepository = RepositoryIdEntry(PointerId(f.rawValue()));
        else if (!trimmed.isEmpty())
            s->Repository = repositoryNamed(trimmed);
        else
            s->Repository = new TRepository();
    }

    // GEDCOM 5.5.1 lists the recorded events as "BIRT, DEAT": each becomes an entry of its
    // own, and the DATE and PLAC lines below apply to all of them.
    void dataEvents(const QString& value)
    {
        // The events of an earlier EVEN line get no more DATE or PLAC values; they stay in
        // s->DataEvents.
        lastEvents.clear();
        const QStringList tags = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& tag : tags) {
            const QString t = tag.trimmed();
            if (t.isEmpty())
                continue;
            auto entry = std::make_unique<TSourceEvent>(eventcodefromFileTag(QStringView(t)));
            // Asked before the entry is added, so the first is false and the others true: "BIRT,
            // DEAT" gives BIRT false and DEAT true, which records that they shared a line.
            entry->listedWithPrevious = !lastEvents.empty();
            // The plain pointer is taken before the move hands the entry to s->DataEvents;
            // lastEvents owns nothing.
            lastEvents.push_back(entry.get());
            s->DataEvents.Add(std::move(entry));
        }
        // An EVEN line without value still gets an entry, so that the DATE and PLAC lines below it
        // have somewhere to go.
        if (tags.isEmpty()) {
            auto entry = std::make_unique<TSourceEvent>(evNONE);
            lastEvents.push_back(entry.get());
            s->DataEvents.Add(std::move(entry));
        }
    }

    // The PAF marks: one shared note per value, whose id the file cannot use.
    void sharedMarkNote(bool italic, const QString& value)
    {
        // The id is made of the mark and the value, so the same mark in another source looks up
        // the same note, while italic and parentheses with equal text stay apart.
        const QByteArray id =
            (italic ? QByteArrayLiteral("PAF_ITALIC_") : QByteArrayLiteral("PAF_PAREN_")) + value.toUtf8();
        // The id table may not exist yet when no note has needed one; that counts as not found.
        auto* note = static_cast<TNote*>(
            FAMtree->Notes->IDhashTable
                ? FAMtree->Notes->IDhashTable->GetPointer(std::string_view(id.constData(), size_t(id.size())))
                : nullptr);
        if (!note) {
            note = new TNote(id);
            note->Text << (italic ? QStringLiteral("Italic: ") : QStringLiteral("Parentheses: ")) + value;
        }
        s->AddNote(note);
    }

    // Runs after the last line. The title is settled before the short title, which is taken from
    // it: a source with nothing but TYPE "Book" ends with both title and Abbr "Book".
    void finish()
    {
        if (s->title.isEmpty() && !pendingType.isEmpty())
            s->title << pendingType;
        if (!pendingLocation.isEmpty()) {
            // A source that has a repository, by object or by id, keeps it, and the location
            // becomes a line of its text; otherwise the location is the repository's name.
            if (s->Repository || s->xrec->HASHrepository)
                s->Text << QStringLiteral("Location of Source :") + pendingLocation;
            else
                s->Repository = repositoryNamed(pendingLocation, QByteArrayLiteral("GENREPOSITORY"));
        }
        if (s->Abbr.isEmpty() && !s->title.isEmpty())
            s->Abbr = s->title.first();
    }

    TGedcomReader& f;
    TSource* s = nullptr;
    // The number of the last CALN line, owned by its list; null until one was read.
    TSourceCallNumber* callNumber = nullptr;
    TSourceRepositoryLink* furtherRepository = nullptr; // the REPO line being read, when not the first
    QStringList* openNote = nullptr; // the link or data note whose continuation lines may follow
    // The entries made by the last EVEN line, owned by s->DataEvents.
    std::vector<TSourceEvent*> lastEvents;
    QString pendingType;
    QString pendingLocation;
};

} // namespace

void ReadSource(TGedcomReader& f)
{
    SourceReader(f).read();
}

// Works like the source reader, but the lines need almost no memory of each other, so one lambda
// does it all; only the name is finished after the loop.
void ReadRepository(TGedcomReader& f)
{
    auto* r = new TRepository();
    const std::string_view id = f.recordId();
    r->XREFprepare(QByteArray(id.data(), qsizetype(id.size())));
    TagPath paths(f.level());
    ReadLinesBelow(f, [&](TAGs, TAGs, int) {
        const QString& path = paths.next(f);
        const QString value = f.value();
        auto is = [&path](const char* text) { return path == QLatin1String(text); };
        // The address is made when a contact line first needs it. EMAIL, PHON and WWW lines that
        // are blank are skipped before that, so they do not leave an empty address behind.
        auto address = [r]() -> TAddress& {
            if (!r->address)
                r->address = std::make_unique<TAddress>();
            return *r->address;
        };
        if (is("NAME")) {
            r->name = value;
        } else if (is("NAME.CONC")) {
            r->name += value;
        } else if (is("RIN")) {
            r->SetAutomatedRecordID(value.trimmed());
        } else if (is("_UID")) {
            ReadUid(f, r, f.rawValue());
        } else if (is("ADDR")) {
            r->address = ReadAddress(f);
        } else if (is("EMAIL")) {
            if (!value.trimmed().isEmpty())
                address().eMail << value.trimmed();
        } else if (is("PHON")) {
            if (!value.trimmed().isEmpty())
                address().phones << value;
        } else if (is("WWW")) {
            if (!value.trimmed().isEmpty())
                address().WebURL << value;
        } else if (is("NOTE") || is("WWW.NOTE")) {
            ReadNoteFor(f, r, r->xrec->HASHnotes);
        } else if (is("REFN")) {
            r->AddUserReferenceNumber(value.trimmed(), QString());
        } else if (is("REFN.TYPE")) {
            r->SetLastUserReferenceNumberType(value.trimmed());
        } else if (is("CHAN")) {
            r->SetModification(READchange(f));
        } else if (is("_UPD")) {
            r->SetModification(ReadMyHeritageUPD(value));
        } else {
            f.GEDCOMerror(2, QStringLiteral("REPO Tag unknown:"), path, true, r, value);
        }
        return true;
    });
    // Trimmed only now: a blank at the end of NAME may be the one before a CONC piece, and
    // trimming earlier would join two words.
    r->name = r->name.trimmed();
}

} // namespace tuvo
