// Translating windows by the text numbers their widgets carry, and switching every open
// window to another language.

#include "settings/ui/FormLanguage.h"
#include "controls/WexoSpeedButton.h"
#include "controls/WexoWizardLink.h"

#include "tests/settings/ui/UiTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {
namespace {

const char kFormTexts[] = "# number\tenglish\tgerman\n"
                      "1001\t&New\t&Neu\n"
                      "2001\tCreates a new file\tErstellt eine neue Datei\n"
                      "1003\t&Recent %FILE%\t&Zuletzt %FILE%\n"
                      "2003\tFiles of %WHEN%\tDateien von %WHEN%\n"
                      "1004\tOpen %NAME%\t%NAME% öffnen\n"
                      "3010\t&Apply\t&Übernehmen\n"
                      "4010\tApplies the changes\tÜbernimmt die Änderungen\n"
                      "3011\tZoom\tZoom\n"
                      "4011\tZoom in\tVergrößern\n"
                      "3012\tFind\tSuchen\n"
                      "4012\tFinds a person\tSucht eine Person\n"
                      "3020\tShow all\tAlle zeigen\n"
                      "4020\t-\t-\n"
                      "3021\tSorted\tSortiert\n"
                      "3022\tPrint\tDrucken\n"
                      "4022\tPrints every page of the chart on the printer chosen in the print dialog\t"
                      "Druckt jede Seite des Diagramms auf dem im Druckdialog gewählten Drucker aus\n"
                      "3030\tMale\tMännlich\n"
                      "4030\tA hint nobody sees\tEin Hinweis, den niemand sieht\n"
                      "5000\tFather\tVater\n"
                      "6000\tThe father's name\tDer Name des Vaters\n"
                      "5001\tMother\tMutter\n"
                      "5002\tNotes:\tNotizen:\n"
                      "5003\tTitle\tTitel\n"
                      "5004\tHeading\tÜberschrift\n"
                      "5010\tGeneral\tAllgemein\n"
                      "5011\tDetails\tEinzelheiten\n"
                      "5020\tDates\tDaten\n"
                      "5030\tPerson editor\tPersoneneditor\n"
                      "5031\tSecond window\tZweites Fenster\n"
                      "5040\tAdd media\tMedien hinzufügen\n"
                      "6040\tPictures, sound and video\tBilder, Ton und Video\n"
                      "6050\tEnter the name\tNamen eingeben\n"
                      "7001\tGallery item\tGalerie-Eintrag\n"
                      "65535\tNever\tNie\n";

// A control with option items of its own, as the ribbon gallery has.
class ItemsWidget : public QWidget, public TTranslatedItems {
public:
    using QWidget::QWidget;
    QList<int> tags{7001, 0};
    QStringList captions{QStringLiteral("designed 1"), QStringLiteral("designed 2")};
    int translatedItemCount() const override { return int(tags.size()); }
    int translatedItemTag(int index) const override { return tags[index]; }
    void setTranslatedItemCaption(int index, const QString& caption) override { captions[index] = caption; }
};

// A window that notes each translation event with what one of its labels showed then.
class LoggingWindow : public QWidget {
public:
    LoggingWindow(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}
    QLabel* watched = nullptr;
    QLabel* alsoWatched = nullptr; // a label of another window

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == kBeforeTranslationEvent || e->type() == kAfterTranslationEvent) {
            QString entry = m_name + u':' + QString::number(int(e->type())) + u':' + watched->text();
            if (alsoWatched)
                entry += u'/' + alsoWatched->text();
            *m_log << entry;
        }
        return QWidget::event(e);
    }

private:
    QString m_name;
    QStringList* m_log;
};

