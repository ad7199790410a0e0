/*
 * Runs a modal wizard with two pages: a carousel picks the kind of output, a grid of previews
 * picks its layout, and the result is a new chart window or an existing one with another layout.
 * NewOutput and SelectLayoutOnly set category, graphform and graphoutput and call Prepare before
 * exec; a graphform that is already set is what selects the mode with page two alone. On page one
 * WexoCarousel1Change derives gtype from the current item and decides which options show and
 * whether the user may go on. Finish then turns kind, persons, options and layout into the output
 * and ends the dialog.
 */
#include "chartwindow/wizard/ListWizardForm.h"

#include "charts/output/OutputFactory.h"
#include "controls/AeroWizardButton.h"
#include "controls/FontScaling.h"
#include "controls/ProgramImages.h"
#include "controls/WexoCarousel.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/IndividualTexts.h"
#include "model/NameTexts.h"
#include "settings/Language.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/ChartWindowPort.h"
#include "uicore/LayoutList.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"
#include "uicore/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {

// The same 96 is written out in the "96x96" passed to BuildListOfLayouts and in the size of
// Layouts in the header, so the three change together.
constexpr int kPreviewSize = 96;
constexpr int kColumns = 3;
constexpr int kTextBack = 30375;

// A group tab of the carousel: a rounded plate, stronger for the active group.
QImage tabPicture(const QColor& top, const QColor& bottom)
{
    // The plate keeps 1.5 pixels free on every side (1.5 + 107 + 1.5 = 110, 1.5 + 23 + 1.5 = 26).
    // With its edge on half pixels the one-pixel outline fills whole pixels instead of smearing
    // over two.
    QImage image(110, 26, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 26);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(1.5, 1.5, 107, 23), 6, 6);
    painter.fillPath(plate, gradient);
    painter.setPen(QColor(255, 255, 255, 120));
    painter.drawPath(plate);
    return image;
}

// A white sheet centred on a transparent square: 16 + 64 + 16 and 6 + 84 + 6 both give 96.
QImage blankPage()
{
    QImage page(kPreviewSize, kPreviewSize, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QPainter painter(&page);
    const QRect sheet(16, 6, 64, 84);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(QColor(0xA0, 0xA8, 0xB4));
    painter.drawRect(sheet);
    painter.setPen(QColor(0xC8, 0xD0, 0xDA));
    // QRect::bottom is top + height - 1, here 89, so y runs from 20 to 76 in steps of 8 and draws
    // eight lines.
    for (int y = sheet.top() + 14; y < sheet.bottom() - 8; y += 8)
        painter.drawLine(sheet.left() + 8, y, sheet.right() - 8, y);
    return page;
}

// Any category other than 0 and 2 gets the report pictures. The picture numbers in the wizard's
// item tables index the list returned here.
const TImageList& galleryPictures(int category)
{
    const TProgramImageLists& lists = programImageLists();
    switch (category) {
    case 0:
        return lists.ChartGalleryImagesLarge;
    case 2:
        return lists.BookGalleryImagesLarge;
    default:
        return lists.ReportGalleryImagesLarge;
    }
}

QString plainName(const TIndividual* person)
{
    return getnamefirstlastornoname(person);
}

// Zero without a tree or without its list of persons. MakeDescriptions compares it with the number
// of picked persons to recognise a selection of everybody.
int treePersons()
{
    return FAMtree && FAMtree->INDIviduals ? int(FAMtree->INDIviduals->count()) : 0;
}

// The layouts in three columns that share the list's width.
class LayoutGrid final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        // A little less than a third, so the scroll bar that may come never drops a column.
        const int cell = std::max(kPreviewSize + 24, (viewport()->width() - 24) / kColumns);
        // A viewport 600 wide gives cells of (600 - 24) / 3 = 192. Below 384 the floor of 96 + 24
        // = 120 takes over, so a preview always fits in its cell. The height leaves room for two
        // lines of text under the picture.
        const QSize grid(cell, kPreviewSize + 2 * fontMetrics().height() + 12);
        if (gridSize() != grid)
            setGridSize(grid);
    }
};

} // namespace

// Creates the controls without their texts; those come from Prepare, which has to run before the
// dialog is shown.
TListWizardForm::TListWizardForm(WindowRegistry* windows, QWidget* parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("ListWizardForm"));
    setModal(true);
    // Must come before createControls, which scales the heading from the font that GlowLabel1
    // inherits at that moment.
    setFont(DialogFont(font()));
    createControls();
}

