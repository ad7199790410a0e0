/*
 * Lets the user set the starting persons, generation limits, events, contents sections and
 * condition of a chart or report. It works either on the output of a chart window, writing changes
 * into it and its settings, or without an output, keeping the choices in its own members.
 * createControls makes the rows once, and Build shows those that suit graphtype and fills them;
 * the setup flag stops handlers from treating this filling as input. Handlers store a value and
 * call applyChanges, which marks the layout modified and starts a timer that rebuilds the chart. A
 * rebuild still waiting is run by done.
 */
#include "chartwindow/options/GraphGenerationLimitsForm.h"

#include "charts/lists/ListKinds.h"
#include "chartwindow/book/BookSectionOptions.h"
#include "chartwindow/ContentFields.h"
#include "chartwindow/GraphForm.h"
#include "chartwindow/condition/CodeEditorDlg.h"
#include "chartwindow/condition/ParseCheck.h"
#include "controls/HtmlRows.h"
#include "controls/ProgramImages.h"
#include "formula/ParserObjects.h"
#include "layout/template/RenderSettings.h"
#include "model/FamTree.h"
#include "model/IndividualTexts.h"
#include "platform/HtmlLite.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "uicore/PersonPicker.h"
#include "uicore/ProgramImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace tuvo {

// The call goes through a variable and can be replaced. The tuvo:: prefix is needed: inside the
// class's scope the plain name would find this variable itself instead of the function.
TGraphGenerationLimitsForm::TSelectIndexToBookSection TGraphGenerationLimitsForm::SelectIndexToBookSection =
    [](TGraphOutput* book, TGraphOutput* go, TGraphOutput*& indexto, bool& all) {
        tuvo::SelectIndexToBookSection(book, go, indexto, all);
    };

namespace {

constexpr int kTextPerson = 5010;

// Both ends of a range count. With {1, 13} and {16, 18}, type 13 is found in the first and 17 in
// the second, while 15 gives false.
bool typeIn(int type, std::initializer_list<std::pair<int, int>> ranges)
{
    for (const auto& [from, to] : ranges)
        if (type >= from && type <= to)
            return true;
    return false;
}

bool isOnePersonKind(int type)
{
    return typeIn(type, {{1, 13}, {16, 18}, {33, 34}});
}

// These kinds start from the output's startlist. No number may appear both here and in
// isOnePersonKind, since that one is tested first.
bool isPersonListKind(int type)
{
    return typeIn(type, {{14, 14}, {19, 23}, {25, 25}, {35, 35}});
}

// A spin box that takes any number typed and keeps it within its range (9 typed into 3 to 7
// gives 7); an empty text changes nothing.
class TClampingSpinBox final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int&) const override
    {
        if (input.isEmpty())
            return QValidator::Intermediate;
        bool number = false;
        input.toLongLong(&number);
        // The range is not tested here, so a number on its way to a valid one can be typed. Text
        // that does not fit a 64-bit integer counts as no number and is refused.
        return number ? QValidator::Acceptable : QValidator::Invalid;
    }
    int valueFromText(const QString& text) const override
    {
        bool number = false;
        const qlonglong value = text.toLongLong(&number);
        // Clamping happens in 64 bits before the cast to int. In a range of 0 to 1000, 5000000000
        // becomes 1000, where casting first would give an unrelated number.
        return number ? int(std::clamp<qlonglong>(value, minimum(), maximum())) : minimum();
    }
};

QSpinBox* spinBox(QWidget* parent, int from, int to, int value)
{
    auto* spin = new TClampingSpinBox(parent);
    spin->setRange(from, to);
    spin->setValue(value);
    spin->setMinimumWidth(80);
    return spin;
}

