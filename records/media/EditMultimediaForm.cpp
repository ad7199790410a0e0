/*
 * Runs the viewer window for one medium: a picture, a sound, a video, a document card or a web
 * address. setmmfile is the hub: it resets the window, finds the medium's kind, fills the matching
 * control, sets the actions and fits the size. OrigWidth, OrigHeight and scale are the size state
 * behind zooming, layout and person tags. Sound and video run in one player shared by the program,
 * so the viewer checks that it holds this medium's file before pausing or stopping it. Closing
 * goes through release, which does its work once.
 */
#include "records/media/EditMultimediaForm.h"
#include "model/RecordChanges.h"

#include "controls/FieldText.h"
#include "controls/IconSet.h"
#include "controls/ProgramImages.h"
#include "controls/WexoOfficeZoom.h"
#include "model/FamTree.h"
#include "model/Individual.h"
#include "model/MediaFiles.h"
#include "model/Multimedia.h"
#include "records/media/MediaPlayback.h"
#include "records/media/ShowMediumMetadata.h"
#include "records/media/ViewerRules.h"
#include "settings/Language.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/Confirm.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "settings/ui/WindowOwnership.h"
#include "settings/ui/WindowPlacement.h"
#include "uicore/AddressOpener.h"
#include "uicore/FileTypeNames.h"
#include "uicore/MainWindowPort.h"
#include "uicore/PersonPicker.h"
#include "uicore/RecordServices.h"
#include "uicore/UiServices.h"
#include "uicore/WaitCursor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace tuvo {

namespace {

// Numbers of user texts, looked up in the current language by getLNG.
constexpr int kTextFileNotFound = 30610;
constexpr int kTextNoMultimedia = 30611;
constexpr int kTextWebAddress = 30612;
constexpr int kTextKindSize = 30613;
constexpr int kTextError = 30988;
constexpr int kTextNoPicture = 31429;

// The colour of the face tags (RGB 193, 208, 233).
const QColor kTagColour(193, 208, 233);
// Pixels the pointer must move with the button held before the picture is dragged.
constexpr int kDragThreshold = 4;
// How long the full-screen button stays after the last mouse move, in milliseconds.
constexpr int kButtonHideMs = 2000;

// The picture, stretched to the control's size.
class TPictureControl final : public QWidget {
public:
    using QWidget::QWidget;
    // May hold fewer pixels than the file; the control's size, not this one, follows the zoom.
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), picture);
    }
};

// A tag's outline: a 2-pixel frame that lets the picture show through.
class TTagFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(kTagColour, 2));
        // A 2-pixel pen is centred on its line, so the line runs 1 pixel inside: in a tag 100 wide
        // it lies at 1 and 99, and the stroke ends exactly at the edges.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// The most pixels a picture is decoded with (4 bytes each); larger pictures are decoded
// smaller, at the size they are shown at.
constexpr qint64 kMaxDecodedPixels = 64LL * 1024 * 1024;
// Above the 256 MB that 64 x 1024 x 1024 pixels of 4 bytes take, so a picture decoded at the
// largest allowed size still fits.
constexpr int kAllocationLimitMB = 300;

// The picture's size as shown, its orientation applied; invalid when the file is no
// picture the readers know.
QSize pictureSize(const QString& file)
{
    // The reader reports the size as stored, even with the automatic turn on, so it is swapped
    // here for quarter turns. The flag for 90 degrees is also part of the value for 270 and of the
    // mirrored quarter turns. A photo stored as 4000 x 3000 and turned on its side gives 3000 x
    // 4000.
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

// The picture decoded at about `size` (as shown, orientation applied); null when it cannot
// be read.
QImage readPicture(const QString& file, QSize natural, QSize size)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    // Both sizes are as shown, so they are compared before the swap below. Equal sizes need no
    // scaling, and the reader then decodes the file as it is.
    if (size.isValid() && size != natural) {
        // The reader scales before it turns the picture.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            size.transpose();
        reader.setScaledSize(size);
    }
    return reader.read();
}

// Where the viewer may be shown: the screen the window is on, or the main screen.
QSize screenRoom(const QWidget* window)
{
    // In device pixels: a screen of 1920 x 1080 at ratio 1.5 gives 2880 x 1620, so that a picture
    // decoded for it is sharp there.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1920, 1080);
}

} // namespace

TEditMultimediaForm::TEditMultimediaForm(TMultimedia* medium, QAbstractItemView* slideShowList,
                                         TRecordWithMMandNotes* addTo)
    : QWidget(nullptr, Qt::Window), AddToRecord(addTo), m_mapLatitude(kUnknownCoordinate),
      m_mapLongitude(kUnknownCoordinate), slideshowlist(slideShowList)
{
    // close() ends in deletion, so a viewer must be created with new, and a pointer to it is not
    // to be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("EditMultimediaForm"));
    // The slide show belongs to the window that holds the list.
    if (slideShowList)
        slideshowform = slideShowList->window();
    buildControls();
    translate();
    resize(640, 480);
    // Taken before the medium is shown; release compares it to learn whether the tree changed
    // while the viewer was open.
    m_changesAtOpen = TreeChangeCount();
    setmmfile(medium);
}

// After an ordinary close release has run already, and this call does nothing.
TEditMultimediaForm::~TEditMultimediaForm()
{
    // Freed with the other windows (a file is closed): the tree hears nothing more, but the
    // medium is kept as the viewer leaves it.
    release(false);
}

QAction* TEditMultimediaForm::makeAction(const char* name, const char* ribbonName, int text)
{
    auto* action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    // A caption from the start, which the language switch then keeps up to date: the
    // right-click menu shows it beside the icon.
    action->setText(getLNG(text));
    // The tag carries the text's number, by which the language switch finds the caption again.
    SetTag(action, text);
    if (ribbonName)
        action->setIcon(IconSet::builtIn().actionIcon(QLatin1String(ribbonName)));
    action->setShortcutContext(Qt::WindowShortcut);
    // An action's shortcut works only through a widget that holds the action; the window holds
    // each of them, whether or not a menu or button shows it.
    addAction(action);
    return action;
}

