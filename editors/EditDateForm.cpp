/*
 * Runs a modal dialog that edits one TDate, d, through text fields, a qualifier list and four
 * calendar pages. EditDate loads the text into d and the widgets, waits in exec and writes d back
 * as DateStr. Typed fields reach d through applyField, which also moves the calendar pages when
 * the first date changes; a picked Gregorian day or a French date is written into a field and
 * takes the same path. The Hebrew page just shows its Gregorian equivalent. m_filling is set while
 * code fills the widgets, so that their change signals are not taken for user input.
 */
#include "editors/EditDateForm.h"

#include "controls/JulianCalendar.h"
#include "model/DateConversion.h"
#include "model/DateDisplay.h"
#include "platform/Clock.h"
#include "settings/Language.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/SharedNumbers.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tuvo {

// Overwritten by each run of the dialog, after Cancel too, so a caller has to take the text before
// opening the next one.
QString DoEditDateStr;

namespace {

// The note on a typed text that was not read whole.
const QColor kUnreadTextColor(180, 0, 0);
// The text with this id needs a %1 placeholder, which showUnread fills with the typed text.
constexpr int kTextNotUnderstood = 31281;

// Where a Gregorian day is shown: QDate has no year 0 and no dates before Christ here.
bool showableYear(int year, bool isbc)
{
    return year >= 1 && !isbc;
}

QSpinBox* spin(QWidget* parent, int minimum, int maximum)
{
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setMinimumWidth(80);
    return box;
}

} // namespace

// Builds the widgets without captions; translate supplies the texts each time EditDate runs. The
// pages must exist before they are added to Pager, and their order here is the one translate
// relies on for the tab titles.
TEditDateForm::TEditDateForm(TEditDateMode mode, QWidget* parent) : QDialog(parent), mymode(mode)
{
    d.notreetouch = true;
    Typ = new QComboBox(this);
    Edit1 = new QLineEdit(this);
    Edit2Label = new QLabel(this);
    Edit2 = new QLineEdit(this);
    Edit3Label = new QLabel(this);
    Unread = new QLabel(this);
    Unread->setObjectName(QStringLiteral("Unread"));
    Unread->setWordWrap(true);
    Unread->setTextFormat(Qt::PlainText);
    Unread->hide();
    for (QLineEdit* field : {Edit1, Edit2})
        field->setMinimumWidth(150);
    Edit2->hide();

    Pager = new QTabWidget(this);
    GregorianTab = buildGregorianPage();
    JulianTab = buildJulianPage();
    JewishTab = buildHebrewPage();
    FrenchTab = buildFrenchPage();
    for (QWidget* page : {GregorianTab, JulianTab, JewishTab, FrenchTab})
        Pager->addTab(page, QString());

    auto* buttons = new QDialogButtonBox(this);
    OKbutton = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    Cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    OKbutton->setDefault(true);

    auto* fields = new QHBoxLayout;
    fields->addWidget(Typ);
    fields->addWidget(Edit1, 1);
    fields->addWidget(Edit2Label);
    fields->addWidget(Edit2, 1);
    fields->addWidget(Edit3Label);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Unread);
    layout->addLayout(fields);
    layout->addWidget(Pager, 1);
    layout->addWidget(buttons);

    // The field entered last receives a day picked in the calendar.
    for (QWidget* first : std::initializer_list<QWidget*>{Edit1, Edit2, Typ, OKbutton, Cancel})
        first->installEventFilter(this);
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { applyField(1); });
    connect(Edit2, &QLineEdit::editingFinished, this, [this] { applyField(2); });
    connect(Typ, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            TypClick();
    });
    connect(OKbutton, &QPushButton::clicked, this, [this] { okClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { cancelClick(); });
}

// The label stays blank until translate looks up the id kept in its "lng" property; being listed
// in m_captions is what makes translate find it.
QLabel* TEditDateForm::caption(QWidget* page, int id)
{
    auto* label = new QLabel(page);
    label->setProperty("lng", id);
    m_captions << label;
    return label;
}