QLabel* heading(int text, QWidget* parent)
{
    auto* label = new QLabel(getLNG(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TGraphGenerationLimitsForm::TGraphGenerationLimitsForm(TGraphForm* window, QWidget* parent)
    : QDialog(parent), graphform(window)
{
    // Keeps the handlers quiet from the moment they are connected until Build has filled the
    // controls and clears the flag.
    setup = true;
    createControls();
    graphoutput = window ? window->TargetOutput() : nullptr;
    if (!graphoutput && window)
        graphoutput = window->GraphOutput();
    if (graphoutput) {
        graphtype = graphoutput->graphtype;
        graphindexto = graphoutput->indexto;
        graphbook = graphoutput->book;
    }
    Build();
}

// For use without a window or output: picked persons and events stay in graphlist and
// grapheventcodes instead of going into an output.
TGraphGenerationLimitsForm::TGraphGenerationLimitsForm(TGraphType kind, TEventCodeSet events,
                                                       TGraphOutput* book, QWidget* parent)
    : QDialog(parent), grapheventcodes(events), graphtype(kind), graphbook(book)
{
    createControls();
    Build();
}

QWidget* TGraphGenerationLimitsForm::row(QWidget* control, int captionText)
{
    auto* line = new QWidget(this);
    auto* box = new QHBoxLayout(line);
    // A control with a caption and a check box are indented by 12; others start at 0, and the
    // caller can change that afterwards, as createControls does for StartIndividual and
    // EditCondition.
    box->setContentsMargins(captionText || qobject_cast<QCheckBox*>(control) ? 12 : 0, 0, 0, 0);
    if (captionText) {
        auto* caption = new QLabel(getLNG(captionText), line);
        caption->setBuddy(control);
        box->addWidget(caption, 1);
    }
    control->setParent(line);
    box->addWidget(control, captionText ? 0 : 1);
    // showRow looks the line up here, so hiding a control hides its caption with it.
    m_rows.insert(control, line);
    return line;
}

void TGraphGenerationLimitsForm::showRow(QWidget* control, bool visible)
{
    m_rows.value(control, control)->setVisible(visible);
}

void TGraphGenerationLimitsForm::createControls()
{
    setWindowTitle(getLNG(5649));
    m_rebuild.setSingleShot(true);
    // With an interval of 0 the timer fires when control returns to the event loop, so several
    // changes made in one go lead to a single rebuild.
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, [this] {
        if (graphform)
            graphform->RunBuilder();
    });

    LabelStartIndi = heading(5644, this);
    StartIndividual = new THtmlRowLabel(nullptr, this);
    Generation0Siblings = new QCheckBox(getLNG(5654), this);
    Generation0Kekule = new QLineEdit(QStringLiteral("1"), this);
    Generation0Kekule->setMinimumWidth(80);
    SelectEvent = new QComboBox(this);
    CreateAssociatedElementsSelect = new QComboBox(this);
    LabelGenerations = heading(5645, this);
    GenerationLimitAnc = spinBox(this, 0, 1000, 99);
    GenerationLimitDesc = spinBox(this, 0, 1000, 99);
    GenerationLimit = spinBox(this, 3, 7, 5);
    GenerationIndent = spinBox(this, 0, 99, 5);
    CreateFamilyFrames = new QCheckBox(getLNG(5655), this);
    Implexhandling = new QComboBox(this);
    Implexhandling->setToolTip(getLNG(6895));
    LabelHeaders = heading(5653, this);
    GenerationHeaders = new QCheckBox(getLNG(5653), this);
    LabelTOC = heading(5646, this);
    TOCsections = new QListWidget(this);
    TOCsections->setFixedHeight(120);
    LabelCondition = heading(5647, this);
    EditCondition = new QLineEdit(this);
    ConditionButton = new QToolButton(this);
    ConditionButton->setIcon(QIcon(programImageLists().Images16x16N.pixmap(20)));
    ConditionButton->setToolTip(getLNG(5647));
    OKButton = new QPushButton(getLNG(3000), this);
    OKButton->setDefault(true);

    auto* rows = new QVBoxLayout(this);
    rows->setSizeConstraint(QLayout::SetFixedSize);
    rows->setSpacing(6);
    rows->addWidget(LabelStartIndi);
    rows->addWidget(row(StartIndividual));
    m_rows.value(StartIndividual)->layout()->setContentsMargins(12, 0, 0, 0);
    rows->addWidget(row(Generation0Siblings));
    rows->addWidget(row(Generation0Kekule, 5657));
    rows->addWidget(row(SelectEvent, 5401));
    rows->addWidget(row(CreateAssociatedElementsSelect, 20370));
    rows->addWidget(LabelGenerations);
    rows->addWidget(row(GenerationLimitAnc, 5651));
    rows->addWidget(row(GenerationLimitDesc, 5652));
    rows->addWidget(row(GenerationLimit, 5650));
    rows->addWidget(row(GenerationIndent, 5643));
    rows->addWidget(row(CreateFamilyFrames));
    rows->addWidget(row(Implexhandling, 5895));
    rows->addWidget(LabelHeaders);
    rows->addWidget(row(GenerationHeaders));
    rows->addWidget(LabelTOC);
    rows->addWidget(row(TOCsections));
    rows->addWidget(LabelCondition);
    auto* condition = row(EditCondition);
    condition->layout()->setContentsMargins(12, 0, 0, 0);
    // The button joins the field's row, so showRow on EditCondition covers both.
    condition->layout()->addWidget(ConditionButton);
    ConditionButton->setParent(condition);
    rows->addWidget(condition);
    rows->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    rows->addLayout(buttons);
    // The layout fixes the dialog to its contents: a list's two short rows alone left it so
    // narrow that the title bar cut its caption and the condition field had no room. The
    // strut keeps the dialog at least 380 pixels wide.
    const QMargins margins = rows->contentsMargins();
    // The strut lies inside the margins, so they are taken off: with 9 on each side it is 380 - 9
    // - 9 = 362 wide.
    rows->addStrut(380 - margins.left() - margins.right());

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StartIndividual, &THtmlRowLabel::linkClicked, this, [this] { StartIndividualClick(); });
    // Each spin box is paired with the setting it edits, so one handler serves all. A new pair
    // must also be filled in Build, or the box shows its starting value instead of the setting.
    const std::pair<QSpinBox*, std::int32_t TRenderSettings::*> spins[] = {
        {GenerationLimitAnc, &TRenderSettings::GenerationLimitAncestors},
        {GenerationLimitDesc, &TRenderSettings::GenerationLimitDescendants},
        {GenerationLimit, &TRenderSettings::GenerationLimitPerPage},
        {GenerationIndent, &TRenderSettings::IndentGenerations}};
    for (const auto& [spin, setting] : spins)
        connect(spin, &QSpinBox::valueChanged, this, [this, spin, setting] { spinChanged(spin, setting); });
    connect(Generation0Kekule, &QLineEdit::textChanged, this, [this] { kekuleChanged(); });
    const std::pair<QCheckBox*, bool TRenderSettings::*> boxes[] = {
        {Generation0Siblings, &TRenderSettings::IncludeGeneration0Siblings},
        {CreateFamilyFrames, &TRenderSettings::CreateFamilyFrames},
        {GenerationHeaders, &TRenderSettings::CreateGenerationHeaders}};
    for (const auto& [box, setting] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, setting](bool on) {
            // Build sets the boxes itself, and toggled fires then too; without this test that
            // would count as an edit.
            if (setup || !limitsLayout())
                return;
            limitsLayout()->*setting = on;
            applyChanges();
        });
    // activated fires only when the user picks an entry, not when Build sets the index.
    connect(Implexhandling, &QComboBox::activated, this, [this](int index) {
        if (setup || !limitsLayout() || index < 0)
            return;
        // The entry's position is the enum value, so the texts added in Build must keep the order
        // of TImplexHandling.
        limitsLayout()->ImplexHandling = TImplexHandling(index);
        applyChanges();
    });
    connect(CreateAssociatedElementsSelect, &QComboBox::activated, this, [this](int index) {
        if (!limitsLayout())
            return;
        // Entries 0, 1 and 2 stand for individuals, events and none; Build turns the value back
        // into the entry, so both must change together.
        static constexpr TCreateAssociatedElements byEntry[] = {caeIndividuals, caeEvents, caeNone};
        if (index >= 0 && index < 3)
            limitsLayout()->CreateAssociatedElements = byEntry[index];
        applyChanges();
    });
    connect(SelectEvent, &QComboBox::activated, this, [this] { eventChanged(); });
    connect(EditCondition, &QLineEdit::textChanged, this, [this] { conditionChanged(); });
    connect(ConditionButton, &QToolButton::clicked, this, [this] { ConditionButtonClick(); });
    connect(TOCsections, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { sectionClicked(TOCsections->row(item)); });
}

