#include "settings/ui/LanguageList.h"

#include "settings/LanguageFile.h"
#include "settings/ProgramFiles.h"
#include "settings/ui/AboutPage.h"
#include "settings/ui/FormLanguage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tuvo {

namespace {

constexpr int kFlagLength = 135;
constexpr int kFlagWidth = 15;
constexpr int kFlagHeight = 9;
constexpr int kTextMoreLanguages = 5745;
constexpr int kTextFetchFailed = 5746;
constexpr int kTextNotDownloaded = 31001;

// Customizer keys of a language file: its name, its author and its version.
constexpr quint32 kKeyName = 1;
constexpr quint32 kKeyAuthor = 3;
constexpr quint32 kKeyVersion = 5;

constexpr int kByLineRole = Qt::UserRole + 1;

QRgb flagColour(QChar c)
{
    static const QRgb palette[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    if (c >= u'0' && c <= u'9')
        return palette[c.unicode() - u'0'];
    if (c >= u'A' && c <= u'F')
        return palette[10 + c.unicode() - u'A'];
    return palette[0];
}

// Magenta is the flags' transparent colour.
QPixmap flagPixmap(const QImage& flag)
{
    if (flag.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(flag);
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return pixmap;
}

QString fileText(const LanguageFileTexts& texts, quint32 key)
{
    const TLangString* entry = texts.find(key);
    return entry ? entry->s : QString();
}

std::vector<TLanguageInfo> languageFiles()
{
    std::vector<TLanguageInfo> files;
    for (const QString& name : listProgramFiles(QStringLiteral("*.lng"))) {
        const LanguageFileTexts texts = readLanguageFileAt(findProgramFile(name));
        TLanguageInfo info;
        info.name = fileText(texts, kKeyName);
        if (info.name.isEmpty())
            info.name = name;
        info.author = fileText(texts, kKeyAuthor);
        info.version = fileText(texts, kKeyVersion);
        info.bitmap = StringToBitmap(texts.flagPixels);
        info.filename = name;
        info.isactive = LNG == lngEXTERNAL && name == LNGfile;
        files.push_back(std::move(info));
    }
    return files;
}

bool feedFetched()
{
    const ShellServices& services = shellServices();
    return services.updaterDataAvailable && services.updaterDataAvailable();
}

void addOfferedLanguages(std::vector<TLanguageInfo>& collected)
{
    const ShellServices& services = shellServices();
    if (!feedFetched() || !services.updaterItems)
        return;
    for (const DownloadableItemFacts& item : services.updaterItems()) {
        if (item.category != QLatin1String("language"))
            continue;
        const bool known = std::any_of(collected.begin(), collected.end(),
                                       [&](const TLanguageInfo& info) { return info.name == item.title; });
        if (known)
            continue;
        TLanguageInfo info;
        info.name = item.title;
        info.filename = item.filename;
        info.bitmap = StringToBitmap(item.icon);
        info.author = item.author;
        info.version = item.version;
        info.downloadableitem = item;
        collected.push_back(std::move(info));
    }
}

// Draws a row as the list shows languages: flag, name, and the grey by-line at the right.
class LanguageItemDelegate : public QStyledItemDelegate {
public:
    explicit LanguageItemDelegate(TLanguageCombo* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString name = plain.text;
        plain.text.clear();
        plain.icon = QIcon();
        QStyle* style = plain.widget ? plain.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        painter->save();
        const QRect r = option.rect;
        const QPixmap flag =
            index.data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(kFlagWidth, kFlagHeight));
        if (!flag.isNull())
            painter->drawPixmap(r.left() + 2 + 2, r.top() + (r.height() - flag.height()) / 2, flag);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect textRect = r.adjusted(21 + 2, 0, -4, 0);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
        const QString byLine = index.data(kByLineRole).toString();
        if (!byLine.isEmpty()) {
            painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                     : QColor(128, 128, 128));
            painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter, byLine);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QFontMetrics metrics(option.font);
        const int byLine = metrics.horizontalAdvance(index.data(kByLineRole).toString());
        const int width =
            21 + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 24 + byLine + 8;
        return {width, m_combo->ItemHeight()};
    }

private:
    TLanguageCombo* m_combo;
};

} // namespace

QImage StringToBitmap(const QString& pixels)
{
    if (pixels.size() != kFlagLength)
        return {};
    QImage image(kFlagWidth, kFlagHeight, QImage::Format_RGB32);
    for (int y = 0; y < kFlagHeight; ++y) {
        for (int x = 0; x < kFlagWidth; ++x)
            image.setPixel(x, y, flagColour(pixels[y * kFlagWidth + x]));
    }
    return image;
}

