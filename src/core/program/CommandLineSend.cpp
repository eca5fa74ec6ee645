#include "core/program/CommandLineSend.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/GatewaySetup.h"
#include "core/gateways/iSMSGateWay.h"
#include "core/platform/TerminationSignal.h"
#include "core/program/SendAndLog.h"
#include "core/program/Terminal.h"
#include "core/services/DataFolder.h"
#include "core/services/MessageText.h"
#include "core/services/RecipientCheck.h"
#include "core/services/SettingTexts.h"
#include "core/services/SettingsStore.h"
#include "core/services/bsLanguage.h"
#include "core/services/bsLogFile.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"

#include <csignal>
#include <cstdio>

namespace {

const QString SendSwitch = QStringLiteral("--send");
constexpr qsizetype MaxTextLength = 160;
constexpr qint32 CancelledMayStillArrive = 91;
constexpr qint32 PasswordsUnreadable = 145;

enum ExitCode
{
    Sent = 0,
    NotSent = 1,
    BadUsage = 2
};

// How the keyring answers for the configured gateway's secret values that the settings store does not hold; Open
// when it holds them all, or when it was not asked.
Keyring::State secretsKeyring()
{
    const GatewayEntry* entry = GatewayCatalogue::Find(Settings->Interface());
    const QStringList names = entry != nullptr ? GatewaySetup::SecretNames(GatewaySetup::Rows(*entry)) : QStringList();
    return names.isEmpty()
               ? Keyring::State::Open
               : bsHelper::ReadSecretTexts(GatewaySetup::Key(*entry), names).keyring.value_or(Keyring::State::Open);
}

QString unreadableSecrets(Keyring::State keyring)
{
    return bsHelper::KeyringStateText(keyring) + u' ' + bsLanguage::GetText(PasswordsUnreadable);
}

// Checks the input as the send dialog does, sends, and logs the send.
int send(const QString& number, const QString& typed)
{
    const QString text = bsHelper::OutgoingText(typed);
    if (text.isEmpty()) {
        bsHelper::PrintLine(stderr, bsLanguage::GetText(71));
        return BadUsage;
    }
    if (const QString unsendable = bsHelper::UnsendableCharacters(text); !unsendable.isEmpty()) {
        bsHelper::PrintLine(stderr, unsendable);
        return BadUsage;
    }
    // Each character left is one that goes out.
    if (text.size() > MaxTextLength) {
        bsHelper::PrintLine(stderr, QStringLiteral("The message is longer than 160 characters."));
        return BadUsage;
    }
    const bsHelper::RecipientCheck recipient =
        bsHelper::CheckRecipient(number, Settings->CountryCode(), bsHelper::Grouping::VerdictOnly);
    if (!recipient.sendable) {
        bsHelper::PrintLine(stderr, recipient.preview);
        return BadUsage;
    }
    // Over SSH the session's keyring answers when it is reachable and unlocked; the desktop's unlock prompt cannot
    // show there. A keyring that stays locked or does not answer sends nothing.
    const Keyring::State keyring = secretsKeyring();
    if (keyring == Keyring::State::Locked || keyring == Keyring::State::NoAnswer) {
        bsHelper::PrintLine(stderr, unreadableSecrets(keyring));
        return NotSent;
    }
    Gateway = GatewayCatalogue::CreateConfigured(*Settings);
    const bsHelper::SendResult result = bsHelper::SendAndLog(*Gateway, recipient.number, text, false);
    // The caller reads the outcome from stdout: an outcome that cannot be printed is a failure.
    if (!bsHelper::PrintLine(stdout, result.message)) {
        bsHelper::PrintLine(stderr, QStringLiteral("The outcome could not be written to standard output."));
        return NotSent;
    }
    if (result.cancelled) {
        bsHelper::PrintLine(stderr, bsLanguage::GetText(CancelledMayStillArrive));
    }
    // Without a keyring, a secret value the gateway lacks may be one the keyring holds.
    if (keyring == Keyring::State::NoService && Gateway->NeedSetup()) {
        bsHelper::PrintLine(stderr, unreadableSecrets(keyring));
    }
    return result.sent ? Sent : NotSent;
}

int prepareAndSend(const QString& number, const QString& text)
{
    if (const QString problem = bsHelper::SettingsStoreProblem(); !problem.isEmpty()) {
        bsHelper::PrintLine(stderr, problem);
        return NotSent;
    }
    Settings = std::make_unique<clsSettings>();
    if (!bsMain::SetUpDataFolder()) {
        bsHelper::PrintLine(stderr, bsLanguage::GetText(0));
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
        bsHelper::PrintLine(stderr, QStringLiteral("Usage: pelmora --send NUMBER TEXT"));
        return BadUsage;
    }
    // The end of the session waits for the send: its row is logged and its exit code kept. Ctrl+C ends the wait for
    // the gateway at once, as the send dialog's Cancel does.
    terminationsignal::install([](int signal) {
        if (signal == SIGINT && Gateway) {
            Gateway->CancelSend();
        }
    });
    int exitCode = NotSent;
    try {
        exitCode = prepareAndSend(arguments.at(1), arguments.at(2));
    } catch (...) {
        bsLogFile::LogError(QStringLiteral("CommandLineSend:Run"), true);
    }
    Gateway.reset();
    Settings.reset();
    return exitCode;
}

} // namespace CommandLineSend
