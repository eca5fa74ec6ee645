/*
 * Tests the gateway catalogue: its fixed table of 23 entries numbered 0 to 22, each with a label,
 * a panel id and a registry subkey, and lookup and creation by number. It also covers creating the
 * driver named by the stored Interface setting and the null gateway's refusals. The last test
 * covers the typed-value rules that GatewaySetup::CheckTyped applies to panel fields.
 * Registry-backed tests start from testenv::freshRegistryDir and write through varnok, so each
 * case reads only its own values.
 */
#include "core/drivers/GatewayCatalogue.h"
#include "core/drivers/GatewaySetup.h"
#include "core/gateways/GWNoGateway.h"
#include "core/services/clsSettings.h"
#include "core/services/varnokbinding.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(GatewayCatalogue, HoldsEveryGatewayWithItsLabelPanelAndSubkey)
{
    struct Row
    {
        const char* label;
        const char* panel;
        const char* subkey;
    };
    // The row index is the gateway number. SKYTE (12) shares the panel and subkey of ASPSMS (11),
    // so both read the same stored values. The leading space in the Dummy label is part of the
    // expected text.
    const Row rows[] = {
        {" Dummy", "ctrSetupGWNoGateway", ""},
        {"SMSAT", "ctrSetupGWSMSAT", "SMSAT"},
        {"FIRMENSMS", "ctrSetupGWFirmenSMSAT", "FIRMENSMS"},
        {"EDIS", "ctrSetupGWEdisAT", "EDIS"},
        {"MASSENVERSAND", "ctrGWMassenversandDE", "MASSENVERSAND"},
        {"SERIENSMS", "ctrSerienSMSDE", "SERIENSMS"},
        {"FITSMS", "ctrFitSMSDE", "FITSMS"},
        {"TOPCONCEPTS", "ctrTopConceptsDe", "TOPCONCEPTS"},
        {"WEKAY", "ctrWekayCom", "WEKAY"},
        {"SMSCREATOR", "ctrSMSCreatorDE", "SMSCREATOR"},
        {"ECALL", "ctrECAllCH", "ECALL"},
        {"ASPSMS", "ctrASPSMSCOM", "ASPSMS"},
        {"SKYTE", "ctrASPSMSCOM", "ASPSMS"},
        {"CLICKATELL", "ctrClickatellCom", "CLICKATELL"},
        {"SMSHOSTING", "ctrSMSHostingIT", "SMSHOSTING"},
        {"SMSITALY", "ctrSMSItalyCom", "SMSITALY"},
        {"24X", "ctr24xCom", "24X"},
        {"HSLSMS", "ctrhslsmscom", "HSLSMS"},
        {"TEAMMESSAGE", "ctrTeamMessageDe", "TEAMMESSAGE"},
        {"STANDINGWAVE", "ctrStandingWaveCoUk", "STANDINGWAVE"},
        {"WEB-2-SMS", "ctrWeb_2_SmsDe", "WEB-2-SMS"},
        {"HTTPTEXT", "ctrHttpTextCom", "HTTPTEXT"},
        {"VFIRST", "ctrVFirstCom", "VFIRST"},
    };
    const auto entries = GatewayCatalogue::Entries();
    // Size is asserted first so that the loop's indexing into entries cannot run past the end.
    ASSERT_EQ(entries.size(), std::size(rows));
    for (qint32 number = 0; number < qint32(std::size(rows)); ++number) {
        const GatewayEntry& entry = entries[std::size_t(number)];
        EXPECT_EQ(entry.number, number);
        EXPECT_EQ(entry.label, QLatin1String(rows[number].label));
        EXPECT_EQ(entry.panelId, QStringLiteral("Pelmora.") + QLatin1String(rows[number].panel));
        EXPECT_EQ(entry.subkey, QLatin1String(rows[number].subkey));
        // Find must hand back the very entry inside Entries, compared by address, not an equal
        // copy.
        EXPECT_EQ(GatewayCatalogue::Find(number), &entry);
    }
    // Numbers just outside 0 to 22 on either side find nothing and create nothing.
    EXPECT_EQ(GatewayCatalogue::Find(-1), nullptr);
    EXPECT_EQ(GatewayCatalogue::Find(23), nullptr);
    EXPECT_EQ(GatewayCatalogue::Create(-1), nullptr);
    EXPECT_EQ(GatewayCatalogue::Create(23), nullptr);
}

TEST(GatewayCatalogue, DriverReadsTheSubkeyOfItsRow)
{
    // Stores four values named URL, Account, Login and API, each holding "x" plus its name, under
    // MainKey, a backslash and the given subkey.
    const auto store = [](const QString& subkey) {
        for (const char* name : {"URL", "Account", "Login", "API"}) {
            varnok::reg_SaveSettingString(clsSettings::MainKey() + QLatin1Char('\\') + subkey, QLatin1String(name),
                                          QStringLiteral("x") + QLatin1String(name));
        }
    };
    testenv::freshRegistryDir();
    store(QStringLiteral("ASPSMS"));
    // Number 13 is CLICKATELL, whose subkey is CLICKATELL. Values stored under ASPSMS are not its
    // own, so it still needs setup.
    EXPECT_TRUE(GatewayCatalogue::Create(13)->NeedSetup());
    // Registry names compare without regard to case.
    store(QStringLiteral("clickatell"));
    // Now the values sit under the lower-case subkey, and the driver finds them and needs no
    // setup.
    const auto driver = GatewayCatalogue::Create(13);
    EXPECT_EQ(driver->Name(), QStringLiteral("clickatell.com"));
    EXPECT_FALSE(driver->NeedSetup());
}

