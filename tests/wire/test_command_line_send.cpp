// `pelmora --send` as a user runs it from a terminal without a display: the real program against a fake gateway.

#include "core/platform/codepage.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/FakeServer.h"
#include "support/ProgramRun.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// The hyphen in Password goes out as %2D in the query. Both secrets are searched for in the logs,
// where they must not appear.
const QString Password = QStringLiteral("s3cret-pass");
const QString ApiId = QStringLiteral("9876543");

using programrun::finish;
using programrun::Outcome;
using programrun::startWithoutDisplay;

// Every test starts with gateway 13 in use and all of its access data. Log and LogSMS are on, the
// country code is 0041, and documents point at a temporary folder.
class CommandLineSend : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::freshRegistryDir();
        ASSERT_TRUE(server.start());
        server.setAnswer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 77");
        server.setCloseAfterAnswer(true);
        // The gateway's values lie in a subkey of the main key named after it.
        const QString main = clsSettings::MainKey();
        const QString gateway = main + QStringLiteral("\\CLICKATELL");
        // Each entry is a key with a name and a value. The last entry points the program's
        // documents folder at the temporary folder.
        const std::pair<QString, std::pair<const char*, QString>> values[] = {
            {main, {"Interface", QStringLiteral("13")}},
            {main, {"Log", QStringLiteral("1")}},
            {main, {"LogSMS", QStringLiteral("1")}},
            {main, {"CountryCode", QStringLiteral("0041")}},
            {gateway, {"URL", QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg")}},
            {gateway, {"Account", QStringLiteral("shop")}},
            {gateway, {"Login", Password}},
            {gateway, {"API", ApiId}},
            {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
             {"Personal", documents.path()}},
        };
        for (const auto& [key, value] : values) {
            varnok::reg_SaveSettingString(key, QLatin1String(value.first), value.second);
        }
    }

    // A send from the command line, run as over SSH.
    static void start(QProcess& program, const QStringList& arguments,
                      const QString& programFile = testenv::buildDir() + QStringLiteral("/pelmora"))
    {
        // The program file can be replaced, which
        // WithoutAWorkingNetworkLibraryTheSendFailsAndSaysWhy needs to run a copy.
        startWithoutDisplay(program, QStringList{QStringLiteral("--send")} + arguments, programFile);
    }

    Outcome run(const QStringList& arguments)
    {
        QProcess program;
        start(program, arguments);
        // Waits for the program to end and returns its exit code and both outputs.
        return finish(program);
    }

    QString dataFile(const char* name) const
    {
        // The program's logs lie in a Pelmora folder within documents.
        // BadUsageAndBadInputExitWithTwoAndSendNothing expects empty text for an SMS log that was
        // never written.
        return QString::fromUtf8(
            testenv::readFile(documents.filePath(QStringLiteral("Pelmora/") + QLatin1String(name))));
    }

    QTemporaryDir documents;
    FakeServer server;
};

} // namespace