// Creates the two spin boxes and hands them back through the reference parameters, so callers can
// connect them only after this returns. Year 0 is allowed because a date may lack its year.
QWidget* TEditDateForm::monthPage(int noteId, QWidget* calendar, QSpinBox*& yearEdit, QSpinBox*& monthEdit)
{
    auto* page = new QWidget(this);
    QLabel* note = caption(page, noteId);
    note->setWordWrap(true);
    yearEdit = spin(page, 0, 3000);
    monthEdit = spin(page, 1, 12);
    auto* grid = new QGridLayout(page);
    grid->addWidget(note, 0, 0, 1, 3);
    grid->addWidget(calendar, 1, 0, 3, 1);
    grid->addWidget(caption(page, 5920), 1, 1);
    grid->addWidget(yearEdit, 1, 2);
    grid->addWidget(caption(page, 5921), 2, 1);
    grid->addWidget(monthEdit, 2, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    return page;
}

// Takes ready-made year and month widgets, which the form layout moves from the dialog to the
// page, and creates the day box itself. Days go up to 30, the longest month in both calendars that
// use this page.
QWidget* TEditDateForm::dayPage(QWidget* yearEdit, QWidget* monthEdit, QSpinBox*& dayEdit)
{
    auto* page = new QWidget(this);
    dayEdit = spin(page, 1, 30);
    auto* form = new QFormLayout(page);
    for (auto [id, field] : {std::pair<int, QWidget*>{5920, yearEdit}, {5921, monthEdit}, {5922, dayEdit}}) {
        QLabel* label = caption(page, id);
        label->setBuddy(field);
        form->addRow(label, field);
    }
    return page;
}

QWidget* TEditDateForm::buildGregorianPage()
{
    GregorianCalendar = new QCalendarWidget(this);
    GregorianCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    QWidget* page = monthPage(5931, GregorianCalendar, GregorianYearEdit, GregorianMonthEdit);
    for (QSpinBox* box : {GregorianYearEdit, GregorianMonthEdit})
        connect(box, &QSpinBox::valueChanged, this, [this] { gregorianSpinChanged(); });
    // activated comes with a double click or Enter, so a single click or leafing through the
    // months leaves the date fields alone.
    connect(GregorianCalendar, &QCalendarWidget::activated, this,
            [this](QDate date) { gregorianDayChosen(date); });
    return page;
}

QWidget* TEditDateForm::buildJulianPage()
{
    JulianCalendar = new TJulianCalendar(this);
    JulianCalendar->SetReadOnly(true);
    JulianCalendar->setMinimumSize(240, 160);
    QWidget* page = monthPage(5933, JulianCalendar, JulianYearEdit, JulianMonthEdit);
    for (QSpinBox* box : {JulianYearEdit, JulianMonthEdit})
        connect(box, &QSpinBox::valueChanged, this, [this] { julianSpinChanged(); });
    return page;
}

QWidget* TEditDateForm::buildHebrewPage()
{
    HebrewYearEdit = spin(this, 0, 7000);
    HebrewMonthEdit = new QComboBox(this);
    // 5784 is a leap year, so the list starts with thirteen items; hebrewChanged or showCalendars
    // swaps it when the year needs twelve.
    HebrewMonthEdit->addItems(HebrewMonthItems(5784));
    QWidget* page = dayPage(HebrewYearEdit, HebrewMonthEdit, HebrewDayEdit);
    Label10 = new QLabel(page);
    Label10->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The cast relies on dayPage giving its page a QFormLayout.
    static_cast<QFormLayout*>(page->layout())->addRow(QString(), Label10);
    for (QSpinBox* box : {HebrewYearEdit, HebrewDayEdit})
        connect(box, &QSpinBox::valueChanged, this, [this] { hebrewChanged(); });
    connect(HebrewMonthEdit, &QComboBox::currentIndexChanged, this, [this] { hebrewChanged(); });
    return page;
}

QWidget* TEditDateForm::buildFrenchPage()
{
    FrenchYearEdit = new QComboBox(this);
    FrenchYearEdit->addItems(FrenchYearItems());
    FrenchMonthEdit = new QComboBox(this);
    FrenchMonthEdit->addItems(FrenchMonthItems());
    QWidget* page = dayPage(FrenchYearEdit, FrenchMonthEdit, FrenchDayEdit);
    for (QComboBox* box : {FrenchYearEdit, FrenchMonthEdit})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { frenchChanged(); });
    connect(FrenchDayEdit, &QSpinBox::valueChanged, this, [this] { frenchChanged(); });
    return page;
}

void TEditDateForm::translate()
{
    setWindowTitle(getLNG(5940));
    GregorianCalendar->setLocale(CalendarLocale());
    Pager->setTabText(0, getLNG(5930));
    Pager->setTabText(1, getLNG(5932));
    Pager->setTabText(2, getLNG(5934));
    Pager->setTabText(3, getLNG(5935));
    for (QLabel* caption : m_captions)
        caption->setText(getLNG(caption->property("lng").toInt()));
    OKbutton->setText(getLNG(3000));
    Cancel->setText(getLNG(3001));
    showUnread();
}

