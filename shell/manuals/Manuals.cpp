/*
 * Finds the PDF manuals in the user's data folder and the program's folder, and lets the user
 * choose, fetch or delete one. ManualFiles gives bare file names and ManualPath turns a name back
 * into a path; both look in the data folder first, so that a name in both folders means the same
 * file to each. In the dialog, Build fills the list and selectionChanged carries the selected row
 * into HelpFileName, which the caller reads after the dialog closes.
 */
#include "shell/manuals/Manuals.h"

#include "controls/ProgramImages.h"
#include "settings/ProgramFiles.h"
#include "settings/Language.h"
#include "settings/ui/FormLanguage.h"
#include "settings/ui/WidgetHelpers.h"
#include "uicore/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tuvo {

// "2.1.0 beta 7" is cut at the first space to "2.1.0", then split at the dots, which gives "2-1".
QString ExpectedManualName(const QString& languageEnglishName, const QString& version)
{
    // The first two numbers of the version, joined by "-".
    const QStringList numbers = version.section(u' ', 0, 0).split(u'.');
    // value() returns an empty text for a missing number instead of failing, so version "2" gives
    // "2-".
    const QString shortVersion = numbers.value(0) + u'-' + numbers.value(1);
    return QStringLiteral("tuvo-") + languageEnglishName + u'-' + shortVersion + QStringLiteral(".pdf");
}

QStringList ManualFiles()
{
    QStringList names;
    for (const QString& folder : {programLocations().dataFolder, programLocations().programFolder}) {
        if (folder.isEmpty())
            continue;
        const QStringList found =
            QDir(folder).entryList({QStringLiteral("tuvo-*.pdf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // A manual present in both folders is listed once, even when the names differ in case; the
        // spelling found first stays.
        for (const QString& name : found)
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
    }
    // Needed although each folder's names arrive sorted, because the second folder's are appended
    // to the first's.
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString ManualPath(const QString& name)
{
    for (const QString& folder : {programLocations().dataFolder, programLocations().programFolder})
        if (!folder.isEmpty() && QFile::exists(folder + u'/' + name))
            return folder + u'/' + name;
    return {};
}

QString ManualDisplayName(const QString& fileName)
{
    // The search pattern ignores case but this test does not: "tuvo-German-2-1.pdf" is shown as
    // "German-2-1", "Tuvo-German-2-1.pdf" as "Tuvo-German-2-1".
    QString shown = fileName.startsWith(QLatin1String("tuvo-")) ? fileName.mid(5) : fileName;
    const qsizetype dot = shown.lastIndexOf(u'.');
    return dot < 0 ? shown : shown.left(dot);
}

// Leaves the list empty: the owner sets downloadManuals if wanted and calls Build before showing
// the dialog.
THelpSelectFileForm::THelpSelectFileForm(const TProgramImageLists* images, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HelpSelectFileForm"));
    SetTag(this, 5998);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    FileList = new QListWidget(this);
    row->addWidget(FileList, 1);
    auto* side = new QVBoxLayout;
    AddHelp = new QToolButton(this);
    DeleteHelp = new QToolButton(this);
    AddHelp->setObjectName(QStringLiteral("AddHelp"));
    DeleteHelp->setObjectName(QStringLiteral("DeleteHelp"));
    if (images) {
        AddHelp->setIcon(QIcon(images->Images16x16N.pixmap(16)));
        DeleteHelp->setIcon(QIcon(images->Images16x16N.pixmap(17)));
    } else {
        AddHelp->setText(QStringLiteral("+"));
        DeleteHelp->setText(QStringLiteral("-"));
    }
    side->addWidget(AddHelp);
    side->addWidget(DeleteHelp);
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    SetTag(Button1, 3000);
    Button1->setText(getLNG(3000));
    SetTag(Button2, 3001);
    Button2->setText(getLNG(3001));
    Button1->setDefault(true);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    resize(360, 280);

    connect(FileList, &QListWidget::currentRowChanged, this, &THelpSelectFileForm::selectionChanged);
    connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // The name is cleared as well, because selectionChanged has already stored the selected row's
    // file in it.
    connect(Button2, &QPushButton::clicked, this, [this] {
        HelpFileName.clear();
        reject();
    });
    connect(AddHelp, &QToolButton::clicked, this, [this] {
        // An empty std::function throws when called, so without a download service the button just
        // reads the folders again.
        if (downloadManuals)
            downloadManuals();
        Build();
    });
    connect(DeleteHelp, &QToolButton::clicked, this, [this] {
        const int row = FileList->currentRow();
        if (row < 0 || !uiServices().confirm(8541))
            return;
        // Deletes the copy ManualPath finds first. If the program's folder holds one of the same
        // name, the entry appears again after Build.
        QFile::remove(ManualPath(list.at(row)));
        Build();
    });
    SetFormLanguage(this);
}

void THelpSelectFileForm::showEvent(QShowEvent* event)
{
    // Set at each showing, so a changed application font is followed; the base handler runs after
    // it.
    setFont(DialogFont(QApplication::font()));
    QDialog::showEvent(event);
}

// Keeps list and the rows of FileList in step, as a row number is used directly as an index into
// list.
void THelpSelectFileForm::Build()
{
    HelpFileName.clear();
    list = ManualFiles();
    // While the widget is cleared and refilled its rows do not match the new list, and a signal
    // then could make selectionChanged read past its end. The single call at the end replaces the
    // blocked signals.
    const QSignalBlocker block(FileList);
    FileList->clear();
    for (const QString& name : list)
        FileList->addItem(ManualDisplayName(name));
    FileList->setCurrentRow(list.isEmpty() ? -1 : 0);
    selectionChanged();
}

// Without a row, OK and the delete button are disabled and HelpFileName is empty.
void THelpSelectFileForm::selectionChanged()
{
    const int row = FileList->currentRow();
    Button1->setEnabled(row >= 0);
    DeleteHelp->setEnabled(row >= 0);
    HelpFileName = row >= 0 ? list.at(row) : QString();
}

} // namespace tuvo