TEST_F(CommandLineSend, SendsThroughTheConfiguredGatewayAndLogsTheSend)
{
    // The text holds two characters outside ASCII, to check their encoding in the query and the
    // log.
    const Outcome outcome = run({QStringLiteral("079 123 45 67"), QStringLiteral("Gr\u00fc\u00dfe")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // The printed answer is "Server response: ", a CR LF, then the gateway's body.
    EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\nID: 77\n"));
    ASSERT_EQ(server.connectionCount(), 1);
    // ü and ß go out as the single bytes %FC and %DF. The text is encoded in the program's
    // one-byte code page before it is escaped, not as UTF-8.
    EXPECT_TRUE(server.requests().value(0).startsWith(
        "GET /http/sendmsg?api_id=9876543&user=shop&password=s3cret%2Dpass&to=41791234567&text=Gr%FC%DFe HTTP/1.0"));

    // Each row ends with CR LF, so a header, one row and an empty last piece make 3.
    const QStringList smsLog = dataFile("SMSLOG.TXT").split(QStringLiteral("\r\n"));
    ASSERT_EQ(smsLog.size(), 3);
    EXPECT_EQ(smsLog.at(0), QStringLiteral("Time\tTarget\tSMS\tSuccess\tServer-Message"));
    // The number is logged in its 00 form, 0041791234567. The CR LF of the answer becomes "||",
    // keeping the row on one line.
    EXPECT_TRUE(
        smsLog.at(1).endsWith(QStringLiteral("\t0041791234567\tGr\u00fc\u00dfe\tTrue\tServer response: ||ID: 77")))
        << smsLog.at(1).toStdString();

    const QString trace = dataFile("TRACE.TXT");
    EXPECT_TRUE(trace.contains(QStringLiteral("S*127.0.0.1:"))) << trace.toStdString();
    // In the trace the query shows user, while api_id and password are replaced by five stars.
    EXPECT_TRUE(trace.contains(QStringLiteral("api_id=*****&user=shop&password=*****&to="))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(Password));
    EXPECT_FALSE(trace.contains(ApiId));
    // The application log must hold neither secret either.
    EXPECT_FALSE(dataFile("APPLOG.TXT").contains(Password));
    EXPECT_FALSE(dataFile("APPLOG.TXT").contains(ApiId));
}

TEST_F(CommandLineSend, RefusedSendExitsWithOneAndIsLoggedAsFailed)
{
    // The gateway echoes the password: neither the terminal nor the SMS log shows it.
    server.setAnswer("HTTP/1.0 200 OK\r\n\r\nERR: 001, Authentication failed for s3cret-pass");
    const Outcome outcome = run({QStringLiteral("+41791234567"), QStringLiteral("Hi")});
    // A refusal by the gateway exits with 1, the same code as a send that never went out.
    EXPECT_EQ(outcome.exitCode, 1);
    // The echoed password is replaced by five stars in the printed answer, and in the log row
    // checked next.
    EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\nERR: 001, Authentication failed for *****\n"));
    EXPECT_TRUE(
        dataFile("SMSLOG.TXT")
            .endsWith(QStringLiteral("\tHi\tFalse\tServer response: ||ERR: 001, Authentication failed for *****\r\n")));
}

TEST_F(CommandLineSend, BadUsageAndBadInputExitWithTwoAndSendNothing)
{
    struct Case
    {
        QStringList arguments;
        QString error;
    };
    // One argument gives the usage line. Letters, or nothing but separators, are not a number. An
    // empty text is refused, and 161 characters are one too many. Characters the code page cannot
    // carry are named with their code points. 81 emoji would be 162 UTF-16 code units, yet the
    // error is the character one, naming the repeated character once.
    const Case cases[] = {
        {{QStringLiteral("0791234567")}, QStringLiteral("Usage: pelmora --send NUMBER TEXT\n")},
        {{QStringLiteral("abc"), QStringLiteral("Hi")}, QStringLiteral("Not a valid number!\n")},
        {{QStringLiteral("- / ()"), QStringLiteral("Hi")}, QStringLiteral("Not a valid number!\n")},
        {{QString(), QString()}, QStringLiteral("No text!\n")},
        {{QStringLiteral("0791234567"), QString(161, QLatin1Char('x'))},
         QStringLiteral("The message is longer than 160 characters.\n")},
        // Characters the code page cannot carry are named, never sent as "?".
        {{QStringLiteral("0791234567"), QStringLiteral("\u041f\u0440\u0438 \u4f60\u597d")},
         QStringLiteral("These characters cannot be sent in an SMS: \u041f (U+041F), \u0440 (U+0440), \u0438 (U+0438), "
                        "\u4f60 (U+4F60), \u597d (U+597D)\n")},
        {{QStringLiteral("0791234567"), QStringLiteral("\U0001F600").repeated(81)},
         QStringLiteral("These characters cannot be sent in an SMS: \U0001F600 (U+1F600)\n")},
    };
    for (const Case& c : cases) {
        // Each case runs as its own program, with no input.
        const Outcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(outcome.err, c.error);
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    // Checked after all cases: none of them may have reached the gateway.
    EXPECT_EQ(server.connectionCount(), 0);
    // Nothing refused is logged either.
    EXPECT_TRUE(dataFile("SMSLOG.TXT").isEmpty());
}

// The two refusals of the send dialog: a national number while no country code is known (it went out as
// "0001701234567"), and a number its country's plan cannot hold (a lone "1" went out as "00411").
TEST_F(CommandLineSend, ANumberWithoutCountryCodeOrThatItsCountryCannotHaveIsRefused)
{
    struct Case
    {
        const char* language;
        const char* countryCode;
        const char* number;
        QString error;
    };
    // With 0041, "1" has too few digits and +41 followed by 13 digits has too many. CountryCode
    // "000" counts as no country code, so a national number is refused in English or German, as
    // Language says.
    const Case cases[] = {
        {"2", "0041", "1", QStringLiteral("Too few digits for a number of this country\n")},
        {"2", "0041", "+41 79 123 45 67 8901", QStringLiteral("Too many digits for a number of this country\n")},
        {"2", "000", "0170 1234567", QStringLiteral("Enter your country code in the main window first\n")},
        {"1", "000", "0170 1234567", QStringLiteral("Bitte zuerst im Hauptfenster die Landesvorwahl eintragen\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.countryCode) + " " + c.number);
        // Language and country code are written for each case, replacing the fixture's values.
        for (const auto& [name, value] : {std::pair{"Language", c.language}, std::pair{"CountryCode", c.countryCode}}) {
            varnok::reg_SaveSettingString(clsSettings::MainKey(), QLatin1String(name), QLatin1String(value));
        }
        // The number is given as text, spaces and "+" included, just as a user types it.
        const Outcome outcome = run({QLatin1String(c.number), QStringLiteral("Hi")});
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, c.error);
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_TRUE(dataFile("SMSLOG.TXT").isEmpty());
}

TEST_F(CommandLineSend, AccentsTypedAsSeparateMarksGoOutComposedAndCountOnce)
{
    // 160 characters as they go out, 320 as typed.
    const QString typed = QStringLiteral("e\u0301").repeated(160);
    // 160 copies of "e" followed by a combining acute accent are 320 characters as typed.
    // Composed, they make 160 é, exactly at the limit, so the limit counts the composed text.
    const Outcome outcome = run({QStringLiteral("079 123 45 67"), typed});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    ASSERT_EQ(server.connectionCount(), 1);
    // Each composed é goes out as the single byte %E9.
    EXPECT_TRUE(
        server.requests().value(0).contains(QByteArray("&text=" + QByteArray("%E9").repeated(160) + " HTTP/1.0")));
    EXPECT_TRUE(
        dataFile("SMSLOG.TXT").contains(QStringLiteral("\t") + QString(160, QChar(0xE9)) + QStringLiteral("\tTrue\t")));
}

TEST_F(CommandLineSend, GatewayWithoutAccessDataSendsNothing)
{
    // With API empty, gateway 13 lacks a value it needs.
    varnok::reg_SaveSettingString(clsSettings::MainKey() + QStringLiteral("\\CLICKATELL"), QStringLiteral("API"),
                                  QString());
    // No language chosen yet: the terminal still gets readable English.
    varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Language"), QStringLiteral("0"));
    const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
    EXPECT_EQ(outcome.exitCode, 1);
    // Exit code 1 with the setup request. No country code or number problem is reported before it.
    EXPECT_EQ(outcome.out, QStringLiteral("Please setup the interface first!\n"));
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(CommandLineSend, TheEndOfTheSessionWaitsForTheSendAndItsLogRow)
{
    // Answers are held, so the program is still waiting for the gateway when it is told to end.
    server.setHoldAnswers(true);
    QProcess program;
    start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")});
    // Waits until the request's headers have arrived in full: HTTP headers end with an empty line.
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().value(0).endsWith("\r\n\r\n"); }, 15000));
    // The gateway has the message when the session ends.
    program.terminate();
    // The program has 200 ms to act on the SIGTERM while the answer is still held. It must keep
    // waiting rather than end.
    QTest::qWait(200);
    // Sends the held answer only after the SIGTERM, so the program's end has to wait for it.
    server.releaseAnswers();

    const Outcome outcome = finish(program);
    // Exit code 0 despite the SIGTERM: the program got the answer, printed it and wrote its log
    // row before ending.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\nID: 77\n"));
    EXPECT_TRUE(dataFile("SMSLOG.TXT").contains(QStringLiteral("\tHi\tTrue\t")));
}

// The child runs under the program's own limits: it would wait a minute for the silent gateway.
TEST_F(CommandLineSend, CtrlCEndsTheWaitForTheGatewayAndLogsTheSendAsCancelled)
{
    // The server takes the request and never answers.
    server.setBehaviour(FakeServer::Behaviour::Silent);
    QProcess program;
    start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().value(0).endsWith("\r\n\r\n"); }, 15000));
    QElapsedTimer elapsed;
    elapsed.start();
    // SIGINT is sent straight to the program, as Ctrl+C would send it.
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGINT), 0);

    const Outcome outcome = finish(program);
    // The program must end within 5 seconds of the signal. As the comment above says, it would
    // otherwise wait a minute for the gateway.
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(outcome.exitCode, 1);
    // Standard output gets the same short text as the log row. Standard error says the message may
    // still be delivered.
    EXPECT_EQ(outcome.out, QStringLiteral("cancelled while waiting for the gateway\n"));
    EXPECT_EQ(outcome.err, QStringLiteral("The message was cancelled while waiting for the gateway. The provider may "
                                          "still deliver it.\n"));
    EXPECT_TRUE(dataFile("SMSLOG.TXT")
                    .endsWith(QStringLiteral("\t0041791234567\tHi\tFalse\tcancelled while waiting "
                                             "for the gateway\r\n")))
        << dataFile("SMSLOG.TXT").toStdString();
    // The program must also close its connection, which the server sees as one closed connection.
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.closedCount() == 1; }, 5000));
}

