#include "core/transport/NumberPlan.h"

#include "core/platform/SharedLibrary.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

struct CountryLengths
{
    int code;
    // At index n the fit of a national number of n digits: P possible, S too short, L too long, W not a length of
    // the plan.
    const char* fits;
};

constexpr CountryLengths Countries[] = {
#include "core/transport/NumberLengths.inc"
};

constexpr qsizetype LongestCountryCode = 3;
constexpr qsizetype ShortestNationalNumber = 2;
constexpr qsizetype LongestNationalNumber = 17;

const CountryLengths* findCountry(int code)
{
    const auto found = std::find_if(std::begin(Countries), std::end(Countries),
                                    [code](const CountryLengths& country) { return country.code == code; });
    return found == std::end(Countries) ? nullptr : found;
}

bsHelper::NumberFit fitOf(char code)
{
    switch (code) {
    case 'P':
        return bsHelper::NumberFit::Possible;
    case 'S':
        return bsHelper::NumberFit::TooShort;
    case 'L':
        return bsHelper::NumberFit::TooLong;
    default:
        return bsHelper::NumberFit::WrongLength;
    }
}

using ReadNumberEntry = decltype(&pelmora_read_number);

// Loaded on the first number and kept until the process ends, with the plans it has read. A failed load raises and
// is tried again on the next number.
ReadNumberEntry readNumber()
{
    static const auto& loaded = *new KeptExport<ReadNumberEntry>(QStringLiteral("libpelmora-phone.so"),
                                                                 QStringLiteral("NumberPlan"), "pelmora_read_number");
    return loaded.function;
}

} // namespace

namespace bsHelper {

NumberFit FitNumber(const QString& number)
{
    // The plans read fewer than three digits as no number at all.
    static const QRegularExpression international(QStringLiteral("^00([0-9]{3,})$"));
    const QRegularExpressionMatch match = international.match(number);
    if (!match.hasMatch()) {
        return NumberFit::NotANumber;
    }
    // Country codes are prefix-free: the first one that the digits begin with is the one.
    const QString digits = match.captured(1);
    for (qsizetype length = 1; length <= LongestCountryCode && !digits.startsWith(u'0'); ++length) {
        if (const CountryLengths* country = findCountry(digits.left(length).toInt())) {
            const qsizetype national = digits.size() - length;
            if (national < ShortestNationalNumber) {
                return NumberFit::TooShort;
            }
            return national > LongestNationalNumber ? NumberFit::TooLong : fitOf(country->fits[national]);
        }
    }
    return NumberFit::NoSuchCountry;
}

NumberReading ReadNumber(const QString& number)
{
    NumberReading reading;
    readNumber()(&number, &reading);
    return reading;
}

} // namespace bsHelper
