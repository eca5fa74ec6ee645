/*
 * Saves a window's rendering as a picture in the build folder and lists the visible controls whose
 * text would be cut off or that lie outside their parent. Each control is measured by its most
 * specific kind, comparing the room its text needs with the room it has.
 */
#include "support/Screenshot.h"

#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace testenv {

bool SaveScreenshot(QWidget* window, const QString& fileName)
{
    const QString folder = buildDir() + QStringLiteral("/screenshots");
    // The folder is made on first use; save picks the picture format from the file name's
    // extension.
    QDir().mkpath(folder);
    return window->grab().save(folder + u'/' + fileName);
}

QStringList ClippedControls(QWidget* window)
{
    QStringList clipped;
    const auto check = [&clipped](bool fits, const QWidget* control, const char* what) {
        if (!fits) {
            clipped.append(control->objectName() + QStringLiteral(": ") + QLatin1String(what));
        }
    };
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Controls hidden themselves or inside a hidden ancestor are skipped.
        if (!control->isVisibleTo(window)) {
            continue;
        }
        check(control->parentWidget()->rect().contains(control->geometry()), control, "outside its parent");
        const QFontMetrics metrics = control->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap() && !label->text().isEmpty()) {
            // A wrapped text needs its longest word across and all its lines down.
            check(label->minimumSizeHint().width() <= label->width(), control, "word too wide");
            check(label->heightForWidth(label->width()) <= label->height(), control, "text too high");
        } else if (label && !label->text().isEmpty()) {
            check(label->sizeHint().width() <= label->width(), control, "text too wide");
            check(metrics.height() <= label->height(), control, "text too high");
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            const QString caption = QString(button->text()).remove(u'&');
            check(metrics.horizontalAdvance(caption) + 8 <= button->width(), control, "caption too wide");
        } else if (auto* option = qobject_cast<QAbstractButton*>(control)) {
            check(option->sizeHint().width() <= option->width(), control, "caption too wide");
            // Two pixels of slack are allowed in height.
            check(option->sizeHint().height() <= option->height() + 2, control, "caption too high");
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            // 16 pixels are allowed beside the title.
            check(metrics.horizontalAdvance(frame->title()) + 16 <= frame->width(), control, "title too wide");
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            check(metrics.height() <= field->height(), control, "text too high");
        }
    }
    return clipped;
}

} // namespace testenv
