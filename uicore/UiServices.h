#pragma once

#include "platform/Color.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QUrl;
class QWidget;

// The dialogs every window opens through one place, so that window tests can answer them
// from a script: file and folder choosers, the colour chooser, the program's yes/no
// question and its message box, and handing addresses to the desktop.
namespace tuvo {

class UiServices {
public:
    virtual ~UiServices() = default;

    // Empty when cancelled. filterIndex (in and out, counted from 1) is the filter entry.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filter, int* filterIndex = nullptr);
    // Several existing files at once, in the order chosen; none when cancelled.
    virtual QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                         const QString& filter);
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& file,
                                    const QString& filter, int* filterIndex = nullptr);
    virtual QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder);
    // Nothing when cancelled.
    virtual std::optional<TColor> chooseColor(QWidget* parent, TColor initial);
    // The question dialog of user text id (with a confirmation flag when setting is given).
    virtual bool confirm(int id, bool* setting = nullptr);
    // The message box (MessageBox2's flags and answers).
    virtual int messageBox(const QString& text, const QString& caption, int flags);
    // The input dialog of user text id with only an OK button; value is the text shown
    // first and the text entered.
    virtual void inputTextOK(int id, QString& value);
    // The input dialog of user text id with OK and Cancel; value is the text shown first and,
    // on OK (true), the text entered.
    virtual bool inputText(int id, QString& value);
    // Hands the address to the desktop (the default browser, mail program or viewer);
    // false when nothing took it. Callers go through AddressOpener.h, which decides what
    // may be opened.
    virtual bool openUrl(const QUrl& url);
    // The standard error box of a command that failed.
    void showError(const QString& text);
};

UiServices& uiServices();
// Replaces the services (tests); nullptr puts the real dialogs back.
void installUiServices(std::unique_ptr<UiServices> services);

} // namespace tuvo
