#pragma once

#include "model/CharacterSet.h"
#include "model/CompactList.h"
#include "model/Record.h"
#include "model/RecordList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

// The one open family tree: it owns every top-level record, remembers facts about the file
// it was read from and keeps the modified flag. Records reach it through the global
// FAMtree (to join a list, to mark the tree modified); the owner replaces the tree with
// NewFamTree() and frees it with FreeFamTree(). While a tree is freed its records look at
// no tree, so a replaced tree may be freed on another thread (FamTreeDisposal.h).
namespace tuvo {

class TIndividual;
class TFamily;
class TSubmitter;
class TSource;
class TRepository;
class TTask;
class TLocation;
class TNote;
class TMultimedia;
class TreeObserver;
struct TStringHashTableEntry;

class TIndividuals final : public TRecordList<TIndividual> {
public:
    // How many of the persons are marked for an export.
    int CountExportTags() const;
    // Appends the person unless the list holds it already.
    void AddUnique(TIndividual* person);
    // The first person in list order that holds the UID, or nullptr. The tree's own list
    // answers through the tree's UID index.
    TIndividual* GetGedUID(const TGedUID& uid) const;
    // The same for a UID text (a UID link, a saved chart's start person).
    TIndividual* GetHexUID(QByteArrayView text) const;
};
using TFamilies = TRecordList<TFamily>;
// A person's partnerships or parents' families: a few each, held by every person.
using TPersonFamilies = TCompactList<TFamily>;
using TTasks = TRecordList<TTask>;

class TSubmitters final : public TRecordList<TSubmitter> {
public:
    // The first submitter whose id is the trimmed id, or nullptr.
    TSubmitter* GetXRefID(const QByteArray& id) const;
};

class TSources final : public TRecordList<TSource> {
public:
    // Keeps an id table that exists already.
    void HashPrepare();
    // The id table (made when missing) with every source that has an import record.
    void Hash();
    // The first source in list order that holds the UID of the text, or nullptr.
    TSource* GetHexUID(QByteArrayView text) const;
};

class TRepositories final : public TRecordList<TRepository> {
public:
    // The first repository whose name is exactly the text, or nullptr.
    TRepository* Find(const QString& name) const;
};

// The places, with an index by name that follows additions, removals and renamings
// (TLocation::SetName), because the reader looks a place up for every event it reads.
// Add and remove places through these members, never through `list`.
class TLocations final : public TRecordList<TLocation> {
public:
    void Add(TLocation* place);
    void Insert(int index, TLocation* place);
    bool Remove(const TLocation* place);
    void Delete(int index);
    void clear();
    // The first place in list order with exactly that name (case-sensitive), or nullptr.
    TLocation* Find(const QString& name) const;
    // Find's place, or a new place with that name (it joins the tree's list); never nullptr.
    TLocation* GetItemByName(const QString& name);
    // Called by a place of this list whose name changed.
    void Renamed(TLocation* place, const QString& oldName);

private:
    void unindex(const TLocation* place, const QString& name);
    std::unordered_map<QString, std::vector<TLocation*>> byName;
};

// Facts about the producer of the file read.
struct TGedSourceInfo {
    QString Software;
    QString Version;
    QString internal; // producer id: SOUR and VERS joined by "-"
    QString CorpInfo;
    std::unique_ptr<TAddress> Corpaddr;
    TCharacterSet code = UTF8; // character set of the file
    bool hasQUAY1or3 = false;
    bool hasMARC = false;
    bool hasMARS = false;
};

class TFamTree {
public:
    TFamTree();
    ~TFamTree();
    TFamTree(const TFamTree&) = delete;
    TFamTree& operator=(const TFamTree&) = delete;

    bool Touched() const { return Ftouched; }
    void SetHomeIndividual(TIndividual* indi) { HomeIndividual = indi; }

    // Reading a file: records then get no change stamps and the tree stays unmarked. New
    // records all take the creation stamp of the moment the reading began (asking the
    // clock costs microseconds, which adds up to seconds over millions of records).
    void BeginLoading();
    void EndLoading();
    // The creation stamp of records made while loading.
    TDateTime loadingStamp();

