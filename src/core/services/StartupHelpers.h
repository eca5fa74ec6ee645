#pragma once
// The start-up helpers: the restart switch, the restart itself, what the arguments ask of the program, paths and the
// development-environment test.

#include "core/platform/ActivationServer.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace bsHelper {

// The switch that a restarted process carries; recognised anywhere in the arguments in any letter case.
inline const QString RestartSwitch = QStringLiteral("/RESTART");
// The switch that opens the send dialog with the selected text as recipient.
inline const QString SelectionSwitch = QStringLiteral("--selection");

// The new process that Restart starts: the program (folder and base name) with this program's own arguments as
// they came, plus the switch as one more argument, so an argument holding blanks is never split.
struct RestartCommand
{
    QString program;
    QStringList arguments;
};

using ProcessStarter = std::function<bool(const RestartCommand& command)>;

// True when the arguments, joined by blanks and upper-cased, contain "/RESTART".
bool HasRestartSwitch(const QStringList& arguments);
// What the arguments ask of the running program: the first "tel:" or "sms:" link among them opened (as a desktop or a
// browser passes it), else with --selection the selected text taken as recipient, else the window shown. A restarted
// program carries its first start's arguments and asks nothing again: the window is shown.
ActivationRequest ArgumentRequest(const QStringList& arguments);
// The command that restarts the program file in folder with the given arguments: "/RESTART" is added when absent.
RestartCommand MakeRestartCommand(const QString& folder, const QString& fileName, const QStringList& arguments);
// Starts a new process of the program with "/RESTART" (nothing in the development environment); a failure goes
// to the application log with the place "bsHelper:Restart".
void Restart();
// Replaces the function that starts the new process (tests capture the command); an empty one restores
// QProcess::startDetached. Returns the previous one.
ProcessStarter SetProcessStarter(ProcessStarter starter);

// The path with the folder separator appended unless it already ends in one.
QString AddBackslash(const QString& path);
bool FolderExists(const QString& path);
// True when the program runs from a folder whose path holds "/VB" in any letter case.
bool InDevEnvironment();
bool IsDevEnvironmentPath(const QString& programPath);
// True when another process runs the same program file as this one.
bool OtherProcessOfProgramRuns();

// The help page of the current language ("de/index.html" for German, "en/index.html" otherwise) for the program
// file in programFolder: from its folder "help" when that exists (the build folder), else from the shared data
// folder of an installation (/usr/lib/pelmora/pelmora finds /usr/share/pelmora/help).
QString HelpFileIn(const QString& programFolder);
// HelpFileIn for this program's own folder.
QString HelpFilePath();

} // namespace bsHelper