// Tells whether the start can be another section of the book: this kind must be able to serve as
// an index, and a section before it must be of an indexable kind.
bool TGraphGenerationLimitsForm::indexes() const
{
    if (!graphbook || !typeIn(graphtype, {{14, 14}, {19, 20}, {25, 29}}))
        return false;
    const TGraphOutputList* sections = graphbook->BookSections();
    if (!sections)
        return false;
    for (const auto& section : *sections) {
        // Only sections ahead of this one count. With kinds 2, 14 and 5, where 14 is this output,
        // the first section gives true; in the order 14, 2 the loop stops at once and the result
        // is false. Without an output the whole book is searched.
        if (graphoutput && section.get() == graphoutput)
            break;
        if (typeIn(section->graphtype, {{2, 18}, {20, 23}, {25, 25}}))
            return true;
    }
    return false;
}

// Builds the linked text for the start row. A chosen book section comes first, then the case
// without an output, then the kind of chart.
QString TGraphGenerationLimitsForm::startText() const
{
    // The leading blank separates the link from the text before it; where the link stands alone,
    // mid(1) cuts it off.
    const QString link = QStringLiteral(" <a href=\"#\">%1</a>");
    const auto persons = [&](const TPersonList* list) {
        if (!list || list->empty())
            return getLNG(5890);
        if (list->size() == 1)
            return escapeHtmlLite(getnameanddates(list->front()));
        return getLNG(5891).replace(QStringLiteral("%u"), QString::number(list->size()));
    };
    if (graphindexto)
        return getLNG(5627) + link.arg(escapeHtmlLite(graphindexto->caption(0)));
    if (!graphoutput) {
        QString text = persons(graphlist ? &*graphlist : nullptr);
        // Without an output a single person still counts as persons.
        if (graphlist && graphlist->size() == 1)
            text = getLNG(5891).replace(QStringLiteral("%u"), QStringLiteral("1"));
        return link.arg(text).mid(1);
    }
    if (isOnePersonKind(graphtype)) {
        const QString name =
            graphoutput->startindi ? escapeHtmlLite(getnameanddates(graphoutput->startindi)) : getLNG(5892);
        return link.arg(name).mid(1);
    }
    if (isPersonListKind(graphtype))
        return link.arg(persons(&graphoutput->startlist)).mid(1);
    // Other kinds keep the text the label already has.
    return StartIndividual->html();
}

