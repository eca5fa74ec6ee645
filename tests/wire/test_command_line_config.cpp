// `pelmora --config` as a user runs it without a display: the real program against its own settings store, the
// secrets piped in or typed on a terminal, and a send through what it stored to a fake gateway.

#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/FakeServer.h"
#include "support/ProgramRun.h"
#include "support/SqliteStore.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Password holds a hyphen so that the send's query shows it URL-encoded as %2D. Both secrets are
// then searched for in every output, where they must not appear.
const QString Password = QStringLiteral("s3cret-pass");
const QString ApiId = QStringLiteral("9876543");

// The whole settings store, readable in a failure message.
std::string storeDump()
{
    // The dump is compared as one string before and after a refused command, so any changed, added
    // or removed row in the store shows up as a difference in the failure message.
    return SqliteStore::Values().join(u'\n').toStdString();
}

using programrun::finish;
using programrun::Outcome;

// Every test starts from a new settings store and a running server that answers "ID: 77". English
// texts are set (Language 2), along with country code 0041 and a temporary documents folder.
class CommandLineConfig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This comes first so that the values written below land in the new store and not in one
        // left from an earlier test.
        testenv::freshRegistryDir();
        // ASSERT ends the test at once when the server cannot listen, because every send check
        // below depends on it.
        ASSERT_TRUE(server.start());
        // A plain-text HTTP/1.0 answer. The server closes the connection after answering, so the
        // program reads the whole body without waiting for more.
        server.setAnswer("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 77");
        server.setCloseAfterAnswer(true);
        // Language 2 makes every expected text English, and TextsFollowTheLanguageSetting switches
        // to German with 1. CountryCode 0041 lets the national number 079 123 45 67 go out as
        // 41791234567.
        for (const auto& [name, value] : {std::pair{"Language", "2"}, std::pair{"CountryCode", "0041"}}) {
            storeMain(name, QLatin1String(value));
        }
        // Points the documents folder that the program looks up at the temporary folder, so
        // anything the program writes there is removed with the fixture.
        varnok::reg_SaveSettingString(
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
            QStringLiteral("Personal"), documents.path());
    }

    // Writes are allowed again here too, so a test that ends before its own AllowWrites call does
    // not leave later tests with a store that refuses writes.
    void TearDown() override { SqliteStore::AllowWrites(); }

    static void storeMain(const char* name, const QString& value)
    {
        // Values under the main key itself, such as Interface, Language and CountryCode.
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QLatin1String(name), value);
    }

    static void store(const char* subkey, const char* name, const QString& value)
    {
        // A gateway's values lie in a subkey named after the gateway, for example MainKey\EDIS
        // with URL, Account and Login. This is the layout that show and the send read back.
        varnok::reg_SaveSettingString(clsSettings::MainKey() + u'\\' + QLatin1String(subkey), QLatin1String(name),
                                      value);
    }

    static QString stored(const char* subkey, const char* name)
    {
        // The "<absent>" default keeps a value that was never written apart from one stored empty.
        // The first test needs this to see that Sender was written as an empty string.
        return varnok::reg_GetSettingString(clsSettings::MainKey() + u'\\' + QLatin1String(subkey), QLatin1String(name),
                                            QStringLiteral("<absent>"));
    }

    // EDIS set up and in use, so a refused change has something to leave alone.
    static void storeEdis()
    {
        // Interface 3 is the gateway in row 3 of the list, so the store has a gateway in use, with
        // its URL, Account and secret Login, that a refused change must leave as it is.
        storeMain("Interface", QStringLiteral("3"));
        store("EDIS", "URL", QStringLiteral("http://127.0.0.1/sms/"));
        store("EDIS", "Account", QStringLiteral("shop"));
        store("EDIS", "Login", Password);
    }

    // Runs the program with the input piped to its standard input.
    static Outcome run(const QStringList& arguments, const QString& input = QString())
    {
        QProcess program;
        // The program's standard output and error are read back as the Outcome. Its standard input
        // is the pipe written below.
        programrun::startWithoutDisplay(program, arguments);
        program.write(input.toUtf8());
        // Closing the write channel gives the program end of input after the last line. With no
        // input at all, this makes a secret fail with "Standard input holds no line".
        program.closeWriteChannel();
        return finish(program);
    }

    static Outcome config(const QStringList& arguments, const QString& input = QString())
    {
        // Every config subcommand is run as `--config` followed by the test's arguments, with the
        // same piped input.
        return run(QStringList{QStringLiteral("--config")} + arguments, input);
    }

    // Members are made for each test, so every test has its own documents folder and a server with
    // its own counts of connections and requests.
    QTemporaryDir documents;
    FakeServer server;
};

} // namespace

