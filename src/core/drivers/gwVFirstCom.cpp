/*
 * Writes the vfirst.com request as an XML MESSAGE document and judges the answer. Compose puts the
 * credentials and the text in once and adds one ADDRESS element per number, then URL-encodes the
 * document as the form body. Judge takes any answer body without "<ERROR" as accepted.
 */
#include "core/drivers/gwVFirstCom.h"

#include "core/drivers/RequestFraming.h"
#include "core/transport/Encoders.h"
#include "core/transport/HttpHelpers.h"

using RequestFraming::Line;

namespace {

// An attribute: name, "=" and the value in double quotes.
RequestText attribute(const char* name, const RequestText& value)
{
    // The value goes in unchanged, so text values are XML-escaped before they get here; for
    // example, attribute("SEQ", "2") gives SEQ="2".
    return RequestText(name) + "=\"" + value + "\"";
}

} // namespace

gwVFirstCom::gwVFirstCom(const SettingLookup& values)
    : GatewayDriver(values, {.name = QStringLiteral("vfirst.com"),
                             .homePage = QStringLiteral("www.vfirst.com"),
                             .pathRule = PathRule::Keep,
                             .head = Head::FormPost,
                             .responseType = Exchange::FirstData,
                             .sendStyle = SendStyle::OneRequest,
                             .settings = {{.name = QStringLiteral("Sender")}}})
{}

GatewayDriver::Content gwVFirstCom::Compose(const QStringList& numbers, const QString& text) const
{
    const QString sender = bsHelper::XmlEscape(Value(QStringLiteral("Sender")).text());
    RequestText document = Line(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
    document += Line(R"(<!DOCTYPE MESSAGE SYSTEM "http://127.0.0.1/psms/dtd/messagev12.dtd" >)");
    document += Line(R"(<MESSAGE VER="1.2">)");
    document += Line("<USER " + attribute("USERNAME", bsHelper::XmlEscape(Account())) + " " +
                     attribute("PASSWORD", Login().encoded(bsHelper::XmlEscape)) + "/>");
    document += Line(RequestText(R"(<SMS  UDH="0" CODING="1" )") + attribute("Text", bsHelper::XmlEscape(text)) +
                     R"( PROPERTY="0" ID="1">)");
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // SEQ counts from 1 in list order, so three numbers give SEQ 1, 2 and 3, all with the same
        // FROM.
        document += Line("<ADDRESS " + attribute("FROM", sender) + " " + attribute("TO", ShortNumber(numbers.at(i))) +
                         " " + attribute("SEQ", QString::number(i + 1)) + "/>");
    }
    document += Line("</SMS>") + Line("</MESSAGE>");
    // The whole document is URL-encoded as one piece, not field by field.
    return {.body = document.encoded(bsHelper::UrlEncode)};
}

GatewayDriver::Verdict gwVFirstCom::Judge(const QString& answer) const
{
    const QString body = bsHelper::ResponseBody(answer);
    if (body.contains(QStringLiteral("<ERROR"))) {
        // The refusal message carries the whole answer body after the server-response prefix.
        return {.accepted = false, .message = ServerResponse() + body};
    }
    return {.accepted = true, .message = SentSuccessfully()};
}