// What a send loads matters for its cost: the libraries mapped while it waits for the gateway's answer. A plain
// http gateway needs no TLS either.
TEST_F(CommandLineSend, ASendOverHttpLoadsNoGuiTlsOrNumberingPlanLibrary)
{
    // Answers are held so that the libraries are listed while the program waits for the gateway.
    server.setHoldAnswers(true);
    QProcess program;
    start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.requests().value(0).endsWith("\r\n\r\n"); }, 15000));
    // Read before the answer is released, while the process still exists and is waiting.
    const QString maps =
        QString::fromLocal8Bit(testenv::readFile(QStringLiteral("/proc/%1/maps").arg(program.processId())));
    server.releaseAnswers();
    EXPECT_EQ(finish(program).exitCode, 0);

    // Checks first that the core library is listed, so the absence checks cannot pass on an empty
    // or unreadable map.
    ASSERT_TRUE(maps.contains(QStringLiteral("libQt6Core"))) << maps.toStdString();
    // GUI, D-Bus and X libraries, the TLS libraries and plugin, and the numbering-plan libraries:
    // none of them may be mapped during a plain http send.
    for (const char* library : {"libpelmora-gui", "libQt6Gui", "libQt6Widgets", "libQt6DBus", "libX11", "libxcb",
                                "libssl", "libcrypto", "plugins/tls", "libpelmora-phone", "libphonenumber"}) {
        EXPECT_FALSE(maps.contains(QLatin1String(library))) << library;
    }
}

