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
    observeChanges();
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

void TChangeHub::recordChanged(const TRecordChange& change)
{
    auto* person = dynamic_cast<TIndividual*>(change.record);
    if (change.change != TChange::Removing || change.kind != TRecordKind::Person || !person)
        return;
    if (change.replacement) {
        if (m_savedOutputs.replacePerson)
            m_savedOutputs.replacePerson(person, change.replacement);
    } else if (m_savedOutputs.removePerson) {
        m_savedOutputs.removePerson(person);
    }
    if (FAMtree && FAMtree->HomeIndividual == person)
        FAMtree->SetHomeIndividual(change.replacement);
}

} // namespace tuvo
