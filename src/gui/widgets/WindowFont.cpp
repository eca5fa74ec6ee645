#include "gui/widgets/WindowFont.h"

#include <QFontDatabase>

namespace {

const QString& windowFontFamily()
{
    // Asking the font database for a family reads the whole font configuration once.
    static const QString family =
        QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? QStringLiteral("Verdana") : QStringLiteral("DejaVu Sans");
    return family;
}

} // namespace

namespace ui {

QFont WindowFont(qreal pointSize)
{
    QFont font(windowFontFamily());
    font.setPointSizeF(pointSize);
    return font;
}

void FindWindowFontFamily()
{
    windowFontFamily();
}

} // namespace ui