void TEditMultimediaForm::buildControls()
{
    setMinimumSize(320, 240);

    m_titleLine = new QWidget(this);
    TitleLabel = new QLabel(m_titleLine);
    SetTag(TitleLabel, 5310);
    TitleEdit = new QLineEdit(m_titleLine);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    TitleLabel->setBuddy(TitleEdit);
    // Buttons without a caption count as picture buttons: each starts with its own.
    OKButton = new QPushButton(getLNG(3000), m_titleLine);
    SetTag(OKButton, 3000);
    OKButton->setDefault(true);
    auto* titleLayout = new QHBoxLayout(m_titleLine);
    titleLayout->setContentsMargins(8, 6, 8, 6);
    titleLayout->addWidget(TitleLabel);
    titleLayout->addWidget(TitleEdit, 1);
    titleLayout->addWidget(OKButton);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The canvas keeps the size that layoutContent gives it; were it resized with the viewport,
    // there would be nothing to scroll.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignCenter);
    m_canvas = new QWidget();
    ScrollBox->setWidget(m_canvas);
    Image1 = new TPictureControl(m_canvas);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(programCursor(1));
    // The picture control handles no mouse events itself: dragging and double clicks are dealt
    // with in eventFilter.
    Image1->installEventFilter(this);
    Image1->hide();

    DocumentCard = new QWidget(m_canvas);
    DocumentCard->setObjectName(QStringLiteral("DocumentCard"));
    DocumentCard->setAutoFillBackground(true);
    DocumentCard->installEventFilter(this);
    auto* cardLayout = new QHBoxLayout(DocumentCard);
    cardLayout->setContentsMargins(16, 16, 16, 16);
    cardLayout->setSpacing(12);
    auto* cardIcon = new QLabel(DocumentCard);
    cardIcon->setObjectName(QStringLiteral("CardIcon"));
    auto* cardText = new QLabel(DocumentCard);
    cardText->setObjectName(QStringLiteral("CardText"));
    cardText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* cardOpen = new QPushButton(getLNG(1002), DocumentCard);
    cardOpen->setObjectName(QStringLiteral("CardOpen"));
    SetTag(cardOpen, 1002);
    // A sound plays from its card as well as from the Medium page.
    m_playButtons = new QWidget(DocumentCard);
    auto* playLayout = new QHBoxLayout(m_playButtons);
    playLayout->setContentsMargins(0, 0, 0, 0);
    playLayout->setSpacing(2);
    cardLayout->addWidget(cardIcon);
    cardLayout->addWidget(cardText, 1);
    cardLayout->addWidget(m_playButtons, 0, Qt::AlignVCenter);
    cardLayout->addWidget(cardOpen, 0, Qt::AlignVCenter);
    DocumentCard->hide();

    // May be null, which is why each later use of the panel tests it.
    VideoPanel = TMediaPlayback::makeVideoWidget(m_canvas);
    if (VideoPanel) {
        VideoPanel->setObjectName(QStringLiteral("VideoPanel"));
        VideoPanel->hide();
    }
    Notice = new QLabel(m_canvas);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setWordWrap(true);
    Notice->setAlignment(Qt::AlignCenter);
    Notice->setMargin(16);
    Notice->hide();

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(true);
    FileLabel = new QLabel(StatusBar);
    FileLabel->setObjectName(QStringLiteral("FileLabel"));
    // The file name is shortened to the room the status bar leaves it.
    FileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FileLabel->setMinimumWidth(40);
    FileLabel->installEventFilter(this);
    ZoomLabel = new QLabel(StatusBar);
    ZoomLabel->setObjectName(QStringLiteral("ZoomLabel"));
    // Room for four digits, so that the slider beside it does not shift as the percentage changes.
    ZoomLabel->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("8888%")) + 8);
    ZoomLabel->setAlignment(Qt::AlignCenter);
    ZoomSlider = new TWexoOfficeZoom(StatusBar);
    ZoomSlider->useStandardPictures();
    FitButton = new QToolButton(StatusBar);
    FitButton->setObjectName(QStringLiteral("FitButton"));
    FitButton->setAutoRaise(true);
    StatusBar->addWidget(FileLabel, 1);
    StatusBar->addPermanentWidget(ZoomLabel);
    StatusBar->addPermanentWidget(ZoomSlider);
    StatusBar->addPermanentWidget(FitButton);

    // In no layout: it floats over the picture, placed by FullScreenExecute and moved by
    // resizeEvent.
    FullScreenButton = new QToolButton(this);
    FullScreenButton->setObjectName(QStringLiteral("FullScreenButton"));
    FullScreenButton->setIconSize({32, 32});
    FullScreenButton->hide();
    Timer1 = new QTimer(this);
    // Timer1 fires once to hide the full-screen button, while the slide show's timer repeats until
    // stopped.
    Timer1->setSingleShot(true);
    Slideshow = new QTimer(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleLine);
    layout->addWidget(ScrollBox, 1);
    layout->addWidget(StatusBar);

    ZoomIn = makeAction("ZoomIn", nullptr, 3120);
    ZoomIn->setShortcut(QKeySequence::ZoomIn);
    ZoomOut = makeAction("ZoomOut", nullptr, 3121);
    ZoomOut->setShortcut(QKeySequence::ZoomOut);
    ZoomFit = makeAction("ZoomFit", nullptr, 3122);
    ZoomFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    FullScreen = makeAction("FullScreen", "MediaSlideFullscreen", 3123);
    FullScreen->setShortcut(Qt::Key_F11);
    EditMedium = makeAction("EditMedium", "MediaEditMedium", 3124);
    WavPlay = makeAction("WavPlay", "MediaPlay", 3130);
    WavPause = makeAction("WavPause", "MediaPause", 3131);
    WavPause->setEnabled(false);
    WavStop = makeAction("WavStop", "MediaStop", 3132);
    WavStop->setEnabled(false);
    ShowMetadata = makeAction("ShowMetadata", "MediaMetadata", 3126);
    ShowMap = makeAction("ShowMap", "MediatoMap", 1135);
    ShowPersons = makeAction("ShowPersons", "MediaShowPersons", 3127);
    ShowPersons->setCheckable(true);
    SlideshowPrev = makeAction("SlideshowPrev", "MediaSlidePrev", 3136);
    SlideshowPrev->setShortcut(Qt::Key_PageUp);
    SlideshowNext = makeAction("SlideshowNext", "MediaSlideNext", 3137);
    SlideshowNext->setShortcut(Qt::Key_PageDown);
    SlideshowAuto = makeAction("SlideshowAuto", "MediaSlidePlay", 3135);
    SlideshowAuto->setCheckable(true);
    ZoomFit->setIcon(QWidget::style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    FitButton->setDefaultAction(ZoomFit);
    // The card's buttons are made here, not with the card, because the actions they show did not
    // exist then. As default actions they pass on their icon and enabled state.
    for (QAction* command : {WavPlay, WavPause, WavStop}) {
        auto* button = new QToolButton(m_playButtons);
        button->setDefaultAction(command);
        button->setIconSize({24, 24});
        button->setAutoRaise(true);
        m_playButtons->layout()->addWidget(button);
    }
    FullScreenButton->setDefaultAction(FullScreen);
    // The viewer's commands are on the Medium page of the main window, and at hand here too.
    ScrollBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A widget holds the same action only once, so each gap in the menu needs a separator of its
    // own.
    const auto separator = [this] {
        auto* line = new QAction(ScrollBox);
        line->setSeparator(true);
        return line;
    };
    ScrollBox->addActions({SlideshowPrev, SlideshowAuto, SlideshowNext, separator(), ZoomIn, ZoomOut, ZoomFit,
                           FullScreen, separator(), WavPlay, WavPause, WavStop, separator(), EditMedium,
                           ShowMetadata, ShowPersons});

    connect(ZoomIn, &QAction::triggered, this, [this] { ZoomInExecute(); });
    connect(ZoomOut, &QAction::triggered, this, [this] { ZoomOutExecute(); });
    connect(ZoomFit, &QAction::triggered, this, [this] { ZoomFitExecute(); });
    connect(FullScreen, &QAction::triggered, this, [this] { FullScreenExecute(); });
    connect(EditMedium, &QAction::triggered, this, [this] { EditMediumExecute(); });
    // Goes through the action, so that a disabled EditMedium also stops the card's button.
    connect(cardOpen, &QPushButton::clicked, EditMedium, &QAction::trigger);
    connect(WavPlay, &QAction::triggered, this, [this] { WavPlayExecute(); });
    connect(WavPause, &QAction::triggered, this, [this] { WavPauseExecute(); });
    connect(WavStop, &QAction::triggered, this, [this] { WavStopExecute(); });
    connect(ShowMetadata, &QAction::triggered, this, [this] { ShowMetadataExecute(); });
    // Connected to toggled, so a change of the check mark by code would count as well;
    // applyMetadata blocks the signal for that reason.
    connect(ShowPersons, &QAction::toggled, this, [this] { UpdateRegions(); });
    connect(SlideshowNext, &QAction::triggered, this, [this] { SlideshowNextExecute(); });
    connect(SlideshowPrev, &QAction::triggered, this, [this] { SlideshowPrevExecute(); });
    // Connected to triggered, which setChecked does not send: SlideshowAutoExecute can set the
    // check mark without calling itself.
    connect(SlideshowAuto, &QAction::triggered, this, [this] { SlideshowAutoExecute(); });
    connect(Slideshow, &QTimer::timeout, this, [this] { SlideshowTimer(); });
    // The slider counts in percent, the scale in factors: 150 becomes 1.5. setscale writes the
    // slider back with its signals blocked, so the two do not call each other in turn.
    connect(ZoomSlider, &TWexoOfficeZoom::OnPositionChanged, this,
            [this] { setscale(ZoomSlider->Position() / 100.0); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (isFullScreenView())
            FullScreenButton->hide();
    });
    // textEdited comes from the user's typing alone, so filling the field for the next medium is
    // not taken for a changed title.
    connect(TitleEdit, &QLineEdit::textEdited, this, [this] { TitleEditChange(); });
    connect(OKButton, &QPushButton::clicked, this, &QWidget::close);
    // The player speaks to every open viewer; only one whose file it holds takes the new length.
    connect(&TMediaPlayback::shared(), &TMediaPlayback::durationChanged, this, [this] {
        if (playerHoldsMine())
            updatePlayActions();
    });
}

