#pragma once

#include "platform/FileLock.h"

#include <QString>

#include <memory>

// A family document: the tree of one family file together with what belongs to the file
// rather than to its records, the lock that keeps other instances from writing it and
// whether it is being read or written just now. The program holds one open document
// (OpenDocument()); FAMtree, which every record and window reaches the tree through, points
// at its tree. Tools and tests read further trees beside it without touching it.
namespace tuvo {

class TFamTree;

enum class TDocumentActivity {
    idle,
    reading, // a file is being read for the document (opened or merged into its tree)
    writing, // the document's tree is being written to a file
};

class TFamilyDocument {
public:
    TFamilyDocument();
    ~TFamilyDocument();
    TFamilyDocument(const TFamilyDocument&) = delete;
    TFamilyDocument& operator=(const TFamilyDocument&) = delete;

    // The document's tree, or nullptr.
    TFamTree* tree() const { return m_tree.get(); }
    // Makes `tree` (may be nullptr) the document's tree and hands back the one it held, for
    // the caller to free or dispose of. For the open document FAMtree follows.
    std::unique_ptr<TFamTree> exchangeTree(std::unique_ptr<TFamTree> tree);
    // Frees the tree (after the trees replaced before, FamTreeDisposal.h) and makes a new
    // empty one the document's tree.
    TFamTree& newTree();
    // Frees the tree; the document has none afterwards.
    void freeTree();

    // The file the tree was read from or last saved to: empty without a tree, the unnamed
    // name for a tree never saved.
    QString fileName() const;

    // The lock on the family file, held from a locking read or a save until it is cleared
    // (a new tree, the next locking read). Only one file is locked at a time.
    FileLock& lock() { return m_lock; }
    bool haveLock() const { return m_lock.isLocked(); }
    void clearLock() { m_lock.release(); }
    QString lockedName() const { return m_lock.isLocked() ? m_lock.path() : QString(); }
    bool takeLock(const QString& filename) { return m_lock.tryLock(filename) == FileLock::Result::Locked; }

    TDocumentActivity activity() const { return m_activity; }
    bool busy() const { return m_activity != TDocumentActivity::idle; }

    // Marks the document as being read or written while it lives. Only one reading or
    // writing at a time: check busy() first (a prompt or progress display during a read
    // runs the event loop, and a command started there must be refused).
    class Work {
    public:
        Work(TFamilyDocument& document, TDocumentActivity activity);
        ~Work();
        Work(const Work&) = delete;
        Work& operator=(const Work&) = delete;

    private:
        TFamilyDocument& m_document;
        TDocumentActivity m_previous;
    };

private:
    bool isOpenDocument() const;

    std::unique_ptr<TFamTree> m_tree;
    FileLock m_lock;
    TDocumentActivity m_activity = TDocumentActivity::idle;
};

// The document the program has open.
TFamilyDocument& OpenDocument();

// What a document that is being read or written says to a second reading or writing, in
// the user's language.
QString DocumentBusyText();

// While it lives, `tree` is the tree records join and mark (FAMtree), so that a file can be
// read into a tree that is not the open document's, or records made that must not enter
// the user's tree; afterwards FAMtree is what it was. The open document itself is not
// changed. Nothing may run the event loop meanwhile that expects the open tree behind
// FAMtree.
class TTreeInUse {
public:
    explicit TTreeInUse(TFamTree* tree);
    ~TTreeInUse();
    TTreeInUse(const TTreeInUse&) = delete;
    TTreeInUse& operator=(const TTreeInUse&) = delete;

private:
    TFamTree* m_previous;
};

} // namespace tuvo
