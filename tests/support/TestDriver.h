#pragma once
// A small gateway driver on the shared skeleton for the paths no real driver takes yet, with a profile the test
// chooses. It sends "?user=", "&pw=", "&key=" (its secret extra setting "Key"), "&to=" with the full, short and plus
// forms of every number, and "&text=" as its query (or, without the "?", as its body under a POST head). An
// answer body holding "OK" is accepted; LastMessage is message 35, CR LF and the body either way.

#include "core/drivers/GatewayDriver.h"

class TestDriver : public GatewayDriver
{
public:
    using GatewayDriver::Head;
    using GatewayDriver::PathRule;
    using GatewayDriver::Profile;
    using GatewayDriver::SendStyle;
    using GatewayDriver::Setting;

    using GatewayDriver::AsStored;
    using GatewayDriver::FullNumber;
    using GatewayDriver::PlusNumber;
    using GatewayDriver::SentSuccessfully;
    using GatewayDriver::ServerResponse;
    using GatewayDriver::ShortNumber;
    using GatewayDriver::UnexpectedAnswer;

    static const QString Subkey;

    // Reads the subkey "TESTGATEWAY"; the profile's settings get the "Key" setting added.
    explicit TestDriver(const Profile& profile);

    const QString& path() const { return Path(); }

protected:
    Content Compose(const QStringList& numbers, const QString& text) const override;
    Verdict Judge(const QString& answer) const override;

private:
    bool mPost;
};
