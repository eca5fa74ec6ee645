#pragma once
// A gateway driver on the wire as the program makes it: its access data stored under its catalogue row's subkey,
// the driver created through the catalogue, and one send to a fake gateway on 127.0.0.1 that answers at once and
// closes. The same send can run through `pelmora --send`, collecting everything it wrote, so a test can show that
// no form of a secret reached any of it.
//
//     DriverWire wire;                                  // fresh store and logs, English, country code 0041
//     wire.store(3, {{"URL", "http://{host}/sms/"}, {"Account", "acc1"}, {"Login", "pw1"}});
//     const DriverWire::Exchange sent = wire.send(3, {"0041791234567"}, "Hi", "HTTP/1.0 200 OK\r\n\r\nOK");
//     EXPECT_EQ(sent.requests.value(0), wire.bytes("GET /sms/?id=acc1&pw=pw1... HTTP/1.0\r\n...Host: {host}\r\n\r\n"));
//
// In stored values and expected texts "{host}" stands for the fake gateway's "127.0.0.1:port" and "{port}" for its
// port alone.

#include "core/gateways/iSMSGateWay.h"
#include "support/FakeServer.h"
#include "support/LogCapture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class DriverWire
{
public:
    // One value under a gateway's subkey; texts are UTF-8.
    struct Value
    {
        Value(const char* valueName, const char* text);
        Value(const char* valueName, const QString& text);
        QString name;
        QString value;
    };

    // The driver's side of one send.
    struct Exchange
    {
        bool sent = false;
        QString lastMessage;
        bool needSetup = false;
        // The bytes of each connection this send made, in order.
        QList<QByteArray> requests;
    };

    // One run of `pelmora --send`: its exit code, what it printed and the three log files it wrote.
    struct CommandLineRun
    {
        int exitCode = -1;
        QString out;
        QString err;
        QString trace;
        QString appLog;
        QString smsLog;
        QList<QByteArray> requests;

        // Where a form shows up, as "place: form" (places "trace", "application log", "SMS log", "stdout",
        // "stderr"); empty when none does.
        QStringList leaks(const QStringList& forms) const;
    };

    // Starts the fake gateway with a fresh settings store and logs (logging on), English texts and the country
    // code 0041.
    DriverWire();
    DriverWire(const DriverWire&) = delete;
    DriverWire& operator=(const DriverWire&) = delete;

    FakeServer& server() { return mServer; }
    const LogCapture& logs() const { return mLogs; }
    // "{host}" and "{port}" filled in.
    QString expand(const QString& text) const;
    QByteArray bytes(const QString& text) const;

    // Stores the values (expanded) under the subkey of catalogue row `gateway`; other values stay.
    void store(qint32 gateway, const QList<Value>& values) const;
    // A new driver of that row, created as the program creates it.
    static std::unique_ptr<iSMSGateWay> create(qint32 gateway);

    // Sends through a new driver of the row: SendSMS for one number, SendManySms for several. The gateway serves
    // the answers in turn, one per connection, the last one to any further connection.
    Exchange send(qint32 gateway, const QStringList& numbers, const QString& text, const QList<QByteArray>& answers);
    Exchange send(qint32 gateway, const QStringList& numbers, const QString& text, const QByteArray& answer);

    // Runs `pelmora --send number text` without a display, with row `gateway` chosen, every log switched on and a
    // fresh documents folder; the gateway serves `answer`.
    CommandLineRun sendFromCommandLine(qint32 gateway, const QString& number, const QString& text,
                                       const QByteArray& answer);

    // Every form in which a request can carry the password and the other secret values: as stored, URL-encoded,
    // as character references, XML-escaped (also inside a URL-encoded document), and the Basic authorisation value
    // of account and password.
    static QStringList SecretForms(const QString& account, const QString& password, const QStringList& others = {});

private:
    LogCapture mLogs{true};
    FakeServer mServer;
};