TEST_F(CommandLineConfig, StoresSecretsFromStandardInputShowsThemMaskedAndTheSendUsesThem)
{
    // The URL points at the server's /http/sendmsg path. The later send therefore reaches this
    // server, and the query it sends can be checked word for word.
    const QString url = QStringLiteral("http://") + server.address() + QStringLiteral("/http/sendmsg");
    // Gateway and value names in any letter case; the two secrets are read in the order they are named.
    const Outcome set = config({QStringLiteral("set"), QStringLiteral("clickatell"), QStringLiteral("url=") + url,
                                QStringLiteral("ACCOUNT=shop"), QStringLiteral("login"), QStringLiteral("Api")},
                               Password + u'\n' + ApiId + u'\n');
    // Standard error goes into the failure message, so a refused set shows its reason.
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, QStringLiteral("CLICKATELL (13) is the gateway now and its values are stored. A running "
                                      "Pelmora uses them after a restart.\n"));
    EXPECT_EQ(set.err, QString());

    // The gateway is stored by its number, 13, as list shows it, and not by the name typed.
    EXPECT_EQ(varnok::reg_GetSettingString(clsSettings::MainKey(), QStringLiteral("Interface"), QString()),
              QStringLiteral("13"));
    // Sender was never given, yet it is expected as stored and empty, not "<absent>": a set writes
    // every value of the gateway, the optional ones included.
    const std::pair<const char*, QString> values[] = {
        {"URL", url}, {"Account", QStringLiteral("shop")}, {"Login", Password}, {"API", ApiId}, {"Sender", QString()},
    };
    const QStringList rows = SqliteStore::Values();
    for (const auto& [name, value] : values) {
        EXPECT_EQ(stored("CLICKATELL", name), value) << name;
        // Stored under the value name the drivers read, whatever the letter case typed.
        const QString written = QStringLiteral(", ") + QLatin1String(name) + QStringLiteral(", 1, ");
        // The row must contain the value name spelled exactly as the drivers read it, between
        // commas. A row stored as "ACCOUNT" or "login", as typed, would not match.
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const QString& row) { return row.contains(written); }))
            << name;
    }

    // Both secrets show as eight stars whatever their length, and the Sender that was never given
    // shows as "(empty)" with no default note.
    const Outcome show = config({QStringLiteral("show")});
    EXPECT_EQ(show.exitCode, 0);
    EXPECT_EQ(show.out, QStringLiteral("Gateway in use: 13 CLICKATELL\n"
                                       "  URL      ") +
                            url +
                            QStringLiteral("\n"
                                           "  Account  shop\n"
                                           "  Login    ********\n"
                                           "  API      ********\n"
                                           "  Sender   (empty)\n"));

    // The send takes nothing but number and text. Everything else comes from what the set stored,
    // and with CountryCode 0041 the leading 0 of 079 becomes 41.
    const Outcome sent = run({QStringLiteral("--send"), QStringLiteral("079 123 45 67"), QStringLiteral("Hi")});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // ASSERT stops the test here, so the next check never reads a request that does not exist.
    ASSERT_EQ(server.connectionCount(), 1);
    // Account goes out as user, Login as password with its hyphen as %2D, and API as api_id, which
    // comes first in the query.
    EXPECT_TRUE(server.requests().value(0).startsWith(
        "GET /http/sendmsg?api_id=9876543&user=shop&password=s3cret%2Dpass&to=41791234567&text=Hi HTTP/1.0"));

    // None of the three runs, set, show or send, may show either secret on its standard output or
    // standard error.
    for (const Outcome& outcome : {set, show, sent}) {
        for (const QString& secret : {Password, ApiId}) {
            EXPECT_FALSE(outcome.out.contains(secret)) << outcome.out.toStdString();
            EXPECT_FALSE(outcome.err.contains(secret)) << outcome.err.toStdString();
        }
    }
}