// Runs at construction, at the first show and after a switch of language. The window's caption
// comes last, as it is put together from a translated word and the title.
void TEditMultimediaForm::translate()
{
    setFont(DialogFont(font()));
    SetWinControlLanguage(this);
    TitleEdit->setPlaceholderText(getLNG(8110));
    updateCaption();
}

void TEditMultimediaForm::updateCaption()
{
    const QString title = TitleEdit->text();
    setWindowTitle(title.isEmpty() ? getLNG(5301) : getLNG(5301) + u' ' + title);
}

QString TEditMultimediaForm::titleText() const
{
    return TitleEdit->text();
}

// Called after changes of medium, playing state, full screen or active window, so that the main
// window's commands follow; without a main window it does nothing.
void TEditMultimediaForm::enableMenus()
{
    if (MainWindowPort* port = mainWindowPort())
        port->EnableMenus(false);
}

bool TEditMultimediaForm::isFullScreenView() const
{
    return isFullScreen();
}

// The medium's stored name is resolved to the file actually used. This form, not the stored one,
// is compared with the player's file.
QString TEditMultimediaForm::GetFilename() const
{
    return curmm ? ResolveMediaFile(curmm->filename) : QString();
}

// Shows another medium in the same window, or none when given null. The earlier content is hidden
// first, then the kind is found and its control filled, and only after that is the window fitted,
// because fitting needs the natural size and the visible controls. A missing file or an empty name
// ends early with the menus updated.
void TEditMultimediaForm::setmmfile(TMultimedia* medium)
{
    curmm = medium;
    m_fileName = medium ? medium->filename : QString();
    FileLabel->setToolTip(m_fileName);
    ShowFieldText(TitleEdit, medium ? medium->title : QString());
    updateCaption();
    // The next medium's caption shows whole, though the last one left the window narrow.
    if (!isMaximized() && !isFullScreenView())
        if (const int wanted = std::min(widthForTitle(this), room().width()); width() < wanted)
            resize(wanted, height());
    Image1->hide();
    DocumentCard->hide();
    Notice->hide();
    Notice->clear();
    m_noPicture = false;
    // Forgotten so that a later zoom cannot decode the former picture again.
    m_pictureFile.clear();
    if (VideoPanel)
        VideoPanel->hide();
    // The slide show's commands exist only for a viewer opened from a list.
    const bool hasList = slideshowlist && slideshowform;
    for (QAction* action : {SlideshowNext, SlideshowPrev, SlideshowAuto})
        action->setVisible(hasList);
    // Called for what it does on the way: it drops a list whose window is gone and enables or
    // disables the slide commands.
    slideShowPosition();
    Panel1Resize();
    if (!medium || medium->filename.isEmpty()) {
        layoutContent();
        enableMenus();
        return;
    }
    const QString file = GetFilename();
    {
        TWaitCursor busy;
        // The medium's format decides first. When that yields just a document, the file name is
        // asked: with a name ending in .jpg the second call judges "jpg".
        style = getFormatstyle(medium->format);
        if (style == mfsOLE)
            style = getFormatstyle(QFileInfo(medium->filename).suffix());
    }
    if (style != mfsURL && !QFileInfo(file).isFile()) {
        for (QAction* action : {ShowMetadata, ShowMap, FullScreen, EditMedium, ShowPersons})
            action->setEnabled(false);
        for (QWidget* zoom : {static_cast<QWidget*>(ZoomLabel), static_cast<QWidget*>(ZoomSlider),
                              static_cast<QWidget*>(FitButton)})
            zoom->hide();
        uiServices().messageBox(getLNG(kTextFileNotFound), getLNG(kTextError), MB_OK);
        // The window stays open; it says what it misses.
        Notice->setText(getLNG(kTextFileNotFound) + u'\n' + file);
        Notice->adjustSize();
        Notice->show();
        layoutContent();
        enableMenus();
        return;
    }
    // Cleared and applied for each kind, since only pictures fill it again. This switches off the
    // metadata, map and person commands and removes the tags of the medium before.
    Metadata.clear();
    applyMetadata();
    FullScreen->setEnabled(true);
    EditMedium->setEnabled(style != mfsURL);
    {
        TWaitCursor busy;
        switch (style) {
        case mfsPicture:
            m_noPicture = !showPicture(file);
            if (m_noPicture)
                Notice->setText(getLNG(kTextNoPicture) + u'\n' + file);
            break;
        case mfsSound:
        case mfsOLE:
            showDocument(file);
            break;
        case mfsVideo:
            // Also sets the natural size of the video panel, which the fitting further down needs.
            PrepareMediaplayer();
            break;
        case mfsURL:
            Notice->setText(getLNG(kTextWebAddress).arg(medium->filename));
            Notice->adjustSize();
            break;
        }
    }
    const bool playable = style == mfsSound || style == mfsVideo;
    for (QAction* action : {WavPlay, WavPause, WavStop})
        action->setVisible(playable);
    // A document shows as a card that opens it: zooming would change nothing in it.
    const bool zoomable = (style == mfsPicture && !m_noPicture) || style == mfsVideo;
    for (QAction* action : {ZoomIn, ZoomOut, ZoomFit})
        action->setVisible(zoomable);
    ZoomSlider->setVisible(zoomable);
    // For a sound the label shows the playing length instead of a percentage.
    ZoomLabel->setVisible(zoomable || style == mfsSound);
    ZoomLabel->clear();
    FitButton->setVisible(zoomable);
    if (playable && !TMediaPlayback::available()) {
        Notice->setText(getLNG(kTextNoMultimedia));
        for (QAction* action : {WavPlay, WavPause, WavStop})
            action->setEnabled(false);
    }

    QPalette colours = ScrollBox->palette();
    // Black surrounds a video as well as anything in full screen; otherwise the window's own
    // colour is used.
    colours.setColor(QPalette::Window,
                     isFullScreenView() || style == mfsVideo ? Qt::black : palette().color(QPalette::Window));
    ScrollBox->setPalette(colours);
    switch (style) {
    case mfsPicture:
        Image1->setVisible(!m_noPicture);
        break;
    case mfsSound:
    case mfsOLE:
        DocumentCard->show();
        break;
    case mfsVideo:
        if (VideoPanel)
            VideoPanel->show();
        break;
    case mfsURL:
        break;
    }
    if (!Notice->text().isEmpty()
        && (style == mfsURL || (style == mfsPicture && m_noPicture)
            || (playable && !TMediaPlayback::available()))) {
        Notice->adjustSize();
        Notice->show();
    }
    // Comes after the controls are shown or hidden, as layoutContent counts only visible ones for
    // the canvas.
    ZoomFitExecute();
    if (playable && TMediaPlayback::available()) {
        // A sound or video starts by itself as soon as it is shown. The step to the next slide
        // below waits for the event loop: called directly, it would enter setmmfile again before
        // this call is done.
        WavPlayExecute();
        // A windowed automatic show lets a sound play on while it moves to the next slide.
        if (style == mfsSound && Slideshow->isActive() && !isFullScreenView())
            QTimer::singleShot(0, this, [this] { SlideshowTimer(); });
    }
    update();
    enableMenus();
}

