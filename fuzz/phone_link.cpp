// The tel: and sms: links a browser or a mail program hands to the program.
//
// Input: the link's bytes as UTF-8, the way the desktop passes an argument.

#include "FuzzText.h"
#include "core/transport/PhoneLink.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    const std::optional<bsHelper::PhoneLink> link = bsHelper::ReadPhoneLink(text);
    fuzz::check(link.has_value() == bsHelper::IsPhoneLink(text), "read: exactly the phone links");
    if (!link) {
        return 0;
    }
    fuzz::check(link->number.isEmpty() == (link->recipients == 0), "number: present exactly with a recipient");
    fuzz::check(
        std::none_of(link->number.begin(), link->number.end(),
                     [](QChar ch) { return ch == u'-' || ch == u'.' || ch == u'(' || ch == u')' || ch.isSpace(); }),
        "number: no visual separators");
    fuzz::check(link->number.size() <= text.size() * 2, "number: no longer than the link with its context");
    fuzz::check(link->body.size() <= text.size(), "body: no longer than the link");
    return 0;
}
