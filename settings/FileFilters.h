#pragma once

#include "settings/ShellServices.h"

#include <QList>
#include <QString>
#include <QStringList>

// The filters of the open and save dialogs. They are built in the program's own form, pairs
// of display text and mask list all separated by "|" (masks separated by ";"), because the
// chosen filter's number means something to several callers; toQtFilters() turns them
// into what QFileDialog takes.
namespace tuvo {

QString BuildGEDCOMfilter();
// Filter 1, 2, 3 select the character set of the written file: UTF-8, ANSI, ANSEL.
QString BuildGEDCOMsavefilter();
// The import plug-ins' masks and filters join the list; without a list the shell's
// loadPlugins service gives one.
QString BuildGEDCOMopenfilter(const QList<PluginFacts>* plugins = nullptr);
QString BuildMapStoreFilter();
QString BuildGraphStoreFilter(bool WithRTF);
QString BuildMediafilter();

// "Text|*.a;*.b|All|*.*" → {"Text (*.a *.b)", "All (*.*)"}. A display text that already
// ends with its masks in brackets is kept as it is. An empty trailing piece is ignored.
QStringList toQtFilters(const QString& filter);
// The number (from 1) of a Qt filter among them, as the program's filter index counts;
// 0 when it is not there.
int filterIndexOf(const QStringList& qtFilters, const QString& selected);
// The extension of the filter entry's first mask, with its dot (".ged" for "*.ged"); empty
// for an entry without one ("*.*") and for an index out of range (counted from 1).
QString FilterExtension(const QString& filter, int filterIndex);
// A name without an extension gets the one of the filter entry.
QString WithFilterExtension(const QString& filename, const QString& filter, int filterIndex);

} // namespace tuvo
