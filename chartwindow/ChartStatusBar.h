#pragma once

#include <QString>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tuvo {

class TWexoOfficeZoom;
struct TPageState;

// What the status bar needs of the chart window it sits in.
class ChartStatusHost {
public:
    virtual ~ChartStatusHost() = default;
    // A click on a button panel: 0 first page, 1 previous, 3 next, 4 last, 9 fit the page.
    virtual void panelClicked(int index) = 0;
    // The slider asks for a zoom of the page view (1: 100 %).
    virtual void sliderZoomed(double zoom) = 0;
    // The current page, the output's page count (-1 while counted, 0 without an output), and
    // a page typed into the page box.
    virtual int shownPage() const = 0;
    virtual int pageCount() const = 0;
    virtual void goToPage(int page) = 0;
};

// The chart window's status bar: buttons to page through the output (the page text among
// them, which opens a box to type a page into), the extent, the selected fields or the file
// just written, the zoom and its slider, and a button that fits the page. Panels are counted
// 0 to 9: 0 first, 1 previous, 2 the page text, 3 next, 4 last, 5 the extent, 6 the fields,
// 7 the zoom, (8 the slider), 9 fit.
class TChartStatusBar final : public QWidget {
public:
    // window: the chart window, which the page box opens over.
    TChartStatusBar(ChartStatusHost& host, QWidget* window);

    void retranslate();

    QString panelText(int index) const;
    bool panelEnabled(int index) const;
    bool panelIsButton(int index) const;
    void setPanel(int index, const QString& text);
    QToolButton* panelButton(int index) const { return m_buttons[std::size_t(index)]; }
    // As a click on a panel: the page text opens the page box when there are pages to go to.
    void panelClick(int index);

    // The page buttons, the page text and the page box follow the current page.
    void showPage(const TPageState& state);
    // The zoom panel says percent, and the slider shows it within its own range.
    void showZoom(int percent);
    // The fields of the selected text (empty: none), or else the note of a file written.
    void showFields(const QString& fields);
    // Says that a file was written (printed to PDF, exported); the note gives way to
    // selected fields and goes by itself after a while.
    void noteWritten(const QString& file);

    TWexoOfficeZoom* zoomSlider() const { return m_slider; }
    QFrame* pageEditBox() const { return m_pageBox; }
    QLineEdit* pageEdit() const { return m_pageEdit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addButton(int index);
    QLabel* addLabel(int index, int stretch);
    void sliderMoved();
    void openPageBox();
    void pageTyped();

    ChartStatusHost& m_host;
    std::array<QToolButton*, 10> m_buttons{};
    std::array<QLabel*, 10> m_labels{};
    TWexoOfficeZoom* m_slider = nullptr;
    // The slider follows a zoom made elsewhere; its change zooms nothing then.
    bool m_sliderFollows = false;
    QString m_writtenNote;
    QFrame* m_pageBox = nullptr;
    QLineEdit* m_pageEdit = nullptr;
};

} // namespace tuvo
