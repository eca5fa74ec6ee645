#include "gui/windows/clsSystray.h"

#include <QSystemTrayIcon>

namespace {

constexpr qsizetype ToolTipLength = 63;

} // namespace

clsSystray::clsSystray() = default;

clsSystray::~clsSystray()
{
    CleanUp();
}

bool clsSystray::IsAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void clsSystray::ToSystray(const QIcon& icon, const QString& pStrToolTip)
{
    CleanUp();
    mIcon = std::make_unique<QSystemTrayIcon>(icon);
    mIcon->setToolTip(pStrToolTip.left(ToolTipLength));
    // The right and middle buttons and the double click do nothing.
    connect(mIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            emit LeftClicked();
        }
    });
    mIcon->show();
}

void clsSystray::CleanUp()
{
    if (mIcon) {
        mIcon->hide();
        mIcon.reset();
    }
}
