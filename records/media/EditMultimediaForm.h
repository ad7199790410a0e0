#pragma once

#include "model/EventCodes.h"
#include "model/RecordChanges.h"
#include "model/media/Metadata.h"
#include "uicore/MediumViewerPort.h"
#include "uicore/RecordWindow.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QAbstractItemView;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTimer;
class QToolButton;

// The medium viewer: one medium in a window of its own. Pictures zoom, fit, pan and go full
// screen, with their GPS position and face tags; sounds and videos play in the program's
// shared player; other files show as a card that opens them. The title is edited in place.
// The main window's Medium page runs the viewer's commands, which are its child actions
// named as the commands; a viewer opened from a media list steps through that list as a
// slide show.
namespace tuvo {

class TMultimedia;
class TRecordWithMMandNotes;
class TWexoOfficeZoom;

class TEditMultimediaForm : public QWidget,
                            public RecordWindow,
                            public MediumViewerPort {
    Q_OBJECT
public:
    // Loads the medium; the opener shows the window. slideShowList: the list the medium was chosen
    // from (items carry their media in kMediumRole), or nullptr.
    TEditMultimediaForm(TMultimedia* medium, QAbstractItemView* slideShowList, TRecordWithMMandNotes* addTo);
    ~TEditMultimediaForm() override;

    // MediumViewerPort
    QWidget* widget() override { return this; }
    bool hasMedium() const override { return curmm != nullptr; }
    TMediaFormStyle mediumStyle() const override { return style; }
    double MapLatitude() const override { return m_mapLatitude; }
    double MapLongitude() const override { return m_mapLongitude; }
    QString titleText() const override;
    // RecordWindow
    TMultimedia* shownMedium() const override { return curmm; }

    // Shows a medium in this viewer (also the slide show's step).
    void setmmfile(TMultimedia* medium);
    // The file of the medium shown.
    QString GetFilename() const;
    // Applies a zoom factor (rounded to whole per cents).
    void setscale(double factor);
    double zoomFactor() const { return scale; }
    QSize naturalSize() const { return {OrigWidth, OrigHeight}; }
    // The pixels the picture was decoded with (large pictures: about the size shown).
    QSize decodedSize() const;
    bool isFullScreenView() const;
    // Rebuilds the face tags over the picture.
    void UpdateRegions();
    // Takes up the metadata of the shown picture (Metadata; loading reads it from the file):
    // the commands that show it, the GPS position and the face tags.
    void applyMetadata();

    // The slide show: the position of the shown medium in the list (-1 when it is not in it
    // or the list is gone) and the medium that comes next.
    int slideShowPosition();
    TMultimedia* GetSlideShowNext();

    // The room a fitted medium may take; the free area of the screen when unset.
    std::optional<QSize> FitRoom;

    TMultimedia* curmm = nullptr;
    TMediaFormStyle style = mfsPicture;
    TRecordWithMMandNotes* AddToRecord = nullptr;
    TMetadata Metadata;

    QLabel* TitleLabel = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QWidget* Image1 = nullptr;
    QWidget* DocumentCard = nullptr;
    QWidget* VideoPanel = nullptr;
    QLabel* Notice = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* FileLabel = nullptr;
    QLabel* ZoomLabel = nullptr;
    TWexoOfficeZoom* ZoomSlider = nullptr;
    QToolButton* FitButton = nullptr;
    QToolButton* FullScreenButton = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Slideshow = nullptr;

    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ZoomFit = nullptr;
    QAction* FullScreen = nullptr;
    QAction* EditMedium = nullptr;
    QAction* WavPlay = nullptr;
    QAction* WavPause = nullptr;
    QAction* WavStop = nullptr;
    QAction* ShowMetadata = nullptr;
    QAction* ShowMap = nullptr;
    QAction* ShowPersons = nullptr;
    QAction* SlideshowNext = nullptr;
    QAction* SlideshowPrev = nullptr;
    QAction* SlideshowAuto = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    QAction* makeAction(const char* name, const char* ribbonName, int text);
    void translate();
    void updateCaption();
    void enableMenus();

    void ZoomInExecute();
    void ZoomOutExecute();
    void ZoomFitExecute();
    void FullScreenExecute();
    void EditMediumExecute();
    void ShowMetadataExecute();
    void ClickRegion(int index);
    void TitleEditChange();

    void SlideshowNextExecute();
    void SlideshowPrevExecute();
    void SlideshowAutoExecute();
    void SlideshowTimer();
    std::vector<TMultimedia*> slideShowItems() const;
    void updateSlideShowActions(bool enabled);

    void PrepareMediaplayer();
    void WavPlayExecute();
    void WavPauseExecute();
    void WavStopExecute();
    void MediaPlayer1Notify();
    bool playerHoldsMine() const;
    void updatePlayActions();

    // Reads the picture's size and decodes it at the screen's scale; false when the file is
    // no picture that can be read.
    bool showPicture(const QString& file);
    // Decodes the picture again when content of that size needs more pixels than it has.
    void sharpenPicture(QSize shown);
    void showDocument(const QString& file);
    void showVideo();
    void layoutContent();
    void keepCentred(double ratio);
    void resizeToContent(int margin);
    QSize room() const;
    void panBy(QPoint from, QPoint to);
    void Panel1Resize();
    // Lets go of the medium and the player; notify: the main window hears of it.
    void release(bool notify);

    void recordRemoved(const void* record) override;
    void treeClosing() override;

    double scale = 1;
    int OrigWidth = 0;
    int OrigHeight = 0;
    double m_mapLatitude;
    double m_mapLongitude;
    std::vector<QWidget*> m_tags;
    QPointer<QAbstractItemView> slideshowlist;
    QPointer<QWidget> slideshowform;
    QWidget* m_canvas = nullptr;
    QWidget* m_titleLine = nullptr;
    QWidget* m_playButtons = nullptr;
    QString m_fileName;
    // The picture shown (its file) and whether the file could not be read as one.
    QString m_pictureFile;
    bool m_noPicture = false;
    int DownMode = 0;
    QPoint m_downPoint;
    QPoint m_downScroll;
    bool m_released = false;
    bool m_placed = false;
    // TreeChangeCount() when the viewer opened, and whether a medium's file went to another
    // program (which may have changed it): closing tells the other windows only then.
    std::uint64_t m_changesAtOpen = 0;
    bool m_fileOpenedOutside = false;
};

} // namespace tuvo