TEST_F(CommandLineConfig, ShowTellsDefaultsFromStoredValuesAndWhatASendWouldMiss)
{
    // Gateway 11 with Account stored, Login stored empty, and URL, Port and Sender not stored at
    // all.
    storeMain("Interface", QStringLiteral("11"));
    store("ASPSMS", "Account", QStringLiteral("shop"));
    store("ASPSMS", "Login", QString());
    const Outcome show = config({QStringLiteral("show")});
    EXPECT_EQ(show.exitCode, 0);
    // A value that is not stored shows the driver's default, marked "(default, not stored)". URL
    // and Port still count as missing, so a default is not taken as set up. Login stored empty is
    // missing too. Sender, which is optional, is never listed as missing.
    EXPECT_EQ(show.out, QStringLiteral("Gateway in use: 11 ASPSMS\n"
                                       "  URL      http://xml.aspsms.example/xmlsvr.asp (default, not stored)\n"
                                       "  Port     5061 (default, not stored)\n"
                                       "  Account  shop\n"
                                       "  Login    (empty)\n"
                                       "  Sender   (empty) (default, not stored)\n"
                                       "Still missing before a send: URL, Port, Login\n"));

    // A number outside the table is the null gateway, as for the program.
    storeMain("Interface", QStringLiteral("23"));
    // 23 is one past the last gateway, 22, and gives the same output as gateway 0 itself.
    EXPECT_EQ(config({QStringLiteral("show")}).out, QStringLiteral("Gateway in use: 0 Dummy\n  No setup needed\n"));
}

TEST_F(CommandLineConfig, ListShowsEveryGatewayWithTheValuesItNeedsAndMarksTheOneInUse)
{
    // The number is right-aligned in two columns and the name padded, so the values line up. A
    // value in parentheses is optional: compare Sender at 15 and 18, which a send needs, with
    // Sender elsewhere.
    const QStringList gateways = {
        QStringLiteral(" 0  Dummy          No setup needed"),
        QStringLiteral(" 1  SMSAT          URL, Account, Login, (Sender)"),
        QStringLiteral(" 2  FIRMENSMS      URL, Account, Login, (Sender), (Route)"),
        QStringLiteral(" 3  EDIS           URL, Account, Login, (Sender)"),
        QStringLiteral(" 4  MASSENVERSAND  URL, Account, Login, (Sender)"),
        QStringLiteral(" 5  SERIENSMS      URL, Account, Login"),
        QStringLiteral(" 6  FITSMS         URL, Account, Login, (Sender)"),
        QStringLiteral(" 7  TOPCONCEPTS    URL, Account, Login, (Sender)"),
        QStringLiteral(" 8  WEKAY          URL, Account, Login, (ApplicationID), (Sender)"),
        QStringLiteral(" 9  SMSCREATOR     URL, Account, Login"),
        QStringLiteral("10  ECALL          URL, Account, Login"),
        QStringLiteral("11  ASPSMS         URL, Port, Account, Login, (Sender)"),
        QStringLiteral("12  SKYTE          URL, Port, Account, Login, (Sender)"),
        QStringLiteral("13  CLICKATELL     URL, Account, Login, API, (Sender)"),
        QStringLiteral("14  SMSHOSTING     URL, Account, Login, (Sender)"),
        QStringLiteral("15  SMSITALY       URL, Account, Login, Sender"),
        QStringLiteral("16  24X            URL, Account, Login, (Sender)"),
        QStringLiteral("17  HSLSMS         URL, Port, Account, Login, (Sender)"),
        QStringLiteral("18  TEAMMESSAGE    URL, Account, Login, Sender, Team"),
        QStringLiteral("19  STANDINGWAVE   URL, Account, Login, (Sender)"),
        QStringLiteral("20  WEB-2-SMS      URL, Account, Login, (Sender)"),
        QStringLiteral("21  HTTPTEXT       URL, Account, Login"),
        QStringLiteral("22  VFIRST         URL, Account, Login, (Sender)"),
    };
    struct Case
    {
        // nullptr means the test stores no Interface at all, and SetUp never stores one.
        const char* interface;
        // Index of the row expected to carry the "* " mark.
        qsizetype marked;
    };
    // Nothing stored and a number outside the table both mean the null gateway.
    for (const Case& c : {Case{nullptr, 0}, Case{"12", 12}, Case{"23", 0}}) {
        // SCOPED_TRACE cannot take a null pointer, so the case without a stored value is traced by
        // a name.
        SCOPED_TRACE(c.interface == nullptr ? "not stored" : c.interface);
        if (c.interface != nullptr) {
            storeMain("Interface", QLatin1String(c.interface));
        }
        QStringList expected;
        for (qsizetype row = 0; row < gateways.size(); ++row) {
            // Unmarked rows get two spaces, so the marked row does not shift the columns.
            expected.append((row == c.marked ? QStringLiteral("* ") : QStringLiteral("  ")) + gateways.at(row));
        }
        // The legend is the last line and follows every row, even when the marked gateway is 0.
        expected.append(QStringLiteral("* the gateway in use"));
        const Outcome list = config({QStringLiteral("list")});
        EXPECT_EQ(list.exitCode, 0);
        // Lines are joined with newlines and the output ends with one more after the legend, so a
        // missing or extra trailing newline fails.
        EXPECT_EQ(list.out, expected.join(u'\n') + u'\n');
        EXPECT_EQ(list.err, QString());
    }
}

