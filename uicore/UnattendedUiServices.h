#pragma once

#include "uicore/UiServices.h"

#include <functional>

// The dialogs of a run that nobody watches (the program's picture mode): every question
// takes the answer its default button gives, every chooser is cancelled, and each says so
// in one line, so that the run ends instead of waiting for a click.
namespace tuvo {

class TUnattendedUiServices final : public UiServices {
public:
    // say: where the lines go (nullptr: standard error, "tuvo: " in front).
    explicit TUnattendedUiServices(std::function<void(const QString&)> say = nullptr);

    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                            const QString& filter, int* filterIndex = nullptr) override;
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) override;
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& file,
                            const QString& filter, int* filterIndex = nullptr) override;
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder) override;
    std::optional<TColor> chooseColor(QWidget* parent, TColor initial) override;
    bool confirm(int id, bool* setting = nullptr) override;
    int messageBox(const QString& text, const QString& caption, int flags) override;
    void inputTextOK(int id, QString& value) override;
    // Nobody is there to type: the dialog counts as cancelled.
    bool inputText(int id, QString& value) override;
    // Nobody is there to look at it: nothing opens.
    bool openUrl(const QUrl& url) override;

private:
    void cancelled(const QString& caption);

    std::function<void(const QString&)> m_say;
};

} // namespace tuvo
