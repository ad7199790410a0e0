#include "shell/ChangeNotifications.h"

#include "model/FamTree.h"
#include "model/Family.h"
#include "model/Individual.h"
#include "model/Location.h"
#include "model/Note.h"
#include "model/Repository.h"
#include "model/Source.h"
#include "model/SourceCit.h"
#include "model/Task.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/IdleScheduler.h"
#include "uicore/RecordServices.h"
#include "uicore/RecordWindow.h"
#include "uicore/SavedOutputs.h"
#include "uicore/WindowRegistry.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace tuvo {

namespace {

using K = TWindowKind;

template <typename List>
bool listHolds(const List* list, const TRecord* record)
{
    return list && std::any_of(list->begin(), list->end(),
                               [record](const auto* item) { return static_cast<const TRecord*>(item) == record; });
}

} // namespace

RecordWindow* TChangeHub::shownWindow(TWindowKind kind) const
{
    return m_windows.shown(kind) ? m_windows.recordWindow(kind) : nullptr;
}

bool OpenTreeHolds(const TRecord* record)
{
    const TFamTree* tree = FAMtree;
    if (!tree || !record)
        return false;
    return listHolds(tree->INDIviduals.get(), record) || listHolds(tree->FAMilies.get(), record)
           || listHolds(tree->Locations.get(), record) || listHolds(tree->SOURces.get(), record)
           || listHolds(tree->REPOsitories.get(), record) || listHolds(tree->TASKs.get(), record)
           || listHolds(tree->Notes.get(), record);
}

TChangeHub::TChangeHub(WindowRegistry& windows, SavedOutputs& savedOutputs, QObject* parent)
    : QObject(parent)
    , m_windows(windows)
    , m_savedOutputs(savedOutputs)
{
}

void FillEditorOpeners(TEditorOpeners& openers)
{
    const RecordServices& services = recordServices();
    openers.editRepository = services.editRepository;
    openers.editSource = services.editSource;
    openers.editTask = services.editTask;
    openers.viewNewMedium = services.viewNewMedium;
}

void TChangeHub::ShowObject(TRecord* record)
{
    if (!record)
        return;
    TIndividual* person = dynamic_cast<TIndividual*>(record);
    if (auto* family = dynamic_cast<TFamily*>(record))
        person = family->Husband ? family->Husband : family->Wife;
    if (person || dynamic_cast<TFamily*>(record)) {
        QWidget* editor = m_windows.open(K::IndiForm);
        if (!editor)
            return;
        if (auto* window = dynamic_cast<RecordWindow*>(editor))
            window->showRecord(person);
        editor->show();
        PostMessageBringToFront(editor);
        return;
    }
    if (auto* place = dynamic_cast<TLocation*>(record)) {
        // Always a fresh place editor, even for the same place.
        m_windows.close(K::EditLocationForm);
        QWidget* editor = m_windows.open(K::EditLocationForm);
        if (!editor)
            return;
        if (auto* window = dynamic_cast<RecordWindow*>(editor))
            window->showRecord(place);
        editor->show();
        editor->raise();
        editor->activateWindow();
        return;
    }
    if (auto* repository = dynamic_cast<TRepository*>(record)) {
        if (m_openers.editRepository)
            m_openers.editRepository(repository);
    } else if (auto* source = dynamic_cast<TSource*>(record)) {
        if (m_openers.editSource)
            m_openers.editSource(source, nullptr);
    } else if (auto* citation = dynamic_cast<TSourceCit*>(record)) {
        if (m_openers.editSource)
            m_openers.editSource(citation->source(), citation);
    } else if (auto* task = dynamic_cast<TTask*>(record)) {
        if (m_openers.editTask)
            m_openers.editTask(task);
    }
}

void TChangeHub::ShowObjectByUID(const QString& uidhex)
{
    if (!FAMtree)
        return;
    const QByteArray text = uidhex.toLatin1();
    if (TIndividual* person = FAMtree->INDIviduals->GetHexUID(text))
        ShowObject(person);
    else if (TSource* source = FAMtree->SOURces->GetHexUID(text))
        ShowObject(source);
}

void TChangeHub::PostMessageBringToFront(QWidget* window)
{
    QPointer<QWidget> target(window);
    QMetaObject::invokeMethod(
        this,
        [target] {
            if (!target)
                return;
            target->show();
            target->raise();
            target->activateWindow();
        },
        Qt::QueuedConnection);
}

void TChangeHub::PostShowObject(TRecord* record)
{
    // The record may be deleted before the call arrives: it is looked for in the open
    // tree then, by address, and only used when still there.
    const TFamTree* tree = FAMtree;
    QMetaObject::invokeMethod(
        this,
        [this, tree, record] {
            if (FAMtree == tree && OpenTreeHolds(record))
                ShowObject(record);
        },
        Qt::QueuedConnection);
}