// Every kind of translated widget, with its designed placeholder texts.
struct TestWindow {
    explicit TestWindow(QStringList* log)
        : owner(std::make_unique<LoggingWindow>(QStringLiteral("A"), log)), window(owner.get())
    {
        SetTag(window, 5030);
        window->setWindowTitle(QStringLiteral("designed"));
        auto* layout = new QVBoxLayout(window);

        fatherLabel = addLabel(layout, 5000);
        fatherEdit = new QLineEdit(window);
        SetTag(fatherEdit, 6050);
        layout->addWidget(fatherEdit);
        fatherLabel->setBuddy(fatherEdit);
        window->watched = fatherLabel;

        motherLabel = addLabel(layout, 5001);
        showAll = addCheckBox(layout, 3020);
        motherLabel->setBuddy(showAll);
        notesLabel = addLabel(layout, 5002);
        notesLabel->setBuddy(fatherEdit);
        titleLabel = addLabel(layout, 5003);
        headingLabel = addLabel(layout, 5004);
        headingLabel->setProperty(kHeadingProperty, true);
        untouchedLabel = addLabel(layout, 65535);
        negativeLabel = addLabel(layout, -5);

        apply = new QPushButton(QStringLiteral("designed"), window);
        SetTag(apply, 3010);
        layout->addWidget(apply);
        zoom = new QToolButton(window); // a picture button: no caption
        SetTag(zoom, 3011);
        layout->addWidget(zoom);
        find = new TWexoSpeedButton(window);
        find->SetCaption(QStringLiteral("designed"));
        SetTag(find, 3012);
        layout->addWidget(find);

        sorted = addCheckBox(layout, 3021);
        print = addCheckBox(layout, 3022);
        male = new QRadioButton(QStringLiteral("designed"), window);
        SetTag(male, 3030);
        layout->addWidget(male);

        tabs = new QTabWidget(window);
        layout->addWidget(tabs);
        auto* general = new QWidget;
        SetTag(general, 5010);
        tabs->addTab(general, QStringLiteral("designed"));
        auto* details = new QWidget;
        SetTag(details, 5011);
        tabs->addTab(details, QStringLiteral("designed"));
        auto* pageLayout = new QVBoxLayout(details);
        dates = new QGroupBox(QStringLiteral("designed"), details);
        SetTag(dates, 5020);
        pageLayout->addWidget(dates);
        // A label deep inside a page of a group box.
        auto* groupLayout = new QVBoxLayout(dates);
        nestedLabel = new QLabel(QStringLiteral("designed"), dates);
        SetTag(nestedLabel, 5003);
        groupLayout->addWidget(nestedLabel);

        combo = new QComboBox(window);
        SetTag(combo, 6051); // no text at all
        layout->addWidget(combo);
        link = new TWexoWizardLink(window);
        SetTag(link, 5040);
        layout->addWidget(link);
        items = new ItemsWidget(window);
        SetTag(items, 65535); // the items are translated whatever the control's number
        layout->addWidget(items);

        newAction = new QAction(QStringLiteral("designed"), window);
        SetTag(newAction, 1001);
        emptyAction = new QAction(window);
        SetTag(emptyAction, 1001);
        recent = new QMenu(QStringLiteral("designed"), window);
        SetTag(recent, 1003);
        openItem = recent->addAction(QStringLiteral("designed"));
        SetTag(openItem, 1004);
    }

    QLabel* addLabel(QVBoxLayout* layout, int tag)
    {
        auto* label = new QLabel(QStringLiteral("designed"), window);
        SetTag(label, tag);
        layout->addWidget(label);
        return label;
    }

    QCheckBox* addCheckBox(QVBoxLayout* layout, int tag)
    {
        auto* box = new QCheckBox(QStringLiteral("designed"), window);
        SetTag(box, tag);
        box->setToolTip(QStringLiteral("designed hint"));
        layout->addWidget(box);
        return box;
    }

    std::unique_ptr<LoggingWindow> owner;
    LoggingWindow* window;
    QLabel* fatherLabel;
    QLineEdit* fatherEdit;
    QLabel* motherLabel;
    QLabel* notesLabel;
    QLabel* titleLabel;
    QLabel* headingLabel;
    QLabel* untouchedLabel;
    QLabel* negativeLabel;
    QLabel* nestedLabel;
    QPushButton* apply;
    QToolButton* zoom;
    TWexoSpeedButton* find;
    QCheckBox* showAll;
    QCheckBox* sorted;
    QCheckBox* print;
    QRadioButton* male;
    QTabWidget* tabs;
    QGroupBox* dates;
    QComboBox* combo;
    TWexoWizardLink* link;
    ItemsWidget* items;
    QAction* newAction;
    QAction* emptyAction;
    QMenu* recent;
    QAction* openItem;
};