bool TEditMultimediaForm::showPicture(const QString& file)
{
    // Large pictures are decoded at the screen's size first; zooming in decodes them finer.
    auto* control = static_cast<TPictureControl*>(Image1);
    // The size is found without decoding, so the picture can be decoded at a fitting size straight
    // away.
    const QSize natural = pictureSize(file);
    const QImage picture =
        natural.isValid()
            ? readPicture(file, natural, PictureDecodeSize(natural, screenRoom(this), kMaxDecodedPixels))
            : QImage();
    // Stays empty for an unreadable picture, which keeps sharpenPicture from trying it again.
    m_pictureFile = picture.isNull() ? QString() : file;
    control->picture = picture;
    // The file's own size, not the decoded one, so that 100% means the same however coarsely the
    // picture was decoded.
    OrigWidth = picture.isNull() ? 0 : natural.width();
    OrigHeight = picture.isNull() ? 0 : natural.height();
    // Read even when the picture could not be decoded: the metadata command can then still be of
    // use.
    ReadPictureMetadata(Metadata, file);
    applyMetadata();
    return !picture.isNull();
}

QSize TEditMultimediaForm::decodedSize() const
{
    return static_cast<const TPictureControl*>(Image1)->picture.size();
}

// Decodes the picture again when it is shown larger than the pixels at hand allow. It works
// upwards only: zooming out keeps the finer picture, and one decoded at full size is left alone.
void TEditMultimediaForm::sharpenPicture(QSize shown)
{
    auto* control = static_cast<TPictureControl*>(Image1);
    const QSize natural(OrigWidth, OrigHeight);
    if (m_pictureFile.isEmpty() || control->picture.isNull() || control->picture.size() == natural)
        return;
    const QSize wanted = PictureDecodeSize(natural, shown, kMaxDecodedPixels);
    // With 1920 x 1440 decoded, a wanted 1600 x 1200 returns here, while 4000 x 3000 is read from
    // the file.
    if (wanted.width() <= control->picture.width() && wanted.height() <= control->picture.height())
        return;
    TWaitCursor busy;
    const QImage finer = readPicture(m_pictureFile, natural, wanted);
    // When the finer reading fails, the coarser picture stays on screen.
    if (!finer.isNull()) {
        control->picture = finer;
        control->update();
    }
}

// Brings the commands and tags in line with Metadata. It must run after each change of that, also
// after clearing, or the commands would speak of the former medium.
void TEditMultimediaForm::applyMetadata()
{
    const QString latitudeRef = Metadata.value(u"Exif.GPSInfo.GPSLatitudeRef");
    const QString longitudeRef = Metadata.value(u"Exif.GPSInfo.GPSLongitudeRef");
    ShowMetadata->setEnabled(!Metadata.isEmpty());
    // The map needs both references, latitude and longitude; one alone gives no point.
    ShowMap->setEnabled(ShowMetadata->isEnabled() && !latitudeRef.isEmpty() && !longitudeRef.isEmpty());
    m_mapLatitude = MapCoordinate(Metadata.value(u"Exif.GPSInfo.GPSLatitude"), latitudeRef, u'S');
    m_mapLongitude = MapCoordinate(Metadata.value(u"Exif.GPSInfo.GPSLongitude"), longitudeRef, u'W');
    const bool tagged = !Metadata.regions.empty();
    ShowPersons->setEnabled(tagged);
    {
        // The check mark is set quietly, as its signal would build the tags once here and the call
        // below a second time.
        const QSignalBlocker quiet(ShowPersons);
        ShowPersons->setChecked(tagged);
    }
    UpdateRegions();
}