void TChangeHub::NoteChanged(TNote* note)
{
    if (!note)
        return;
    for (K kind : {K::NotesForm, K::IndiForm, K::EditEventForm, K::EditLocationForm, K::EditTaskForm,
                   K::EditNameForm, K::EditSourceForm})
        if (RecordWindow* window = shownWindow(kind))
            window->noteChanged(note);
    for (QWidget* editor : m_windows.multi(TMultiWindowKind::RepositoryEditor))
        if (auto* window = dynamic_cast<RecordWindow*>(editor))
            window->noteChanged(note);
}

void TChangeHub::MediaChanged(TMultimedia* medium)
{
    if (medium) {
        // A viewer reports MediaChanged itself while it closes; it has let go of its
        // medium by then, so the nested call only refreshes.
        // The nested call may close other viewers of the medium: each is looked at only
        // while it still exists.
        QList<QPointer<QWidget>> viewers;
        for (QWidget* viewer : m_windows.multi(TMultiWindowKind::MediaViewer))
            viewers.append(viewer);
        for (const QPointer<QWidget>& viewer : viewers) {
            auto* window = dynamic_cast<RecordWindow*>(viewer.data());
            if (window && window->shownMedium() == medium)
                closeAndFree(viewer);
        }
    }
    for (K kind : {K::MediaForm, K::IndiForm, K::EditEventForm, K::EditLocationForm, K::EditSourceForm})
        if (RecordWindow* window = shownWindow(kind))
            window->mediaChanged(medium);
    if (RecordWindow* window = shownWindow(K::MapForm))
        window->mediaChanged(medium);
}

void TChangeHub::SourceChanged(TSource* source)
{
    if (!source)
        return;
    for (K kind : {K::IndiForm, K::EditSourceForm, K::EditEventForm, K::EditLocationForm})
        if (RecordWindow* window = shownWindow(kind))
            window->sourceChanged(source);
    // These two rebuild also while hidden.
    for (K kind : {K::SourcesForm, K::EditNameForm})
        if (RecordWindow* window = m_windows.recordWindow(kind))
            window->sourceChanged(source);
}

void TChangeHub::RepositoryChanged(TRepository* repository)
{
    if (!repository)
        return;
    for (K kind : {K::EditSourceForm, K::EditTaskForm})
        if (RecordWindow* window = shownWindow(kind))
            window->repositoryChanged(repository);
}

void TChangeHub::CurrentIndiChanged()
{
    RecordWindow* editor = m_windows.recordWindow(K::IndiForm);
    auto* person = editor ? dynamic_cast<TIndividual*>(editor->shownRecord()) : nullptr;
    for (ChartWindowPort* graph : m_windows.graphs())
        graph->SelectIndi(person);
    if (RecordWindow* status = m_windows.recordWindow(K::StatusForm))
        status->dataUpdate();
    wakeIdleScheduler();
}

void TChangeHub::DataChangedForLayout()
{
    for (ChartWindowPort* graph : m_windows.graphs())
        graph->ApplyChanges();
    wakeIdleScheduler();
}

void TChangeHub::BeforeIndiDelete(TIndividual* person, TIndividual* replacement)
{
    if (!person)
        return;
    if (RecordWindow* editor = m_windows.recordWindow(K::IndiForm)) {
        editor->writeBack();
        if (editor->shownRecord() == person)
            m_windows.close(K::IndiForm);
    }
    if (RecordWindow* events = m_windows.recordWindow(K::EditEventForm)) {
        if (events->shownRecord() == person) {
            m_windows.close(K::EditEventForm);
        } else {
            for (int i = 0; i < person->MarriageCount(); ++i) {
                RecordWindow* still = m_windows.recordWindow(K::EditEventForm);
                if (still && still->shownRecord() == person->GetMarriage(i))
                    m_windows.close(K::EditEventForm);
            }
        }
    }
    m_windows.closeGraphs();
    if (replacement) {
        if (m_savedOutputs.replacePerson)
            m_savedOutputs.replacePerson(person, replacement);
    } else if (m_savedOutputs.removePerson) {
        m_savedOutputs.removePerson(person);
    }
    if (FAMtree && FAMtree->HomeIndividual == person)
        FAMtree->SetHomeIndividual(replacement);
}

void TChangeHub::AfterIndiDelete()
{
    for (K kind : {K::LocationsForm, K::NotesForm, K::MediaForm, K::TaskForm, K::IndiForm})
        if (RecordWindow* window = m_windows.recordWindow(kind))
            window->personDeleted();
    // The value indexes list persons too.
    for (int kind = int(K::LastNamesForm); kind <= int(K::MarriageTypesForm); ++kind)
        if (RecordWindow* window = m_windows.recordWindow(K(kind)))
            window->personDeleted();
    const QList<ChartWindowPort*> graphs = m_windows.graphs();
    for (auto it = graphs.crbegin(); it != graphs.crend(); ++it)
        (*it)->ApplyChanges();
    wakeIdleScheduler();
}

} // namespace tuvo
