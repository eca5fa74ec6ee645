#include "core/transport/PhoneNumber.h"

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

QString withPrefix(const QString& countryCode)
{
    return countryCode.startsWith(InternationalPrefix) ? countryCode : InternationalPrefix + countryCode;
}

} // namespace

namespace bsHelper {

QString NormalizePhoneNumber(const QString& text, const QString& countryCode)
{
    QString number = digitsAndPlus(text);
    if (number.startsWith(QLatin1Char('+'))) {
        number.remove(0, number.startsWith(QStringLiteral("++")) ? 2 : 1);
        number.prepend(InternationalPrefix);
    }
    if (number.isEmpty()) {
        return number;
    }
    if (!number.startsWith(InternationalPrefix)) {
        if (number.startsWith(QLatin1Char('0'))) {
            number.remove(0, 1);
        }
        number.prepend(withPrefix(countryCode));
    }
    return number;
}

bool IsValidNumber(const QString& number)
{
    return number.size() > 3;
}

} // namespace bsHelper