TListWizardForm::~TListWizardForm() = default;

// Both pages live in one vertical layout and are switched by hiding and showing their widgets.
// Each control has the dialog or a panel in it as parent, which deletes it.
void TListWizardForm::createControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    WizardButton = new TAeroWizardButton(this);
    WizardButton->setObjectName(QStringLiteral("WizardButton"));
    WizardButton->SetButtonType(TButtonType::btBackForward);
    WizardButton->SetDropDownButton(false);
    WizardButton->resize(64, 10);
    WizardButton->UpdateSize();
    // Freezes the size that UpdateSize has left, so the layout cannot stretch the button.
    WizardButton->setFixedSize(WizardButton->size());
    // Everything but wbBack counts as forward. BackClick and ContinueClick check for themselves
    // whether the step is allowed.
    WizardButton->OnClick = [this](TWizButton button) {
        if (button == TWizButton::wbBack)
            BackClick();
        else
            ContinueClick();
    };
    top->addWidget(WizardButton);
    GlowLabel1 = new QLabel(this);
    GlowLabel1->setObjectName(QStringLiteral("GlowLabel1"));
    QFont heading = ScaledFont(GlowLabel1->font(), 1.35);
    heading.setBold(true);
    GlowLabel1->setFont(heading);
    top->addWidget(GlowLabel1, 1);
    layout->addLayout(top);

    WexoCarousel1 = new TWexoCarousel(this);
    WexoCarousel1->setObjectName(QStringLiteral("WexoCarousel1"));
    WexoCarousel1->SetBackgroundGradientColor1(QColor(0xFF, 0xFF, 0xFF));
    WexoCarousel1->SetBackgroundGradientColor2(QColor(0xC8, 0xD7, 0xE8));
    WexoCarousel1->setMinimumSize(560, 300);
    WexoCarousel1->SetGroupBitmaps(tabPicture(QColor(255, 255, 255, 235), QColor(190, 208, 232, 235)),
                                   tabPicture(QColor(255, 255, 255, 160), QColor(215, 228, 244, 160)),
                                   tabPicture(QColor(255, 255, 255, 70), QColor(255, 255, 255, 25)));
    WexoCarousel1->OnChange = [this] { WexoCarousel1Change(); };
    layout->addWidget(WexoCarousel1, 1);

    // The options of page one; each row is shown for the kinds that have it.
    m_options = new QWidget(this);
    auto* options = new QHBoxLayout(m_options);
    options->setContentsMargins(0, 0, 0, 0);
    ButtonChangeStartPerson = new QPushButton(m_options);
    ButtonChangeStartPerson->setObjectName(QStringLiteral("ButtonChangeStartPerson"));
    // Push buttons in a QDialog are auto-default, so Enter on this one would press it instead of
    // ButtonContinue.
    ButtonChangeStartPerson->setAutoDefault(false);
    connect(ButtonChangeStartPerson, &QPushButton::clicked, this, &TListWizardForm::ChangeStartPersonClick);
    ButtonChangeStartPersons = new QPushButton(m_options);
    ButtonChangeStartPersons->setObjectName(QStringLiteral("ButtonChangeStartPersons"));
    ButtonChangeStartPersons->setAutoDefault(false);
    connect(ButtonChangeStartPersons, &QPushButton::clicked, this, &TListWizardForm::ChangeStartPersonsClick);
    OptionEventType = new QComboBox(m_options);
    OptionEventType->setObjectName(QStringLiteral("OptionEventType"));
    // activated is sent for a choice of the user only, so filling the box in Prepare does not come
    // through here. evcode is set first because MakeDescriptions puts the name of that event into
    // the texts.
    connect(OptionEventType, &QComboBox::activated, this, [this](int index) {
        evcode = TEventCode(OptionEventType->itemData(index).toInt());
        MakeDescriptions();
        WexoCarousel1Change();
    });
    OptionLivingOnly = new QCheckBox(m_options);
    OptionLivingOnly->setObjectName(QStringLiteral("OptionLivingOnly"));
    OptionActiveTasksOnly = new QCheckBox(m_options);
    OptionActiveTasksOnly->setObjectName(QStringLiteral("OptionActiveTasksOnly"));
    OptionAssociatedElementsLabel = new QLabel(m_options);
    OptionAssociatedElementsSelect = new QComboBox(m_options);
    OptionAssociatedElementsSelect->setObjectName(QStringLiteral("OptionAssociatedElementsSelect"));
    OptionAssociatedElementsLabel->setBuddy(OptionAssociatedElementsSelect);
    // The row is the index into kChoices, so their order must match the three texts that Prepare
    // adds. The clamp keeps a row outside 0 to 2 within the array.
    connect(OptionAssociatedElementsSelect, &QComboBox::activated, this, [this](int index) {
        static constexpr TCreateAssociatedElements kChoices[] = {caeIndividuals, caeEvents, caeNone};
        OptionAssociatedElements = kChoices[std::clamp(index, 0, 2)];
    });
    // The casts give the list one element type, which pointers to different classes would not
    // have. The order here is the order from left to right in the row.
    for (QWidget* w : {static_cast<QWidget*>(ButtonChangeStartPerson), static_cast<QWidget*>(ButtonChangeStartPersons),
                       static_cast<QWidget*>(OptionEventType), static_cast<QWidget*>(OptionLivingOnly),
                       static_cast<QWidget*>(OptionActiveTasksOnly),
                       static_cast<QWidget*>(OptionAssociatedElementsLabel),
                       static_cast<QWidget*>(OptionAssociatedElementsSelect)})
        options->addWidget(w);
    options->addStretch();
    layout->addWidget(m_options);

    // Page two: the description of the chosen kind above the grid of layouts.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* page2 = new QVBoxLayout(Panel2);
    page2->setContentsMargins(0, 0, 0, 0);
    Label2 = new QLabel(Panel2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    page2->addWidget(Label2);
    SelectLayout = new LayoutGrid(Panel2);
    SelectLayout->setObjectName(QStringLiteral("SelectLayout"));
    SelectLayout->setViewMode(QListView::IconMode);
    SelectLayout->setIconSize(QSize(kPreviewSize, kPreviewSize));
    // Icon mode lets items be dragged about by default; Static holds them in the grid.
    SelectLayout->setMovement(QListView::Static);
    SelectLayout->setResizeMode(QListView::Adjust);
    SelectLayout->setWrapping(true);
    // Each name as tall as its lines: a two-line name ("Hamburg by Night") was cut to the
    // height of the first one-line name. The grid keeps the columns in line.
    SelectLayout->setWordWrap(true);
    // A double click makes the item current and then counts as pressing ButtonContinue, which on
    // page two means Finish.
    connect(SelectLayout, &QListWidget::itemDoubleClicked, this, [this] { ContinueClick(); });
    page2->addWidget(SelectLayout, 1);
    // Without the explicit hide the page would appear together with page one when the dialog is
    // shown. onPageTwo reads this same state.
    Panel2->hide();
    layout->addWidget(Panel2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonContinue = new QPushButton(this);
    ButtonContinue->setObjectName(QStringLiteral("ButtonContinue"));
    ButtonContinue->setDefault(true);
    connect(ButtonContinue, &QPushButton::clicked, this, &TListWizardForm::ContinueClick);
    buttons->addWidget(ButtonContinue);
    layout->addLayout(buttons);
    resize(620, 520);
}

// The event type has to be tested first: setFont in the constructor can already send a change
// event while WexoCarousel1 is still null. An empty carousel means that Prepare has not run, so
// there is nothing to translate.
void TListWizardForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && WexoCarousel1->Items().Count() > 0) {
        // Read before MakeItems, which clears the carousel and would lose the user's choice.
        const int item = WexoCarousel1->ItemIndex();
        MakeItems();
        WexoCarousel1->SetItemIndex(item);
        if (onPageTwo())
            Label2->setText(currentDescription());
        MakeCaption();
    }
}

