/*
 * Runs one gateway send against the member FakeServer, either through a driver made in this
 * process or through a child pelmora process, and collects what came out. The constructor starts
 * the server, so store must come after it: expand fills in that server's port. Both send paths
 * take the size of the server's request list first and return only the requests added after it, so
 * connections from earlier sends on the same wire do not count. SecretForms builds the strings
 * that CommandLineRun::leaks then searches for in every output.
 */
#include "support/DriverWire.h"

#include "core/drivers/GatewayCatalogue.h"
#include "core/platform/codepage.h"
#include "core/services/clsSettings.h"
#include "core/services/globals.h"
#include "core/services/varnokbinding.h"
#include "core/transport/Encoders.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// sendFromCommandLine points the "Personal" value under this key at a temporary folder, then reads
// the run's log files from its Pelmora subfolder.
const QString DocumentsKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Returns an empty string when the catalogue has no row for this number; otherwise the main key, a
// backslash and the row's subkey.
QString subkeyOf(qint32 gateway)
{
    const GatewayEntry* entry = GatewayCatalogue::Find(gateway);
    return entry == nullptr ? QString() : clsSettings::MainKey() + QLatin1Char('\\') + entry->subkey;
}

// A send that has not ended by then never will: the exchange itself gives up after 60 s.
constexpr int ProgramLimitMs = 90'000;

// Runs the program without any display; the fake gateway of this process serves it while the event loop waits.
void runProgram(QProcess& program, const QStringList& arguments)
{
    // The child inherits this process's environment except these three variables, which leaves it
    // no display to connect to.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(environment);
    // The loop ends on the first of three events: the child finishes, QProcess reports an error,
    // or ProgramLimitMs passes.
    QEventLoop loop;
    QObject::connect(&program, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&program, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(ProgramLimitMs, &loop, &QEventLoop::quit);
    program.start(testenv::buildDir() + QStringLiteral("/pelmora"), arguments);
    // A failed start leaves the state NotRunning, and skipping exec then avoids waiting out the
    // whole limit.
    if (program.state() != QProcess::NotRunning) {
        loop.exec();
    }
    // The child still running here means the timer ended the loop; it is killed, and
    // waitForFinished reaps it so its output and exit status can be read.
    if (program.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "pelmora --send did not end";
        program.kill();
    }
    program.waitForFinished();
}

} // namespace

DriverWire::Value::Value(const char* valueName, const char* text)
    : name(QString::fromUtf8(valueName)), value(QString::fromUtf8(text))
{}

DriverWire::Value::Value(const char* valueName, const QString& text) : name(QString::fromUtf8(valueName)), value(text)
{}

// mLogs is declared before mServer and so is built before this body runs: Settings is already the
// fresh object that capture made, and the country code is set on it.
DriverWire::DriverWire()
{
    CurrentLanguage = 2;
    Settings->setCountryCode(QStringLiteral("0041"));
    // With this set, every exchange ends with the gateway closing the connection after its answer.
    mServer.setCloseAfterAnswer(true);
    if (!mServer.start()) {
        ADD_FAILURE() << "The fake gateway cannot listen on 127.0.0.1";
    }
}

QString DriverWire::expand(const QString& text) const
{
    return QString(text)
        .replace(QStringLiteral("{host}"), mServer.address())
        .replace(QStringLiteral("{port}"), QString::number(mServer.serverPort()));
}

// Expected wire bytes are built the same way the requests are compared: expanded, then converted
// with codepage::toAnsi.
QByteArray DriverWire::bytes(const QString& text) const
{
    return codepage::toAnsi(expand(text));
}

void DriverWire::store(qint32 gateway, const QList<Value>& values) const
{
    // Each value is expanded before saving, so a stored URL points at this run's port.
    for (const Value& value : values) {
        varnok::reg_SaveSettingString(subkeyOf(gateway), value.name, expand(value.value));
    }
}

std::unique_ptr<iSMSGateWay> DriverWire::create(qint32 gateway)
{
    return GatewayCatalogue::Create(gateway);
}

