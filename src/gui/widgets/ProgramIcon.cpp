#include "gui/widgets/ProgramIcon.h"

#include <QPainter>

namespace {

const QColor TextColour(0x1f, 0x6f, 0xb5);
// The sizes drawn from the program's SVG icon at build time that the windows carry.
constexpr int IconSizes[] = {16, 22, 24, 32, 48, 64};
constexpr int LargestSize = 64;

QString iconFile(int size)
{
    return QStringLiteral(":/icons/%1.png").arg(size);
}

} // namespace

namespace ui {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : IconSizes) {
        icon.addFile(iconFile(size), QSize(size, size));
    }
    return icon;
}

QPixmap Logo(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(pixmap.rect());
    const QRectF iconArea(area.left(), area.top(), area.width(), area.height() * 0.72);
    const qreal side = std::min(iconArea.width(), iconArea.height()) * 0.9;
    painter.drawPixmap(QRectF(iconArea.center().x() - side / 2, iconArea.center().y() - side / 2, side, side),
                       QPixmap(iconFile(LargestSize)), QRectF(0, 0, LargestSize, LargestSize));
    painter.setPen(TextColour);
    // The window's own typeface: a bold face would be loaded for this word alone.
    QFont font = painter.font();
    font.setPixelSize(std::max(8, size.height() / 6));
    painter.setFont(font);
    painter.drawText(QRectF(area.left(), area.height() * 0.72, area.width(), area.height() * 0.28), Qt::AlignCenter,
                     QStringLiteral("Pelmora"));
    return pixmap;
}

} // namespace ui
