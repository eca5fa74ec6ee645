#include "gui/widgets/QtMessageBoxes.h"

#include "core/services/MessageBox.h"
#include "core/services/globals.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon toQtIcon(bsHelper::BoxIcon icon)
{
    switch (icon) {
    case bsHelper::BoxIcon::Error:
        return QMessageBox::Critical;
    case bsHelper::BoxIcon::Information:
        return QMessageBox::Information;
    case bsHelper::BoxIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bsHelper::BoxAnswer showBox(const QString& text, bsHelper::BoxIcon icon, bsHelper::BoxButtons buttons)
{
    const bool yesNo = buttons == bsHelper::BoxButtons::YesNo;
    QMessageBox box(toQtIcon(icon), AppTitle, text, yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    QApplication::activeWindow());
    // A box may show a gateway's answer: markup in it is shown as written, and no link in it can be followed.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A box shown while the main window is hidden must not end the program when it closes.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    const int answer = box.exec();
    if (!yesNo) {
        return bsHelper::BoxAnswer::Ok;
    }
    return answer == QMessageBox::Yes ? bsHelper::BoxAnswer::Yes : bsHelper::BoxAnswer::No;
}

} // namespace

namespace ui {

void InstallQtMessageBoxes()
{
    bsHelper::SetMessageBoxHandler(showBox);
}

} // namespace ui
