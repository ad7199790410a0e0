#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The shared progress window of long work (building, laying out and exporting outputs): a
// line of text, a bar and Cancel. It is modal while shown, so the user can only cancel;
// the work asks `cancelled()` whenever it yields.
namespace tuvo {

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    void setText(const QString& text);
    // 0 to 100.
    void setPercent(int percent);
    int percent() const;
    bool cancelled() const { return m_cancelled; }
    // Ready for the next work: not cancelled, the bar at 0.
    void reset();

    QLabel* textLabel() const { return m_text; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};

} // namespace tuvo