TEST_F(CommandLineConfig, BadNamesAndValuesExitWithTwoAndStoreNothing)
{
    struct Case
    {
        QStringList arguments;
        QString input;
        QString error;
    };
    // The usage line answers four cases: no arguments, an unknown subcommand, an extra argument
    // after list, and set without a gateway.
    const QString usage =
        QStringLiteral("Usage: pelmora --config list | show | set GATEWAY [NAME=VALUE ...] [SECRET ...]");
    const QString local = QStringLiteral("URL=http://127.0.0.1/x");
    const QString aspsms = QStringLiteral("URL=http://127.0.0.1/xmlsvr.asp");
    const QString pw = QStringLiteral("pw\n");
    // Each case fills in everything but the one thing its message is about. Gateways are matched
    // by number (0 to 22) or name. A secret given as NAME=VALUE is refused and named in the
    // driver's spelling, so api becomes API. Repeated names are found whatever their case. Port
    // must lie in 1–65535, and Route may hold 2 characters. Stdin with no line at all gives a
    // different message from an empty line.
    const Case cases[] = {
        {{}, {}, usage},
        {{QStringLiteral("frobnicate")}, {}, usage},
        {{QStringLiteral("list"), QStringLiteral("EDIS")}, {}, usage},
        {{QStringLiteral("set")}, {}, usage},
        {{QStringLiteral("set"), QStringLiteral("nope")},
         {},
         QStringLiteral(
             "No gateway \u201cnope\u201d: give its number from 0 to 22 or its name as pelmora --config list "
             "shows them.")},
        {{QStringLiteral("set"), QStringLiteral("23")},
         {},
         QStringLiteral("No gateway \u201c23\u201d: give its number from 0 to 22 or its name as pelmora --config list "
                        "shows them.")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Password=x")},
         {},
         QStringLiteral("EDIS has no value \u201cPassword\u201d; its values: URL, Account, Login, (Sender)")},
        {{QStringLiteral("set"), QStringLiteral("0"), QStringLiteral("URL=x")},
         {},
         QStringLiteral("Dummy has no value \u201cURL\u201d; its values: No setup needed")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Login=hunter2")},
         {},
         QStringLiteral("Login is secret and never taken from the command line: name it alone and give it on standard "
                        "input.")},
        {{QStringLiteral("set"), QStringLiteral("CLICKATELL"), QStringLiteral("api=hunter2")},
         {},
         QStringLiteral("API is secret and never taken from the command line: name it alone and give it on standard "
                        "input.")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Account")},
         {},
         QStringLiteral("Account needs a value: Account=VALUE")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Account=a"), QStringLiteral("account=b")},
         {},
         QStringLiteral("Account is given more than once.")},
        {{QStringLiteral("set"), QStringLiteral("ASPSMS"), aspsms, QStringLiteral("Port=0"),
          QStringLiteral("Account=a"), QStringLiteral("Login")},
         pw,
         QStringLiteral("Port must be a number from 1 to 65535, not \u201c0\u201d.")},
        {{QStringLiteral("set"), QStringLiteral("ASPSMS"), aspsms, QStringLiteral("Port=70000"),
          QStringLiteral("Account=a"), QStringLiteral("Login")},
         pw,
         QStringLiteral("Port must be a number from 1 to 65535, not \u201c70000\u201d.")},
        {{QStringLiteral("set"), QStringLiteral("SKYTE"), aspsms, QStringLiteral("Port=abc"),
          QStringLiteral("Account=a"), QStringLiteral("Login")},
         pw,
         QStringLiteral("Port must be a number from 1 to 65535, not \u201cabc\u201d.")},
        // No port is proposed, and none stored.
        {{QStringLiteral("set"), QStringLiteral("HSLSMS"), local, QStringLiteral("Account=a"), QStringLiteral("Login")},
         pw,
         QStringLiteral("HSLSMS cannot send without a value for Port.")},
        {{QStringLiteral("set"), QStringLiteral("TEAMMESSAGE"), local, QStringLiteral("Account=a"),
          QStringLiteral("Login")},
         pw,
         QStringLiteral("TEAMMESSAGE cannot send without a value for Sender.")},
        // Refused before the password is asked for.
        {{QStringLiteral("set"), QStringLiteral("SMSCREATOR"), local, QStringLiteral("Account=a")},
         {},
         QStringLiteral("SMSCREATOR cannot send without a value for Login.")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Login")},
         {},
         QStringLiteral("Standard input holds no line for Login.")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Login")},
         QStringLiteral("\n"),
         QStringLiteral("EDIS cannot send without a value for Login.")},
        {{QStringLiteral("set"), QStringLiteral("FIRMENSMS"), local, QStringLiteral("Account=a"),
          QStringLiteral("Route=123"), QStringLiteral("Login")},
         pw,
         QStringLiteral("Route may hold at most 2 characters.")},
        // The default URL's host is a placeholder.
        {{QStringLiteral("set"), QStringLiteral("SMSAT"), QStringLiteral("Account=a"), QStringLiteral("Login")},
         pw,
         QStringLiteral("URL: Replace \u201cxml.smsat.example\u201d with your provider's server.")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("URL=ftp://127.0.0.1/x")},
         {},
         QStringLiteral("URL is not an http:// or https:// address with a server: \u201cftp://127.0.0.1/x\u201d")},
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Sender=\u041f\u0440")},
         {},
         QStringLiteral("These characters of Sender cannot be stored: \u041f (U+041F), \u0440 (U+0440)")},
        // A secret's characters are not named.
        {{QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Login")},
         QStringLiteral("p\u03a9ss\n"),
         QStringLiteral("Login holds characters that cannot be stored.")},
    };
    // The store holds a gateway in use with values and a secret, so a case that wrote anything,
    // even partly, would change the dump.
    storeEdis();
    // One snapshot serves every case. A case that wrote would fail its own check and every check
    // after it.
    const std::string before = storeDump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Outcome outcome = config(c.arguments, c.input);
        // Exit code 2 is for bad arguments or input. A failed save exits with 1, as in
        // AStoreThatRefusesAWriteKeepsEveryValueAsItWas.
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_EQ(outcome.err, c.error + u'\n');
        EXPECT_EQ(outcome.out, QString());
        // A secret given as Login=hunter2 or api=hunter2 is refused without its value being shown
        // back.
        EXPECT_FALSE(outcome.err.contains(QStringLiteral("hunter2")));
        EXPECT_EQ(storeDump(), before);
    }
}

