#include "shell/SplashScreen.h"

#include "gedcom/ProgressSink.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace tuvo {

namespace {

constexpr int kSplashWidth = 480;
constexpr int kSplashHeight = 290;

class TSplashProgress final : public ProgressSink {
public:
    explicit TSplashProgress(TSplashScreen* splash)
        : m_splash(splash)
    {
    }
    void setPosition(float percent, double) override { m_splash->setProgress(int(percent)); }
    void finish() override { m_splash->setProgress(-1); }

private:
    TSplashScreen* m_splash;
};

} // namespace

TSplashScreen::TSplashScreen(const QString& version)
    : m_version(version)
{
    setObjectName(QStringLiteral("SplashScreen"));
    redraw();
}

TSplashScreen::~TSplashScreen() = default;

void TSplashScreen::addLine(const QString& line)
{
    m_lines.append(line);
    redraw();
}

ProgressSink* TSplashScreen::progress()
{
    if (!m_progress)
        m_progress = std::make_unique<TSplashProgress>(this);
    return m_progress.get();
}

void TSplashScreen::setProgress(int percent)
{
    if (percent == m_percent)
        return;
    m_percent = percent;
    redraw();
}

void TSplashScreen::redraw()
{
    QPixmap picture(kSplashWidth, kSplashHeight);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashHeight);
    sky.setColorAt(0, QColor(0x2b, 0x5f, 0x9e));
    sky.setColorAt(1, QColor(0x17, 0x3a, 0x66));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(32, 28, kSplashWidth - 64, 56), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tuvo!"));
    QFont small = font();
    small.setPixelSize(13);
    painter.setFont(small);
    painter.setPen(QColor(0xc8, 0xd8, 0xee));
    painter.drawText(QRect(34, 84, kSplashWidth - 68, 20), Qt::AlignLeft | Qt::AlignVCenter, m_version);
    painter.setPen(QColor(0xe8, 0xef, 0xf8));
    int y = 124;
    for (const QString& line : m_lines) {
        painter.drawText(QRect(34, y, kSplashWidth - 68, 20), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 20;
    }
    if (m_percent >= 0) {
        const QRect bar(34, kSplashHeight - 24, kSplashWidth - 68, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 60));
        painter.drawRoundedRect(bar, 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRect(bar.topLeft(), QSize(bar.width() * m_percent / 100, bar.height())), 3, 3);
    }
    painter.end();
    setPixmap(picture);
    repaint();
}

} // namespace tuvo
