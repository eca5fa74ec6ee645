#pragma once
// The program's icon in the notification area. ToSystray adds it, CleanUp (and the destructor) removes it; the
// icon is never changed in place. A left click is reported; a right click opens a menu to send, show the window or
// quit, in the language current when the icon was added.

#include <QObject>

#include <memory>

class QIcon;
class QMenu;
class QSystemTrayIcon;

class clsSystray : public QObject
{
    Q_OBJECT

public:
    clsSystray();
    ~clsSystray() override;

    // True when a notification area is there to hold the icon.
    static bool IsAvailable();

    // Replaces any icon shown before; the tooltip keeps its first 63 characters.
    void ToSystray(const QIcon& icon, const QString& pStrToolTip);
    void CleanUp();
    bool IconAdded() const { return mIcon != nullptr; }

    // The menu of the icon shown; null without one.
    QMenu* Menu() const { return mMenu.get(); }

signals:
    void LeftClicked();
    void SendChosen();
    void ShowChosen();
    void QuitChosen();

private:
    // Declared first, so the icon that shows it goes first.
    std::unique_ptr<QMenu> mMenu;
    std::unique_ptr<QSystemTrayIcon> mIcon;
};
