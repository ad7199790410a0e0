#include "tools/controls-gallery/Gallery.h"
#include "tools/controls-gallery/GallerySections2.h"

#include "controls/AeroButton.h"
#include "controls/FontScaling.h"
#include "controls/GlowLabel.h"
#include "controls/GlyphButton.h"
#include "controls/HTMLdisplay.h"
#include "controls/ImageList.h"
#include "controls/WexoColorSwatch.h"
#include "controls/WexoListBox.h"
#include "controls/WexoOfficeZoom.h"
#include "controls/WexoSpeedButton.h"
#include "controls/WexoWizardLink.h"
#include "platform/HtmlLite.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tuvo::gallery {

const std::vector<GallerySection>& gallerySections()
{
    static const std::vector<GallerySection> sections{
        {"List boxes", "Listen", &makeListBoxes},
        {"Push buttons", "Schaltflächen", &makeAeroButtons},
        {"Speed buttons", "Symbolschalter", &makeSpeedButtons},
        {"Labels", "Beschriftungen", &makeLabels},
        {"Zoom slider", "Zoomregler", &makeZoomSliders},
        {"Colour swatches", "Farbfelder", &makeColorSwatches},
        {"Picture buttons and size grip", "Bildschalter und Größengriff", &makeGlyphButtons},
        {"Command links", "Befehlslinks", &makeCommandLinks},
        {"Link lines", "Zeilen mit Links", &makeLinkLines},
        {"Help panel", "Hilfebereich", &makeHelpPanel},
        {"Carousel", "Karussell", &makeCarousel},
        {"Wizard travel buttons", "Assistenten-Navigation", &makeWizardButtons},
        {"Type-ahead and name edits", "Eingabe mit Vorschlag und Namensfeld", &makeEdits},
        {"Menu items", "Menüeinträge", &makeMenuItems},
        {"Julian calendar", "Julianischer Kalender", &makeJulianCalendar},
    };
    return sections;
}

namespace {

QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignTop);
    layout->addStretch();
    return holder;
}

QWidget* column(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return holder;
}

QWidget* fixed(QWidget* widget, int width, int height)
{
    widget->setFixedSize(width, height);
    return widget;
}

QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(ScaledFont(label->font(), 0.85));
    label->setEnabled(false);
    return label;
}

} // namespace

QWidget* makeListBoxes(const GalleryContext& c)
{
    auto* filled = new TWexoListBox;
    filled->addItems({QStringLiteral("Anna Maria Schmidt (1867–1931)"),
                      QStringLiteral("Johann Schmidt (1862–1920)"),
                      QStringLiteral("Karl Schmidt (1890–1944)")});
    filled->setCurrentRow(1);
    auto* empty = new TWexoListBox;
    empty->SetNoItemsText(c.tr("no events recorded", "keine Ereignisse hinterlegt."));
    auto* checks = new TWexoCheckListBox;
    checks->addHeader(c.tr("Events", "Ereignisse"));
    checks->addCheckItem(c.tr("Birth", "Geburt"), Qt::Checked);
    checks->addCheckItem(c.tr("Baptism", "Taufe"), Qt::Unchecked);
    checks->addCheckItem(c.tr("Death", "Tod"), Qt::PartiallyChecked);
    auto* emptyChecks = new TWexoCheckListBox;
    emptyChecks->SetNoItemsText(
        c.tr("connect to server to get a list of available updates.",
             "Mit dem Server verbinden, um die Liste der verfügbaren Aktualisierungen zu holen."));
    return column({row({fixed(filled, 200, 80), fixed(empty, 150, 80)}),
                   row({fixed(checks, 200, 90), fixed(emptyChecks, 150, 90)})});
}