// A copy of the program whose folder holds the helper and numbering-plan libraries but lacks the network library, or
// holds a damaged one: the send fails, says why and is logged. The loader's search finds no other copy (the core
// library names no folder of its own).
TEST_F(CommandLineSend, WithoutAWorkingNetworkLibraryTheSendFailsAndSaysWhy)
{
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "missing");
        // A new folder in each iteration, removed when the iteration ends.
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("pelmora"));
        // A real copy of the program, so the folder the loader searches is this one.
        ASSERT_TRUE(QFile::copy(testenv::buildDir() + QStringLiteral("/pelmora"), copy));
        // The two libraries it still needs are linked beside the copy, and the network library is
        // left out.
        for (const QString& beside : {QStringLiteral("libvarnok.so"), QStringLiteral("libpelmora-phone.so")}) {
            ASSERT_TRUE(QFile::link(testenv::buildDir() + u'/' + beside, folder.filePath(beside)));
        }
        const QString library = folder.filePath(QStringLiteral("libpelmora-net.so"));
        // The damaged case puts a text file where the network library would be.
        if (damaged) {
            QFile file(library);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a library");
        }
        QProcess program;
        start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")}, copy);
        const Outcome outcome = finish(program);

        EXPECT_EQ(outcome.exitCode, 1);
        // Both cases start with the same message. Only the damaged one names the file's path, with
        // the loader's reason.
        EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("File not found: libpelmora-net.so (")))
            << outcome.out.toStdString();
        // A file that is there but cannot be loaded is named with the loader's reason.
        EXPECT_EQ(outcome.out.contains(library), damaged) << outcome.out.toStdString();
        EXPECT_EQ(server.connectionCount(), 0);
        // The log ends with CR LF, so the second-to-last section is the last full row.
        const QString lastRow = dataFile("SMSLOG.TXT").section(QStringLiteral("\r\n"), -2, -2);
        EXPECT_TRUE(lastRow.contains(QStringLiteral("\tHi\tFalse\tFile not found: libpelmora-net.so (")))
            << lastRow.toStdString();
        // The application log shows that the send got as far as the driver's request.
        EXPECT_TRUE(dataFile("APPLOG.TXT").contains(QStringLiteral("*GatewayDriver:SendRequest No=")));
    }
}

