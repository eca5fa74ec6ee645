/*
 * Startup helpers that read what the command line asks for, restart the program, look for another
 * running copy and locate the help file. Restart builds its command from the program's folder,
 * file name and current arguments plus the restart switch, and hands it to a replaceable starter,
 * QProcess::startDetached unless SetProcessStarter installed another. Any failure while restarting
 * ends in an error log line instead of an exception.
 */
#include "core/services/StartupHelpers.h"

#include "core/platform/ProgramError.h"
#include "core/platform/ProgramFile.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/globals.h"
#include "core/transport/PhoneLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <unistd.h>

namespace {

bool startDetached(const bsHelper::RestartCommand& command)
{
    return QProcess::startDetached(command.program, command.arguments);
}

bsHelper::ProcessStarter& currentStarter()
{
    // A function-local static, set up on first use and shared by Restart and SetProcessStarter.
    static bsHelper::ProcessStarter starter = startDetached;
    return starter;
}

QStringList currentArguments()
{
    return QCoreApplication::arguments().mid(1);
}

} // namespace

namespace bsHelper {

bool HasRestartSwitch(const QStringList& arguments)
{
    // The arguments are joined and uppercased, so the switch is also found as part of a longer
    // argument.
    return arguments.join(QLatin1Char(' ')).toUpper().contains(RestartSwitch);
}

ActivationRequest ArgumentRequest(const QStringList& arguments)
{
    // A restarted program acts on no link or selection switch that was passed on to it again.
    if (HasRestartSwitch(arguments)) {
        return {};
    }
    // The first phone link wins over the selection switch, wherever each one stands.
    if (const auto link = std::find_if(arguments.begin(), arguments.end(), IsPhoneLink); link != arguments.end()) {
        return {ActivationRequest::Kind::OpenLink, *link};
    }
    if (arguments.contains(SelectionSwitch)) {
        return {ActivationRequest::Kind::Selection, {}};
    }
    return {};
}

RestartCommand MakeRestartCommand(const QString& folder, const QString& fileName, const QStringList& arguments)
{
    RestartCommand command{AddBackslash(folder) + fileName, arguments};
    // Never appended twice, so restarting a restarted program keeps a single switch.
    if (!HasRestartSwitch(arguments)) {
        command.arguments.append(RestartSwitch);
    }
    return command;
}

void Restart()
{
    try {
        if (InDevEnvironment()) {
            return;
        }
        const RestartCommand command =
            MakeRestartCommand(programfile::folder(), programfile::fileName(), currentArguments());
        if (!currentStarter()(command)) {
            throw ProgramError(ErrorNumber::FileNotFound, QStringLiteral("bsHelper"),
                               QStringLiteral("File not found: ") + command.program);
        }
    } catch (...) {
        // Every failure, even one raised while building the command, is logged here, so Restart
        // never throws.
        try {
            bsLogFile::LogError(QStringLiteral("bsHelper:Restart"), false);
        } catch (...) {
            // The error line itself could not be written: nothing more to do.
        }
    }
}

ProcessStarter SetProcessStarter(ProcessStarter starter)
{
    ProcessStarter previous = currentStarter();
    // An empty starter restores startDetached, so there is always a starter to call.
    currentStarter() = starter ? std::move(starter) : ProcessStarter(startDetached);
    return previous;
}

QString AddBackslash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool FolderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool InDevEnvironment()
{
    return IsDevEnvironmentPath(programfile::path());
}

bool IsDevEnvironmentPath(const QString& programPath)
{
    // Case-insensitive and anywhere in the path: "/opt/vbtools/pelmora" matches as well.
    return programPath.toUpper().contains(QStringLiteral("/VB"));
}

bool OtherProcessOfProgramRuns()
{
    const QString program = programfile::path();
    const QString self = QString::number(::getpid());
    // Only the numbered folders are processes: "self" and "thread-self" are this process under another name.
    const QStringList processes =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    return std::any_of(processes.begin(), processes.end(), [&](const QString& process) {
        bool numbered = false;
        // toUInt fails on named entries such as "self", which leaves numbered false.
        process.toUInt(&numbered);
        // A process counts when its exe link points to this program's file; an exe link that
        // cannot be read gives an empty target.
        return numbered && process != self &&
               QFileInfo(QStringLiteral("/proc/") + process + QStringLiteral("/exe")).symLinkTarget() == program;
    });
}

QString HelpFileIn(const QString& programFolder)
{
    const QDir beside(AddBackslash(programFolder) + QStringLiteral("help"));
    // A help folder beside the program is used first, else the installed share/pelmora/help two
    // levels up.
    const QDir help =
        beside.exists() ? beside : QDir(AddBackslash(programFolder) + QStringLiteral("../../share/pelmora/help"));
    // Only German has its own pages; every other language uses the English ones.
    const QString language = CurrentLanguage == bsLanguage::German ? QStringLiteral("de") : QStringLiteral("en");
    // cleanPath folds the "..": with the folder "/opt/pelmora/bin" and no help folder beside it,
    // the result is "/opt/share/pelmora/help/en/index.html".
    return QDir::cleanPath(help.filePath(language + QStringLiteral("/index.html")));
}

QString HelpFilePath()
{
    return HelpFileIn(programfile::folder());
}

} // namespace bsHelper
