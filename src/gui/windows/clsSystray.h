#pragma once
// The program's icon in the notification area. ToSystray adds it, CleanUp (and the destructor) removes it; the
// icon is never changed in place. Only a left click on it is reported.

#include <QObject>

#include <memory>

class QIcon;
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

signals:
    void LeftClicked();

private:
    std::unique_ptr<QSystemTrayIcon> mIcon;
};