void TEditMultimediaForm::showDocument(const QString& file)
{
    const QFileInfo info(file);
    auto* icon = DocumentCard->findChild<QLabel*>(QStringLiteral("CardIcon"));
    auto* text = DocumentCard->findChild<QLabel*>(QStringLiteral("CardText"));
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Where the desktop has no icon theme, or the theme lacks the type, the file's system icon
    // takes its place.
    QIcon picture = QIcon::fromTheme(type.iconName());
    if (picture.isNull())
        picture = QFileIconProvider().icon(info);
    icon->setPixmap(picture.pixmap(48, 48));
    // The label shows rich text, so the name is escaped: a file called "a<b>.doc" appears as
    // written. Both parts go in with one arg call, so a "%2" within a file name is not taken for
    // the second place.
    text->setText(QStringLiteral("<b>%1</b><br>%2")
                      .arg(info.fileName().toHtmlEscaped(),
                           getLNG(kTextKindSize)
                               .arg(FileKindName(type), QLocale().formattedDataSize(info.size()))
                               .toHtmlEscaped()));
    m_playButtons->setVisible(style == mfsSound && TMediaPlayback::available());
    DocumentCard->adjustSize();
    // The card's own size stands in for a natural size. It is taken after the texts and play
    // buttons are settled, since they decide how large the card is.
    OrigWidth = DocumentCard->width();
    OrigHeight = DocumentCard->height();
}

// The one place where the scale changes: slider, zoom commands and fitting all end here. It
// updates label and slider, lays the content out, decodes the picture finer if its new size needs
// that, and places the tags anew.
void TEditMultimediaForm::setscale(double factor)
{
    scale = ViewerScale(factor);
    const int percent = int(std::lround(scale * 100));
    // A sound has no size; its status panel shows the playing length.
    if (style != mfsSound)
        ZoomLabel->setText(QString::number(percent) + u'%');
    // Blocked because the slider holds whole percents: a scale of 0.333 sets it to 33, and its
    // signal would come back as 0.33 and replace the exact value.
    if (ZoomSlider->Position() != percent) {
        const QSignalBlocker quiet(ZoomSlider);
        ZoomSlider->SetPosition(percent);
    }
    layoutContent();
    // Follows the layout, which has just given the picture control the new size that is passed on
    // here.
    if (style == mfsPicture)
        sharpenPicture(Image1->size());
    ZoomIn->setEnabled(CanZoomIn(Image1->width(), scale));
    ZoomOut->setEnabled(CanZoomOut(Image1->width(), scale));
    UpdateRegions();
}

// Places the visible control at the canvas's corner and makes the canvas just large enough for
// everything on it. Pictures and videos follow the scale: 800 x 600 at 0.5 gives 400 x 300. A
// document card keeps its size.
void TEditMultimediaForm::layoutContent()
{
    const QSize content(int(std::lround(OrigWidth * scale)), int(std::lround(OrigHeight * scale)));
    switch (style) {
    case mfsPicture:
        Image1->setGeometry(QRect(QPoint(0, 0), content));
        break;
    case mfsOLE:
    case mfsSound:
        DocumentCard->setGeometry(QRect(QPoint(0, 0), DocumentCard->size()));
        break;
    case mfsVideo:
        if (VideoPanel)
            VideoPanel->setGeometry(QRect(QPoint(0, 0), content));
        break;
    case mfsURL:
        break;
    }
    QRect bounds;
    // isVisibleTo asks whether the control would show together with the canvas. Plain isVisible
    // would be false for all of them until the window itself is shown, and the first layout would
    // find nothing.
    for (QWidget* child : {Image1, DocumentCard, VideoPanel, static_cast<QWidget*>(Notice)})
        if (child && child->isVisibleTo(m_canvas))
            bounds |= child->geometry();
    // Tags may reach past the picture: a name button that ends at row 320 below a picture 300 high
    // makes the canvas 320 high, so it can be scrolled to.
    for (QWidget* tag : m_tags)
        bounds |= tag->geometry();
    m_canvas->resize(bounds.size().expandedTo({1, 1}));
}

// The largest content size for which the window stays on the free area. FitRoom, when set,
// replaces the whole computation.
QSize TEditMultimediaForm::room() const
{
    if (FitRoom)
        return *FitRoom;
    // The room the main window leaves below its commands, where the viewer opens and is kept;
    // without a main window, the screen's.
    QRect free = CommandFreeArea();
    if (free.isEmpty()) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QMargins frame = expectedFrame(this);
    // A window not shown yet will be placed within that room: all of it is there. A shown
    // one has what lies right of and below its corner.
    const QRect outer = frameGeometry();
    // A window that begins left of or above the free area counts as starting at its edge, or the
    // room would come out larger than the area.
    const int left = isVisible() ? std::max(outer.left() - free.left(), 0) : 0;
    const int top = isVisible() ? std::max(outer.top() - free.top(), 0) : 0;
    // From a free width of 1600, a window 100 to the right with side frames of 8 keeps 1600 - 100
    // - 8 - 8 = 1484. The height also gives up the status bar and the title line.
    return {free.width() - left - frame.left() - frame.right(),
            free.height() - top - frame.top() - frame.bottom() - StatusBar->sizeHint().height()
                - m_titleLine->sizeHint().height() - 3};
}

// Sizes the window around the scaled content plus the margin, within room(). A maximized or
// full-screen window keeps its size.
void TEditMultimediaForm::resizeToContent(int margin)
{
    if (isMaximized() || isFullScreenView())
        return;
    const QSize limit = room();
    // Limited to the room first and raised to the minimum afterwards, so the minimum wins when the
    // two conflict. resize then adds the status bar and title line, which room() had taken off.
    QSize content = (style == mfsPicture ? Image1->size() : QSize(OrigWidth, OrigHeight) * scale)
                        .grownBy({0, 0, margin, margin});
    // Never narrower than its caption in the title bar (a short missing file's window).
    content = content.boundedTo(limit).expandedTo(
        {std::max(minimumWidth(), std::min(widthForTitle(this), limit.width())), 120});
    resize(content.width(),
           content.height() + StatusBar->sizeHint().height() + m_titleLine->sizeHint().height());
}

// Keeps the point in the middle of the viewport there after a zoom by ratio. With a page of 400
// and a value of 100 the middle is at 300; doubled it lies at 600, so the new value is 600 - 200 =
// 400. The content must have its new size by then, as a scroll bar cuts values to its range.
void TEditMultimediaForm::keepCentred(double ratio)
{
    for (QScrollBar* bar : {ScrollBox->horizontalScrollBar(), ScrollBox->verticalScrollBar()}) {
        const double half = bar->pageStep() / 2.0;
        bar->setValue(int(std::lround(ratio * (bar->value() + half) - half)));
    }
}

void TEditMultimediaForm::ZoomInExecute()
{
    Timer1->stop();
    setscale(scale * 2);
    // The window grows with the content, as far as the screen allows.
    const QSize content = style == mfsPicture ? Image1->size() : QSize(OrigWidth, OrigHeight) * scale;
    // The window is resized only when the content no longer fits; a larger window around a small
    // picture stays as the user left it.
    if (content.width() > ScrollBox->viewport()->width() || content.height() > ScrollBox->viewport()->height())
        resizeToContent(16);
    // Comes after the resizing, which changes the page step the calculation starts from.
    keepCentred(2);
}