void TEditDateForm::showUnread()
{
    // What was typed and not read whole stays in sight, marked, so that the date the fields
    // offer is never taken for it unawares.
    Unread->setVisible(!m_unread.isEmpty());
    if (m_unread.isEmpty())
        return;
    Unread->setText(getLNG(kTextNotUnderstood).arg(m_unread));
    QPalette colours = Unread->palette();
    colours.setColor(QPalette::WindowText, kUnreadTextColor);
    Unread->setPalette(colours);
    for (QLineEdit* field : {Edit1, Edit2})
        field->setToolTip(Unread->text());
}

// Rebuilds the list in the current language and keeps the selected item by index. On the first run
// nothing is selected yet, so TypClick is left to fill; on later runs it restores the words
// cleared here.
void TEditDateForm::fillQualifiers()
{
    const int chosen = Typ->currentIndex();
    {
        const QSignalBlocker quiet(Typ);
        Typ->clear();
        Typ->addItems(DateQualifierItems(mymode));
        Typ->setCurrentIndex(chosen >= 0 && chosen < Typ->count() ? chosen : 0);
    }
    Edit2Label->clear();
    Edit3Label->clear();
    if (chosen >= 0)
        TypClick();
}

// The order matters: m_unread is set before translate, which shows it, and the qualifier items
// exist before fill selects one. mymodal is reset to 0 so that closing the window by its frame
// cannot report an earlier answer. DateStr is set whatever the answer was.
int TEditDateForm::EditDate(const QString& s, const QString& unread)
{
    m_unread = unread.trimmed();
    setFont(DialogFont(font()));
    translate();
    fillQualifiers();
    fill(s);
    mymodal = 0;
    exec();
    DateStr = d.GetStr();
    return mymodal;
}

void TEditDateForm::fill(const QString& s)
{
    m_filling = true;
    // Starting from a new TDate drops what an earlier run left, including notreetouch, which is
    // therefore set again before SetStr.
    d = TDate();
    d.notreetouch = true;
    d.SetStr(s);
    Edit1->setText(d.Empty() ? QString()
                             : DateFieldText(d.day, d.month, d.year, d.isdouble, d.isbc, d.calendar));
    Edit2->setText(d.hasSecondValue()
                       ? DateFieldText(d.day2, d.month2, d.year2, d.isdouble2, d.isbc2, d.calendar)
                       : QString());
    // Only the widgets move to today; d stays empty, so pressing OK at once does not enter today's
    // date.
    if (d.year == 0 && d.month == 0 && d.day == 0) {
        // Nothing to show yet: the calendars and the year and month fields open on today.
        const QDate today = clock().today();
        showCalendars(today.day(), today.month(), today.year(), false);
    } else {
        showCalendars(d.day, d.month, d.year, d.isbc);
    }
    // A qualifier the mode does not offer selects item 0, and the TypClick below then stores
    // rel_none in d. The call is explicit because the signal handler skips TypClick while
    // m_filling is set, and no signal comes when the index stays the same.
    Typ->setCurrentIndex(DateQualifierItem(mymode, d.relation));
    m_filling = false;
    hebrewChanged();
    TypClick();
}

