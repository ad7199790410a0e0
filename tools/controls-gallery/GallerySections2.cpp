#include "tools/controls-gallery/GallerySections2.h"

#include "controls/AeroWizardButton.h"
#include "controls/HelpPanel.h"
#include "controls/JulianCalendar.h"
#include "controls/Office2007menu.h"
#include "controls/RichEditLine.h"
#include "controls/WexoCarousel.h"
#include "controls/WexoSmartEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tuvo::gallery {

namespace {

QWidget* stack(std::initializer_list<QWidget*> widgets, Qt::Orientation orientation = Qt::Vertical)
{
    auto* holder = new QWidget;
    QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(holder))
                                                     : static_cast<QBoxLayout*>(new QHBoxLayout(holder));
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, orientation == Qt::Vertical ? Qt::Alignment() : Qt::AlignTop);
    if (orientation == Qt::Horizontal)
        layout->addStretch();
    return holder;
}

QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setEnabled(false);
    return label;
}

// A tab background of the carousel, drawn by code.
QImage tabPicture(const QColor& top, const QColor& bottom)
{
    QImage image(110, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 25);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(1.5, 2.5, 107, 28), 6, 6);
    painter.fillPath(tab, gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    painter.drawPath(tab);
    return image;
}

// A still picture of an owner-drawn menu: popups cannot be captured in a screenshot.
class MenuPicture : public QWidget {
public:
    explicit MenuPicture(const GalleryContext& c) : m_context(c)
    {
        auto add = [this](const char* en, const char* de) {
            TOffice2007MenuItem item;
            item.caption = m_context.tr(en, de);
            m_items.push_back(item);
            return &m_items.back();
        };
        m_items.reserve(8);
        TOffice2007MenuItem* heading = add("", "");
        heading->separator = true;
        heading->hint = m_context.tr("Prefix", "Vorsatz");
        TOffice2007MenuItem* date = add("&Birth date", "&Geburtsdatum");
        date->shortcut = QStringLiteral("Ctrl+B");
        date->hint = m_context.tr("The date of birth, in the user's date format.",
                                  "Das Geburtsdatum im eingestellten Datumsformat.");
        date->checked = true;
        TOffice2007MenuItem* place = add("Birth &place", "Geburts&ort");
        place->image = picture(Picture::Document, 16);
        TOffice2007MenuItem* photo = add("&Portrait", "&Porträt");
        photo->image = picture(Picture::Camera, 16);
        photo->hint = m_context.tr("The first picture of the person, scaled to the box.",
                                   "Das erste Bild der Person, auf die Box skaliert.");
        TOffice2007MenuItem* plain = add("", "");
        plain->separator = true;
        TOffice2007MenuItem* disabled = add("&Remove", "&Entfernen");
        disabled->enabled = false;
        m_selected = 3;

        m_menu.font = font();
        m_menu.imageSize = QSize(16, 16);
        m_menu.hasGutter = Office2007menuHasGutter(m_items, false);
        int width = 0;
        int height = 0;
        for (const TOffice2007MenuItem& item : m_items) {
            const QSize size = Office2007menuMeasureItem(item, m_menu);
            width = std::max(width, size.width());
            height += size.height();
        }
        setFixedSize(width + 2, height + 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        int top = 1;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const int h = Office2007menuMeasureItem(m_items[i], m_menu).height();
            Office2007menuDrawItem(painter, m_items[i], QRect(1, top, width() - 2, h), int(i) == m_selected,
                                   m_menu, palette());
            top += h;
        }
        painter.setPen(QColor(0xC5, 0xC5, 0xC5));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const GalleryContext& m_context;
    std::vector<TOffice2007MenuItem> m_items;
    TOffice2007MenuContext m_menu;
    int m_selected = -1;
};

} // namespace

QWidget* makeHelpPanel(const GalleryContext& c)
{
    auto* panel = new THelpPanel;
    panel->setFixedSize(320, 190);
    panel->OnTopicRequest = [c](int, QString& title, QString& text) {
        title = c.tr("Find the baptism of Anna Schmidt", "Taufe von Anna Schmidt finden");
        text = c.tr("<B>Where:</B> parish of St. Marien, <I>R&amp;D</I> notes<br>"
                    "<LI>ask the <A HREF=\"https://example.org/archive\">archive</A></LI><br>"
                    "<LI>compare with a&lt;b lists</LI><br><CENTER>centred line</CENTER><br>"
                    "<DIV ALIGN=RIGHT>right</DIV><br>",
                    "<B>Wo:</B> Kirchspiel St. Marien, <I>F&amp;E</I>-Notizen<br>"
                    "<LI>beim <A HREF=\"https://example.org/archiv\">Archiv</A> anfragen</LI><br>"
                    "<LI>mit a&lt;b-Listen vergleichen</LI><br><CENTER>zentrierte Zeile</CENTER><br>"
                    "<DIV ALIGN=RIGHT>rechts</DIV><br>");
    };
    panel->SetShowCloseButton(true);
    panel->SetTopicID(1);
    panel->MarkMatches(c.tr("archive", "Archiv"));
    return stack(
        {panel, caption(c.tr("Search marks in red; a link in blue.", "Suchtreffer rot, ein Link blau."))});
}

