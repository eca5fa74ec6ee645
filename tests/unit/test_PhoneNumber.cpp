/*
 * Checks that NormalizePhoneNumber rewrites typed numbers into a 00-prefixed international form
 * built from the given country code, and that IsValidNumber judges the result. It also checks that
 * normalising an already normalised number leaves it unchanged.
 */
#include "core/transport/PhoneNumber.h"

#include <gtest/gtest.h>

TEST(PhoneNumber, BringsNumbersIntoTheInternationalFormAndChecksTheirLength)
{
    struct Case
    {
        const char* countryCode;
        const char* input;
        // Expected output, which is empty when the input holds no digits.
        const char* normalised;
        // What IsValidNumber says of the normalised number.
        bool valid;
    };
    const Case cases[] = {
        {"0049", "+49 170 1234", "00491701234", true},
        {"0049", "0170/1234", "00491701234", true},
        {"0049", "++49 170 1234", "00491701234", true},
        {"0049", "0043 664 1234", "00436641234", true},
        {"0049", "(0170) 12-34 ext", "00491701234", true},
        {"0049", "170 1234", "00491701234", true},
        {"0049", "00170", "00170", true},
        {"0049", "0", "0049", true},
        // A "+" alone or with one digit is too short to be a number.
        {"0049", "+", "00", false},
        {"0049", "+1", "001", false},
        {"0049", "+12", "0012", true},
        {"0049", "+49+1", "0049+1", true},
        {"0049", "abc", "", false},
        {"0049", "", "", false},
        {"43", "0664 1234", "00436641234", true},
        {"", "0664", "00664", true},
    };
    for (const Case& c : cases) {
        // The country code may be given with or without its 00, as the 43 case shows: its trunk
        // zero is replaced to give the same 0043 form as 0049 gives.
        const QString normalised =
            bsHelper::NormalizePhoneNumber(QString::fromUtf8(c.input), QString::fromUtf8(c.countryCode));
        EXPECT_EQ(normalised, QString::fromUtf8(c.normalised)) << c.countryCode << " " << c.input;
        EXPECT_EQ(bsHelper::IsValidNumber(normalised), c.valid) << c.countryCode << " " << c.input;
    }
}

TEST(PhoneNumber, NormalisingTwiceChangesNothing)
{
    const QString countryCode = QStringLiteral("0041");
    // Covers national, plus-prefixed, already international, doubled-plus and single-digit input.
    const char* inputs[] = {"079 123 45 67", "+41 79 123 45 67", "0041791234567", "++1 555", "7"};
    for (const char* input : inputs) {
        const QString once = bsHelper::NormalizePhoneNumber(QString::fromUtf8(input), countryCode);
        // Even a single digit must come out with the 00 prefix, so the second pass is given an
        // international number.
        EXPECT_TRUE(once.startsWith(QStringLiteral("00"))) << input;
        EXPECT_EQ(bsHelper::NormalizePhoneNumber(once, countryCode), once) << input;
    }
}
