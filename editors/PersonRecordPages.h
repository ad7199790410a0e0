#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class QTabWidget;

namespace tuvo {

class PersonEditorLink;
class TMultimedia;
class TRecordWithEvents;
class WindowRegistry;

// The Facts/Events, Sources, Notes and Media pages of the person or of a partnership.
class TPersonRecordPages : public QObject {
    Q_OBJECT
public:
    enum class Side { Person, Partnership };
    // Appends its four pages to the pager, after the Data page the window put first.
    TPersonRecordPages(Side side, PersonEditorLink& editor, WindowRegistry& windows,
                       QTabWidget* pager);
    ~TPersonRecordPages() override;

    void setRecord(TRecordWithEvents* record); // person or family; nullptr: empty
    void RebuildEvents();
    void RebuildNotes();
    void RebuildSources();
    void RebuildMedia(TMultimedia* select = nullptr);
    void retranslate();
    // Drops from the other windows (tags 2, 3, 4, 6, 7), whole side; the window forwards
    // drags over its boxes here. canDrop is false while no record is set.
    bool canDrop(const QMimeData* data) const;
    void drop(const QMimeData* data);
    // The slot's detail button and the field menu's "Details": the primary event of that
    // code, or a new one with the code fixed.
    void editSlotEvent(int eventCode);
    // The portrait's click: the first own medium in the viewer, else the add-media wizard.
    void openFirstMediumOrAdd();

signals:
    // After each media refill (person side): the file of the first own medium, or empty.
    void firstMediumChanged(const QString& fileName);

private:
    Side m_side;
    PersonEditorLink& m_editor;
    WindowRegistry& m_windows;
    QTabWidget* m_pager;
    TRecordWithEvents* m_record = nullptr;
};

} // namespace tuvo
