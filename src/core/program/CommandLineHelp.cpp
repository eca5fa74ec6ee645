/*
 * Answers --help, -h and --version on standard output, and reports a missing display on standard
 * error. Each function returns the exit code for the caller to end with.
 */
#include "core/program/CommandLineHelp.h"

#include "core/program/Terminal.h"
#include "core/services/ProgramVersion.h"
#include "core/services/bsLanguage.h"
#include "core/services/globals.h"

namespace {

// Message numbers.
constexpr qint32 Usage = 92;
constexpr qint32 NoDisplay = 93;

} // namespace

namespace CommandLineHelp {

bool IsRequested(const QString& firstArgument)
{
    return firstArgument == QStringLiteral("--help") || firstArgument == QStringLiteral("-h") ||
           firstArgument == QStringLiteral("--version");
}

int Run(const QString& firstArgument)
{
    // --version needs no translated text, so it returns before UseStoredLanguage is called.
    if (firstArgument == QStringLiteral("--version")) {
        bsHelper::PrintLine(stdout, AppTitle + QLatin1Char(' ') + bsHelper::VersionText());
        return 0;
    }
    bsHelper::UseStoredLanguage();
    bsHelper::PrintLine(stdout, bsLanguage::GetText(Usage));
    return 0;
}

bool HasDisplay()
{
    // A non-empty variable is enough; no display is opened to check it.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RefuseWithoutDisplay()
{
    // The message text follows the stored language setting, so it is loaded before the text is
    // fetched.
    bsHelper::UseStoredLanguage();
    bsHelper::PrintLine(stderr, QStringLiteral("pelmora: ") + bsLanguage::GetText(NoDisplay));
    return 2;
}

} // namespace CommandLineHelp
