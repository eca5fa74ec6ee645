#include "gui/widgets/WindowFont.h"

#include <QFontDatabase>

namespace ui {

QFont WindowFont(qreal pointSize)
{
    static const QString family =
        QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? QStringLiteral("Verdana") : QStringLiteral("DejaVu Sans");
    QFont font(family);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace ui