// A gateway's answer can hold terminal commands (a new window title, a cleared screen, colours) and bytes that
// would cut or split a log line: the terminal and the logs show them as text.
TEST_F(CommandLineSend, ControlCharactersOfTheAnswerReachNoTerminalOrLogRaw)
{
    struct Case
    {
        QByteArray body;
        QString printed;
        QString logged;
    };
    // The answer holds a title change, a screen clear and colours; a NUL and a DEL; a CR alone;
    // and two undefined bytes. The printed text shows every control byte, tab included, as \xNN.
    // The log shows the tab as a space, since tabs separate its columns, and the lone CR as "|".
    const Case cases[] = {
        {"ResultPage\tcode:1\ttext:\x1b]0;PWNED\x07\x1b[2J\x1b[32mSMS send successfully\x1b[0m",
         QStringLiteral(
             "ResultPage\\x09code:1\\x09text:\\x1b]0;PWNED\\x07\\x1b[2J\\x1b[32mSMS send successfully\\x1b[0m"),
         QStringLiteral("ResultPage code:1 text:\\x1b]0;PWNED\\x07\\x1b[2J\\x1b[32mSMS send successfully\\x1b[0m")},
        {QByteArray("ID: 77") + '\0' + "\x7f end", QStringLiteral("ID: 77\\x00\\x7f end"),
         QStringLiteral("ID: 77\\x00\\x7f end")},
        // A CR alone would let the rest of the line overwrite its beginning.
        {"ERR: 001\rID: 77", QStringLiteral("ERR: 001\\x0dID: 77"), QStringLiteral("ERR: 001|ID: 77")},
        // Two bytes the code page leaves undefined: the C1 controls U+0090 and U+009D.
        {"ID: 77 \x90\x9d", QStringLiteral("ID: 77 \\x90\\x9d"), QStringLiteral("ID: 77 \\x90\\x9d")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.toStdString());
        // The body bytes are sent exactly as they are.
        server.setAnswer("HTTP/1.0 200 OK\r\n\r\n" + c.body);
        const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
        EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\n") + c.printed + QLatin1Char('\n'));
        const QString lastRow = dataFile("SMSLOG.TXT").section(QStringLiteral("\r\n"), -2, -2);
        // The fifth column onward of the last row is the gateway's message.
        EXPECT_EQ(lastRow.section(QLatin1Char('\t'), 4), QStringLiteral("Server response: ||") + c.logged);
        // The logs of the exchange keep its lines and tabs, nothing else.
        for (const char* log : {"SMSLOG.TXT", "APPLOG.TXT", "TRACE.TXT"}) {
            // The whole file is read, so control characters from any earlier exchange count too.
            const QString text = dataFile(log);
            // Matches C0 controls, DEL and the C1 range U+0080–U+009F, except the tab, CR and LF
            // that the logs use themselves.
            const auto control = std::find_if(text.begin(), text.end(), [](QChar ch) {
                return (ch < QChar(0x20) || (ch >= QChar(0x7f) && ch <= QChar(0x9f))) && ch != QLatin1Char('\t') &&
                       ch != QLatin1Char('\r') && ch != QLatin1Char('\n');
            });
            EXPECT_EQ(control, text.end()) << log << " holds U+" << std::hex << static_cast<int>(control->unicode());
        }
    }
}

