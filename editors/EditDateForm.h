#pragma once

#include "editors/DateDialogLogic.h"
#include "model/Date.h"

#include <QDialog>
#include <QString>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// The date dialog: a date's qualifier and one or two dates typed, picked from a Gregorian
// or Julian month, or converted from a Hebrew or French republican date.
namespace tuvo {

class TJulianCalendar;

class TEditDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TEditDateForm(TEditDateMode mode, QWidget* parent = nullptr);

    // Fills the dialog from the date text, shows it modally and answers mymodal; DateStr
    // then holds the date as display text. unread: a typed text the date entry did not
    // read whole, shown marked above the fields, which hold what was read of it.
    int EditDate(const QString& s, const QString& unread = QString());

    TDate d;
    QString DateStr;
    int lastcursorfield = 1; // the date field entered last: 1 or 2
    int mymodal = 0;         // 1 after OK, 2 after Cancel, 0 when closed otherwise
    const TEditDateMode mymode;

    QComboBox* Typ = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Edit2Label = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Edit3Label = nullptr;
    QLabel* Unread = nullptr;
    QTabWidget* Pager = nullptr;
    QWidget* GregorianTab = nullptr;
    QCalendarWidget* GregorianCalendar = nullptr;
    QSpinBox* GregorianYearEdit = nullptr;
    QSpinBox* GregorianMonthEdit = nullptr;
    QWidget* JulianTab = nullptr;
    TJulianCalendar* JulianCalendar = nullptr;
    QSpinBox* JulianYearEdit = nullptr;
    QSpinBox* JulianMonthEdit = nullptr;
    QWidget* JewishTab = nullptr;
    QSpinBox* HebrewYearEdit = nullptr;
    QComboBox* HebrewMonthEdit = nullptr;
    QSpinBox* HebrewDayEdit = nullptr;
    QLabel* Label10 = nullptr;
    QWidget* FrenchTab = nullptr;
    QComboBox* FrenchYearEdit = nullptr;
    QComboBox* FrenchMonthEdit = nullptr;
    QSpinBox* FrenchDayEdit = nullptr;
    QPushButton* OKbutton = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption(QWidget* page, int id);
    QWidget* monthPage(int noteId, QWidget* calendar, QSpinBox*& yearEdit, QSpinBox*& monthEdit);
    QWidget* dayPage(QWidget* yearEdit, QWidget* monthEdit, QSpinBox*& dayEdit);
    QWidget* buildGregorianPage();
    QWidget* buildJulianPage();
    QWidget* buildHebrewPage();
    QWidget* buildFrenchPage();
    void translate();
    void showUnread();
    void fillQualifiers();
    void fill(const QString& s);
    void showCalendars(int day, int month, int year, bool isbc);
    void applyField(int field);
    void TypClick();
    void DateCheck();
    void gregorianSpinChanged();
    void julianSpinChanged();
    void gregorianDayChosen(const QDate& date);
    void hebrewChanged();
    void frenchChanged();
    void okClick();
    void cancelClick();

    QList<QLabel*> m_captions; // labels showing the text numbered by their "lng" property
    bool m_filling = false;
    QString m_unread;
};

// The date text of the last date dialog; callers use it when it answered 1.
extern QString DoEditDateStr;

// The date dialog on a date text: 1 OK, 2 Cancel, 0 closed otherwise; the text it ends
// with is in DoEditDateStr in every case.
int DoEditDate(const QString& s, const QString& unread = QString());
// The same for the period of a source's events.
int DoEditTimeRange(const QString& s);

} // namespace tuvo
