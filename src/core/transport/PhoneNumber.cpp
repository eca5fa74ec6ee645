/*
 * Reduces typed phone numbers to "+" and digits and puts them in the "00" international form,
 * adding the caller's country code to national ones.
 */
#include "core/transport/PhoneNumber.h"

#include <algorithm>

namespace {

const QString InternationalPrefix = QStringLiteral("00");

QString digitsAndPlus(const QString& text)
{
    QString kept;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('+') || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) {
            kept.append(ch);
        }
    }
    return kept;
}

// Neither "+" nor "00" in front: the number needs a country code.
bool isNational(const QString& digits)
{
    // Empty text is neither national nor international, so NormalizePhoneNumber returns it empty.
    return !digits.isEmpty() && !digits.startsWith(QLatin1Char('+')) && !digits.startsWith(InternationalPrefix);
}

QString withPrefix(const QString& countryCode)
{
    return countryCode.startsWith(InternationalPrefix) ? countryCode : InternationalPrefix + countryCode;
}

} // namespace

namespace bsHelper {

QString NormalizePhoneNumber(const QString& text, const QString& countryCode)
{
    QString number = digitsAndPlus(text);
    if (isNational(number)) {
        // Drops one leading zero: "079 123" with country code "41" becomes "0041" + "79123".
        if (number.startsWith(QLatin1Char('0'))) {
            number.remove(0, 1);
        }
        return withPrefix(countryCode) + number;
    }
    if (number.startsWith(QLatin1Char('+'))) {
        // Example: "+41 79" gives "004179"; "++41" loses both plus signs.
        number.remove(0, number.startsWith(QStringLiteral("++")) ? 2 : 1);
        number.prepend(InternationalPrefix);
    }
    return number;
}

bool IsValidNumber(const QString& number)
{
    return number.size() > 3;
}

bool IsNationalNumber(const QString& text)
{
    return isNational(digitsAndPlus(text));
}

bool IsCountryCodeKnown(const QString& countryCode)
{
    // Any digit from 1 to 9 counts as known. "000" and the empty text give false.
    return std::any_of(countryCode.begin(), countryCode.end(),
                       [](QChar ch) { return ch >= QLatin1Char('1') && ch <= QLatin1Char('9'); });
}

} // namespace bsHelper