QWidget* makeAeroButtons(const GalleryContext& c)
{
    auto* holder = new QWidget;
    auto* images = new TImageList(QSize(16, 16), holder);
    images->add(picture(Picture::Next, 16));
    images->add(picture(Picture::Delete, 16));
    auto* large = new TImageList(QSize(32, 32), holder);
    large->add(picture(Picture::Camera, 32));

    auto* next = new TAeroButton;
    next->setText(c.tr("&Next", "&Weiter"));
    next->SetImages(images);
    next->SetImageIndex(0);
    next->SetImagePos(TImagePos::ipRight);
    next->setDefault(true);
    auto* cancel = new TAeroButton;
    cancel->setText(c.tr("Cancel", "Abbrechen"));
    cancel->SetImages(images);
    cancel->SetImageIndex(1);
    auto* plain = new TAeroButton;
    plain->setText(c.tr("Done", "Fertig"));
    auto* disabled = new TAeroButton;
    disabled->setText(c.tr("Disabled", "Gesperrt"));
    disabled->setEnabled(false);
    auto* top = new TAeroButton;
    top->setText(c.tr("Scan", "Scannen"));
    top->SetImages(large);
    top->SetImageIndex(0);
    top->SetImagePos(TImagePos::ipTop);

    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fixed(next, 100, 27), 0, 0);
    layout->addWidget(fixed(cancel, 100, 27), 0, 1);
    layout->addWidget(fixed(plain, 100, 27), 1, 0);
    layout->addWidget(fixed(disabled, 100, 27), 1, 1);
    layout->addWidget(fixed(top, 100, 65), 0, 2, 2, 1);
    return holder;
}

QWidget* makeSpeedButtons(const GalleryContext& c)
{
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* caseButton = new TWexoSpeedButton;
    caseButton->SetGlyph(pictureStrip(Picture::Case, 16, 2));
    caseButton->SetFlat(true);
    caseButton->SetHasDropdownArrow(true);
    auto* prefix = new TWexoSpeedButton;
    prefix->SetCaption(c.tr("Prefix", "Präfix"));
    prefix->SetHasDropdownArrow(true);
    auto* width = new TWexoSpeedButton;
    width->SetCaption(c.tr("1.0 mm", "1,0 mm"));
    width->SetHasDropdownArrow(true);
    width->SetAlignment(TAlignment::taRightJustify);
    grid->addWidget(fixed(caseButton, 30, 22), 0, 0);
    grid->addWidget(fixed(prefix, 90, 22), 0, 1);
    grid->addWidget(fixed(width, 90, 22), 0, 2);

    // A group of three with one latched, and one that can be released again.
    auto* group = new QWidget;
    int x = 0;
    const char* captions[][2] = {{"Left", "Links"}, {"Centre", "Mitte"}, {"Right", "Rechts"}};
    for (const auto& caption : captions) {
        auto* button = new TWexoSpeedButton(group);
        button->SetCaption(c.tr(caption[0], caption[1]));
        button->SetGroupIndex(1);
        button->setGeometry(x, 0, 60, 22);
        x += 60;
        if (x == 120)
            button->SetDown(true);
    }
    group->setFixedSize(x, 22);
    auto* toggle = new TWexoSpeedButton;
    toggle->SetGlyph(pictureStrip(Picture::Lock, 16, 2));
    toggle->SetGroupIndex(2);
    toggle->SetAllowAllUp(true);
    toggle->SetDown(true);
    toggle->SetFlat(true);
    auto* disabled = new TWexoSpeedButton;
    disabled->SetCaption(c.tr("Suffix", "Suffix"));
    disabled->SetHasDropdownArrow(true);
    disabled->setEnabled(false);
    grid->addWidget(group, 1, 0, 1, 2);
    grid->addWidget(row({fixed(toggle, 24, 22), fixed(disabled, 66, 22)}), 1, 2);
    return holder;
}

