#pragma once

#include "shell/install/Installation.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

// The installer window: the language, a standard installation for this user into a folder
// or portable mode (running without installing), and the uninstall page. Modal; the start
// asks it when an install record names another version or a switch asks for it.
namespace tuvo {

class TLanguageCombo;

class TInstallForm : public QDialog {
    Q_OBJECT
public:
    TInstallForm(TInstallPlaces places, bool uninstall, QWidget* parent = nullptr);

    // False when the program must end (cancelled, installed, uninstalled).
    bool finished = false;
    // The folder of the last installation attempt.
    QString Installed_to;
    // Whether portable mode was chosen with Run: the settings store has become the portable
    // settings file beside the program.
    bool chosePortable = false;
    // Hides the portable-mode choice (the About page's install button).
    void hidePortableChoice();
    // Starts the installed program (tests record it); QProcess::startDetached otherwise.
    std::function<void(const QString& program)> startProgram;
    // The folder picker: the chosen folder, empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& start)> pickFolder;

    QString installFolder() const { return m_folder; }
    void setInstallFolder(const QString& folder);

    TLanguageCombo* LangCombo = nullptr;
    QRadioButton* RadioStandard = nullptr;
    QRadioButton* RadioMobile = nullptr;
    QToolButton* ButtonSelectDirectory = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* RunMobile = nullptr;
    QPushButton* InstallButton = nullptr;
    QPushButton* UninstallButton = nullptr;
    QLabel* LabelCopyProgress = nullptr;
    QLabel* LanguageMessage = nullptr;
    QProgressBar* LanguageProgress = nullptr;

    // Shortens a folder longer than 40 characters to 41: "..." and its last element, the
    // beginning of the folder filling the rest.
    static QString ShortFolder(const QString& folder);

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdatePage();
    void InstallClick();
    void RunClick();
    void UninstallClick();

    TInstallPlaces m_places;
    QString m_folder;
    int page = 1;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_title = nullptr;
    QLabel* RadioStandardExplain = nullptr;
    QLabel* RadioMobileExplain = nullptr;
};

} // namespace tuvo
