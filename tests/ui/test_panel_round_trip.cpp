// From the setup panel to the wire: values typed into a gateway's panel and confirmed with OK are what its
// driver, created from the store as the restarted program does, sends to the gateway. One row per provider.

#include "gateways/GatewayCatalogue.h"
#include "gateways/iSMSGateWay.h"
#include "platform/codepage.h"
#include "support/FakeServer.h"
#include "ui/SetupDialogFixture.h"

namespace {

struct RoundTrip
{
    const char* label;
    // Field name and the text typed into it; "%SERVER%" stands for the fake gateway's address.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* recipient;
    const char* text;
    // What the fake gateway answers, and the whole request it expects, "%SERVER%" again for its address.
    const char* answer;
    const char* request;
};

const RoundTrip RoundTrips[] = {
    {"CLICKATELL",
     {{"txUrl", "http://%SERVER%/http/sendmsg"}, {"txAccount", "shop"}, {"txLogin", "s3cret"}, {"txApi", "3456789"}},
     "+41 79 123 45 67",
     "Hi there",
     "HTTP/1.0 200 OK\r\n\r\nID: 5a3b",
     "GET /http/sendmsg?api_id=3456789&user=shop&password=s3cret&to=41791234567&text=Hi+there HTTP/1.0\r\n"
     "User-Agent: Pelmora/1.x\r\n"
     "Accept: text/plain, text/html\r\n"
     "Host: %SERVER%\r\n"
     "\r\n"},
};

class PanelRoundTrip : public SetupDialogFixture
{};

QString withServer(const char* text, const FakeServer& server)
{
    return QString::fromUtf8(text).replace(QStringLiteral("%SERVER%"), server.address());
}

} // namespace

TEST_F(PanelRoundTrip, ValuesTypedIntoThePanelReachTheGateway)
{
    for (const RoundTrip& trip : RoundTrips) {
        SCOPED_TRACE(trip.label);
        testenv::freshRegistryDir();
        FakeServer server;
        ASSERT_TRUE(server.start());
        server.setAnswer(trip.answer);
        server.setCloseAfterAnswer(true);

        Settings = std::make_unique<clsSettings>();
        Settings->setCountryCode(QStringLiteral("0041"));
        {
            frmSetupGateway dialog;
            ASSERT_TRUE(choose(dialog, QLatin1String(trip.label)));
            for (const auto& [name, text] : trip.typed) {
                QLineEdit* edit = field(dialog, QLatin1String(name));
                ASSERT_NE(edit, nullptr) << name;
                edit->clear();
                QTest::keyClicks(edit, withServer(text, server));
            }
            clickOk(dialog);
            ASSERT_EQ(dialog.result(), QDialog::Accepted);
        }

        // The restarted program reads its settings and creates the driver from them.
        const QString countryCode = Settings->CountryCode();
        Settings = std::make_unique<clsSettings>();
        Settings->setCountryCode(countryCode);
        const std::unique_ptr<iSMSGateWay> driver = GatewayCatalogue::CreateConfigured(*Settings);
        EXPECT_FALSE(driver->NeedSetup());
        EXPECT_TRUE(driver->SendSMS(QLatin1String(trip.recipient), QLatin1String(trip.text), false))
            << driver->LastMessage().toStdString();
        ASSERT_EQ(server.connectionCount(), 1);
        EXPECT_EQ(server.requests().value(0), codepage::toAnsi(withServer(trip.request, server)));
    }
}
