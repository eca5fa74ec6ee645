// The phone-number rules: a number as typed or copied brought into the international form, and the checks on it.
//
// Input: the country code (its digits are used, as the setting holds only digits), then the number as UTF-16 code
// units, the way a paste or a capture delivers it.

#include "FuzzText.h"
#include "core/transport/PhoneNumber.h"

#include <algorithm>

namespace {

QString digitsOf(const QString& text)
{
    QString digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    return digits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    const QString countryCode = digitsOf(fuzz::ansiText(fields.next()));
    const QString text = fuzz::utf16Text(fields.rest());

    const QString number = bsHelper::NormalizePhoneNumber(text, countryCode);
    fuzz::check(
        std::all_of(number.begin(), number.end(), [](QChar ch) { return ch == u'+' || (ch >= u'0' && ch <= u'9'); }),
        "normalised: digits and + only");
    fuzz::check(number.isEmpty() || number.startsWith(QStringLiteral("00")), "normalised: international form");
    fuzz::check(number.isEmpty() == !std::any_of(text.begin(), text.end(),
                                                 [](QChar ch) { return ch == u'+' || (ch >= u'0' && ch <= u'9'); }),
                "normalised: empty exactly for a text without digits or +");
    fuzz::check(bsHelper::NormalizePhoneNumber(number, countryCode) == number, "normalised: twice changes nothing");
    fuzz::check(digitsOf(number).endsWith(digitsOf(text).mid(digitsOf(text).startsWith(u'0') ? 1 : 0)) ||
                    !bsHelper::IsNationalNumber(text),
                "national: keeps its digits after the country code");
    fuzz::check(bsHelper::IsValidNumber(number) == (number.size() > 3), "valid: more than three characters");
    fuzz::check(bsHelper::IsCountryCodeKnown(countryCode) == (countryCode.count(u'0') < countryCode.size()),
                "country code: known exactly with a digit other than 0");
    return 0;
}