TEST_F(CommandLineConfig, TextsFollowTheLanguageSetting)
{
    // Language 1 makes the program's texts German.
    storeMain("Language", QStringLiteral("1"));
    const Outcome outcome = config({QStringLiteral("set"), QStringLiteral("EDIS"), QStringLiteral("Port=1")});
    EXPECT_EQ(outcome.exitCode, 2);
    // Only the sentence is translated. The gateway's list of values keeps its names as they are
    // stored.
    EXPECT_EQ(outcome.err,
              QStringLiteral("EDIS hat keinen Wert \u201ePort\u201c; seine Werte: URL, Account, Login, (Sender)\n"));
}

TEST_F(CommandLineConfig, AStoreThatRefusesAWriteKeepsEveryValueAsItWas)
{
    storeEdis();
    // Gateway WEB-2-SMS already holds an old value for each of its four values, so a new value
    // written before the refusal would show in the dump.
    for (const char* name : {"URL", "Account", "Login", "Sender"}) {
        store("WEB-2-SMS", name, QStringLiteral("old ") + QLatin1String(name));
    }
    const std::string before = storeDump();
    // The password is written halfway through, the gateway number last.
    for (const char* refused : {"Login", "Interface"}) {
        SCOPED_TRACE(refused);
        // Only writes of the value with this name are refused. The command's other writes go
        // through until that one.
        SqliteStore::RefuseWrites(QLatin1String(refused));
        const Outcome outcome =
            config({QStringLiteral("set"), QStringLiteral("WEB-2-SMS"), QStringLiteral("URL=http://127.0.0.1/new"),
                    QStringLiteral("Account=new"), QStringLiteral("Login")},
                   QStringLiteral("new-pass\n"));
        // Exit code 1, not 2: the input was valid and only the save failed.
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, QStringLiteral("The settings could not be saved.\n"));
        // Allowed again before the next case, so the second case is refused only its own value.
        SqliteStore::AllowWrites();
        EXPECT_EQ(storeDump(), before);
    }
}