TLanguageList BuildLanguageList()
{
    TLanguageList list;
    for (const TLanguages lng : {lngGERMAN, lngENGLISH}) {
        TLanguageInfo info;
        info.name = LNGnames[lng];
        info.internal = true;
        info.isactive = LNG == lng;
        info.author = MakerName();
        info.version = TuvoVersion;
        info.bitmap = StringToBitmap(LNGflagstrings[lng]);
        list.entries.push_back(std::move(info));
    }
    std::vector<TLanguageInfo> collected = languageFiles();
    addOfferedLanguages(collected);
    std::stable_sort(collected.begin(), collected.end(), [](const TLanguageInfo& a, const TLanguageInfo& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    for (TLanguageInfo& info : collected)
        list.entries.push_back(std::move(info));
    const auto active = std::find_if(list.entries.begin(), list.entries.end(),
                                     [](const TLanguageInfo& info) { return info.isactive; });
    list.active = active == list.entries.end() ? 0 : int(active - list.entries.begin());
    if (!feedFetched()) {
        const ShellServices& services = shellServices();
        const bool failed = services.updaterDataFailed && services.updaterDataFailed();
        list.fetchEntryText = failed ? kTextFetchFailed : kTextMoreLanguages;
    }
    return list;
}

void FetchLanguageFeed()
{
    if (const auto& fetch = shellServices().updaterFetchInfoSync)
        fetch(getLNG(6), QStringLiteral("tuvo"), TuvoVersion);
}

bool SwitchToLanguageEntry(const TLanguageInfo& entry)
{
    if (entry.downloadableitem) {
        const auto& install = shellServices().updaterInstall;
        // Without its file every text would fall back to English.
        if (!install || !install(*entry.downloadableitem))
            return false;
    }
    PreLanguage();
    if (entry.internal)
        PostLanguage(entry.name == LNGnames[lngGERMAN] ? lngGERMAN : lngENGLISH);
    else
        PostLanguage(lngEXTERNAL, entry.filename);
    return true;
}

TLanguageCombo::TLanguageCombo(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("LangList"));
    setItemDelegate(new LanguageItemDelegate(this));
    setIconSize(QSize(kFlagWidth, kFlagHeight));
    setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
}

void TLanguageCombo::BuildLanguageCombo()
{
    const QSignalBlocker blocker(this);
    clear();
    m_list = BuildLanguageList();
    for (const TLanguageInfo& info : m_list.entries) {
        addItem(QIcon(flagPixmap(info.bitmap)), info.name);
        if (!info.internal && (!info.version.isEmpty() || !info.author.isEmpty()))
            setItemData(count() - 1, QStringLiteral("V%1 by %2").arg(info.version, info.author), kByLineRole);
    }
    if (m_list.fetchEntryText != 0)
        addItem(getLNG(m_list.fetchEntryText));
    setCurrentIndex(m_list.active);
    view()->setMinimumWidth(view()->sizeHintForColumn(0));
}

bool TLanguageCombo::ChooseRow(int row, QProgressBar* bar, QLabel* message)
{
    if (message)
        message->hide();
    const TLanguageInfo* info = Info(row);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!info) {
        hidePopup();
        if (bar) {
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->show();
        }
        FetchLanguageFeed();
        if (bar) {
            bar->setValue(90);
            bar->repaint();
            bar->hide();
        }
    } else {
        // A copy: switching the language builds the list again.
        const TLanguageInfo chosen = *info;
        if (!SwitchToLanguageEntry(chosen) && message) {
            message->setText(getLNG(kTextNotDownloaded).arg(chosen.name));
            message->show();
        }
    }
    BuildLanguageCombo();
    QApplication::restoreOverrideCursor();
    if (!info)
        showPopup();
    return !info;
}

QLabel* TLanguageCombo::CreateMessageLine(QWidget* parent)
{
    auto* message = new QLabel(parent);
    message->setObjectName(QStringLiteral("LanguageMessage"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: #b00000;"));
    message->hide();
    return message;
}

void TLanguageCombo::ClearLanguages()
{
    const QSignalBlocker blocker(this);
    clear();
    m_list = {};
}

int TLanguageCombo::ItemHeight() const
{
    // The text with room above and below, and the flag with a pixel either side.
    const int least = std::max(QFontMetrics(view()->font()).height() + 6, kFlagHeight + 2);
    return std::max(m_itemHeight, least);
}

const TLanguageInfo* TLanguageCombo::Info(int row) const
{
    return row >= 0 && row < int(m_list.entries.size()) ? &m_list.entries[size_t(row)] : nullptr;
}

} // namespace tuvo
