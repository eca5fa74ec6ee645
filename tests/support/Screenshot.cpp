#include "support/Screenshot.h"

#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace testenv {

QString SaveScreenshot(QWidget* window, const QString& name)
{
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    return window->grab().save(path) ? path : QString();
}

QStringList ClippedControls(QWidget* window)
{
    QStringList clipped;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window)) {
            continue;
        }
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        bool fits = window->rect().contains(place);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            fits = fits && label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            fits = fits && button->sizeHint().width() <= button->width();
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            fits = fits && field->minimumSizeHint().height() <= field->height();
        }
        if (!fits) {
            clipped.append(control->objectName() + QStringLiteral(" at ") + QString::number(place.x()) + u',' +
                           QString::number(place.y()) + u' ' + QString::number(place.width()) + u'x' +
                           QString::number(place.height()));
        }
    }
    return clipped;
}

} // namespace testenv