void TEditMultimediaForm::ZoomOutExecute()
{
    Timer1->stop();
    setscale(scale / 2);
    keepCentred(0.5);
    const QSize content = Image1->size().grownBy({0, 0, 4, 4});
    // The window shrinks once the whole picture fits into it; as long as parts are scrolled out of
    // view it keeps its size.
    if (content.width() <= ScrollBox->viewport()->width()
        && content.height() <= ScrollBox->viewport()->height())
        resizeToContent(4);
}

void TEditMultimediaForm::ZoomFitExecute()
{
    Timer1->stop();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1024, 768);
    // The scale is set before the window is resized, because the window takes its size from the
    // scaled content. In full screen resizeToContent returns at once, and just the scale changes.
    setscale(FitScale({OrigWidth, OrigHeight}, room(), screenSize, isFullScreenView()));
    resizeToContent(4);
}

// Switches full screen on or off. A video is stopped before the switch, then gets its output
// attached again and is started; a sound that is playing goes on without a break. Title line,
// status bar and scroll frame give way to the picture while full screen lasts.
void TEditMultimediaForm::FullScreenExecute()
{
    const bool entering = !isFullScreenView();
    const bool video = style == mfsVideo && playerHoldsMine();
    if (video)
        TMediaPlayback::shared().stop();
    m_titleLine->setVisible(!entering);
    StatusBar->setVisible(!entering);
    ScrollBox->setFrameShape(entering ? QFrame::NoFrame : QFrame::StyledPanel);
    QPalette colours = ScrollBox->palette();
    colours.setColor(QPalette::Window,
                     entering || style == mfsVideo ? Qt::black : palette().color(QPalette::Window));
    ScrollBox->setPalette(colours);
    if (entering) {
        showFullScreen();
        // As a shortcut Escape reaches this command before keyPressEvent sees it, so it leaves
        // full screen instead of closing the viewer. The other branch sets F11 alone again.
        FullScreen->setShortcuts({Qt::Key_Escape, Qt::Key_F11});
        SlideshowAuto->setShortcut(Qt::Key_Space);
        FullScreenButton->adjustSize();
        // The window may not have its final width yet; resizeEvent puts the button right when it
        // has.
        FullScreenButton->move(width() - FullScreenButton->width() - 20, 20);
        FullScreenButton->raise();
        FullScreenButton->show();
        Timer1->start(kButtonHideMs);
    } else {
        showNormal();
        FullScreen->setShortcut(Qt::Key_F11);
        SlideshowAuto->setShortcut(QKeySequence());
        FullScreenButton->hide();
    }
    // Fitted after the switch, since the scale for full screen is worked out differently from that
    // for a window.
    ZoomFitExecute();
    if (style == mfsVideo || style == mfsSound) {
        if (style == mfsVideo)
            PrepareMediaplayer();
        if (!TMediaPlayback::shared().running())
            WavPlayExecute();
    }
    enableMenus();
}

void TEditMultimediaForm::EditMediumExecute()
{
    Timer1->stop();
    if (!curmm)
        return;
    // Programs and scripts named by a family file are never started.
    OpenAddress(GetFilename());
    // Another program may now change the file unseen, so release reports the medium as changed
    // even if the tree was not.
    m_fileOpenedOutside = true;
}

void TEditMultimediaForm::ShowMetadataExecute()
{
    if (curmm && ShowMetadata->isEnabled())
        ShowMediumMetadata(this, GetFilename(), naturalSize(), Metadata);
}

// Runs at each keystroke and writes the title straight into the medium, so there is nothing to be
// saved at closing. A text equal to the stored title leaves the modification time and the tree
// untouched.
void TEditMultimediaForm::TitleEditChange()
{
    updateCaption();
    if (!curmm || curmm->title == TitleEdit->text())
        return;
    curmm->title = TitleEdit->text();
    // A changed title is a change of the tree: it must not be lost at closing.
    curmm->Modification = NowDateTime();
    TreeTouch();
}

// ---- person tags

void TEditMultimediaForm::UpdateRegions()
{
    // The list is emptied before its widgets are deleted, so that layoutContent cannot come upon a
    // deleted tag.
    for (QWidget* tag : std::exchange(m_tags, {}))
        delete tag;
    if (!ShowPersons->isChecked() || style != mfsPicture) {
        // Without tags the canvas may become smaller again, so it is laid out here too.
        layoutContent();
        return;
    }
    const QFont tagFont = DialogFont(font());
    const int buttonHeight = QFontMetrics(tagFont).height() + 8;
    for (int i = 0; i < int(Metadata.regions.size()); ++i) {
        const TRegion& region = Metadata.regions[std::size_t(i)];
        // The region is turned into canvas pixels for the current scale, which is why setscale
        // builds all tags anew.
        const QRect area = TagRectangle(region.x, region.y, region.dx, region.dy, naturalSize(), scale);
        auto* frame = new TTagFrame(m_canvas);
        frame->setObjectName(QStringLiteral("TagFrame%1").arg(i));
        frame->setGeometry(area);
        frame->setToolTip(region.name);
        frame->setCursor(Qt::PointingHandCursor);
        auto* button = new QPushButton(region.name, m_canvas);
        button->setObjectName(QStringLiteral("TagButton%1").arg(i));
        button->setFlat(true);
        button->setAutoFillBackground(true);
        button->setFont(tagFont);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: none; }")
                                  .arg(kTagColour.name()));
        // QRect's bottom is its last row, so + 1 gives the first row below and + 2 a gap: a tag at
        // 100 with a height of 50 ends in row 149, and its button starts at 152.
        button->setGeometry(area.left(), area.bottom() + 1 + 2, area.width(), buttonHeight);
        // The index is kept, not the region, which could be gone by the time of the click;
        // ClickRegion checks it against the current list.
        connect(button, &QPushButton::clicked, this, [this, i] { ClickRegion(i); });
        frame->installEventFilter(this);
        // By this property eventFilter tells a tag's frame from the other widgets it watches and
        // learns which region was clicked.
        frame->setProperty("regionIndex", i);
        for (QWidget* tag : {static_cast<QWidget*>(frame), static_cast<QWidget*>(button)}) {
            // Widgets added to a parent that is already visible stay hidden until shown; raised,
            // they lie above the picture.
            tag->show();
            tag->raise();
            m_tags.push_back(tag);
        }
    }
    layoutContent();
}

void TEditMultimediaForm::ClickRegion(int index)
{
    if (index < 0 || index >= int(Metadata.regions.size()))
        return;
    PersonPicker* picker = personPicker();
    if (!picker)
        return;
    // The tag holds just a name, not a link to a person, so the picker opens narrowed to matching
    // names and the user decides. Without a choice nothing happens.
    const QString condition = NameMatchCondition(Metadata.regions[std::size_t(index)].name);
    TIndividual* person =
        picker->SelectIndi(modeSelect, getLNG(5010), genderDontCare, nullptr, QString(), condition);
    if (person)
        if (MainWindowPort* port = mainWindowPort())
            port->ShowObject(person);
}