QWidget* makeCarousel(const GalleryContext& c)
{
    auto* carousel = new TWexoCarousel;
    carousel->setFixedSize(420, 250);
    carousel->Groups() << c.tr("Trees", "Bäume") << c.tr("Lists", "Listen") << c.tr("Books", "Bücher");
    const Picture pictures[] = {Picture::Document, Picture::Camera, Picture::Envelope, Picture::Lock,
                                Picture::Case};
    const char* names[][2] = {{"Ancestors", "Vorfahren"}, {"Descendants", "Nachkommen"},
                              {"Hourglass", "Sanduhr"},   {"Family", "Familie"},
                              {"Pedigree", "Ahnentafel"}, {"Persons", "Personen"},
                              {"Places", "Orte"},         {"Book", "Buch"}};
    const int groups[] = {0, 0, 0, 0, 0, 1, 1, 2};
    for (int i = 0; i < 8; ++i) {
        carousel->Items().Add(
            c.tr(names[i][0], names[i][1]),
            c.tr("Draws the chart from the chosen person.", "Zeichnet das Diagramm ab der gewählten Person."),
            groups[i], picture(pictures[i % 5], 128));
    }
    carousel->SetGroupBitmaps(tabPicture(QColor(255, 255, 255, 230), QColor(200, 215, 235, 230)),
                              tabPicture(QColor(255, 255, 255, 150), QColor(220, 230, 245, 150)),
                              tabPicture(QColor(255, 255, 255, 60), QColor(255, 255, 255, 20)));
    carousel->SetItemIndex(2);
    return carousel;
}

QWidget* makeWizardButtons(const GalleryContext& c)
{
    auto make = [&](TButtonType type, bool dropDown, bool back, bool forward, int width) {
        auto* button = new TAeroWizardButton;
        button->SetButtonType(type);
        button->SetDropDownButton(dropDown);
        button->SetBackEnabled(back);
        button->SetForwardEnabled(forward);
        button->BackHint = c.tr("Back", "Zurück");
        button->ForwardHint = c.tr("Forward", "Vorwärts");
        button->DropDownButtonHint = c.tr("Recent Pages", "Letzte Seiten");
        button->resize(width, 10);
        button->UpdateSize(); // the height follows the width
        button->setFixedSize(button->size());
        return button;
    };
    return stack({stack({make(TButtonType::btBackForward, true, true, true, 76),
                         make(TButtonType::btBackForward, false, false, true, 52),
                         make(TButtonType::btBackForward, true, true, true, 130)},
                        Qt::Horizontal),
                  stack({make(TButtonType::btBack, true, true, true, 44),
                         make(TButtonType::btForward, false, true, true, 30),
                         make(TButtonType::btBackForward, true, false, false, 76)},
                        Qt::Horizontal),
                  caption(c.tr("Second and last: Back or both disabled.",
                               "Zweiter und letzter: Zurück bzw. beide gesperrt."))});
}

QWidget* makeEdits(const GalleryContext& c)
{
    auto* smart = new TWexoSmartEdit;
    smart->OnBuildItems = [](TWexoSmartEdit* sender, const QString& search) {
        static const QStringList names{QStringLiteral("Schmidt"), QStringLiteral("Schulz"),
                                       QStringLiteral("Schubert"), QStringLiteral("Meyer")};
        for (const QString& name : names) {
            if (!search.isEmpty() && name.startsWith(search, Qt::CaseInsensitive))
                sender->Items().append(name);
        }
    };
    smart->setText(QStringLiteral("Schmidt"));
    smart->setSelection(3, 4);
    smart->setFixedWidth(200);

    auto* names = new TRichEditLine;
    names->SetForcedAttributes(caBold | caColor | caFace | caItalic | caSize | caStrikeOut);
    names->SetMarkedName(QStringLiteral("Johann _Friedrich_ Wilhelm"));
    names->setFixedWidth(200);
    return stack({caption(c.tr("Type-ahead: \"Sch\" completed", "Vorschlag: \"Sch\" ergänzt")), smart,
                  caption(c.tr("Given names, call name underlined", "Vornamen, Rufname unterstrichen")),
                  names});
}

QWidget* makeMenuItems(const GalleryContext& c)
{
    return new MenuPicture(c);
}

QWidget* makeJulianCalendar(const GalleryContext& c)
{
    auto* calendar = new TJulianCalendar;
    calendar->SetStartOfWeek(1);
    calendar->SetCalendarDate(1700, 2, 29);
    calendar->setFixedSize(calendar->sizeHint());
    return stack(
        {caption(c.tr("February 1700 (Julian), a leap year", "Februar 1700 (julianisch), ein Schaltjahr")),
         calendar});
}

} // namespace tuvo::gallery
