/*
 * Writes all recipients into one ASPSMS XML document and returns it as the body only; the head,
 * path and port come from the description given to GatewayDriver. The answer is read from its
 * ErrorCode and ErrorDescription elements.
 */
#include "core/drivers/clsGWAspSmsCom.h"

#include "core/drivers/RequestFraming.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

using RequestFraming::Line;

clsGWAspSmsCom::clsGWAspSmsCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("aspsms.com"),
                             .homePage = QStringLiteral("www.aspsms.com"),
                             .pathRule = PathRule::Strip,
                             .head = Head::XmlPost,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest,
                             .hasPort = true,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content clsGWAspSmsCom::Compose(const QStringList& numbers, const QString& text) const
{
    RequestText document = Line(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)") + Line("<aspsms>");
    document += Line("<Userkey>" + RequestText(bsHelper::CharRefEncode(Account())) + "</Userkey>");
    // Encoding the RequestText that Login() returns keeps whatever secret marking it carries over
    // the character-reference form, whereas the account goes in as plain text and shows in the
    // trace.
    document += Line("<Password>" + Login().encoded(bsHelper::CharRefEncode) + "</Password>");
    const RequestText sender = Value(QStringLiteral("Sender"));
    // With an empty Sender setting there is no Originator element at all.
    if (!sender.isEmpty()) {
        document += Line("<Originator>" + sender.encoded(bsHelper::CharRefEncode) + "</Originator>");
    }
    document += Line("<Recipient>");
    for (const QString& number : numbers) {
        // One PhoneNumber element per number, all in the same request; the numbers go in without
        // character references.
        document += Line("<PhoneNumber>" + RequestText(FullNumber(number)) + "</PhoneNumber>");
    }
    document += Line("</Recipient>");
    document += Line("<MessageData>" + RequestText(bsHelper::CharRefEncode(text)) + "</MessageData>");
    document += Line("<Action>SendTextSMS</Action>") + Line("</aspsms>");
    // Only the body is set; the other members of Content keep their defaults.
    return {.body = document};
}

GatewayDriver::Verdict clsGWAspSmsCom::Judge(const QString& answer) const
{
    // Exact text comparison: an ErrorCode of "01" or " 1" counts as a refusal, and the
    // ErrorDescription goes to SentOrRefused either way.
    return SentOrRefused(bsHelper::XmlElementValue(answer, QStringLiteral("ErrorCode")) == QStringLiteral("1"),
                         bsHelper::XmlElementValue(answer, QStringLiteral("ErrorDescription")));
}