QWidget* makeLabels(const GalleryContext& c)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont heading(QStringLiteral("DejaVu Sans"));
    heading.setPointSize(12);
    auto* glow = new TGlowLabel;
    glow->setFont(heading);
    glow->SetGlow(true);
    glow->SetCaption(c.tr("1. Choose the contents", "1. Inhalt wählen"));
    auto* plain = new TGlowLabel;
    plain->setFont(heading);
    plain->SetCaption(c.tr("2. Boxes and lines", "2. Kästchen und Linien"));
    auto* disabled = new TGlowLabel;
    disabled->SetCaption(c.tr("A disabled label", "Eine gesperrte Beschriftung"));
    disabled->setEnabled(false);
    auto* images = new TImageList(QSize(24, 24), holder);
    images->add(picture(Picture::Camera, 24));
    auto* aero = new TAeroLabel;
    aero->SetImages(images);
    aero->SetImageIndex(0);
    aero->SetCaption(c.tr("Media viewer", "Medienbetrachter"));
    aero->setFixedSize(220, 34);
    layout->addWidget(glow, 0, Qt::AlignLeft);
    layout->addWidget(plain, 0, Qt::AlignLeft);
    layout->addWidget(disabled, 0, Qt::AlignLeft);
    layout->addWidget(aero, 0, Qt::AlignLeft);
    return holder;
}

QWidget* makeZoomSliders(const GalleryContext& c)
{
    auto makeZoom = [](int position) {
        auto* zoom = new TWexoOfficeZoom;
        zoom->useStandardPictures();
        zoom->SetPosition(position);
        zoom->setFixedSize(147, 18);
        return zoom;
    };
    auto* zoomText = [&] {
        auto* label = new QLabel(QStringLiteral("100 %"));
        return label;
    }();
    auto* hundred = makeZoom(100);
    QObject::connect(hundred, &TWexoOfficeZoom::OnPositionChanged, zoomText, [zoomText, hundred] {
        zoomText->setText(QStringLiteral("%1 %").arg(hundred->Position()));
    });
    auto* empty = new TWexoOfficeZoom;
    empty->SetPosition(100);
    empty->setFixedSize(147, 18);
    return column({row({zoomText, hundred}), row({new QLabel(QStringLiteral("200 %")), makeZoom(200)}),
                   row({new QLabel(QStringLiteral("10 %")), makeZoom(10)}),
                   row({note(c.tr("without pictures", "ohne Bilder")), empty})});
}

QWidget* makeColorSwatches(const GalleryContext& c)
{
    auto* design = new TWexoColorSwatches;
    design->SetColorPalette(TColorPalette::cpDesign);
    design->SetFirstRowSeperate(true);
    design->SetColor(0x00008080); // olive: no swatch selected
    auto* standard = new TWexoColorSwatches;
    standard->SetColorPalette(TColorPalette::cpStandard);
    standard->SetColor(0x0000C0FF); // one selected
    auto* picked = note(c.tr("Pick a colour", "Farbe wählen"));
    auto show = [picked, c](TColor colour) {
        picked->setText(colour == clNone ? c.tr("Pick a colour", "Farbe wählen")
                                         : colorFromBgr(colour).name(QColor::HexRgb));
    };
    QObject::connect(design, &TWexoColorSwatches::OnHover, picked, show);
    QObject::connect(standard, &TWexoColorSwatches::OnHover, picked, show);
    return column({note(c.tr("Design colours", "Designfarben")), fixed(design, 173, 87),
                   note(c.tr("Standard colours", "Standardfarben")), fixed(standard, 173, 19), picked});
}

QWidget* makeGlyphButtons(const GalleryContext& c)
{
    auto makeToggle = [](Picture which) {
        auto* button = new TGlyphButton;
        const QImage strip = pictureStrip(which, 17, 4);
        auto frame = [&](int k) { return strip.copy(k * 17, 0, 17, 17); };
        button->SetBild_Button(frame(0));
        button->SetBild_Disabled(frame(1));
        button->SetBild_MouseOver(frame(2));
        button->SetBild_Down(frame(3));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(17, 17);
        return button;
    };
    auto* disabled = makeToggle(Picture::Envelope);
    disabled->SetEnabled(false);

    auto gripPanel = [](const QColor& colour) {
        auto* panel = new QWidget;
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, colour);
        panel->setPalette(p);
        panel->setFixedSize(70, 40);
        new TSizeGrip(panel);
        return panel;
    };
    auto* facePanel = gripPanel(QApplication::palette().color(QPalette::Button));
    auto* colouredPanel = gripPanel(QColor(0x3A, 0x6E, 0xA5));
    return column(
        {row({makeToggle(Picture::Lock), makeToggle(Picture::Document), makeToggle(Picture::Camera), disabled,
              note(c.tr("privacy, notes, media, (disabled)", "Datenschutz, Notizen, Medien, (gesperrt)"))}),
         row({facePanel, colouredPanel})});
}