// Brings texts, lists and the first page into line with category and graphform. The boxes are
// cleared before they are filled, so a repeated call does not double their entries.
void TListWizardForm::Prepare()
{
    ButtonChangeStartPersons->setText(getLNG(20342));
    OptionLivingOnly->setText(getLNG(20350));
    OptionActiveTasksOnly->setText(getLNG(20360));
    OptionAssociatedElementsLabel->setText(getLNG(20370));
    OptionAssociatedElementsSelect->clear();
    for (int text : {20371, 20372, 20373})
        OptionAssociatedElementsSelect->addItem(getLNG(text));
    OptionAssociatedElementsSelect->setCurrentIndex(0);
    // The event kinds of persons by name, the occupation chosen.
    struct Kind {
        QString name;
        int code;
    };
    // Each name is kept with its code, and the code becomes the item's data. After sorting, a row
    // says nothing about the code any more.
    std::vector<Kind> kinds;
    for (int code = evEVEN; code <= evTITL; ++code)
        kinds.push_back({getLNGEventName(std::uint8_t(code)), code});
    // localeAwareCompare sorts as the user's language expects, not by character code.
    std::sort(kinds.begin(), kinds.end(),
              [](const Kind& a, const Kind& b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
    OptionEventType->clear();
    for (const Kind& kind : kinds)
        OptionEventType->addItem(kind.name, kind.code);
    // The row is looked up by code because the sorted order differs with the language. A code
    // outside evEVEN to evTITL gives -1, which leaves the box without a choice.
    OptionEventType->setCurrentIndex(OptionEventType->findData(int(evcode)));
    ButtonContinue->setText(getLNG(3026));
    WizardButton->BackHint = getLNG(kTextBack);
    WizardButton->ForwardHint = getLNG(3026);
    MakeItems();
    if (graphform) {
        // Page two alone.
        ShowPageTwo();
        // These lines undo what ShowPageTwo and the carousel have set, so they must follow the
        // call. ContinueClick ignores a disabled button, and with Back disabled BackClick does
        // nothing. The label is cleared because its text describes the carousel's item, not the
        // section whose layout is being chosen.
        ButtonContinue->setEnabled(true);
        ButtonContinue->setText(getLNG(3000));
        WizardButton->SetBackEnabled(false);
        Label2->clear();
    } else {
        WexoCarousel1->setFocus();
        // Called directly, so that options and buttons fit the current item even if the carousel
        // has reported no change.
        WexoCarousel1Change();
    }
    MakeCaption();
}

// Items are added in the order of wizardItems(category). chosenItem and MakeDescriptions rely on
// this, since they use the carousel's index as an index into that table.
void TListWizardForm::MakeItems()
{
    WexoCarousel1->Items().Clear();
    WexoCarousel1->Groups().clear();
    for (int text : wizardGroupTexts(category))
        WexoCarousel1->Groups() << wizardCaption(text);
    const TImageList& pictures = galleryPictures(category);
    for (const TWizardItem& item : wizardItems(category))
        WexoCarousel1->Items().Add(wizardCaption(item.captionText), QString(), item.group,
                                   pictures.pixmap(item.picture).toImage());
    MakeDescriptions();
    if (WexoCarousel1->ItemIndex() < 0)
        WexoCarousel1->SetItemIndex(0);
    WizardButton->SetBackEnabled(false);
}

// Null without a tree and also when the tree has no home person, so callers test the result.
TIndividual* TListWizardForm::homePerson() const
{
    return FAMtree ? FAMtree->HomeIndividual : nullptr;
}

// Fills the placeholders of the description texts from startindis, evcode and the tree. It has to
// run again whenever one of these changes; without a tree the descriptions stay as they are.
void TListWizardForm::MakeDescriptions()
{
    if (!FAMtree)
        return;
    // The dots remain when there is no single person to name: nobody picked and no home person, or
    // several picked.
    QString person = QStringLiteral("[...]");
    if (startindis.empty() && homePerson())
        person = plainName(homePerson());
    else if (startindis.size() == 1)
        person = plainName(startindis.front());
    QString selection;
    // An empty list stands for the whole tree. In a tree of 40, picking none or all 40 gives text
    // 5890, picking one gives the name, and picking 7 gives text 5891 with 7 in place of %u.
    if (startindis.empty() || int(startindis.size()) == treePersons())
        selection = getLNG(5890);
    else if (startindis.size() == 1)
        selection = plainName(startindis.front());
    else
        selection = getLNG(5891).replace(QStringLiteral("%u"), QString::number(startindis.size()));
    // The texts for event kinds are numbered 9100 plus the event code.
    const QString event = getLNG(9100 + int(evcode));
    const auto items = wizardItems(category);
    // Both bounds are checked, so a carousel that is not filled yet, or holds fewer items than the
    // table, is not read past its end.
    for (int i = 0; i < WexoCarousel1->Items().Count() && i < int(items.size()); ++i) {
        const TWizardItem& item = items[std::size_t(i)];
        // Read anew each time, because the stored description has already lost its placeholders.
        QString text = getLNG(item.descriptionText);
        switch (item.argument) {
        case TWizardArgument::Person:
            text.replace(QStringLiteral("%s"), person);
            break;
        case TWizardArgument::Selection:
            text.replace(QStringLiteral("%s"), selection);
            break;
        case TWizardArgument::EventKind:
            text.replace(QStringLiteral("%s"), event);
            break;
        case TWizardArgument::None:
            break;
        }
        if (item.kind == gtAncestorsPage)
            text.replace(QStringLiteral("%d"), QStringLiteral("5"));
        WexoCarousel1->Items().GetItem(i)->description = text;
    }
    // The descriptions were written straight into the items, so a repaint has to be asked for.
    WexoCarousel1->update();
}

// Sets the heading, the window title and the text of the start person button. It reads onPageTwo
// and startindis, so it runs after either has changed.
void TListWizardForm::MakeCaption()
{
    static constexpr int kQuestions[] = {20300, 20310, 20320};
    GlowLabel1->setText(getLNG(onPageTwo() ? 20330 : kQuestions[std::clamp(category, 0, 2)]));
    // Text 20340 appears only when no start person is known: with three persons picked and no home
    // person, for example. One picked person or a home person gives 20341.
    ButtonChangeStartPerson->setText(getLNG(startindis.size() != 1 && !homePerson() ? 20340 : 20341));
    setWindowTitle(GlowLabel1->text());
}

// The span is local, but the entries lie in constant tables, so the returned pointer stays valid.
// Null when the carousel has no current item.
const TWizardItem* TListWizardForm::chosenItem() const
{
    const auto items = wizardItems(category);
    const int index = WexoCarousel1->ItemIndex();
    return index >= 0 && index < int(items.size()) ? &items[std::size_t(index)] : nullptr;
}

// Several picked persons do not make a start person: with two picked, the answer depends on the
// home person.
bool TListWizardForm::startKnown() const
{
    return startindis.size() == 1 || homePerson();
}

// Does nothing on page two, where gtype must stay as it was chosen or, for an existing section, as
// it was given.
void TListWizardForm::WexoCarousel1Change()
{
    if (onPageTwo())
        return;
    const TWizardItem* item = chosenItem();
    gtype = item ? item->kind : gtNone;
    // While the carousel is still turning, the options are hidden and going on is barred, so
    // nobody continues with an item that is only passing by.
    if (!item || WexoCarousel1->IsMoving()) {
        m_options->setVisible(false);
        ButtonContinue->setEnabled(false);
        WizardButton->SetForwardEnabled(false);
        return;
    }
    m_options->setVisible(true);
    const bool startPerson = IsStartPersonKind(gtype);
    ButtonChangeStartPerson->setVisible(startPerson);
    ButtonChangeStartPersons->setVisible(IsSelectionKind(gtype));
    OptionEventType->setVisible(gtype == gtEvents);
    OptionLivingOnly->setVisible(gtype == gtBirthdaylist);
    OptionActiveTasksOnly->setVisible(gtype == gtTasks);
    OptionAssociatedElementsLabel->setVisible(gtype == gtLocations);
    OptionAssociatedElementsSelect->setVisible(gtype == gtLocations);
    // Only kinds that need a start person can bar the way. A birthday list can go on at once; an
    // ancestors chart waits until a person is picked or the tree has a home person.
    const bool go = !(startPerson && !startKnown());
    ButtonContinue->setEnabled(go);
    WizardButton->SetForwardEnabled(go);
}

QString TListWizardForm::currentDescription() const
{
    const int index = WexoCarousel1->ItemIndex();
    return index >= 0 && index < WexoCarousel1->Items().Count() ? WexoCarousel1->Items().GetItem(index)->description
                                                                : QString();
}

// isHidden tells whether the panel itself was hidden. isVisible would also be false while the
// dialog is not shown, and Prepare asks before exec.
bool TListWizardForm::onPageTwo() const
{
    return !Panel2->isHidden();
}

QString TListWizardForm::question() const
{
    return GlowLabel1->text();
}

// A choice replaces the whole of startindis, even several persons picked earlier; a null result
// leaves it alone. The descriptions, the caption and the state of the buttons all depend on
// startindis and are renewed afterwards.
void TListWizardForm::ChangeStartPersonClick()
{
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    TIndividual* preset = startindis.size() == 1 ? startindis.front() : nullptr;
    if (TIndividual* chosen = picker->SelectIndi(modeSelect, getLNG(20340), genderDontCare, preset, {}, {}))
        startindis = {chosen};
    MakeDescriptions();
    MakeCaption();
    WexoCarousel1->setFocus();
    WexoCarousel1Change();
}

// Works on the same startindis as the button for one person, so a choice made for one kind carries
// over to the others. An empty result keeps the earlier choice.
void TListWizardForm::ChangeStartPersonsClick()
{
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    const TPickedPersons preset(startindis.begin(), startindis.end());
    TPickedPersons chosen = picker->SelectIndis(modeSelect, getLNG(20342), genderDontCare, &preset, {});
    if (!chosen.empty())
        startindis.assign(chosen.begin(), chosen.end());
    MakeDescriptions();
    MakeCaption();
    WexoCarousel1->setFocus();
    WexoCarousel1Change();
}

// Panel2 must be shown before MakeCaption, which picks the heading by onPageTwo. The hidden
// options keep their values for Finish.
void TListWizardForm::ShowPageTwo()
{
    TWaitCursor wait;
    m_options->hide();
    WexoCarousel1->hide();
    Panel2->show();
    Label2->setText(currentDescription());
    FillLayouts();
    WizardButton->SetBackEnabled(true);
    WizardButton->SetForwardEnabled(false);
    MakeCaption();
}

void TListWizardForm::FillLayouts()
{
    SelectLayout->clear();
    std::vector<TLayoutListEntry> list;
    Layouts.clear();
    // Templates without a preview of their own show a blank page.
    Layouts.add(blankPage());
    // The two blank pages are the first entries of the emptied list, ahead of the call that
    // receives the same list for the previews.
    Layouts.add(blankPage());
    // Reports and books share one family of layouts; only charts have their own.
    const QString family = category == 0 ? kChartLayoutFamily : kReportLayoutFamily;
    BuildListOfLayouts(family, list, 0, QStringLiteral("96x96"), &Layouts);
    QListWidgetItem* standard = nullptr;
    for (const TLayoutListEntry& entry : list) {
        const TWizardLayout layout = wizardLayout(entry.name);
        // Passing the list to the constructor inserts the item and hands it over; the clear above
        // deletes the items of an earlier call.
        auto* item = new QListWidgetItem(layout.caption, SelectLayout);
        // Finish loads by this name, which can differ from the caption that is shown.
        item->setData(Qt::UserRole, layout.file);
        // Every preview is painted onto a canvas of one size, so smaller pictures do not shift the
        // icons. An entry whose picture is not in the list keeps a transparent one.
        QImage preview(kPreviewSize, kPreviewSize, QImage::Format_ARGB32_Premultiplied);
        preview.fill(Qt::transparent);
        if (Layouts.holds(entry.picture)) {
            QPainter painter(&preview);
            painter.drawPixmap(0, 0, Layouts.pixmap(entry.picture));
        }
        item->setIcon(QIcon(QPixmap::fromImage(preview)));
        // The asterisk marks a built-in layout, so a user's own file called Standard is not
        // preselected in its place.
        if (layout.caption == QLatin1String("Standard") && layout.file.startsWith(u'*'))
            standard = item;
    }
    if (standard)
        SelectLayout->setCurrentItem(standard);
}

// The double click and the wizard button also end here, so the state of ButtonContinue is tested
// as the one rule for going on.
void TListWizardForm::ContinueClick()
{
    if (!ButtonContinue->isEnabled())
        return;
    if (onPageTwo()) {
        Finish();
        return;
    }
    ShowPageTwo();
}

void TListWizardForm::BackClick()
{
    if (!onPageTwo() || !WizardButton->BackEnabled())
        return;
    // Hidden first, because WexoCarousel1Change returns at once while page two is showing and
    // would not bring the options back.
    Panel2->hide();
    WizardButton->SetBackEnabled(false);
    WexoCarousel1->show();
    WexoCarousel1Change();
    MakeCaption();
}

// Makes the output, or takes the existing one, loads the layout, applies the options and lets the
// window build. The order matters: the options are written into the loaded layout, and the builder
// needs both.
void TListWizardForm::Finish()
{
    // Without a current item the file name stays empty, which LoadWizardLayout takes as the
    // standard layout; the caption matches that.
    const QListWidgetItem* chosen = SelectLayout->currentItem();
    const QString file = chosen ? chosen->data(Qt::UserRole).toString() : QString();
    const QString caption = chosen ? chosen->text() : QStringLiteral("Standard");
    TWaitCursor wait;
    hide();
    // made owns a new output until makeGraph takes it over, so the early returns before that free
    // it. output is a plain pointer to the new or the existing one.
    std::unique_ptr<TGraphOutput> made;
    TGraphOutput* output = graphoutput;
    // A place list keeps what its section showed with each place when only the layout
    // changes: page two has no such option.
    const bool keepsInclude = graphform && output && output->rendersettings;
    // Copied now, because LoadWizardLayout further down loads another layout into the same output.
    const TCreateAssociatedElements include =
        keepsInclude ? output->rendersettings->CreateAssociatedElements : OptionAssociatedElements;
    if (!graphform) {
        // A copy, so the home person put in as a default does not end up in startindis. For kinds
        // working on a selection, the list may stay empty.
        TPersonList persons = startindis;
        if (IsStartPersonKind(gtype) && persons.empty() && homePerson())
            persons.push_back(homePerson());
        QString diagnostic;
        made = CreateGraphOutput(gtype, persons, TEventCodeSet{int(evcode)}, nullptr, &diagnostic);
        if (!made) {
            QString text = QStringLiteral("CreateGraphOutput failed.");
            if (!diagnostic.isEmpty())
                text += u'\n' + diagnostic;
            uiServices().messageBox(text, windowTitle(), MB_OK | MB_ICONHAND);
            reject();
            return;
        }
        output = made.get();
    } else {
        // The selected elements belong to the layout that goes.
        graphform->ClearSelection();
    }
    if (!output) {
        reject();
        return;
    }
    LoadWizardLayout(*output, file);
    // Done after the load, which could otherwise overwrite these values. With a box unticked, the
    // Condition that came with the layout stays.
    if (TRenderSettings* layout = output->rendersettings.get()) {
        if (output->graphtype == gtBirthdaylist && OptionLivingOnly->isChecked())
            layout->Condition = QStringLiteral("DECEASED=\"\"");
        if (output->graphtype == gtTasks && OptionActiveTasksOnly->isChecked())
            layout->Condition = QStringLiteral("PROGRESS<100");
        if (output->graphtype == gtLocations)
            layout->CreateAssociatedElements = include;
    }
    output->LayoutName = caption;
    // Comes after the option changes above, so the output starts as unmodified even when one of
    // them has set a Condition.
    output->LayoutModified = false;
    if (made) {
        // Without m_windows no window can be made, and the dialog ends as rejected. On success
        // graphform holds the new window, which NewOutput returns.
        graphform = m_windows ? m_windows->makeGraph(std::move(made)) : nullptr;
        m_created = graphform != nullptr;
        if (!graphform) {
            reject();
            return;
        }
        graphform->SetContentCaptions();
    }
    // Both modes meet here with a graphform that is not null.
    graphform->RunBuilder();
    accept();
    // accept does not leave this method, so the request is posted before exec returns to the
    // opener. An existing window is not brought forward.
    if (m_created)
        if (MainWindowPort* port = mainWindowPort())
            port->PostMessageBringToFront(graphform->widget());
}

// Clearing graphform makes Prepare start on page one. Callers may set startindis and evcode
// beforehand, as neither is reset here. A cancelled or failed run gives nullptr.
ChartWindowPort* TListWizardForm::NewOutput(int acategory)
{
    category = acategory;
    graphform = nullptr;
    graphoutput = nullptr;
    Prepare();
    exec();
    return m_created ? graphform : nullptr;
}

void TListWizardForm::SelectLayoutOnly(ChartWindowPort* AGraphForm, TGraphOutput* AGraphOutput)
{
    if (!AGraphForm || !AGraphOutput)
        return;
    graphform = AGraphForm;
    graphoutput = AGraphOutput;
    gtype = AGraphOutput->graphtype;
    // Only chart or not matters here, as FillLayouts picks the family by it; books therefore pass
    // as 1.
    category = IsChartKind(gtype) ? 0 : 1;
    Prepare();
    // Set again because filling the carousel in Prepare can report a change while page one still
    // counts as current, and WexoCarousel1Change then overwrites gtype with the kind of the
    // carousel's item.
    gtype = AGraphOutput->graphtype;
    exec();
}

} // namespace tuvo