void TGraphGenerationLimitsForm::fillEvents()
{
    const TEventCodeSet current = graphoutput && dynamic_cast<TListOfEvents*>(graphoutput)
                                      ? static_cast<TListOfEvents*>(graphoutput)->startcodes
                                      : grapheventcodes;
    SelectEvent->clear();
    QList<std::pair<QString, int>> entries;
    for (int code = evEVEN; code <= evTITL; ++code)
        entries.append({getLNGEventName(std::uint8_t(code)), code});
    for (int code : {evBAPL, evCONL, evENDL, evSLGC})
        entries.append({getLNGEventName(std::uint8_t(code)), code});
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    // The box can show just one event. If the set holds several, the one with the highest code
    // wins, whatever its place in the sorted names; if none matches, -1 leaves the box without a
    // choice.
    int selected = -1, highest = -1;
    for (const auto& [name, code] : entries) {
        SelectEvent->addItem(name, code);
        if (current.contains(code) && code > highest) {
            highest = code;
            selected = SelectEvent->count() - 1;
        }
    }
    SelectEvent->setCurrentIndex(selected);
}

void TGraphGenerationLimitsForm::fillSections()
{
    // The items already belong to the list when their flags are set, which fires itemChanged.
    // Unblocked, sectionClicked would then read the still unticked box and clear bookincludeintoc
    // before it is used below.
    const QSignalBlocker blocker(TOCsections);
    TOCsections->clear();
    const TGraphOutputList* sections = graphbook ? graphbook->BookSections() : nullptr;
    if (!sections)
        return;
    for (const auto& section : *sections) {
        // Rows follow the order of the sections, as sectionClicked takes the row number as index.
        auto* item = new QListWidgetItem(section->caption(0), TOCsections);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(section->bookincludeintoc ? Qt::Checked : Qt::Unchecked);
    }
}

