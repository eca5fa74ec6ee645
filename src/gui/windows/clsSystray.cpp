/*
 * Builds the notification-area icon and its menu afresh on each ToSystray, after CleanUp has
 * removed any previous pair. The menu's three entries emit SendChosen, ShowChosen and QuitChosen
 * directly, and only a plain click, reported as Trigger, becomes LeftClicked.
 */
#include "gui/windows/clsSystray.h"

#include "core/services/bsLanguage.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace {

// An 80-character tooltip is shown as its first 63 characters.
constexpr qsizetype ToolTipLength = 63;

// Message numbers.
constexpr qint32 SendEntry = 74;
constexpr qint32 ShowEntry = 75;
constexpr qint32 QuitEntry = 76;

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
    mMenu = std::make_unique<QMenu>();
    mMenu->addAction(bsLanguage::GetText(SendEntry), this, &clsSystray::SendChosen);
    mMenu->addAction(bsLanguage::GetText(ShowEntry), this, &clsSystray::ShowChosen);
    mMenu->addSeparator();
    mMenu->addAction(bsLanguage::GetText(QuitEntry), this, &clsSystray::QuitChosen);
    mIcon->setContextMenu(mMenu.get());
    // The middle button and the double click do nothing.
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
        // The icon is hidden before it is destroyed, and destroyed before the menu it points to.
        mIcon->hide();
        mIcon.reset();
    }
    mMenu.reset();
}