// Shows a date on the calendar pages without changing d. The previous m_filling is restored at the
// end, not simply cleared, because fill calls this in the middle of its own filling. A missing
// month is shown as January and a missing day as the 1st.
void TEditDateForm::showCalendars(int day, int month, int year, bool isbc)
{
    const bool filling = std::exchange(m_filling, true);
    const int shownMonth = month >= 1 && month <= 12 ? month : 1;
    GregorianYearEdit->setValue(year);
    GregorianMonthEdit->setValue(shownMonth);
    JulianYearEdit->setValue(year);
    JulianMonthEdit->setValue(shownMonth);
    if (showableYear(year, isbc)) {
        const QDate shown(year, shownMonth, day >= 1 ? day : 1);
        // An impossible day such as 30 February leaves the Gregorian calendar where it was.
        if (shown.isValid()) {
            GregorianCalendar->setCurrentPage(year, shownMonth);
            GregorianCalendar->setSelectedDate(shown);
        }
    }
    // A fallback for dates that cannot be converted; max keeps the year at 1 or later. When there
    // is a day number, the Julian fields are set again below: 1 January 1900 becomes 20 December
    // 1899, so even year and month can differ.
    JulianCalendar->SetCalendarDate(std::max(year, 1), shownMonth, 1);
    // A whole day converts into the other calendars.
    const std::int32_t sdn = day >= 1 && showableYear(year, isbc) ? GregorianToSDN(day, shownMonth, year) : 0;
    if (sdn > 0) {
        const TCalendarDay julian = SDNtoJulian(sdn);
        JulianYearEdit->setValue(julian.year);
        JulianMonthEdit->setValue(julian.month);
        JulianCalendar->SetCalendarDate(julian.year, julian.month, julian.day);
        if (const TCalendarDay hebrew = SDNtoHebrew(sdn); hebrew.year >= 1) {
            HebrewYearEdit->setValue(hebrew.year);
            // The list has to match the Hebrew year before an item is selected, since the index
            // depends on its length: Nisan is item 6 of twelve but item 7 of thirteen.
            const QStringList months = HebrewMonthItems(hebrew.year);
            HebrewMonthEdit->clear();
            HebrewMonthEdit->addItems(months);
            HebrewMonthEdit->setCurrentIndex(HebrewItemOfMonth(hebrew.month, int(months.size())));
            HebrewDayEdit->setValue(hebrew.day);
        }
        // The bounds match the fourteen entries of FrenchYearItems; outside them the French page
        // keeps its last date.
        if (const TCalendarDay french = SDNToFrench(sdn); french.year >= 1 && french.year <= 14) {
            FrenchYearEdit->setCurrentIndex(french.year - 1);
            FrenchMonthEdit->setCurrentIndex(french.month - 1);
            FrenchDayEdit->setValue(french.day);
        }
    }
    m_filling = filling;
}

// Reads one field into its half of d, by the calendar d already has. Only the first date moves the
// calendar pages. Setting a field's text from code does not emit editingFinished, so such callers
// must call this themselves.
void TEditDateForm::applyField(int field)
{
    TTypedDateValue value;
    date_to_dmy((field == 1 ? Edit1 : Edit2)->text().trimmed(), value, d.calendar);
    if (field == 1) {
        d.day = std::uint16_t(value.day);
        d.month = std::uint16_t(value.month);
        d.year = std::uint16_t(value.year);
        d.isbc = value.isbc;
        d.isdouble = value.isdouble;
        showCalendars(value.day, value.month, value.year, value.isbc);
    } else {
        d.day2 = std::uint16_t(value.day);
        d.month2 = std::uint16_t(value.month);
        d.year2 = std::uint16_t(value.year);
        d.isbc2 = value.isbc;
        d.isdouble2 = value.isdouble;
    }
    DateCheck();
}

// Takes the selected qualifier into d and arranges its words around the fields: a range has one
// word between the dates and one after the second, a single date has its closing word right after
// Edit1. Hiding Edit2 keeps its text, so switching back to a range brings the second date back.
void TEditDateForm::TypClick()
{
    d.relation = DateQualifierOfItem(mymode, Typ->currentIndex());
    if (DateRelationHasMiddle(d.relation)) {
        Edit2Label->setText(DateRelationWord(d.relation, 2));
        Edit3Label->setText(DateRelationWord(d.relation, 3));
        Edit2->show();
        // A range still waiting for its second date is not checked yet; the cursor goes there
        // instead.
        if (Edit2->text().isEmpty()) {
            Edit2->setFocus();
            return;
        }
    } else {
        Edit2Label->setText(DateRelationWord(d.relation, 3));
        Edit3Label->clear();
        Edit2->hide();
    }
    DateCheck();
}

// Both fields are coloured alike, because the check concerns the whole of d. The result changes
// the colour only; okClick does not ask for it.
void TEditDateForm::DateCheck()
{
    const bool valid = d.Check();
    for (QLineEdit* field : {Edit1, Edit2}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Base, valid ? palette().color(QPalette::Base) : kReversedRangeColor);
        field->setPalette(colours);
    }
}

// Leafing by year and month selects the 1st in the calendar but leaves d and the text fields as
// they are. Year 0 has no page, so the calendar stays put.
void TEditDateForm::gregorianSpinChanged()
{
    if (m_filling)
        return;
    const int year = GregorianYearEdit->value();
    const int month = GregorianMonthEdit->value();
    if (showableYear(year, false)) {
        GregorianCalendar->setCurrentPage(year, month);
        GregorianCalendar->setSelectedDate(QDate(year, month, 1));
    }
}