TEST(GatewayCatalogue, CreatesTheConfiguredDriverAndFallsBackToTheNullGateway)
{
    // Only "13" names a real gateway other than the null one. "0" is the Dummy entry itself, "23"
    // and "-1" lie outside the table, and "abc" is no number, so all four give the gateway named
    // Dummy.
    const std::pair<const char*, const char*> cases[] = {
        {"13", "clickatell.com"}, {"0", "Dummy"}, {"23", "Dummy"}, {"-1", "Dummy"}, {"abc", "Dummy"},
    };
    for (const auto& [stored, name] : cases) {
        testenv::freshRegistryDir();
        varnok::reg_SaveSettingString(clsSettings::MainKey(), QStringLiteral("Interface"), QLatin1String(stored));
        clsSettings settings;
        const auto gateway = GatewayCatalogue::CreateConfigured(settings);
        EXPECT_EQ(gateway->Name(), QLatin1String(name)) << stored;
        if (QLatin1String(name) == QLatin1String("Dummy")) {
            // Falling back also resets the in-memory Interface to 0.
            EXPECT_EQ(settings.Interface(), 0) << stored;
        }
        // The fall-back reaches the store only with the next save.
        EXPECT_EQ(varnok::reg_GetSettingString(clsSettings::MainKey(), QStringLiteral("Interface"), QString()),
                  QLatin1String(stored));
        settings.WriteSettings();
        // After the save, each fallen-back case stores "0" and "13" keeps "13". For a stored "0"
        // the value is unchanged.
        EXPECT_EQ(varnok::reg_GetSettingString(clsSettings::MainKey(), QStringLiteral("Interface"), QString()),
                  QLatin1String(stored) == QLatin1String("13") ? QStringLiteral("13") : QStringLiteral("0"));
    }
}

TEST(GWNoGateway, RefusesEverySendWithItsFixedText)
{
    GWNoGateway gateway;
    EXPECT_EQ(gateway.LastMessage(), QString());
    EXPECT_FALSE(gateway.NeedSetup());
    EXPECT_FALSE(gateway.GetConfirmationEnabled());
    // A send fails and leaves the fixed refusal text as the last message.
    EXPECT_FALSE(gateway.SendSMS(QStringLiteral("0041791234567"), QStringLiteral("hello"), false));
    EXPECT_EQ(gateway.LastMessage(), QStringLiteral("Sorry, cannot send any SMS!"));

    // SendManySms gives the text on its own, not only the one SendSMS left.
    GWNoGateway fresh;
    EXPECT_FALSE(fresh.SendManySms({QStringLiteral("0041791234567"), QStringLiteral("0041797654321")},
                                   QStringLiteral("hello"), true));
    EXPECT_EQ(fresh.LastMessage(), QStringLiteral("Sorry, cannot send any SMS!"));
    GWNoGateway none;
    // Even an empty recipient list with empty text is refused with the same text.
    EXPECT_FALSE(none.SendManySms({}, QString(), false));
    EXPECT_EQ(none.LastMessage(), QStringLiteral("Sorry, cannot send any SMS!"));
}

// The rules the setup panel's fields and the command line's gateway setup share.
TEST(GatewaySetup, TypedValuesMeetThePortRangeAndTheTypingLimit)
{
    struct Case
    {
        PanelField field;
        const char* text;
        GatewaySetup::TypedProblem problem;
    };
    using P = GatewaySetup::TypedProblem;
    // Port takes only plain digits with a value from 1 to 65535, and leading zeros pass, as in
    // 0080. A leading space, a plus sign, a letter O, empty text and an eleven-digit value all
    // fail. Route allows at most two characters, empty included. Account has no limit.
    const Case cases[] = {
        {PanelField::Port, "1", P::None},         {PanelField::Port, "65535", P::None},
        {PanelField::Port, "0080", P::None},      {PanelField::Port, "0", P::NotAPort},
        {PanelField::Port, "65536", P::NotAPort}, {PanelField::Port, "99999999999", P::NotAPort},
        {PanelField::Port, "", P::NotAPort},      {PanelField::Port, " 80", P::NotAPort},
        {PanelField::Port, "+80", P::NotAPort},   {PanelField::Port, "8O", P::NotAPort},
        {PanelField::Route, "12", P::None},       {PanelField::Route, "123", P::TooLong},
        {PanelField::Route, "", P::None},         {PanelField::Account, "any text of any length at all", P::None},
    };
    for (const Case& c : cases) {
        // The rule is chosen by the field's kind, which PanelTable::Kind gives, and is passed to
        // CheckTyped together with the text.
        EXPECT_EQ(GatewaySetup::CheckTyped(PanelTable::Kind(c.field), QString::fromUtf8(c.text)), c.problem) << c.text;
    }
}