class FormLanguageTest : public test::TuvoTest {
protected:
    void SetUp() override
    {
        TuvoTest::SetUp();
        test::installTestTexts(kFormTexts);
        setLanguage(lngENGLISH);
    }
};

TEST_F(FormLanguageTest, TagsOutsideOneTo65534DoNotCount)
{
    QWidget widget;
    EXPECT_EQ(GetTag(&widget), 0);
    SetTag(&widget, 5003);
    EXPECT_EQ(GetTag(&widget), 5003);
    for (const int tag : {0, -1, 65535, 70000}) {
        QLabel label(QStringLiteral("designed"));
        SetTag(&label, tag);
        SetComponentLanguage(&label);
        EXPECT_EQ(label.text(), QStringLiteral("designed")) << tag;
        EXPECT_EQ(label.toolTip(), QString()) << tag;
    }
}

TEST_F(FormLanguageTest, TaggedButtonsAndLabelsAreCaptionedAtOnceAndFollowTheLanguage)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    QPushButton* apply = TaggedButton(&window, "Apply", 3010);
    QLabel* father = TaggedLabel(&window, 5000, field);
    QLabel* title = TaggedLabel(&window, 5003);

    EXPECT_EQ(apply->parent(), &window);
    EXPECT_EQ(apply->objectName(), QStringLiteral("Apply"));
    EXPECT_EQ(apply->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(GetTag(apply), 3010);
    EXPECT_FALSE(apply->autoDefault()); // Enter goes to the window's default button
    EXPECT_EQ(father->text(), QStringLiteral("Father"));
    EXPECT_EQ(father->buddy(), field);
    EXPECT_EQ(title->text(), QStringLiteral("Title"));
    EXPECT_EQ(title->buddy(), nullptr);

    PreLanguage();
    PostLanguage(lngGERMAN);
    SetFormLanguage(&window);
    EXPECT_EQ(apply->text(), QStringLiteral("&Übernehmen"));
    EXPECT_EQ(father->text(), QStringLiteral("Vater:"));
    EXPECT_EQ(title->text(), QStringLiteral("Titel"));
}