TEST_F(CommandLineConfig, APasswordTypedOnATerminalIsNotEchoedAndTheEchoComesBackAfterCtrlC)
{
    storeEdis();
    // Two runs: a password typed and ended with Enter, and the terminal's interrupt character
    // typed instead.
    for (const bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "Ctrl+C" : "typed");
        int master = -1;
        int slave = -1;
        // The slave end becomes the program's terminal. The master end is the test's keyboard and
        // screen.
        ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        // Both ends are closed on every way out of the loop body, a failed ASSERT included.
        const auto closeTerminal = qScopeGuard([&] {
            ::close(master);
            ::close(slave);
        });
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // The snapshot is taken in each iteration, because the typed run before the Ctrl+C run
        // changes Login.
        const std::string before = storeDump();

        QProcess program;
        // The terminal is the program's standard input and its controlling terminal, so Ctrl+C reaches it.
        program.setChildProcessModifier([slave] {
            ::setsid();
            ::ioctl(slave, TIOCSCTTY, 0);
            ::dup2(slave, STDIN_FILENO);
        });
        // Only standard input is the terminal. Standard error is still the process pipe, so the
        // prompt is read below from the pipe, while anything echoed would reach the master end.
        programrun::startWithoutDisplay(program, {QStringLiteral("--config"), QStringLiteral("set"),
                                                  QStringLiteral("EDIS"), QStringLiteral("URL=http://127.0.0.1/sms/"),
                                                  QStringLiteral("Account=shop"), QStringLiteral("Login")});
        QByteArray err;
        // Reads standard error until the prompt for Login has arrived, giving up after 15 seconds.
        // The partial reads add up in err.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                err += program.readAllStandardError();
                return err.contains("Login for EDIS: ");
            },
            15000))
            << err.constData();
        // The terminal's settings are read while the program waits at its prompt: echo must be off
        // before anything is typed.
        termios asked = {};
        ASSERT_EQ(::tcgetattr(slave, &asked), 0);
        EXPECT_EQ(asked.c_lflag & ECHO, 0U);
        // Waiting for the password, the program holds no GUI library.
        const QString maps =
            QString::fromLocal8Bit(testenv::readFile(QStringLiteral("/proc/%1/maps").arg(program.processId())));
        // Checks first that the core library is listed, so the absence checks below cannot pass on
        // an empty or unreadable map.
        ASSERT_TRUE(maps.contains(QStringLiteral("libQt6Core"))) << maps.toStdString();
        for (const char* library : {"libpelmora-gui", "libQt6Gui", "libQt6Widgets"}) {
            EXPECT_FALSE(maps.contains(QLatin1String(library))) << library;
        }

        // The interrupt character is taken from the terminal's own settings, so the test types
        // whatever key this terminal turns into SIGINT for the program.
        const QByteArray typed = interrupted ? QByteArray(1, static_cast<char>(asked.c_cc[VINTR])) : "typed-pass\n";
        ASSERT_EQ(::write(master, typed.constData(), static_cast<size_t>(typed.size())), typed.size());
        const Outcome outcome = finish(program);
        // Reads up to 4096 bytes of what appeared on the terminal. A negative result, such as
        // nothing to read on the non-blocking end, becomes an empty screen.
        QByteArray screen(4096, '\0');
        const ssize_t shown = ::read(master, screen.data(), static_cast<size_t>(screen.size()));
        screen.truncate(std::max<ssize_t>(shown, 0));
        EXPECT_FALSE(screen.contains("typed-pass")) << screen.constData();

        termios after = {};
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        // Echo must be back in both runs: after a normal end, and after the program was
        // interrupted at the prompt.
        EXPECT_NE(after.c_lflag & ECHO, 0U);
        if (interrupted) {
            // The program ends by the signal rather than with an exit code, yet echo is back and
            // nothing was stored.
            EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
            EXPECT_EQ(storeDump(), before);
        } else {
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
            EXPECT_EQ(stored("EDIS", "Login"), QStringLiteral("typed-pass"));
        }
    }
}