void TGraphGenerationLimitsForm::Build()
{
    setup = true;
    StartIndividual->setHtml(startText());
    if (graphoutput && !graphindexto) {
        if (const TRenderSettings* rs = limitsLayout())
            Generation0Siblings->setChecked(rs->IncludeGeneration0Siblings);
        Generation0Kekule->setText(QString::number(graphoutput->startkekule));
    }
    const int t = graphtype;
    // Inside a book, kinds 24 and 26 to 29 get the start row as well; outside one they have none.
    const bool start = graphbook ? typeIn(t, {{1, 14}, {16, 29}, {33, 35}})
                                 : typeIn(t, {{1, 14}, {16, 23}, {25, 25}, {33, 35}});
    const bool siblings = typeIn(t, {{2, 2}, {4, 5}, {9, 10}});
    const bool kekule = typeIn(t, {{2, 2}, {4, 4}, {6, 6}, {8, 10}, {16, 16}});
    showRow(StartIndividual, start);
    showRow(Generation0Siblings, siblings);
    showRow(Generation0Kekule, kekule);
    LabelStartIndi->setVisible(start || siblings || kekule);
    showRow(SelectEvent, t == gtEvents);
    showRow(CreateAssociatedElementsSelect, t == gtLocations);
    const bool ancestors = kekule;
    const bool descendants = typeIn(t, {{3, 4}, {11, 13}});
    const bool perPage = t == gtAncestorsPage;
    showRow(GenerationLimitAnc, ancestors);
    showRow(GenerationLimitDesc, descendants);
    showRow(GenerationLimit, perPage);
    LabelGenerations->setVisible(ancestors || descendants || perPage);
    showRow(GenerationIndent, t == gtDescendantsOutline);
    showRow(CreateFamilyFrames, false);
    showRow(Implexhandling, typeIn(t, {{2, 5}}));
    LabelHeaders->setVisible(false);
    showRow(GenerationHeaders, false);
    const bool toc = t == gtTableOfContents && graphbook;
    LabelTOC->setVisible(toc);
    showRow(TOCsections, toc);
    const bool condition = graphoutput && typeIn(t, {{2, 6}, {8, 30}});
    LabelCondition->setVisible(condition);
    showRow(EditCondition, condition);

    // Emptied first, since a second Build would otherwise add the entries again.
    Implexhandling->clear();
    Implexhandling->addItems({getLNG(5896), getLNG(5897), getLNG(5898)});
    CreateAssociatedElementsSelect->clear();
    CreateAssociatedElementsSelect->addItems({getLNG(20371), getLNG(20372), getLNG(20373)});
    if (t == gtEvents)
        fillEvents();
    if (const TRenderSettings* rs = limitsLayout()) {
        // Reverse of the table byEntry in createControls; any value other than none and
        // individuals shows as entry 1.
        CreateAssociatedElementsSelect->setCurrentIndex(rs->CreateAssociatedElements == caeNone          ? 2
                                                        : rs->CreateAssociatedElements == caeIndividuals ? 0
                                                                                                         : 1);
        GenerationLimitAnc->setValue(rs->GenerationLimitAncestors);
        GenerationLimitDesc->setValue(rs->GenerationLimitDescendants);
        GenerationLimit->setValue(rs->GenerationLimitPerPage);
        GenerationIndent->setValue(rs->IndentGenerations);
        CreateFamilyFrames->setChecked(rs->CreateFamilyFrames);
        Implexhandling->setCurrentIndex(int(rs->ImplexHandling));
        GenerationHeaders->setChecked(rs->CreateGenerationHeaders);
        // Text that does not parse is not in rs->Condition. Writing the setting into the field now
        // would throw away what the user is still correcting.
        if (!m_conditionFaulty)
            EditCondition->setText(rs->Condition);
    }
    if (toc)
        fillSections();
    setup = false;
}