TEST_F(FormLanguageTest, EveryKindOfWidgetIntoGermanAndBack)
{
    QStringList log;
    TestWindow w(&log);
    SetFormLanguage(w.window);

    // English, as the window is first shown.
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Person editor"));
    EXPECT_EQ(w.fatherLabel->text(), QStringLiteral("Father:")); // names an edit field
    EXPECT_EQ(w.fatherLabel->toolTip(), QStringLiteral("The father's name"));
    EXPECT_EQ(w.motherLabel->text(), QStringLiteral("Mother")); // names a check box
    EXPECT_EQ(w.notesLabel->text(), QStringLiteral("Notes::")); // the colon is added regardless
    EXPECT_EQ(w.titleLabel->text(), QStringLiteral("Title"));   // names nothing
    EXPECT_EQ(w.titleLabel->toolTip(), QStringLiteral(" "));    // no hint text: one blank
    EXPECT_EQ(w.headingLabel->text(), QStringLiteral("<b>Heading</b>"));
    EXPECT_EQ(w.untouchedLabel->text(), QStringLiteral("designed"));
    EXPECT_EQ(w.negativeLabel->text(), QStringLiteral("designed"));
    EXPECT_EQ(w.nestedLabel->text(), QStringLiteral("Title"));

    EXPECT_EQ(w.apply->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(w.apply->toolTip(), QStringLiteral("Applies the changes"));
    EXPECT_EQ(w.zoom->text(), QString());
    EXPECT_EQ(w.zoom->toolTip(), QStringLiteral("Zoom in"));
    EXPECT_EQ(w.find->Caption(), QStringLiteral("Find"));
    EXPECT_EQ(w.find->toolTip(), QStringLiteral("Finds a person"));

    EXPECT_EQ(w.showAll->text(), QStringLiteral("Show all"));
    EXPECT_EQ(w.showAll->toolTip(), QStringLiteral("designed hint")); // hint "-": none given
    EXPECT_EQ(w.sorted->toolTip(), QStringLiteral("designed hint"));  // no hint text: none given
    EXPECT_EQ(w.print->text(), QStringLiteral("Print"));
    EXPECT_EQ(w.print->toolTip(), QStringLiteral("Prints every page of the chart on the printer chosen in the"
                                                 "\nprint dialog"));
    EXPECT_EQ(w.male->text(), QStringLiteral("Male"));
    EXPECT_EQ(w.male->toolTip(), QString());

    EXPECT_EQ(w.tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(w.tabs->tabText(1), QStringLiteral("Details"));
    EXPECT_EQ(w.dates->title(), QStringLiteral("Dates"));
    EXPECT_EQ(w.fatherEdit->toolTip(), QStringLiteral("Enter the name"));
    EXPECT_EQ(w.combo->toolTip(), QStringLiteral(" "));
    EXPECT_EQ(w.link->GetCaption(), QStringLiteral("Add media"));
    EXPECT_EQ(w.link->GetDescription(), QStringLiteral("Pictures, sound and video"));
    EXPECT_EQ(w.items->captions, (QStringList{QStringLiteral("Gallery item"), QStringLiteral("designed 2")}));

    EXPECT_EQ(w.newAction->text(), QStringLiteral("&New"));
    EXPECT_EQ(w.newAction->toolTip(), QStringLiteral("Creates a new file"));
    EXPECT_EQ(w.emptyAction->text(), QString());
    EXPECT_EQ(w.recent->title(), QStringLiteral("&Recent (...)"));
    EXPECT_EQ(w.recent->menuAction()->toolTip(), QStringLiteral("Files of %WHEN%"));
    EXPECT_EQ(w.openItem->text(), QStringLiteral("Open (...)"));

    PreLanguage();
    PostLanguage(lngGERMAN);
    EXPECT_EQ(LNG, lngGERMAN);
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Personeneditor"));
    EXPECT_EQ(w.fatherLabel->text(), QStringLiteral("Vater:"));
    EXPECT_EQ(w.fatherLabel->toolTip(), QStringLiteral("Der Name des Vaters"));
    EXPECT_EQ(w.motherLabel->text(), QStringLiteral("Mutter"));
    EXPECT_EQ(w.notesLabel->text(), QStringLiteral("Notizen::"));
    EXPECT_EQ(w.headingLabel->text(), QStringLiteral("<b>Überschrift</b>"));
    EXPECT_EQ(w.untouchedLabel->text(), QStringLiteral("designed"));
    EXPECT_EQ(w.nestedLabel->text(), QStringLiteral("Titel"));
    EXPECT_EQ(w.apply->text(), QStringLiteral("&Übernehmen"));
    EXPECT_EQ(w.zoom->text(), QString());
    EXPECT_EQ(w.zoom->toolTip(), QStringLiteral("Vergrößern"));
    EXPECT_EQ(w.find->Caption(), QStringLiteral("Suchen"));
    EXPECT_EQ(w.showAll->text(), QStringLiteral("Alle zeigen"));
    EXPECT_EQ(w.showAll->toolTip(), QStringLiteral("designed hint"));
    EXPECT_EQ(w.print->toolTip(), QStringLiteral("Druckt jede Seite des Diagramms auf dem im Druckdialog"
                                                 "\ngewählten Drucker aus"));
    EXPECT_EQ(w.male->text(), QStringLiteral("Männlich"));
    EXPECT_EQ(w.tabs->tabText(0), QStringLiteral("Allgemein"));
    EXPECT_EQ(w.tabs->tabText(1), QStringLiteral("Einzelheiten"));
    EXPECT_EQ(w.dates->title(), QStringLiteral("Daten"));
    EXPECT_EQ(w.fatherEdit->toolTip(), QStringLiteral("Namen eingeben"));
    EXPECT_EQ(w.link->GetCaption(), QStringLiteral("Medien hinzufügen"));
    EXPECT_EQ(w.items->captions[0], QStringLiteral("Galerie-Eintrag"));
    EXPECT_EQ(w.newAction->text(), QStringLiteral("&Neu"));
    EXPECT_EQ(w.recent->title(), QStringLiteral("&Zuletzt (...)"));
    EXPECT_EQ(w.openItem->text(), QStringLiteral("(...) öffnen"));

    PreLanguage();
    PostLanguage(lngENGLISH);
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Person editor"));
    EXPECT_EQ(w.fatherLabel->text(), QStringLiteral("Father:"));
    EXPECT_EQ(w.motherLabel->text(), QStringLiteral("Mother"));
    EXPECT_EQ(w.apply->text(), QStringLiteral("&Apply"));
    EXPECT_EQ(w.tabs->tabText(1), QStringLiteral("Details"));
    EXPECT_EQ(w.dates->title(), QStringLiteral("Dates"));
    EXPECT_EQ(w.print->text(), QStringLiteral("Print"));
    EXPECT_EQ(w.untouchedLabel->text(), QStringLiteral("designed"));
}

TEST_F(FormLanguageTest, AWindowIsToldBeforeAndAfterItsTranslation)
{
    QStringList log;
    TestWindow w(&log);
    SetFormLanguage(w.window);
    EXPECT_EQ(log, (QStringList{QStringLiteral("A:1000:designed"), QStringLiteral("A:2000:Father:")}));

    // Translating without the window's own events.
    log.clear();
    setLanguage(lngGERMAN);
    SetWinControlLanguage(w.window);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(w.fatherLabel->text(), QStringLiteral("Vater:"));

    // A widget inside a window is not told.
    log.clear();
    SetFormLanguage(w.fatherLabel);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(FormLanguageTest, ALanguageChangeTellsEveryWindowBeforeAnyIsTranslated)
{
    QStringList log;
    TestWindow first(&log);
    LoggingWindow second(QStringLiteral("B"), &log);
    SetTag(&second, 5031);
    auto* label = new QLabel(QStringLiteral("designed"), &second);
    SetTag(label, 5000);
    second.watched = label;
    SetFormLanguage(first.window);
    SetFormLanguage(&second);
    // Each window also notes the other's label, to show that all are translated before
    // any is told it is done.
    first.window->alsoWatched = label;
    second.alsoWatched = first.fatherLabel;
    log.clear();

    PreLanguage();
    EXPECT_EQ(QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                : Qt::ArrowCursor,
              Qt::WaitCursor);
    QStringList before = log;
    before.sort();
    EXPECT_EQ(before, (QStringList{QStringLiteral("A:1000:Father:/Father"),
                                   QStringLiteral("B:1000:Father/Father:")}));

    log.clear();
    PostLanguage(lngGERMAN);
    QStringList after = log;
    after.sort();
    EXPECT_EQ(after,
              (QStringList{QStringLiteral("A:2000:Vater:/Vater"), QStringLiteral("B:2000:Vater/Vater:")}));
    EXPECT_EQ(second.windowTitle(), QStringLiteral("Zweites Fenster"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FormLanguageTest, AWindowThatClosesAnotherOnTheEventIsSafe)
{
    QStringList log;
    auto victim = std::make_unique<LoggingWindow>(QStringLiteral("V"), &log);
    auto* label = new QLabel(victim.get());
    victim->watched = label;

    class Closer : public QWidget {
    public:
        std::unique_ptr<LoggingWindow>* victim = nullptr;

    protected:
        bool event(QEvent* e) override
        {
            if (e->type() == kBeforeTranslationEvent)
                victim->reset();
            return QWidget::event(e);
        }
    } closer;
    closer.victim = &victim;

    PreLanguage();
    PostLanguage(lngGERMAN);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(LNG, lngGERMAN);
}

} // namespace
} // namespace tuvo