TEST_F(CommandLineSend, AnOutcomeThatCannotBePrintedExitsWithOne)
{
    QProcess program;
    // Every write to /dev/full fails, so the program cannot print its outcome.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")});
    const Outcome outcome = finish(program);
    // Exit code 1 although the gateway took the message: the outcome could not be printed.
    EXPECT_EQ(outcome.exitCode, 1);
    // The failure to print is reported on standard error.
    EXPECT_FALSE(outcome.err.isEmpty());
    // The message went out all the same, and the log says so.
    EXPECT_TRUE(dataFile("SMSLOG.TXT").contains(QStringLiteral("\tHi\tTrue\t")));
}

TEST_F(CommandLineSend, UnwritableLogsNeitherStopNorChangeTheSend)
{
    for (const char* name : {"APPLOG.TXT", "TRACE.TXT"}) {
        // Folders with the names of the two log files, so neither file can be opened for writing.
        ASSERT_TRUE(QDir().mkpath(documents.filePath(QStringLiteral("Pelmora/") + QLatin1String(name))));
    }
    const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
    // The send still succeeds, and its outcome is printed unchanged.
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\nID: 77\n"));
    EXPECT_EQ(server.connectionCount(), 1);
    // Reported once, however many entries were lost.
    EXPECT_EQ(outcome.err.count(QLatin1Char('\n')), 1) << outcome.err.toStdString();
    // The report names the application log.
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("APPLOG.TXT"))) << outcome.err.toStdString();
    // The SMS log, which was left writable, still gets its row.
    EXPECT_TRUE(dataFile("SMSLOG.TXT").contains(QStringLiteral("\tHi\tTrue\tServer response: ||ID: 77")));
}

// This process keeps its own connection to the store it set up: the damaged and the locked store stand in a
// folder of their own.
TEST_F(CommandLineSend, ASettingsStoreThatCannotBeReadIsReportedAndKept)
{
    // A new folder for the settings store, read back below from VARNOK_REGISTRY_DIR.
    testenv::freshRegistryDir();
    const QString store = qEnvironmentVariable("VARNOK_REGISTRY_DIR") + QStringLiteral("/HKEY_CURRENT_USER.sqlite");
    // 11000 bytes of text in place of the store the program expects.
    const QByteArray damaged = QByteArray("not a settings store at all, but a file of another kind").repeated(200);
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
    }
    // The program stops with exit code 1 before any send.
    const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
    EXPECT_EQ(outcome.exitCode, 1);
    // The error names the store's path, so the user can find the file.
    EXPECT_TRUE(outcome.err.contains(store)) << outcome.err.toStdString();
    // The file is unchanged, byte for byte: the program neither replaced nor repaired it.
    EXPECT_EQ(testenv::readFile(store), damaged);
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(CommandLineSend, ALockedSettingsStoreIsReportedAfterOneWait)
{
    testenv::freshRegistryDir();
    const QString store = qEnvironmentVariable("VARNOK_REGISTRY_DIR") + QStringLiteral("/HKEY_CURRENT_USER.sqlite");
    sqlite3* db = nullptr;
    // This connection to the store stays open while the program runs.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(store).constData(), &db), SQLITE_OK);
    // Another program holds the store to itself.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The program waits once for the lock, then gives up and reports.
    const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
    // The lock is released only after the program has ended.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.err.contains(store)) << outcome.err.toStdString();
    // The error says the store is locked, not just that it cannot be read.
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("locked"))) << outcome.err.toStdString();
    EXPECT_EQ(server.connectionCount(), 0);
}

