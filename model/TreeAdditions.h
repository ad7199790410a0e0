#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Taking back what was added to the open tree since a moment: a second file merged into
// the tree that fails midway leaves the tree as it was before the merge began.
namespace tuvo {

class TFamTree;
class TIndividual;
class TLocation;
class TSubmitter;
struct TStringHashTableEntry;

class TTreeAdditions {
public:
    // Remembers what the tree holds now.
    explicit TTreeAdditions(TFamTree& tree);

    // Frees every record added since (those a reading left half linked too), newest
    // first, and puts back the home person, the file submitter, the submitter ids of the
    // header, the import log's name and the notes of the places and repositories that
    // were there.
    // The file's facts (character set, size, dates) are the caller's.
    void TakeBack();
    // Announces every record added since as added, in one batch: the open windows hear a
    // single change however many records came.
    void Announce() const;

private:
    TFamTree& m_tree;
    int m_persons;
    int m_families;
    int m_notes;
    int m_media;
    int m_sources;
    int m_repositories;
    int m_submitters;
    int m_tasks;
    int m_places;
    // Notes a reading may hang on a place or a repository that was there (a place named
    // by an event, a repository the file names again).
    std::vector<int> m_placeNotes;
    std::vector<int> m_repositoryNotes;
    TIndividual* m_home;
    TSubmitter* m_fileSubmitter;
    TStringHashTableEntry* m_homeEntry;
    QByteArray m_submitterId;
    QByteArray m_mergeSubmitterId;
    QString m_logFilename;
};

} // namespace tuvo
