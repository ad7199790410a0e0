#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;

// The manuals behind F1 and the ribbon's help button: PDF files named
// "tuvo-<language>-<major>-<minor>.pdf" in the program's folder or the user's data folder,
// opened with the desktop's PDF viewer.
namespace tuvo {

struct TProgramImageLists;

// The manual that fits the language (its English name) and the version text:
// "tuvo-German-2-1.pdf" for German and "2.1.0 beta 7".
QString ExpectedManualName(const QString& languageEnglishName, const QString& version);
// The names of every "tuvo-*.pdf" of both folders, case ignored, sorted without regard to case.
QStringList ManualFiles();
// The full path of a manual by name, or empty.
QString ManualPath(const QString& name);
// What the chooser shows for a manual's file name: without its extension and, when it starts
// with exactly "tuvo-", without that prefix.
QString ManualDisplayName(const QString& fileName);

// The choice among several manuals.
class THelpSelectFileForm : public QDialog {
    Q_OBJECT
public:
    THelpSelectFileForm(const TProgramImageLists* images, QWidget* parent = nullptr);

    // Fills the list with the manuals present and selects the first.
    void Build();
    // The chosen manual's file name; empty when none (or cancelled).
    QString HelpFileName;
    // Asks the update service for manuals ("+").
    std::function<void()> downloadManuals;

    QListWidget* FileList = nullptr;
    QToolButton* AddHelp = nullptr;
    QToolButton* DeleteHelp = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();
    QStringList list;
};

} // namespace tuvo