void TEditDateForm::julianSpinChanged()
{
    if (!m_filling)
        JulianCalendar->SetCalendarDate(std::max(JulianYearEdit->value(), 1), JulianMonthEdit->value(), 1);
}

void TEditDateForm::gregorianDayChosen(const QDate& date)
{
    QLineEdit* field = lastcursorfield == 2 ? Edit2 : Edit1;
    field->setText(DateFieldText(date.day(), date.month(), date.year()));
    applyField(lastcursorfield == 2 ? 2 : 1);
}

void TEditDateForm::hebrewChanged()
{
    if (m_filling)
        return;
    // The month number is read before the list changes, because the same index means another month
    // in a list of the other length.
    const int year = HebrewYearEdit->value();
    int month = HebrewMonthOfItem(HebrewMonthEdit->currentIndex(), HebrewMonthEdit->count());
    // The list follows the year; the chosen month stays chosen (Adar II becomes Adar).
    if (year >= 1) {
        const QStringList months = HebrewMonthItems(year);
        if (months.size() != HebrewMonthEdit->count()) {
            // m_filling is off here, so without the blocker clearing and refilling the list would
            // call this method again with a half-built list.
            const QSignalBlocker quiet(HebrewMonthEdit);
            HebrewMonthEdit->clear();
            HebrewMonthEdit->addItems(months);
            HebrewMonthEdit->setCurrentIndex(HebrewItemOfMonth(month, int(months.size())));
            // Read again because the month may have changed: Adar II, 7 in 5784, lands on item 5
            // in the twelve-month year 5785 and becomes 6.
            month = HebrewMonthOfItem(HebrewMonthEdit->currentIndex(), HebrewMonthEdit->count());
        }
    }
    const std::int32_t sdn = year >= 1 ? HebrewToSDN(HebrewDayEdit->value(), month, year) : 0;
    const TCalendarDay day = SDNtoGregorian(sdn);
    Label10->setText(sdn > 0 ? QStringLiteral("%1.%2.%3").arg(day.day).arg(day.month).arg(day.year)
                             : QString());
}

void TEditDateForm::frenchChanged()
{
    if (m_filling)
        return;
    const std::int32_t sdn = FrenchToSDN(FrenchDayEdit->value(), FrenchMonthEdit->currentIndex() + 1,
                                         FrenchYearEdit->currentIndex() + 1);
    if (sdn <= 0)
        return;
    const TCalendarDay day = SDNtoGregorian(sdn);
    Edit1->setText(DateFieldText(day.day, day.month, day.year));
    applyField(1);
}

// Reads both fields once more, so that text whose editing has not been reported as finished still
// counts. The second date is cleared only after that, since applyField(2) would otherwise fill it
// again from the hidden field.
void TEditDateForm::okClick()
{
    applyField(1);
    applyField(2);
    // A second date left from a range the user turned into a single date is not part of it.
    if (!DateRelationHasMiddle(d.relation)) {
        d.day2 = d.month2 = d.year2 = 0;
        d.isbc2 = d.isdouble2 = false;
    }
    mymodal = 1;
    accept();
}

void TEditDateForm::cancelClick()
{
    mymodal = 2;
    reject();
}

void TEditDateForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // isVisibleTo asks whether Edit2 is hidden within the form, whatever the state of the form
    // itself. The cursor starts in the second field only when a range lacks its second date.
    if (!Edit2->isVisibleTo(this) || !Edit2->text().isEmpty())
        Edit1->setFocus();
    else
        Edit2->setFocus();
}

void TEditDateForm::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through cancelClick so that mymodal becomes 2; the base class would reject the
    // dialog and leave it 0.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Entering Typ or a button counts as field 1. The calendars and their spin boxes are not watched,
// so moving to them keeps the field that a picked day goes into.
bool TEditDateForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        lastcursorfield = watched == Edit2 ? 2 : 1;
    return QDialog::eventFilter(watched, event);
}

namespace {

// The form lives only for this call, so its text is copied to DoEditDateStr before it is
// destroyed.
int runDateDialog(TEditDateMode mode, const QString& s, const QString& unread = QString())
{
    TEditDateForm form(mode);
    const int result = form.EditDate(s, unread);
    DoEditDateStr = form.DateStr;
    return result;
}

} // namespace

int DoEditDate(const QString& s, const QString& unread)
{
    return runDateDialog(mmDate, s, unread);
}

int DoEditTimeRange(const QString& s)
{
    return runDateDialog(mmTimeRange, s);
}

} // namespace tuvo