DriverWire::Exchange DriverWire::send(qint32 gateway, const QStringList& numbers, const QString& text,
                                      const QList<QByteArray>& answers)
{
    mServer.setAnswers(answers);
    // Example: with two connections already recorded, before is 2 and mid(2) keeps only the third
    // connection onward.
    const qsizetype before = mServer.requests().size();
    const std::unique_ptr<iSMSGateWay> driver = create(gateway);
    Exchange exchange;
    exchange.needSetup = driver->NeedSetup();
    // Exactly one number goes through SendSMS; any other count, zero included, goes through
    // SendManySms.
    exchange.sent =
        numbers.size() == 1 ? driver->SendSMS(numbers.first(), text, false) : driver->SendManySms(numbers, text, false);
    exchange.lastMessage = driver->LastMessage();
    exchange.requests = mServer.requests().mid(before);
    return exchange;
}

DriverWire::Exchange DriverWire::send(qint32 gateway, const QStringList& numbers, const QString& text,
                                      const QByteArray& answer)
{
    return send(gateway, numbers, text, QList<QByteArray>{answer});
}

DriverWire::CommandLineRun DriverWire::sendFromCommandLine(qint32 gateway, const QString& number, const QString& text,
                                                           const QByteArray& answer)
{
    // The folder and everything in it are removed when this function returns, after the log files
    // have been read into the result.
    QTemporaryDir documents;
    const QString main = clsSettings::MainKey();
    // Chooses the gateway row, switches on all three logs, and sets the same country code and
    // language the constructor sets in this process.
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("Interface"), QString::number(gateway)},
        {QStringLiteral("Log"), QStringLiteral("1")},
        {QStringLiteral("LogSMS"), QStringLiteral("1")},
        {QStringLiteral("CountryCode"), QStringLiteral("0041")},
        {QStringLiteral("Language"), QStringLiteral("2")},
    };
    for (const auto& [name, value] : values) {
        varnok::reg_SaveSettingString(main, name, value);
    }
    varnok::reg_SaveSettingString(DocumentsKey, QStringLiteral("Personal"), documents.path());

    mServer.setAnswers({answer});
    const qsizetype before = mServer.requests().size();
    QProcess program;
    runProgram(program, {QStringLiteral("--send"), number, text});
    // Reads a file from the Pelmora subfolder of the documents folder and decodes it as UTF-8.
    const auto dataFile = [&documents](const char* name) {
        return QString::fromUtf8(
            testenv::readFile(documents.filePath(QStringLiteral("Pelmora/") + QLatin1String(name))));
    };
    // exitCode is -1 when the child did not exit normally, for example when it was killed after
    // the time limit; otherwise it is the child's own code.
    return {.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            .out = QString::fromLocal8Bit(program.readAllStandardOutput()),
            .err = QString::fromLocal8Bit(program.readAllStandardError()),
            .trace = dataFile("TRACE.TXT"),
            .appLog = dataFile("APPLOG.TXT"),
            .smsLog = dataFile("SMSLOG.TXT"),
            .requests = mServer.requests().mid(before)};
}

// Places form the outer loop, so the results group by place. Example: a password "pw1" found in
// the trace and on stderr gives "trace: pw1" and then "stderr: pw1".
QStringList DriverWire::CommandLineRun::leaks(const QStringList& forms) const
{
    const std::pair<const char*, const QString*> places[] = {
        {"trace", &trace}, {"application log", &appLog}, {"SMS log", &smsLog}, {"stdout", &out}, {"stderr", &err},
    };
    QStringList found;
    for (const auto& [place, content] : places) {
        for (const QString& form : forms) {
            if (content->contains(form)) {
                found.append(QLatin1String(place) + QStringLiteral(": ") + form);
            }
        }
    }
    return found;
}

// Each secret gives five forms; then the account and password, joined by a colon, give one Base64
// form.
QStringList DriverWire::SecretForms(const QString& account, const QString& password, const QStringList& others)
{
    QStringList forms;
    for (const QString& secret : QStringList{password} + others) {
        forms << secret << bsHelper::UrlEncode(secret) << bsHelper::CharRefEncode(secret) << bsHelper::XmlEscape(secret)
              << bsHelper::UrlEncode(bsHelper::XmlEscape(secret));
    }
    forms << bsHelper::Base64Encode(account + QLatin1Char(':') + password);
    // Wherever an encoding leaves a secret unchanged, the repeated form collapses to one entry.
    forms.removeDuplicates();
    // An empty password or secret would give an empty form, and QString::contains finds an empty
    // string in any text, so every place would report a leak.
    forms.removeAll(QString());
    return forms;
}
