#pragma once

#include "settings/Language.h"
#include "settings/ShellServices.h"

#include <QComboBox>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QProgressBar;

// The language list of the settings dialog: the built-in languages, the language files the
// program finds, and the languages the update feed offers for download, each with its
// small flag.
namespace tuvo {

// A flag picture from its text form: exactly 135 characters, 9 rows of 15 pixels from the
// top left, each a colour of the 16-colour palette ("0"-"9", "A"-"F"; any other character
// is black). Any other length gives a null picture.
QImage StringToBitmap(const QString& pixels);

struct TLanguageInfo {
    QString name;
    bool internal = false;
    bool isactive = false;
    QString author;
    QString filename; // of an external file, as the program's folders name it
    QString version;
    QImage bitmap;
    std::optional<DownloadableItemFacts> downloadableitem; // offered, not yet downloaded
};

// The list as it is shown: built-in languages first, then the others sorted by name; the
// active entry; and the text number of the last entry that fetches the feed (0 when the
// feed has been fetched).
struct TLanguageList {
    std::vector<TLanguageInfo> entries;
    int active = 0;
    int fetchEntryText = 0;
};
TLanguageList BuildLanguageList();

// Fetches the update feed for the list and waits for it: asked in the language of the texts
// in force, for this program and its version.
void FetchLanguageFeed();

// Switches every window to the entry's language: a built-in language or a language file at
// once, an offered one once its download has been checked and installed. False when that
// download failed; the language in force stays then.
bool SwitchToLanguageEntry(const TLanguageInfo& entry);

// The language list's box: each entry drawn with its flag, its name and, for a language
// file, "V<version> by <author>" at the right in grey. The row after the languages (when
// there is one) fetches the feed.
class TLanguageCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TLanguageCombo(QWidget* parent = nullptr);

    // Fills the box with the list and selects the active entry.
    void BuildLanguageCombo();
    // Empties it (the dialog does when it is hidden).
    void ClearLanguages();

    // Acts on a chosen row as every language list does: the row after the languages fetches
    // the feed (the bar, when given, shown meanwhile) and opens the list again; a language
    // is switched to, and when its download fails the message says so. The list is built
    // anew. True when the feed was fetched, so that the caller can show what else it offers.
    bool ChooseRow(int row, QProgressBar* bar, QLabel* message);
    // The hidden red line below a language list that ChooseRow writes to.
    static QLabel* CreateMessageLine(QWidget* parent);

    // The entry of a row, or nullptr for the row that fetches the feed.
    const TLanguageInfo* Info(int row) const;

    // The height of a row of the list; never less than its flag and text need.
    void SetItemHeight(int pixels) { m_itemHeight = pixels; }
    int ItemHeight() const;

private:
    TLanguageList m_list;
    int m_itemHeight = 0;
};

} // namespace tuvo