// A small file system of the test's own for the settings store (root only), unmounted at the end.
class SmallFileSystem
{
public:
    SmallFileSystem()
    {
        // A 512 KB tmpfs is mounted only when the test runs as root and the temporary folder
        // exists. Otherwise mounted() is false and the test skips.
        mMounted = ::geteuid() == 0 && mFolder.isValid() &&
                   ::mount("tmpfs", QFile::encodeName(mFolder.path()).constData(), "tmpfs", 0, "size=512k") == 0;
    }
    ~SmallFileSystem()
    {
        // MNT_DETACH detaches the mount even if files on it are still open. The folder member is
        // destroyed after this body, so it is removed once it is a plain folder again.
        if (mMounted) {
            ::umount2(QFile::encodeName(mFolder.path()).constData(), MNT_DETACH);
        }
    }
    // Copying is deleted because a copy would unmount the same folder a second time.
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mMounted; }
    QString path() const { return mFolder.path(); }

    // Fills every free byte.
    void fill() const
    {
        // A file that takes all the space the filesystem has left.
        const int fd = ::open(QFile::encodeName(mFolder.filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        // Writes 4 KB blocks until a write fails, as with no space left, or writes nothing.
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        ::close(fd);
    }
    void makeReadOnly() const
    {
        ::mount(nullptr, QFile::encodeName(mFolder.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    }

private:
    QTemporaryDir mFolder;
    bool mMounted = false;
};

// Copies the store as one file, as a program that has ended leaves it; with a country code, that value is then
// changed in the write-ahead log only, as a program that was killed leaves it.
void copyStore(const QString& from, const QString& to, const char* countryCodeInLog)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(from).constData(), &db), SQLITE_OK);
    // VACUUM INTO writes a compacted copy as a single file, with no journal beside it.
    const QByteArray vacuum = "VACUUM INTO '" + QFile::encodeName(to) + "'";
    EXPECT_EQ(sqlite3_exec(db, vacuum.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open(QFile::encodeName(to).constData(), &db), SQLITE_OK);
    // Switches the copy to write-ahead logging, so the update below goes into a -wal file beside
    // it.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    if (countryCodeInLog != nullptr) {
        // Keeps closing the connection from folding the log back into the main file.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // With automatic checkpoints off as well, the new country code exists only in the log. It
        // is stored as the code's bytes followed by a NUL byte, the form in which the read below
        // gets it back.
        const QByteArray update = QByteArray("PRAGMA wal_autocheckpoint = 0; UPDATE registry_values SET data = "
                                             "CAST('") +
                                  countryCodeInLog + "' AS BLOB) || x'00' WHERE name = 'CountryCode'";
        EXPECT_EQ(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
    // The shared-memory file is removed, as after a killed program. SQLite rebuilds it from the
    // log when the store is next opened.
    QFile::remove(to + QStringLiteral("-shm"));
}

// A store that cannot be written where it lies is still read: the send goes out, a save fails and says so, and a
// stored value is never answered with the default.
TEST_F(CommandLineSend, AStoreOnAFullOrReadOnlyFileSystemStillSends)
{
    const QString store = qEnvironmentVariable("VARNOK_REGISTRY_DIR") + QStringLiteral("/HKEY_CURRENT_USER.sqlite");
    // Set in the source store before it is copied, so every copy carries these values.
    for (const char* name : {"Log", "LogSMS"}) {
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QLatin1String(name), QStringLiteral("0"));
    }
    // The variable is put back however the loop ends, a skipped case included.
    const QByteArray registry = qgetenv("VARNOK_REGISTRY_DIR");
    const auto restoreRegistry = qScopeGuard([&registry] { qputenv("VARNOK_REGISTRY_DIR", registry); });
    struct Case
    {
        const char* name;
        bool readOnly;
        const char* countryCodeInLog;
    };
    // Full, read-only, and full with the last save still only in the write-ahead log.
    for (const Case& c : {Case{"full", false, nullptr}, Case{"read-only", true, nullptr},
                          Case{"full, the last save still in the log", false, "0043"}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a new filesystem, unmounted when the case ends.
        const SmallFileSystem small;
        if (!small.mounted()) {
            GTEST_SKIP() << "mounting a file system needs root";
        }
        // The copy is made before the filesystem is filled or made read-only, so it lies there in
        // full.
        copyStore(store, small.path() + QStringLiteral("/HKEY_CURRENT_USER.sqlite"), c.countryCodeInLog);
        // Full: every free byte taken. Read-only: remounted read-only.
        c.readOnly ? small.makeReadOnly() : small.fill();
        // The store the program opens is now the copy on the small filesystem.
        qputenv("VARNOK_REGISTRY_DIR", QFile::encodeName(small.path()));

        // Connections add up across the cases, so each case counts from where the one before it
        // left off.
        const int sentBefore = server.connectionCount();
        const Outcome outcome = run({QStringLiteral("0791234567"), QStringLiteral("Hi")});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QStringLiteral("Server response: \r\nID: 77\n"));
        EXPECT_EQ(server.connectionCount(), sentBefore + 1);

        // The country code must be the stored one: 0041, or 0043 from the log in the third case,
        // never the empty default.
        EXPECT_EQ(varnok::reg_GetSettingString(clsSettings::MainKey(), QStringLiteral("CountryCode"), QString()),
                  QLatin1String(c.countryCodeInLog == nullptr ? "0041" : c.countryCodeInLog));
        EXPECT_EQ(varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("CountryCode"),
                                                QStringLiteral("0049")),
                  1);
        // Restored before the filesystem is unmounted at the end of the case.
        qputenv("VARNOK_REGISTRY_DIR", registry);
    }
}