    // The record holding a UID, or nullptr (one of them when several records share it).
    TRecord* FindByUID(const TGedUID& uid) const;
    // Every record holding a UID, in no particular order.
    std::vector<TRecord*> RecordsWithUID(const TGedUID& uid) const;
    // Detaches the medium from every record, event, citation, name citation, source, place
    // and submitter, then frees it.
    void DropMedium(TMultimedia* medium);
    // Detaches the note from every holder (names and all citations included); the caller
    // frees it.
    void DropNote(TNote* note);
    // Removes and frees every citation of the source (of persons, names, associations,
    // families, events, event places and places), then frees the source.
    void DropSource(TSource* source);
    // Sources and tasks of `remove` go to `keep`, and its notes; `remove` is freed.
    void MergeRepository(TRepository* keep, TRepository* remove);
    // Every export mark cleared, every person's export state ended.
    void ClearAllTagsForExport();
    // Marks everything an export of the exporting persons writes. Creates no places and
    // leaves the modified flag as it was.
    void PrepareForExport(bool WithLivingEvents, bool WithSources, bool WithNotes, TMediaExportOption Media,
                          bool WithConfidentialData);

    // For a tree that was replaced and is about to be freed: its tasks go first, so that
    // the task checks of the tree replacing it make theirs in the room they leave. The tree
    // then counts as going away (it may only be freed after this).
    void FreeTasksOfReplacedTree();

    // True from the start of the destructor: records then skip their unlinking, because
    // everything they point at dies with them.
    bool isdestroying() const { return Fdestroying; }

    std::unique_ptr<TSubmitters> SUBMitters;
    std::unique_ptr<TIndividuals> INDIviduals;
    std::unique_ptr<TFamilies> FAMilies;
    std::unique_ptr<TSources> SOURces;
    std::unique_ptr<TRepositories> REPOsitories;
    std::unique_ptr<TNotes> Notes;
    std::unique_ptr<TMultimedias> Multimedias;
    std::unique_ptr<TTasks> TASKs;
    std::unique_ptr<TLocations> Locations;
    TSubmitter* FileSubmitter = nullptr;
    TIndividual* HomeIndividual = nullptr;
    TDateTime FileCreationDate = 0;
    // The copyright and the language the header of the file gave (COPR, LANG), written
    // back with the tree.
    QStringList FileCopyright;
    QString FileLanguage;
    // Told about the first change of each change period; not owned.
    TreeObserver* FormNotification = nullptr;
    QByteArray IDSubmitter;
    QByteArray IDMergeSubmitter;
    TStringHashTableEntry* HASHhomeIndividual = nullptr;
    // The name a tree has until it is first saved.
    static inline const QString UnnamedFileName = QStringLiteral("\\unnamed");
    QString GEDfilename = UnnamedFileName;
    // Whether the tree has a file of its own (opened or saved, not only made).
    bool hasFileName() const;
    std::int32_t GEDfilesize = 0;
    QString LOGfilename;
    TGedSourceInfo GEDSource;
    bool hasnewtasks = false;
    bool isloading = false;

private:
    friend void TreeTouch();
    friend void TreeUntouch();
    friend class TRecord;
    void registerUID(const TGedUID& uid, TRecord* record);
    void unregisterUIDs(TRecord* record);

    bool Ftouched = false;
    bool Fdestroying = false;
    TDateTime FloadingStamp = 0; // 0 = not taken yet
    struct UidHash {
        size_t operator()(const TGedUID& uid) const
        {
            std::uint64_t a, b;
            std::memcpy(&a, uid.data(), 8);
            std::memcpy(&b, uid.data() + 8, 8);
            return size_t(a ^ (b * 0x9E3779B97F4A7C15ull));
        }
    };
    // Keys by value: no allocation per UID beyond the node.
    std::unordered_multimap<TGedUID, TRecord*, UidHash> uidIndex;
};

// Whether a family file name names a file: not empty (a failed open) and not the name of a
// tree that was never saved.
inline bool IsFamilyFileName(const QString& name)
{
    return !name.isEmpty() && name != TFamTree::UnnamedFileName;
}

inline bool TFamTree::hasFileName() const
{
    return IsFamilyFileName(GEDfilename);
}

// The open tree, or nullptr.
extern TFamTree* FAMtree;

// Frees the open tree (if any) and makes a new empty one the open tree.
TFamTree* NewFamTree();
// Frees the open tree; FAMtree is nullptr afterwards.
void FreeFamTree();

// Marks the open tree modified; the first change of a change period tells its observer.
// Nothing without a tree, while it loads, or when it is marked already.
void TreeTouch();
// After saving: not modified, and the next change tells the observer again.
void TreeUntouch();
// How many changes TreeTouch has been told of so far, in any tree: a window that compares
// it with the count it saw before knows whether anything changed meanwhile.
std::uint64_t TreeChangeCount();

} // namespace tuvo
