#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The updates window: what the update service offers (the first program update and
// upgrade, the manuals, updated language files), one panel each with its description and
// an Install button, and Refresh to ask the service again. Modal, made for each use.
namespace tuvo {

class TDownloadableItem;

class TUpdatesForm : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> updaterNotify; // after a fetch or an installed manual
        std::function<void()> openManual;    // the main window's manual command
        QString langcode;                    // the current language's code (text 6)
        QString version;                     // the running version
    };
    TUpdatesForm(Hooks hooks, QWidget* parent = nullptr);

    // When not empty, only items of this category are shown ("manual").
    QString RestrictToCategory;

    // Builds the panels from the update list.
    void BuildList();
    // The panels' Install buttons, in panel order (tests).
    QList<QPushButton*> installButtons() const;
    QLabel* emptyText() const { return m_empty; }

protected:
    void showEvent(QShowEvent* event) override;
    // After a change of language the panels are built again in the new one.
    bool event(QEvent* event) override;

private:
    void addPanel(int index, const TDownloadableItem& item);
    void installClicked(QPushButton* button, int index);
    void RefreshClick();

    Hooks m_hooks;
    QLabel* m_heading = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_group = nullptr;
    QVBoxLayout* m_groupLayout = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* RefreshButton = nullptr;
    QPushButton* Cancel = nullptr;
};

} // namespace tuvo
