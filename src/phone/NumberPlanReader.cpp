// The reading of a normalised number through libphonenumber: its country from the country code, then its national
// number's length against that country's plan.

#include "core/transport/NumberPlan.h"

#include <phonenumbers/phonenumberutil.h>
#include <phonenumbers/region_code.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

using bsHelper::NumberFit;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;
using i18n::phonenumbers::RegionCode;

const QString InternationalPrefix = QStringLiteral("00");

NumberFit parseFailure(PhoneNumberUtil::ErrorType error)
{
    switch (error) {
    case PhoneNumberUtil::INVALID_COUNTRY_CODE_ERROR:
        return NumberFit::NoSuchCountry;
    case PhoneNumberUtil::TOO_SHORT_AFTER_IDD:
    case PhoneNumberUtil::TOO_SHORT_NSN:
        return NumberFit::TooShort;
    case PhoneNumberUtil::TOO_LONG_NSN:
        return NumberFit::TooLong;
    default:
        return NumberFit::NotANumber;
    }
}

// IsPossibleNumber's verdict with its reason: a number possible only for calls inside its area is possible.
NumberFit lengthFit(PhoneNumberUtil::ValidationResult result)
{
    switch (result) {
    case PhoneNumberUtil::IS_POSSIBLE:
    case PhoneNumberUtil::IS_POSSIBLE_LOCAL_ONLY:
        return NumberFit::Possible;
    case PhoneNumberUtil::INVALID_COUNTRY_CODE:
        return NumberFit::NoSuchCountry;
    case PhoneNumberUtil::TOO_SHORT:
        return NumberFit::TooShort;
    case PhoneNumberUtil::TOO_LONG:
        return NumberFit::TooLong;
    default:
        return NumberFit::WrongLength;
    }
}

// The digits after the "00", or nothing when the number holds anything else.
std::string internationalDigits(const QString& number)
{
    const QString digits = number.mid(InternationalPrefix.size());
    const bool onlyDigits =
        std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    return number.startsWith(InternationalPrefix) && onlyDigits ? digits.toStdString() : std::string();
}

// Sets the national number to the digits exactly as they are sent: the parse takes a trunk prefix after the country
// code for one and drops it ("+41 079" reads as "+41 79"). Leading zeros are kept as the parse keeps them, as a mark
// and a count that never takes the last digit. False when the digits are too many for any number.
bool setNationalDigits(const std::string& digits, PhoneNumber& number)
{
    std::uint64_t value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) {
        return false;
    }
    number.set_national_number(value);
    const std::size_t zeros = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    number.set_italian_leading_zero(zeros > 0);
    number.clear_number_of_leading_zeros();
    if (zeros > 1) {
        number.set_number_of_leading_zeros(static_cast<std::int32_t>(zeros));
    }
    return true;
}

bsHelper::NumberReading read(const QString& text)
{
    const std::string digits = internationalDigits(text);
    if (digits.empty()) {
        return {};
    }
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (const PhoneNumberUtil::ErrorType error = util.Parse('+' + digits, RegionCode::GetUnknown(), &number);
        error != PhoneNumberUtil::NO_PARSING_ERROR) {
        return {parseFailure(error), QString()};
    }
    if (!setNationalDigits(digits.substr(std::to_string(number.country_code()).size()), number)) {
        return {NumberFit::TooLong, QString()};
    }
    const NumberFit fit = lengthFit(util.IsPossibleNumberWithReason(number));
    if (fit != NumberFit::Possible) {
        return {fit, QString()};
    }
    std::string readable;
    util.Format(number, PhoneNumberUtil::INTERNATIONAL, &readable);
    return {fit, QString::fromStdString(readable)};
}

} // namespace

void pelmora_read_number(const QString* number, bsHelper::NumberReading* reading)
{
    *reading = read(*number);
}