TEST_F(CommandLineSend, WithoutADocumentsFolderNoDataFolderIsMadeElsewhere)
{
    // No documents folder is known.
    varnok::reg_SaveSettingString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Personal"), QString());
    QProcess program;
    // Running in the temporary folder: a data folder made relative to the current directory would
    // appear there and fail the check below.
    program.setWorkingDirectory(documents.path());
    start(program, {QStringLiteral("0791234567"), QStringLiteral("Hi")});
    const Outcome outcome = finish(program);
    EXPECT_EQ(outcome.exitCode, 1);
    // Exit code 1 with a message about the documents folder, and no send.
    EXPECT_EQ(outcome.err, QStringLiteral("Cannot write to 'My Documents'\n"));
    // No data folder at the filesystem root either, the place an empty folder path would lead to.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Pelmora")));
    EXPECT_FALSE(QFileInfo::exists(documents.filePath(QStringLiteral("Pelmora"))));
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST_F(CommandLineSend, HelpVersionAndAWindowedStartWithoutADisplayAnswerOnTheTerminal)
{
    struct Case
    {
        const char* language;
        QStringList arguments;
        int exitCode;
        QString outStart;
        QString err;
    };
    // Help and version print on standard output in the chosen language. A start with no arguments
    // and no display exits with 2 and explains itself on standard error.
    const Case cases[] = {
        {"2", {QStringLiteral("--version")}, 0, QStringLiteral("Pelmora V1.0.0\n"), QString()},
        {"2", {QStringLiteral("--help")}, 0, QStringLiteral("Usage: pelmora [--send NUMBER TEXT"), QString()},
        {"1", {QStringLiteral("-h")}, 0, QStringLiteral("Aufruf: pelmora [--send NUMMER TEXT"), QString()},
        {"2",
         {},
         2,
         QString(),
         QStringLiteral("pelmora: no display: the windows cannot be shown here, use --send to send without one\n")},
        {"1",
         {},
         2,
         QString(),
         QStringLiteral("pelmora: keine Anzeige: die Fenster k\u00f6nnen hier nicht gezeigt werden, mit --send wird "
                        "ohne Anzeige gesendet\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " language " + c.language);
        // Language is written for each case: 2 is English, 1 German.
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Language"), QLatin1String(c.language));
        QProcess program;
        startWithoutDisplay(program, c.arguments);
        const Outcome outcome = finish(program);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.out.startsWith(c.outStart)) << outcome.out.toStdString();
        // Needed because every output starts with an empty string: an empty expected start must
        // mean empty output.
        EXPECT_EQ(outcome.out.isEmpty(), c.outStart.isEmpty()) << outcome.out.toStdString();
        EXPECT_EQ(outcome.err, c.err);
    }
    // None of the cases may reach the gateway.
    EXPECT_EQ(server.connectionCount(), 0);
}
