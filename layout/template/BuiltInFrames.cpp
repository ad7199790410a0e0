#include "layout/template/BuiltInFrames.h"

#include "layout/template/FramePicture.h"
#include "layout/template/LayoutLog.h"

#include <QFile>

// The drawings are compiled into this static library: registering them explicitly keeps
// them whatever the linker decides to drop.
static void initFrameResources()
{
    Q_INIT_RESOURCE(frames);
    Q_INIT_RESOURCE(pictures);
}

namespace tuvo {

QStringList BuiltInFrameNames()
{
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names << QStringLiteral("CFRAME%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
    return names;
}

QStringList BuiltInPictureNames()
{
    return {QStringLiteral("HAMBURGBYNIGHT")};
}

static void registerDrawings(const QStringList& names, const QString& folder)
{
    for (const QString& name : names) {
        QFile file(QStringLiteral(":/%1/%2.svg").arg(folder, name));
        if (!file.open(QIODevice::ReadOnly)) {
            layoutDiagnostic(QStringLiteral("Built-in picture missing: %1").arg(name));
            continue;
        }
        if (const auto picture = MakeVectorPicture(file.readAll(), name))
            RegisterBuiltInFrame(name, *picture);
    }
}

void RegisterBuiltInFrames()
{
    initFrameResources();
    registerDrawings(BuiltInFrameNames(), QStringLiteral("frames"));
    registerDrawings(BuiltInPictureNames(), QStringLiteral("pictures"));
}

} // namespace tuvo
