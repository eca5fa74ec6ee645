/*
 * Registers a throw-away browser for xdg-open: a shell script in a temporary folder, a desktop
 * entry that starts it and a mimeapps.list naming that entry as the HTML handler. The script
 * appends each page it is given to a record file that opened polls, and the destructor removes the
 * entry and the list and restores the desktop variable.
 */
#include "support/StandInBrowser.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

const QString EntryName = QStringLiteral("pelmora-test-browser.desktop");

bool writeFile(const QString& path, const QString& content)
{
    // Parent folders are made first; false unless every byte was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content.toUtf8()) == content.toUtf8().size();
}

QString record(const QTemporaryDir& folder)
{
    return folder.filePath(QStringLiteral("opened.txt"));
}

} // namespace

StandInBrowser::StandInBrowser()
    : mEntry(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications/") + EntryName),
      mMimeApps(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list")),
      mPreviousDesktop(qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP") ? std::optional(qgetenv("XDG_CURRENT_DESKTOP"))
                                                                        : std::nullopt)
{
    // xdg-open splits the entry's command at blanks without regard to quotes: the browser is a script of its own.
    const QString script = mFolder.filePath(QStringLiteral("browser"));
    // The chain stops at the first failed step and leaves mRegistered false; the script is made
    // executable for its owner only.
    mRegistered =
        mFolder.isValid() &&
        writeFile(script,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '") + record(mFolder) + QStringLiteral("'\n")) &&
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        writeFile(mEntry, QStringLiteral("[Desktop Entry]\nType=Application\nName=Test browser\nExec=") + script +
                              QStringLiteral(" %u\nMimeType=text/html;\n")) &&
        writeFile(mMimeApps, QStringLiteral("[Default Applications]\ntext/html=") + EntryName + QLatin1Char('\n'));
    // Set even when registration failed, and undone by the destructor.
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
}

StandInBrowser::~StandInBrowser()
{
    QFile::remove(mEntry);
    QFile::remove(mMimeApps);
    if (mPreviousDesktop) {
        qputenv("XDG_CURRENT_DESKTOP", *mPreviousDesktop);
    } else {
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
}

QStringList StandInBrowser::opened(int count, int timeoutMs) const
{
    QStringList entries;
    // Too few after the wait is for the caller to judge.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            entries =
                QString::fromUtf8(testenv::readFile(record(mFolder))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return entries.size() >= count;
        },
        timeoutMs));
    return entries;
}