QWidget* makeCommandLinks(const GalleryContext& c)
{
    auto makeLink = [&](Picture which, const char* title[2], const char* text[2]) {
        auto* link = new TWexoWizardLink;
        link->setFixedWidth(330);
        link->SetGlyph(pictureStrip(which, 32, 3));
        link->SetCaption(c.tr(title[0], title[1]));
        link->SetDescription(c.tr(text[0], text[1]));
        return link;
    };
    const char* fileTitle[2] = {"&Export to a file", "In eine &Datei exportieren"};
    const char* fileText[2] = {
        "Writes the chosen persons as a GEDCOM file that other programs can read.",
        "Schreibt die gewählten Personen in eine GEDCOM-Datei, die andere Programme lesen können."};
    const char* mailTitle[2] = {"Send by &e-mail", "Per &E-Mail senden"};
    const char* mailText[2] = {"Attaches the file to a new message.",
                               "Hängt die Datei an eine neue Nachricht an."};
    const char* copyTitle[2] = {"Portable copy", "Portable Kopie"};
    const char* copyText[2] = {"Not available in this edition.", "In dieser Ausgabe nicht verfügbar."};
    auto* file = makeLink(Picture::Document, fileTitle, fileText);
    auto* mail = makeLink(Picture::Envelope, mailTitle, mailText);
    auto* copy = makeLink(Picture::Lock, copyTitle, copyText);
    copy->SetMyEnabled(false);
    file->DoHighlight();
    auto* holder = column({file, mail, copy});
    return holder;
}

namespace {

// A few tasks drawn as a task list draws them: title, then the description's lines.
class LinkLinesDemo : public QWidget {
public:
    explicit LinkLinesDemo(const GalleryContext& c)
    {
        const QString name = escapeHtmlLite(QStringLiteral("Müller & Söhne"));
        m_tasks = {
            {c.tr("Find the baptism of Anna Schmidt", "Taufe von Anna Schmidt suchen"),
             c.tr("Ask the <A HREF=\"parish:12\">parish of St. Marien</A> for the register 1860–1870.",
                  "Beim <A HREF=\"parish:12\">Pfarramt St. Marien</A> das Kirchenbuch 1860–1870 anfragen.")},
            {c.tr("Check the death date", "Sterbedatum prüfen"),
             c.tr("Two sources disagree: <A HREF=\"source:3\">civil register</A> and <A HREF=\"source:7\">"
                  "newspaper notice</A>.<br>Compare both.",
                  "Zwei Quellen widersprechen sich: <A HREF=\"source:3\">Standesamt</A> und <A "
                  "HREF=\"source:7\">"
                  "Zeitungsanzeige</A>.<br>Beide vergleichen.")},
            {c.tr("Company records", "Firmenunterlagen"),
             c.tr("Letters of ", "Briefe von ")
                 + QStringLiteral("<A HREF=\"indi:I5\">%1</A> &lt;1899&gt;").arg(name)},
        };
        setFixedSize(330, 3 * 52 + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Base));
        int top = 2;
        int index = 0;
        for (const auto& [title, description] : m_tasks) {
            const QRect item(2, top, width() - 4, 50);
            const bool selected = index == 1;
            if (selected)
                painter.fillRect(item, palette().color(QPalette::Highlight));
            QStringList lines{title};
            lines += description.split(QStringLiteral("<br>"));
            HTMLdisplay::TLinkList links;
            HTMLdisplay::HTMLtextoutRect(painter, links, selected, lines, 12, item.adjusted(4, 2, -4, 0));
            top += 52;
            ++index;
        }
    }

private:
    std::vector<std::pair<QString, QString>> m_tasks;
};

} // namespace

QWidget* makeLinkLines(const GalleryContext& c)
{
    return new LinkLinesDemo(c);
}

} // namespace tuvo::gallery
