#pragma once
// A web browser registered the way a desktop registers one: a desktop entry in the user's applications folder
// ($XDG_DATA_HOME/applications), made the default for HTML pages in the user's mimeapps.list ($XDG_CONFIG_HOME).
// The desktop's opener (xdg-open) starts it with the page, and it writes down what it was asked to open. While it
// lives, xdg-open takes its desktop-neutral way, which reads exactly these files; the registration goes with it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class StandInBrowser
{
public:
    StandInBrowser();
    ~StandInBrowser();
    StandInBrowser(const StandInBrowser&) = delete;
    StandInBrowser& operator=(const StandInBrowser&) = delete;

    bool isRegistered() const { return mRegistered; }
    // What it was asked to open so far, one entry a start, once there are at least count entries or after timeoutMs.
    QStringList opened(int count, int timeoutMs) const;

private:
    QTemporaryDir mFolder;
    QString mEntry;
    QString mMimeApps;
    std::optional<QByteArray> mPreviousDesktop;
    bool mRegistered = false;
};
