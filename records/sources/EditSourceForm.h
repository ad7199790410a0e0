#pragma once

#include "model/EventCodes.h"
#include "model/RecordChanges.h"
#include "uicore/RecordWindow.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;

// The source editor: the source's titles, author, publication facts, text, agency, the
// events it records, its repository with call numbers, its notes and media, and below a
// splitter every citation of the source (TSourceCitationPane). One exists at a time. It
// writes back into the source whenever it loses activation and when it closes (commit),
// and writes only what really changed.
namespace tuvo {

class TWindowFrame;

class TRecordMediaPage;
class TRecordNotesPage;
class TSource;
class TSourceCit;
class TSourceCitationPane;
class TSourceEvent;
class WindowRegistry;

class TEditSourceForm final : public QWidget, public RecordWindow {
    Q_OBJECT
public:
    explicit TEditSourceForm(QWidget* parent = nullptr);
    ~TEditSourceForm() override;

    // Where the editor is kept; the registration sets it.
    static void SetWindows(WindowRegistry* windows);
    // Closes an open editor and opens one on the source with the citation current (else
    // its first citation).
    static TEditSourceForm* DoEditSource(TSource* source, TSourceCit* citation);
    // An editor on a source that is made at the first write-back.
    static TEditSourceForm* DoAddSource();

    TSource* src = nullptr;
    // A value of the source changed since the editor opened: every write-back reports it.
    bool SrcChanged = false;

    void Build();
    // Writes the window back into the source (making a new source first once something is
    // entered).
    void GetData();
    void commit() { GetData(); }
    void BuildNotes();
    void BuildMedia();

    // RecordWindow
    void noteChanged(TNote* note) override;
    void mediaChanged(TMultimedia* medium) override;
    void sourceChanged(TSource* source) override;
    void repositoryChanged(TRepository* repository) override;
    void personDeleted() override;
    void writeBack() override { GetData(); }

    // The actions of the source half.
    void AddRepositoryClick();
    void EditRepositoryClick();
    void DeleteRepositoryClick();
    void CallNumberClick();
    void AddCallNumberClick();
    void EditCallNumberClick();
    void DeleteCallNumberClick();
    void AddDataEventClick();
    void DeleteDataEventClick();
    // The "..." buttons of the recorded events' place and time-range cells.
    void PlaceButtonClick(int row);
    void TimeRangeButtonClick(int row);

    QLabel* LabelSource = nullptr;
    QLineEdit* EditAbbr = nullptr;
    QLabel* LabelRepository = nullptr;
    QToolButton* AddRepositoryButton = nullptr;
    QToolButton* EditRepository = nullptr;
    QToolButton* DeleteRepository = nullptr;
    QPushButton* CallNumberButton = nullptr;
    QListWidget* CallNumbers = nullptr;
    QToolButton* AddCallNumber = nullptr;
    QToolButton* EditCallNumber = nullptr;
    QToolButton* DeleteCallNumber = nullptr;
    QTabWidget* SourcePages = nullptr;
    QPlainTextEdit* SourceText = nullptr;
    QTableWidget* SourceEvents = nullptr;
    QToolButton* AddDataEvent = nullptr;
    QToolButton* DeleteDataEvent = nullptr;
    QLineEdit* Agency = nullptr;
    QPlainTextEdit* EditTitle = nullptr;
    QPlainTextEdit* Author = nullptr;
    QPlainTextEdit* Publication = nullptr;
    TRecordNotesPage* SourceNotes = nullptr;
    TRecordMediaPage* SourceMedia = nullptr;
    QSplitter* Splitter = nullptr;
    TSourceCitationPane* Citations = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recordRemoved(const void* record) override;
    void treeClosing() override;
    void closeUnsaved();
    // Whether a field of a source not yet made holds something.
    bool anythingEntered() const;
    // Makes the new source (it joins the tree) when there is none yet.
    void makeSource();
    void translate();
    void updateCaption();
    void buildEvents();
    void buildCallNumbers();
    void eventCellChanged(int row, int column);
    // The row's recorded event, made of that kind (and the source with it) when the row has
    // none.
    TSourceEvent* rowEvent(int row, TEventCode code);
    void dropRecord(QDropEvent* drop, bool onSourceHalf);
    void acceptDrops(QWidget* half);
    void scheduleBuild();

    QWidget* m_sourceHalf = nullptr;
    std::vector<TSourceEvent*> m_eventRows; // the recorded event of each grid row, or none
    bool m_filling = false;
    bool m_closingUnsaved = false;
    TWindowFrame* m_frame = nullptr;
    bool m_buildScheduled = false;
    // Announcing its own write-back: the editor already shows what it announces.
    bool m_announcing = false;
};

} // namespace tuvo
