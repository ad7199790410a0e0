/*
 * Keeps the side, editor, registry and pager it was built with, and the record last set.
 */
#include "editors/PersonRecordPages.h"

#include <QMimeData>
#include <QTabWidget>

namespace tuvo {

// The pager is also the QObject parent, so Qt deletes this object along with it.
TPersonRecordPages::TPersonRecordPages(Side side, PersonEditorLink& editor,
                                       WindowRegistry& windows, QTabWidget* pager)
    : QObject(pager), m_side(side), m_editor(editor), m_windows(windows), m_pager(pager)
{
}

TPersonRecordPages::~TPersonRecordPages() = default;

// Holds a bare pointer and never deletes the record, which must outlive its use here.
void TPersonRecordPages::setRecord(TRecordWithEvents* record) { m_record = record; }
void TPersonRecordPages::RebuildEvents() {}
void TPersonRecordPages::RebuildNotes() {}
void TPersonRecordPages::RebuildSources() {}
void TPersonRecordPages::RebuildMedia(TMultimedia*) {}
void TPersonRecordPages::retranslate() {}
bool TPersonRecordPages::canDrop(const QMimeData*) const { return false; }
void TPersonRecordPages::drop(const QMimeData*) {}
void TPersonRecordPages::editSlotEvent(int) {}
void TPersonRecordPages::openFirstMediumOrAdd() {}

} // namespace tuvo
