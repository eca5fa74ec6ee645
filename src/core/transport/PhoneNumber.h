#pragma once
// Brings a phone number as the user typed or copied it into the international form "00" + country code + national
// number, with the caller's country code (normally the user's CountryCode setting) for national numbers.

#include <QString>

namespace bsHelper {

// Keeps only "+" and digits; a leading "+" (or "++") becomes "00"; a number not beginning with "00" loses one
// leading "0" and gets the country code ("00" put in front when it lacks it) in front. The empty text means "no
// number"; normalising twice changes nothing.
QString NormalizePhoneNumber(const QString& text, const QString& countryCode);
// True when a normalised number is long enough to be one: more than three characters.
bool IsValidNumber(const QString& number);
// True when NormalizePhoneNumber takes the text for a national number, one that gets the country code in front.
bool IsNationalNumber(const QString& text);
// False for a country code without any digit but "0", such as the "000" of a locale that names no country.
bool IsCountryCodeKnown(const QString& countryCode);

} // namespace bsHelper
