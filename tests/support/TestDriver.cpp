/*
 * Builds the test gateway's request fields from the stored account, login and Key values and the
 * numbers, and judges an answer by whether its body holds OK.
 */
#include "support/TestDriver.h"

#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

const QString TestDriver::Subkey = QStringLiteral("TESTGATEWAY");

TestDriver::TestDriver(const Profile& profile)
    : GatewayDriver(StoredValues(Subkey),
                    [&profile] {
                        Profile withKey = profile;
                        withKey.settings.append({.name = QStringLiteral("Key"), .required = false, .secret = true});
                        return withKey;
                    }()),
      mPost(profile.head == Head::XmlPost || profile.head == Head::FormPost)
{}

GatewayDriver::Content TestDriver::Compose(const QStringList& numbers, const QString& text) const
{
    QStringList forms;
    for (const QString& number : numbers) {
        // Numbers A and B become fullA/shortA/plusA,fullB/shortB/plusB.
        forms << FullNumber(number) + QLatin1Char('/') + ShortNumber(number) + QLatin1Char('/') + PlusNumber(number);
    }
    const RequestText fields = "user=" + AsStored(Account()) + "&pw=" + AsStored(Login()) +
                               "&key=" + AsStored(Value(QStringLiteral("Key"))) +
                               "&to=" + forms.join(QLatin1Char(',')) + "&text=" + bsHelper::UrlEncode(text);
    // Under a POST head the same fields go into the body without the leading question mark.
    return mPost ? Content{.query = {}, .body = fields} : Content{.query = "?" + fields, .body = {}};
}

GatewayDriver::Verdict TestDriver::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    // OK may stand anywhere in the body, and case counts.
    return {.accepted = body.contains(QStringLiteral("OK")),
            .message = ServerResponse() + QStringLiteral("\r\n") + body};
}
