#pragma once

#include <QDialog>

class QListWidget;

namespace tuvo {

class TMainRibbon;

// A developer window over the main ribbon: what the resize check did ("CanResize width="
// lines), the measured group widths ("Dump"), the commands of every page with how often each
// ran ("Dump Usage"), and a button that runs the cousins chart. Nothing in the program
// opens it; controls-gallery and tests do.
class TRibbonDiagnostics : public QDialog {
    Q_OBJECT
public:
    explicit TRibbonDiagnostics(TMainRibbon* ribbon, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    void Dump();
    void DumpUsage();
    void Cousins();

private:
    TMainRibbon* m_ribbon;
    QListWidget* m_list;
};

} // namespace tuvo