void TGraphGenerationLimitsForm::applyChanges()
{
    if (graphoutput)
        graphoutput->LayoutModified = true;
    if (graphform)
        m_rebuild.start();
}

void TGraphGenerationLimitsForm::done(int result)
{
    // What was changed before the dialog closed is applied all the same.
    if (m_rebuild.isActive()) {
        // The rebuild is run directly, because the dialog may be gone before the timer could fire.
        m_rebuild.stop();
        if (graphform)
            graphform->RunBuilder();
    }
    QDialog::done(result);
}

void TGraphGenerationLimitsForm::spinChanged(QSpinBox* spin, std::int32_t TRenderSettings::*setting)
{
    if (setup || !limitsLayout() || spin->text().isEmpty())
        return;
    limitsLayout()->*setting = std::clamp(spin->value(), spin->minimum(), spin->maximum());
    applyChanges();
}

void TGraphGenerationLimitsForm::kekuleChanged()
{
    if (setup || !graphoutput || Generation0Kekule->text().isEmpty())
        return;
    bool number = false;
    const qint64 value = Generation0Kekule->text().toLongLong(&number);
    // Text that is no whole number counts as 1: "12" gives 12, "12a" gives 1.
    graphoutput->startkekule = number ? value : 1;
    applyChanges();
}

void TGraphGenerationLimitsForm::eventChanged()
{
    const QVariant code = SelectEvent->currentData();
    if (!code.isValid())
        return;
    // The new set holds this single code, so a set of several events is replaced as a whole.
    const TEventCodeSet chosen{code.toInt()};
    if (auto* events = dynamic_cast<TListOfEvents*>(graphoutput)) {
        events->startcodes = chosen;
        applyChanges();
    } else {
        grapheventcodes = chosen;
    }
}

void TGraphGenerationLimitsForm::conditionChanged()
{
    if (setup || !limitsLayout())
        return;
    const QString text = EditCondition->text();
    if (const std::optional<TParserLogLine> error = FirstParseError(text)) {
        // The last text that parsed stays in force until the error is mended.
        m_conditionFaulty = true;
        QPalette marked = EditCondition->palette();
        marked.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xE0));
        EditCondition->setPalette(marked);
        EditCondition->setToolTip(error->text);
        return;
    }
    m_conditionFaulty = false;
    // A default palette removes the colour set for the error, and the field takes its look from
    // the parent again.
    EditCondition->setPalette(QPalette());
    EditCondition->setToolTip(QString());
    limitsLayout()->Condition = text;
    applyChanges();
}

void TGraphGenerationLimitsForm::sectionClicked(int row)
{
    const TGraphOutputList* sections = graphbook ? graphbook->BookSections() : nullptr;
    if (!sections || row < 0 || row >= int(sections->size()))
        return;
    (*sections)[std::size_t(row)]->bookincludeintoc = TOCsections->item(row)->checkState() == Qt::Checked;
    applyChanges();
}

void TGraphGenerationLimitsForm::pickPersons(TPersonList& persons)
{
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    const TPickedPersons preset(persons.begin(), persons.end());
    TPickedPersons chosen = picker->SelectIndis(modeSelect, getLNG(kTextPerson), genderDontCare, &preset, {});
    // An empty answer leaves the list as it was.
    if (!chosen.empty())
        persons.assign(chosen.begin(), chosen.end());
}

