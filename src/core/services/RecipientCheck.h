#pragma once
// The one check of a recipient as the user typed it, made by the send dialog and by `pelmora --send` alike: the
// number as it is sent, whether it may be sent, and the line the send dialog shows under the recipient.

#include <QString>

namespace bsHelper {

struct RecipientCheck
{
    // NormalizePhoneNumber's result: exactly what is sent.
    QString number;
    // False for a national number while no country code is known, and for a number that its country's plan does
    // not allow (libphonenumber's isPossibleNumber, from the lengths built in).
    bool sendable = false;
    // The number grouped for reading when it may be sent and was asked for ("+41 79 123 45 67"), otherwise why not,
    // in the current language.
    QString preview;
};

enum class Grouping
{
    // The preview of a number that may be sent groups it: the numbering plans are loaded on the first call, and a
    // ProgramError raised when they cannot be.
    Grouped,
    // Only the verdict and why not: nothing is loaded.
    VerdictOnly
};

// Checks a recipient against the user's country code (the CountryCode setting).
RecipientCheck CheckRecipient(const QString& typed, const QString& countryCode, Grouping grouping = Grouping::Grouped);

// The most characters a recipient takes when typed; no phone number is written longer, separators included.
constexpr qsizetype LongestRecipient = 30;

// The recipient in text the user selected: the text with its blanks and line breaks run together into single blanks,
// when it is no longer than LongestRecipient and holds a number that may be sent; empty otherwise.
QString SelectedRecipient(const QString& selected, const QString& countryCode);

} // namespace bsHelper
