#include "app/CommandLineSend.h"

#include "app/DataFolder.h"
#include "app/ProgramError.h"
#include "app/bsLanguage.h"
#include "app/bsLogFile.h"
#include "app/clsSettings.h"
#include "app/globals.h"
#include "gateways/GatewayCatalogue.h"
#include "transport/PhoneNumber.h"

#include <QTextStream>

namespace {

const QString SendSwitch = QStringLiteral("--send");
constexpr qsizetype MaxTextLength = 160;

enum ExitCode
{
    Sent = 0,
    NotSent = 1,
    BadUsage = 2
};

void printLine(FILE* stream, const QString& text)
{
    QTextStream(stream) << text << Qt::endl;
}

// Checks the input as the send dialog does, sends, and logs the send.
int send(const QString& number, const QString& text)
{
    if (text.isEmpty()) {
        printLine(stderr, bsLanguage::GetText(71));
        return BadUsage;
    }
    if (text.size() > MaxTextLength) {
        printLine(stderr, QStringLiteral("The message is longer than 160 characters."));
        return BadUsage;
    }
    const QString recipient = bsHelper::NormalizePhoneNumber(number, Settings->CountryCode());
    if (!bsHelper::IsValidNumber(recipient)) {
        printLine(stderr, bsLanguage::GetText(70));
        return BadUsage;
    }
    Gateway = GatewayCatalogue::CreateConfigured(*Settings);
    const bool sent = Gateway->SendSMS(recipient, text, false);
    const QString outcome = Gateway->LastMessage();
    printLine(stdout, outcome);
    // The message went out or not whatever happens to the log: a failed log entry only adds a line on stderr.
    try {
        bsLogFile::WriteSmsLog(recipient, text, sent, outcome);
    } catch (const ProgramError& error) {
        printLine(stderr, error.Description());
    }
    return sent ? Sent : NotSent;
}

int prepareAndSend(const QString& number, const QString& text)
{
    Settings = std::make_unique<clsSettings>();
    // Without a stored language the windows ask for one; a terminal gets English for this run.
    if (CurrentLanguage != bsLanguage::German && CurrentLanguage != bsLanguage::English) {
        CurrentLanguage = bsLanguage::English;
    }
    if (!bsMain::SetUpDataFolder()) {
        printLine(stderr, bsLanguage::GetText(0));
        return NotSent;
    }
    return send(number, text);
}

} // namespace

namespace CommandLineSend {

bool IsRequested(const QString& firstArgument)
{
    return firstArgument == SendSwitch;
}

int Run(const QStringList& arguments)
{
    if (arguments.size() != 3) {
        printLine(stderr, QStringLiteral("Usage: pelmora --send NUMBER TEXT"));
        return BadUsage;
    }
    int exitCode = NotSent;
    try {
        exitCode = prepareAndSend(arguments.at(1), arguments.at(2));
    } catch (const ProgramError& error) {
        printLine(stderr, error.Description());
        try {
            bsLogFile::LogError(QStringLiteral("CommandLineSend:Run"), false);
        } catch (const ProgramError&) {
            // The error was printed; a log that cannot be written changes nothing.
        }
    }
    Gateway.reset();
    Settings.reset();
    return exitCode;
}

} // namespace CommandLineSend