// Needs graphoutput; StartIndividualClick calls it only when there is one.
void TGraphGenerationLimitsForm::pickStart()
{
    if (indexes()) {
        TGraphOutput* chosen = graphoutput->indexto;
        bool all = false;
        SelectIndexToBookSection(graphbook, graphoutput, chosen, all);
        graphoutput->indexto = chosen;
        // startText reads graphindexto, so it has to follow the output's indexto.
        graphindexto = chosen;
        if (!chosen) {
            // Here all empties the list instead of filling it; startText has its own text for an
            // empty list.
            if (all)
                graphoutput->startlist.clear();
            else
                pickPersons(graphoutput->startlist);
        }
    } else if (isOnePersonKind(graphtype)) {
        if (PersonPicker* picker = personPicker())
            if (TIndividual* person = picker->SelectIndi(modeSelect, getLNG(kTextPerson), genderDontCare,
                                                         graphoutput->startindi, {}, {}))
                graphoutput->startindi = person;
    } else if (isPersonListKind(graphtype)) {
        pickPersons(graphoutput->startlist);
    }
}

void TGraphGenerationLimitsForm::StartIndividualClick()
{
    if (graphoutput) {
        // Build comes after the pick because startText reads the new start; the rebuild of the
        // chart is then asked for last.
        pickStart();
        Build();
        applyChanges();
        return;
    }
    // pickPersons takes a reference, so the list has to exist first. It starts empty, and
    // startText treats an empty list and no list alike.
    if (!graphlist)
        graphlist.emplace();
    if (indexes()) {
        graphindexto = nullptr;
        TGraphOutput* chosen = nullptr;
        bool all = false;
        SelectIndexToBookSection(graphbook, nullptr, chosen, all);
        if (!chosen) {
            if (all)
                graphlist.reset();
            else
                pickPersons(*graphlist);
        }
    } else {
        pickPersons(*graphlist);
    }
    Build();
}

void TGraphGenerationLimitsForm::ConditionButtonClick()
{
    const int t = graphtype;
    if (!graphoutput || typeIn(t, {{0, 1}, {31, 35}}))
        return;
    QString text = EditCondition->text();
    if (text.isEmpty())
        text = QStringLiteral("FIELD=\" \"");
    std::unique_ptr<TParserObjects> catalogue;
    TStringObjectList* saved = nullptr;
    // For gtCousins both pointers stay null, and the editor gets neither a catalogue nor a list of
    // saved conditions.
    if (t != gtCousins) {
        // Persons are the default; the tests below swap mode and saved together, so the catalogue
        // and the saved conditions fit each other. Kind 21, for example, gets cmFam and
        // FamConditions.
        TDataMode mode = cmIndi;
        saved = &IndiConditions;
        if (typeIn(t, {{15, 15}, {21, 21}, {23, 23}})) {
            mode = cmFam;
            saved = &FamConditions;
        } else if (typeIn(t, {{19, 19}, {24, 24}, {26, 27}})) {
            mode = cmEvent;
            saved = &EventConditions;
        } else if (t == gtSources) {
            mode = cmSource;
            saved = &SourceConditions;
        } else if (t == gtLocations) {
            mode = cmLocation;
            saved = &LocationConditions;
        } else if (t == gtTasks) {
            mode = cmTask;
            saved = &TaskConditions;
        }
        const TEventKinds kinds = FAMtree ? EventKindsInTree(*FAMtree) : TEventKinds{};
        catalogue =
            ContentCatalogue(mode, graphoutput->optionalfields, kinds, CatalogueEventCodes(*graphoutput));
    }
    // A changed text makes setText fire textChanged, so conditionChanged checks it and stores it;
    // nothing has to be written here. The catalogue is owned by this function and outlives the
    // call.
    if (CodeEditorDlg(0, text, catalogue.get(), saved, this))
        EditCondition->setText(text.trimmed());
}

void TGraphGenerationLimitsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // reject ends in done, so Escape closes the dialog but keeps the changes made.
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tuvo
