#pragma once
// A normalised number held against the numbering plan of its country. The plans of every country, and the code that
// reads them (libphonenumber), live in a library of their own (libpelmora-phone.so), loaded on the first number read:
// they are large, and a program that reads no number holds none of them.

#include <QString>

namespace bsHelper {

// Whether the plan allows a number of this length, or why not.
enum class NumberFit
{
    Possible,
    NotANumber,
    NoSuchCountry,
    TooShort,
    TooLong,
    WrongLength
};

struct NumberReading
{
    NumberFit fit = NumberFit::NotANumber;
    // The number grouped for reading, as "+41 79 123 45 67"; empty unless it is possible.
    QString readable;
};

// How a number in NormalizePhoneNumber's form fits the lengths its country's plan allows, from a table written at
// build time out of the same plans: nothing is loaded, and the verdict is ReadNumber's.
NumberFit FitNumber(const QString& number);
// Reads a number in NormalizePhoneNumber's form: "00", the country code and the national number, each digit as it
// is sent. Loads the library on the first call; raises a ProgramError when it cannot be loaded.
NumberReading ReadNumber(const QString& number);

} // namespace bsHelper

extern "C" {

// The phone library's entry: the reading of one normalised number.
void pelmora_read_number(const QString* number, bsHelper::NumberReading* reading);
}
