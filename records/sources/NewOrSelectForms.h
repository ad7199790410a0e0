#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;

// The modal dialogs that pick a source or a repository of the tree, or create a new one
// from a typed title or name. The caller shows one, reads the result (nullptr: cancelled or
// closed) and frees it; a created record already belongs to the tree then.
namespace tuvo {

class TWindowFrame;

class TRecord;
class TRepository;
class TSource;
class TWexoListBox;

class TRecordNewOrSelectForm : public QDialog {
    Q_OBJECT
public:
    TWexoListBox* ListBox = nullptr;
    QPushButton* SelectButton = nullptr;
    QLineEdit* EditTitle = nullptr;
    QPushButton* CreateButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* LabelSelect = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;

protected:
    struct Texts {
        int caption, selectHeading, newHeading, titleLabel;
    };
    TRecordNewOrSelectForm(QWidget* parent, const Texts& texts, QString geometryName);

    // The rows of the list: text and record.
    virtual void fill() = 0;
    // A new record with the typed text, joined to the tree.
    virtual TRecord* create(const QString& text) = 0;
    // Whether the first row is selected and the list has the focus on showing.
    virtual bool selectsFirstRow() const = 0;
    virtual void setResult(TRecord* record) = 0;

    void addRow(const QString& text, TRecord* record);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listEntered();
    void titleEntered();
    void SelectClick();
    void CreateClick();

    TWindowFrame* m_frame;
};

class TSourceNewOrSelectForm final : public TRecordNewOrSelectForm {
    Q_OBJECT
public:
    explicit TSourceNewOrSelectForm(QWidget* parent = nullptr);
    TSource* source = nullptr;

private:
    void fill() override;
    TRecord* create(const QString& text) override;
    bool selectsFirstRow() const override { return true; }
    void setResult(TRecord* record) override;
};

class TRepoNewOrSelectForm final : public TRecordNewOrSelectForm {
    Q_OBJECT
public:
    explicit TRepoNewOrSelectForm(QWidget* parent = nullptr);
    TRepository* repository = nullptr;

private:
    void fill() override;
    TRecord* create(const QString& text) override;
    bool selectsFirstRow() const override { return false; }
    void setResult(TRecord* record) override;
};

// The dialog shown modally: the chosen or created record, nullptr when cancelled.
TSource* ChooseSource(QWidget* parent);
TRepository* ChooseRepository(QWidget* parent);

} // namespace tuvo