// ---- slide show

std::vector<TMultimedia*> TEditMultimediaForm::slideShowItems() const
{
    // Read from the list's model at each call, so the show follows the order the list has now. A
    // row without a medium gives a null entry and keeps its place, so that positions equal row
    // numbers.
    std::vector<TMultimedia*> items;
    if (!slideshowlist || !slideshowlist->model())
        return items;
    const QAbstractItemModel* model = slideshowlist->model();
    const QModelIndex root = slideshowlist->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row)
        items.push_back(
            static_cast<TMultimedia*>(model->index(row, 0, root).data(kMediumRole).value<void*>()));
    return items;
}

void TEditMultimediaForm::updateSlideShowActions(bool enabled)
{
    for (QAction* action : {SlideshowNext, SlideshowPrev, SlideshowAuto})
        action->setEnabled(enabled);
}

// Finds the current medium in the list, or gives -1 when it is not there. A list dropped here is
// not taken up again: later calls find no items and switch the slide commands off.
int TEditMultimediaForm::slideShowPosition()
{
    // The list goes with its window; a hidden window counts as closed.
    if (slideshowlist && (!slideshowform || !slideshowform->isVisible()))
        slideshowlist = nullptr;
    const std::vector<TMultimedia*> items = slideShowItems();
    updateSlideShowActions(!items.empty());
    for (int i = 0; i < int(items.size()); ++i)
        if (items[std::size_t(i)] == curmm)
            return i;
    return -1;
}

TMultimedia* TEditMultimediaForm::GetSlideShowNext()
{
    // Asked before the items are read, as this call may drop the list they come from.
    const int position = slideShowPosition();
    return SlideShowStep(slideShowItems(), position, 1, slideshowstyleset, curmm);
}

void TEditMultimediaForm::SlideshowNextExecute()
{
    setmmfile(GetSlideShowNext());
    // Starting the timer again gives a slide chosen by hand its full time, instead of what was
    // left of the one before.
    if (Slideshow->isActive())
        Slideshow->start(SlideShowFrameDelay * 1000);
}

void TEditMultimediaForm::SlideshowPrevExecute()
{
    const int position = slideShowPosition();
    // A medium that is not in the list has no predecessor.
    if (position < 0)
        return;
    setmmfile(SlideShowStep(slideShowItems(), position, -1, slideshowstyleset, curmm));
}

// Starts or stops the automatic show. The check mark is set from the timer's state in both cases,
// whatever the click did to it.
void TEditMultimediaForm::SlideshowAutoExecute()
{
    if (Slideshow->isActive()) {
        Slideshow->stop();
        SlideshowAuto->setChecked(false);
        enableMenus();
        return;
    }
    // At least a second: a delay of 0 would make the timer fire without pause.
    Slideshow->start(std::max(1, SlideShowFrameDelay) * 1000);
    SlideshowAuto->setChecked(true);
    // A sound on screen that is not playing is heard before the show moves on; otherwise the next
    // slide comes at once.
    if (style == mfsSound && !TMediaPlayback::shared().running())
        WavPlayExecute();
    else
        SlideshowNextExecute();
    enableMenus();
}

// Decides whether the show may move on now. When it has to wait it simply returns: the timer keeps
// repeating, and MediaPlayer1Notify asks again when the player reports something.
void TEditMultimediaForm::SlideshowTimer()
{
    TMultimedia* next = GetSlideShowNext();
    TMediaPlayback& player = TMediaPlayback::shared();
    if (player.running()) {
        // A video plays to its end; the next sound or video waits for the one playing.
        if (style == mfsVideo && playerHoldsMine())
            return;
        // With no next medium the test counts as a picture, which does not wait for the player.
        const TMediaFormStyle nextStyle = next ? getFormatstyle(next->format) : mfsPicture;
        if ((nextStyle == mfsSound || nextStyle == mfsVideo)
            && ResolveMediaFile(next->filename) != player.file())
            return;
    }
    SlideshowNextExecute();
}

// ---- sound and video

bool TEditMultimediaForm::playerHoldsMine() const
{
    // Compared by file, not by owner: the player may have been opened for another viewer since. An
    // empty name on the player's side does not count as a match.
    const TMediaPlayback& player = TMediaPlayback::shared();
    return curmm && !player.file().isEmpty() && player.file() == GetFilename();
}

void TEditMultimediaForm::PrepareMediaplayer()
{
    TMediaPlayback& player = TMediaPlayback::shared();
    // Opening also makes this viewer the player's owner, by which release later knows that it has
    // to close the player, and sets the function that reports changes.
    player.open(GetFilename(), this, [this] { MediaPlayer1Notify(); });
    if (style == mfsVideo && VideoPanel) {
        player.setVideoOutput(VideoPanel);
        // The video's own size is known only once it plays; until then a 16:9 panel.
        const QSize natural = VideoPanel->sizeHint();
        // A panel without a size hint reports -1, so sizes of zero and below take the stand-by of
        // 640 x 360.
        OrigWidth = natural.width() > 0 ? natural.width() : 640;
        OrigHeight = natural.height() > 0 ? natural.height() : 360;
    }
}

void TEditMultimediaForm::WavPlayExecute()
{
    if (!curmm || !TMediaPlayback::available())
        return;
    // Prepared at each start, because another viewer may have used the shared player in the
    // meantime.
    PrepareMediaplayer();
    TMediaPlayback& player = TMediaPlayback::shared();
    if (!player.running()) {
        if (player.atEnd())
            player.stop();
        player.play();
    }
    updatePlayActions();
}

void TEditMultimediaForm::WavPauseExecute()
{
    // The check keeps this window's buttons from halting what another viewer plays.
    if (playerHoldsMine())
        TMediaPlayback::shared().pause();
    updatePlayActions();
}

void TEditMultimediaForm::WavStopExecute()
{
    if (playerHoldsMine())
        TMediaPlayback::shared().stop();
    updatePlayActions();
}

void TEditMultimediaForm::MediaPlayer1Notify()
{
    updatePlayActions();
    // Deferred so that the player's own call returns first; the next slide may open another file
    // in the same player.
    if (Slideshow->isActive())
        QTimer::singleShot(0, this, [this] { SlideshowTimer(); });
}

// Play is offered while this viewer's file is not running, pause and stop while it is. Another
// viewer's playback counts as not running here.
void TEditMultimediaForm::updatePlayActions()
{
    const TMediaPlayback& player = TMediaPlayback::shared();
    const bool running = playerHoldsMine() && player.running();
    WavPlay->setEnabled(TMediaPlayback::available() && !running);
    WavPause->setEnabled(running);
    WavStop->setEnabled(running);
    if (playerHoldsMine())
        ZoomLabel->setText(PlayLengthText(player.duration()));
    enableMenus();
}

// ---- window

