#pragma once
// The five request heads the gateways speak, framed once for every driver. Each line ends with CR LF and the head
// with an empty line; a POST carries its body after it, with the body's length in characters as Content-Length.

#include "core/drivers/RequestText.h"

namespace RequestFraming {

// The text and CR LF: one line of a head or of a document.
RequestText Line(const RequestText& text);

// "GET target HTTP/1.0", User-Agent, Accept, Host.
RequestText StandardGet(const QString& host, const RequestText& target);
// As the standard GET with "Authorization: BASIC " and the Base64 form of account:login after the User-Agent.
RequestText BasicAuthGet(const QString& host, const RequestText& target, const QString& account, const QString& login);
// The request line, then Host, User-Agent, Accept.
RequestText HostFirstGet(const QString& host, const RequestText& target);
// "POST target HTTP/1.0", Content-Type text/xml, Host, Content-Length; no User-Agent, no Accept.
RequestText XmlPost(const QString& host, const RequestText& target, const RequestText& body);
// "POST target HTTP/1.0", Host, User-Agent, Content-Type of a form, Content-Length.
RequestText FormPost(const QString& host, const RequestText& target, const RequestText& body);

} // namespace RequestFraming
