#pragma once
// Reads the phone links that browsers and mail programs hand to the program: "tel:" numbers and "sms:" links with
// recipients and a message text. Percent-escapes are decoded, the visual separators of a written number ("-", ".",
// "(", ")", blanks) are left out, and a local number with a global "phone-context" gets that prefix in front.

#include <QString>

#include <optional>

namespace bsHelper {

struct PhoneLink
{
    // The first recipient, as the send dialog's recipient field takes it; empty when the link names none.
    QString number;
    // The message text of an "sms:" link, whole.
    QString body;
    // How many recipients the link names; only the first is taken.
    qsizetype recipients = 0;
};

// True when the text starts with "tel:" or "sms:" in any letter case.
bool IsPhoneLink(const QString& text);
// The link's recipient and text; nothing when the text is no phone link.
std::optional<PhoneLink> ReadPhoneLink(const QString& text);

} // namespace bsHelper