void TEditMultimediaForm::Panel1Resize()
{
    const QFontMetrics metrics = FileLabel->fontMetrics();
    const int room = FileLabel->contentsRect().width();
    QString shown = ShortenedFileName(m_fileName, metrics, room);
    // In a narrow viewer even ".../name" may not fit: the bare name then loses its middle,
    // keeping its start and extension, instead of being cut off mid-letter (the tooltip
    // holds the whole name).
    if (metrics.horizontalAdvance(shown) > room) {
        // The last of the three separators ends the folder part: in "C:\Photos\a.jpg" it stands at
        // 9, leaving "a.jpg". With none of them split stays -1, and the whole name is taken.
        qsizetype split = -1;
        for (QChar separator : {QChar(u'\\'), QChar(u'/'), QChar(u':')})
            split = std::max(split, m_fileName.lastIndexOf(separator));
        shown = metrics.elidedText(m_fileName.mid(split + 1), Qt::ElideMiddle, room);
    }
    FileLabel->setText(shown);
}

void TEditMultimediaForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Panel1Resize();
    if (isFullScreenView() && FullScreenButton->isVisible())
        FullScreenButton->move(width() - FullScreenButton->width() - 20, 20);
}

void TEditMultimediaForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Just the first show translates again; after that a change of language arrives through
    // event().
    if (!std::exchange(m_placed, true))
        translate();
    Panel1Resize();
    enableMenus();
}

void TEditMultimediaForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // With several viewers open, the commands follow the one that becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        enableMenus();
}

bool TEditMultimediaForm::event(QEvent* event)
{
    // Sent after a switch of language; taken here and not passed on.
    if (event->type() == kAfterTranslationEvent) {
        translate();
        return true;
    }
    // Brings the button back and starts its time anew. Moves over the picture or card do the same
    // in eventFilter.
    if (event->type() == QEvent::MouseMove && isFullScreenView()) {
        FullScreenButton->show();
        FullScreenButton->raise();
        Timer1->start(kButtonHideMs);
    }
    return QWidget::event(event);
}

// Serves three kinds of watched widgets: the file label, the tag frames, and the picture with the
// document card. Apart from double clicks on the last two, false is returned, so the widgets still
// get their events.
bool TEditMultimediaForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FileLabel) {
        if (event->type() == QEvent::Resize)
            Panel1Resize();
        return false;
    }
    if (watched->property("regionIndex").isValid()) {
        if (event->type() == QEvent::MouseButtonRelease)
            ClickRegion(watched->property("regionIndex").toInt());
        return false;
    }
    if (watched != Image1 && watched != DocumentCard)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            widget->setCursor(programCursor(2));
            // Global coordinates, because the picture itself moves under the pointer while it is
            // dragged, and local ones would jump with it.
            m_downPoint = mouse->globalPosition().toPoint();
            m_downScroll = {ScrollBox->horizontalScrollBar()->value(),
                            ScrollBox->verticalScrollBar()->value()};
            // DownMode is 0 without a press, 1 after it and 2 once the drag has begun.
            DownMode = 1;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (isFullScreenView()) {
            FullScreenButton->show();
            FullScreenButton->raise();
            Timer1->start(kButtonHideMs);
        }
        const QPoint now = mouse->globalPosition().toPoint();
        // A move without the button ends a drag whose release did not arrive here.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            DownMode = 0;
            widget->setCursor(programCursor(1));
        } else if (DownMode == 1
                   && ((now - m_downPoint).manhattanLength() > 0
                       && (std::abs(now.x() - m_downPoint.x()) > kDragThreshold
                           || std::abs(now.y() - m_downPoint.y()) > kDragThreshold))) {
            // The pointer must leave the threshold on one axis: 4 pixels are still a click, 5
            // begin a drag. From then on mode 2 holds, even if the pointer comes back.
            DownMode = 2;
        }
        if (DownMode == 2)
            panBy(m_downPoint, now);
        break;
    }
    case QEvent::MouseButtonRelease:
        DownMode = 0;
        widget->setCursor(programCursor(1));
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == Image1)
            EditMedium->trigger();
        // Taken in both cases; on the card a double click does nothing, as the card has its own
        // button for opening.
        return true;
    default:
        break;
    }
    return false;
}

// Works from the scroll values of the press, so rounding or the ends of the range do not add up
// during a drag. Pressed at x = 300 with a scroll of 200, a pointer at 250 gives 200 + 300 - 250 =
// 250.
void TEditMultimediaForm::panBy(QPoint from, QPoint to)
{
    // The grabbed point stays under the pointer.
    ScrollBox->horizontalScrollBar()->setValue(m_downScroll.x() + from.x() - to.x());
    ScrollBox->verticalScrollBar()->setValue(m_downScroll.y() + from.y() - to.y());
}

void TEditMultimediaForm::closeEvent(QCloseEvent* event)
{
    // Must come before the window is deleted; the destructor's own call then finds the work done.
    release(true);
    QWidget::closeEvent(event);
}

// Escape closes the viewer as it closes the other record windows; in full screen the full-screen
// command takes it first and only leaves full screen.
void TEditMultimediaForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !isFullScreenView()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Ends the viewer's hold on player and medium, once. notify tells an ordinary closing, which
// announces changes and updates the commands, from deletion along with the other windows, which
// does neither.
void TEditMultimediaForm::release(bool notify)
{
    if (std::exchange(m_released, true))
        return;
    Slideshow->stop();
    TMediaPlayback& player = TMediaPlayback::shared();
    // Closed only by its owner, so that a viewer going away does not cut off another one's
    // playback.
    if (player.owner() == this)
        player.close();
    // Emptied before anything is announced, so code called from here on finds a viewer without a
    // medium.
    TMultimedia* medium = std::exchange(curmm, nullptr);
    // No step of the viewer accepts a medium made for it: closing the viewer does, so that
    // the media lists show it from now on.
    const bool accepted = medium && medium->xref_id == QByteArrayLiteral("@TEMPORARY@");
    // Happens without notify too: a medium is kept even when its viewer is deleted unannounced.
    if (accepted)
        medium->xref_id.clear();
    if (!medium || !notify)
        return;
    // A medium only looked at changes nothing: the media lists are not filled again. The
    // commands follow the viewer's going in any case (its ribbon tab goes with it).
    if (accepted || m_fileOpenedOutside || TreeChangeCount() != m_changesAtOpen)
        AnnounceMediumChanged(medium);
    if (MainWindowPort* port = mainWindowPort())
        port->EnableMenus(false);
}

// The medium is about to go, so the viewer lets go of it and counts as released before closing.
// Otherwise release would still write to the record and announce it.
void TEditMultimediaForm::recordRemoved(const void* record)
{
    if (record && record == curmm) {
        curmm = nullptr;
        m_released = true;
        close();
    }
}

void TEditMultimediaForm::treeClosing()
{
    // As for a removed record, but whatever the viewer shows: all records go with the tree.
    curmm = nullptr;
    m_released = true;
    close();
}

} // namespace tuvo
