#include "shell/WelcomePanel.h"

#include "settings/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tuvo {

namespace {

// The tree of the animation: three generations, a child at the bottom, its parents and
// grandparents above; the frames light up the child first and then its ancestors.
struct TWelcomeBox {
    double x, y; // centre, in a 220 x 170 picture
    int generation;
};
constexpr TWelcomeBox kWelcomeBoxes[] = {
    {110, 145, 0},                              // child
    {60, 95, 1},   {160, 95, 1},                // parents
    {30, 35, 2},   {85, 35, 2},                 // father's parents
    {135, 35, 2},  {190, 35, 2},                // mother's parents
};
constexpr int kWelcomeParent[] = {-1, 0, 0, 1, 1, 2, 2}; // the box each box descends to

QColor welcomeColor(int generation, bool lit)
{
    static const QColor colors[] = {QColor(0x2b, 0x6c, 0xb0), QColor(0x3d, 0x8f, 0x6a), QColor(0xc0, 0x7a, 0x2a)};
    return lit ? colors[generation] : QColor(0xd5, 0xdc, 0xe6);
}

} // namespace

TWelcomeAnimation::TWelcomeAnimation(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void TWelcomeAnimation::advance()
{
    m_frame = (m_frame + 1) % kFrameCount;
    update();
}

void TWelcomeAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Boxes light up one by one over the first seven frames and stay lit for the rest.
    const int lit = std::min(m_frame + 1, int(std::size(kWelcomeBoxes)));
    const double sx = width() / 220.0;
    const double sy = height() / 170.0;
    auto centre = [&](int i) { return QPointF(kWelcomeBoxes[i].x * sx, kWelcomeBoxes[i].y * sy); };
    for (int i = 1; i < int(std::size(kWelcomeBoxes)); ++i) {
        const QPointF from = centre(i);
        const QPointF to = centre(kWelcomeParent[i]);
        const double middle = (from.y() + to.y()) / 2;
        QPainterPath path(from);
        path.lineTo(from.x(), middle);
        path.lineTo(to.x(), middle);
        path.lineTo(to);
        painter.setPen(QPen(i < lit ? QColor(0x8a, 0x9b, 0xb3) : QColor(0xe1, 0xe6, 0xee), 2 * sx));
        painter.drawPath(path);
    }
    for (int i = 0; i < int(std::size(kWelcomeBoxes)); ++i) {
        const bool on = i < lit;
        const QSizeF size(i == 0 ? 56 * sx : 44 * sx, 28 * sy);
        const QRectF box(centre(i) - QPointF(size.width() / 2, size.height() / 2), size);
        const QColor color = welcomeColor(kWelcomeBoxes[i].generation, on);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, color.lighter(on ? 125 : 104));
        fill.setColorAt(1, color);
        painter.setPen(QPen(color.darker(115), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 5 * sx, 5 * sx);
        // A head and shoulders in every lit box.
        if (on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 215));
            const QPointF head(box.center().x(), box.top() + box.height() * 0.36);
            const double r = box.height() * 0.16;
            painter.drawEllipse(head, r, r);
            painter.drawChord(QRectF(head.x() - 2.2 * r, head.y() + 1.3 * r, 4.4 * r, 3.6 * r), 0, 180 * 16);
        }
    }
}

TWelcomePanel::TWelcomePanel(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("AnimationPanel"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#AnimationPanel { background: white; border: 1px solid #c9d3e0; border-radius: 8px; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 20, 28, 20);
    layout->setSpacing(24);
    Animation = new TWelcomeAnimation(this);
    Animation->setObjectName(QStringLiteral("Animation"));
    AnimationLabel = new QLabel(this);
    AnimationLabel->setObjectName(QStringLiteral("AnimationLabel"));
    AnimationLabel->setTextFormat(Qt::RichText);
    AnimationLabel->setWordWrap(true);
    AnimationLabel->setMinimumWidth(330);
    AnimationLabel->setMaximumWidth(380);
    layout->addWidget(Animation, 0, Qt::AlignVCenter);
    layout->addWidget(AnimationLabel, 1, Qt::AlignVCenter);
    AnimationTimer.setInterval(250);
    connect(&AnimationTimer, &QTimer::timeout, this, [this] {
        if (isVisible())
            Animation->advance();
    });
    hide();
}

void TWelcomePanel::start()
{
    AnimationLabel->setText(getLNG(5996));
    adjustSize();
    show();
    AnimationTimer.start();
}

void TWelcomePanel::stop()
{
    if (!isVisible() && !AnimationTimer.isActive())
        return;
    hide();
    AnimationTimer.stop();
}

} // namespace tuvo
