/*
 * Shows the progress of long work and records the wish to cancel it. Cancel and reject() only set
 * a flag; the window neither stops the work nor closes itself, so the code doing the work must
 * poll the flag and hide the window. The flag stays set until reset(), which has to run before the
 * window serves another piece of work.
 */
#include "shell/ProgressForm.h"

#include "settings/Language.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tuvo {

namespace {
constexpr int kTextPleaseWait = 5716;
constexpr int kTextCancel = 3001;
} // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Tuvo!"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(10);
    m_text = new QLabel(getLNG(kTextPleaseWait), this);
    m_text->setObjectName(QStringLiteral("ProgressText"));
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(getLNG(kTextCancel), this);
    m_cancel->setObjectName(QStringLiteral("ProgressCancel"));
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    setFixedWidth(380);
}

void TProgressForm::setText(const QString& text)
{
    // An unchanged text is skipped, so frequent progress calls cause no needless relayout.
    if (m_text->text() != text)
        m_text->setText(text);
}

void TProgressForm::setPercent(int percent)
{
    // Values outside the range are pulled to its ends: 140 shows as 100 and -5 as 0.
    percent = std::clamp(percent, 0, 100);
    if (m_bar->value() != percent)
        m_bar->setValue(percent);
}

int TProgressForm::percent() const
{
    // The bar is the only store of the percentage, so this is the clamped value.
    return m_bar->value();
}

void TProgressForm::reset()
{
    m_cancelled = false;
    m_bar->setValue(0);
    m_text->setText(getLNG(kTextPleaseWait));
}

void TProgressForm::reject()
{
    // Escape and the window's close button cancel the work; the window stays until the
    // work has stopped.
    m_cancelled = true;
}

} // namespace tuvo
