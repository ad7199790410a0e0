#pragma once

#include "charts/output/Bookmarks.h"
#include "model/Individual.h"
#include "model/Note.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/MainWindowPort.h"
#include "uicore/RecordWindow.h"
#include "uicore/UiServices.h"
#include "uicore/WindowRegistry.h"

#include <QCloseEvent>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <functional>
#include <stdexcept>

// Recording fakes of the windows and the main window, and a scripted stand-in for the
// dialogs, shared by the window tests.
namespace tuvo::test {

// Answers the dialogs from a script and records what was shown.
class ScriptedUiServices final : public UiServices {
public:
    struct Box {
        QString text;
        QString caption;
        int flags = 0;
    };
    std::vector<Box> boxes;
    std::deque<int> answers; // message box answers, in order; IDOK when empty
    std::deque<QString> files;
    std::deque<int> filterIndexes; // the filter entries chosen in the file dialogs, in order
    std::vector<int> inputsAsked;  // the text numbers of the input dialogs shown
    std::deque<QString> inputs;    // what is entered in them, in order; nothing when empty

    std::vector<QString> fileStarts; // where the file dialogs started, in order
    std::vector<QUrl> opened;        // the addresses handed to the desktop, in order

    QString getOpenFileName(QWidget*, const QString&, const QString& start, const QString&,
                            int* filterIndex) override
    {
        fileStarts.push_back(start);
        takeFilterIndex(filterIndex);
        return takeFile();
    }
    std::deque<QStringList> fileLists; // the choices of the several-files dialogs, in order
    QStringList getOpenFileNames(QWidget*, const QString&, const QString& start, const QString&) override
    {
        fileStarts.push_back(start);
        if (fileLists.empty())
            return {};
        QStringList chosen = fileLists.front();
        fileLists.pop_front();
        return chosen;
    }
    QString getSaveFileName(QWidget*, const QString&, const QString& start, const QString&,
                            int* filterIndex) override
    {
        fileStarts.push_back(start);
        takeFilterIndex(filterIndex);
        return takeFile();
    }
    QString getExistingDirectory(QWidget*, const QString&, const QString&) override { return takeFile(); }
    std::deque<std::optional<TColor>> colors; // the colour dialog's answers, in order; else the initial one
    std::optional<TColor> chooseColor(QWidget*, TColor initial) override
    {
        if (colors.empty())
            return initial;
        const std::optional<TColor> answer = colors.front();
        colors.pop_front();
        return answer;
    }
    bool openUrl(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
    bool confirm(int, bool*) override { return messageBox({}, {}, 0) == 6; }
    void inputTextOK(int id, QString& value) override
    {
        inputsAsked.push_back(id);
        if (!inputs.empty()) {
            value = inputs.front();
            inputs.pop_front();
        }
    }
    // Cancelled when nothing is left to enter.
    bool inputText(int id, QString& value) override
    {
        inputsAsked.push_back(id);
        if (inputs.empty())
            return false;
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
    int messageBox(const QString& text, const QString& caption, int flags) override
    {
        boxes.push_back({text, caption, flags});
        if (answers.empty())
            return 1;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    void takeFilterIndex(int* filterIndex)
    {
        if (filterIndex && !filterIndexes.empty()) {
            *filterIndex = filterIndexes.front();
            filterIndexes.pop_front();
        }
    }
    QString takeFile()
    {
        if (files.empty())
            return {};
        QString file = files.front();
        files.pop_front();
        return file;
    }
};

// A record window that writes every call into a shared log as "<name>.<call>".
class FakeRecordWindow : public QWidget, public RecordWindow {
public:
    FakeRecordWindow(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    {
        setObjectName(m_name);
    }
    ~FakeRecordWindow() override { m_log.append(m_name + QStringLiteral(".deleted")); }

    void noteChanged(TNote*) override
    {
        note(QStringLiteral("noteChanged"));
        if (onNote)
            onNote();
    }
    void mediaChanged(TMultimedia* medium) override
    {
        note(QStringLiteral("mediaChanged"));
        if (onMediaChanged)
            onMediaChanged(medium);
    }
    void sourceChanged(TSource*) override { note(QStringLiteral("sourceChanged")); }
    void repositoryChanged(TRepository*) override { note(QStringLiteral("repositoryChanged")); }
    void personDeleted() override { note(QStringLiteral("personDeleted")); }
    void dataUpdate() override { note(QStringLiteral("dataUpdate")); }
    TRecord* shownRecord() const override { return shown; }
    TMultimedia* shownMedium() const override { return medium; }
    void showRecord(TRecord* record) override
    {
        note(QStringLiteral("showRecord"));
        shown = record;
    }
    void writeBack() override { note(QStringLiteral("writeBack")); }
    // Standing in for the person editor: closes when the person it shows is about to go.
    void personRemoving(TRecord* record, TIndividual*) override
    {
        if (closesOnRemoving && record && record == shown)
            closeAndFree(this);
    }

    TRecord* shown = nullptr;
    TMultimedia* medium = nullptr;
    std::function<void(TMultimedia*)> onMediaChanged;
    std::function<void()> onClose;
    std::function<void()> onNote;
    bool closesOnRemoving = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        note(QStringLiteral("close"));
        if (onClose)
            onClose();
        QWidget::closeEvent(event);
    }

private:
    void note(const QString& call) { m_log.append(m_name + u'.' + call); }
    QString m_name;
    QStringList& m_log;
};

// A chart window with a number of pages left to prepare.
class FakeChartWindow : public QWidget, public ChartWindowPort {
public:
    FakeChartWindow(QString name, QStringList& log, int pages = 0)
        : pagesLeft(pages)
        , m_name(std::move(name))
        , m_log(log)
    {
    }
    ~FakeChartWindow() override { m_log.append(m_name + QStringLiteral(".deleted")); }
    QWidget* widget() override { return this; }
    bool IdleHandler() override
    {
        if (pagesLeft == 0)
            return true;
        --pagesLeft;
        m_log.append(m_name + QStringLiteral(".page"));
        return pagesLeft == 0;
    }
    void ApplyChanges() override { m_log.append(m_name + QStringLiteral(".ApplyChanges")); }
    void SelectIndi(TIndividual* person) override
    {
        selected = person;
        m_log.append(m_name + QStringLiteral(".SelectIndi"));
    }
    int pagesLeft;
    TIndividual* selected = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log.append(m_name + QStringLiteral(".close"));
        QWidget::closeEvent(event);
    }

private:
    QString m_name;
    QStringList& m_log;
};

// A main window that records what the windows ask of it. It also listens to the model's
// change announcements, as the main window's windows do, and records what it hears.
class RecordingMainWindow final : public MainWindowPort, public TChangeObserver {
public:
    RecordingMainWindow() { observeChanges(); }

    std::vector<TRecord*> shown;
    std::vector<QString> shownUIDs; // ShowObjectByUID
    std::vector<TRecord*> posted;
    int layoutChanges = 0; // persons, families or places changed (one for a batch)
    std::vector<bool> selectionPages; // true: "Format", false: "Layout"
    std::vector<TNote*> notesChanged;
    std::vector<TMultimedia*> mediaChanged;
    // Runs after a media announcement was recorded.
    std::function<void(TMultimedia*)> onMediaChanged;
    std::vector<QWidget*> broughtToFront;
    int enableMenus = 0;
    int galleryRebuilds = 0; // EnableMenus(true)
    TBookmarks savedOutputs;
    // What SelectOutputParameters answers: false cancels; else the persons and events given.
    bool selectAnswer = true;
    std::vector<TIndividual*> selectPersons;
    TEventCodeSet selectEvents;
    std::vector<TGraphType> selectAsked;

    void ShowObject(TRecord* record) override { shown.push_back(record); }
    void ShowObjectByUID(const QString& uidhex) override { shownUIDs.push_back(uidhex); }
    void PostShowObject(TRecord* record) override { posted.push_back(record); }
    void PostMessageBringToFront(QWidget* window) override { broughtToFront.push_back(window); }
    // Persons about to be deleted, with their replacements; persons deleted.
    std::vector<std::pair<TIndividual*, TIndividual*>> deletions;
    int afterDeletes = 0;
    void recordChanged(const TRecordChange& change) override
    {
        switch (change.kind) {
        case TRecordKind::Note:
            if (change.change != TChange::Removed)
                notesChanged.push_back(static_cast<TNote*>(change.record));
            break;
        case TRecordKind::Medium:
            mediaChanged.push_back(change.medium);
            if (onMediaChanged)
                onMediaChanged(change.medium);
            break;
        case TRecordKind::Person:
            if (change.change == TChange::Removing)
                deletions.emplace_back(static_cast<TIndividual*>(change.record), change.replacement);
            else if (change.change == TChange::Removed)
                ++afterDeletes;
            else
                ++layoutChanges;
            break;
        case TRecordKind::Family:
        case TRecordKind::Place:
            if (change.change == TChange::Changed)
                ++layoutChanges;
            break;
        default:
            break;
        }
    }
    void manyRecordsChanged() override { ++layoutChanges; }
    void SetTitle() override {}
    void EnableMenus(bool rebuildGalleries) override
    {
        ++enableMenus;
        galleryRebuilds += rebuildGalleries ? 1 : 0;
    }
    void ShowSelectionPage(bool anySelected) override { selectionPages.push_back(anySelected); }
    void AddGraphForm(ChartWindowPort*) override {}
    ChartWindowPort* CurrentGraph() override { return nullptr; }
    TBookmarks& bookmarks() override { return savedOutputs; }
    bool SelectOutputParameters(TGraphType kind, std::vector<TIndividual*>& persons, TEventCodeSet& events,
                                TGraphOutput*) override
    {
        selectAsked.push_back(kind);
        persons = selectAnswer ? selectPersons : std::vector<TIndividual*>{};
        events = selectAnswer ? selectEvents : TEventCodeSet{};
        return selectAnswer;
    }
};

} // namespace tuvo::test
