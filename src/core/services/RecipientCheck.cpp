/*
 * Turns a typed recipient into the number that is sent, a verdict and a preview line; each refusal
 * from FitNumber becomes a message number in the current language.
 */
#include "core/services/RecipientCheck.h"

#include "core/services/bsLanguage.h"
#include "core/transport/NumberPlan.h"
#include "core/transport/PhoneNumber.h"

namespace {

// Message numbers.
constexpr qint32 NotAValidNumber = 70;
constexpr qint32 NoCountryCode = 80;
constexpr qint32 NoSuchCountry = 81;
constexpr qint32 TooShort = 82;
constexpr qint32 TooLong = 83;
constexpr qint32 WrongLength = 84;

// Any fit without a message of its own falls back to message 70.
qint32 refusal(bsHelper::NumberFit fit)
{
    switch (fit) {
    case bsHelper::NumberFit::NoSuchCountry:
        return NoSuchCountry;
    case bsHelper::NumberFit::TooShort:
        return TooShort;
    case bsHelper::NumberFit::TooLong:
        return TooLong;
    case bsHelper::NumberFit::WrongLength:
        return WrongLength;
    default:
        return NotAValidNumber;
    }
}

} // namespace

namespace bsHelper {

RecipientCheck CheckRecipient(const QString& typed, const QString& countryCode, Grouping grouping)
{
    RecipientCheck check{NormalizePhoneNumber(typed, countryCode), false, QString()};
    // A national number with no known country code is refused before the numbering plan is
    // consulted, with sendable still false.
    if (IsNationalNumber(typed) && !IsCountryCodeKnown(countryCode)) {
        check.preview = bsLanguage::GetText(NoCountryCode);
        return check;
    }
    const NumberFit fit = FitNumber(check.number);
    check.sendable = fit == NumberFit::Possible;
    if (!check.sendable) {
        check.preview = bsLanguage::GetText(refusal(fit));
    } else if (grouping == Grouping::Grouped) {
        // Only Grouped reads the number for its readable form; with VerdictOnly a sendable number
        // has an empty preview.
        check.preview = ReadNumber(check.number).readable;
    }
    return check;
}

QString SelectedRecipient(const QString& selected, const QString& countryCode)
{
    const QString text = selected.simplified();
    // The length test comes first, so an overlong selection is refused without checking the
    // number.
    if (text.size() > LongestRecipient || !CheckRecipient(text, countryCode, Grouping::VerdictOnly).sendable) {
        return {};
    }
    return text;
}

} // namespace bsHelper
