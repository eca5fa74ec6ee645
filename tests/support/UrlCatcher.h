#pragma once
// Receives the URLs that the program asks the desktop to open (QDesktopServices::setUrlHandler).

#include <QList>
#include <QObject>
#include <QUrl>

class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};
