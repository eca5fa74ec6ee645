#include "gui/widgets/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor BubbleColour(0x1f, 0x6f, 0xb5);

// A speech bubble with three dots: a text message.
void drawBubble(QPainter& painter, const QRectF& area)
{
    const qreal unit = std::min(area.width(), area.height()) / 16.0;
    const QRectF body(area.center().x() - 7 * unit, area.center().y() - 6 * unit, 14 * unit, 10 * unit);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 2.5 * unit, 2.5 * unit);
    QPainterPath tail;
    tail.moveTo(body.left() + 3 * unit, body.bottom() - unit);
    tail.lineTo(body.left() + 2.5 * unit, body.bottom() + 3.5 * unit);
    tail.lineTo(body.left() + 7 * unit, body.bottom() - unit);
    tail.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BubbleColour);
    painter.drawPath(bubble.united(tail));
    painter.setBrush(Qt::white);
    for (int dot = -1; dot <= 1; ++dot) {
        painter.drawEllipse(QPointF(body.center().x() + dot * 3.5 * unit, body.center().y()), 1.2 * unit, 1.2 * unit);
    }
}

QPixmap iconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawBubble(painter, pixmap.rect());
    return pixmap;
}

} // namespace

namespace ui {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        icon.addPixmap(iconPixmap(size));
    }
    return icon;
}

QPixmap Logo(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    const QRectF area(pixmap.rect());
    drawBubble(painter, QRectF(area.left(), area.top(), area.width(), area.height() * 0.72));
    painter.setPen(BubbleColour);
    // The window's own typeface: a bold face would be loaded for these three letters alone.
    QFont font = painter.font();
    font.setPixelSize(std::max(8, size.height() / 6));
    painter.setFont(font);
    painter.drawText(QRectF(area.left(), area.height() * 0.72, area.width(), area.height() * 0.28), Qt::AlignCenter,
                     QStringLiteral("SMS"));
    return pixmap;
}

} // namespace ui
