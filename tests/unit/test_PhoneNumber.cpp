#include "core/transport/PhoneNumber.h"

#include <gtest/gtest.h>

TEST(PhoneNumber, BringsNumbersIntoTheInternationalForm)
{
    struct Case
    {
        const char* countryCode;
        const char* input;
        const char* normalised;
    };
    const Case cases[] = {
        {"0049", "+49 170 1234", "00491701234"},
        {"0049", "0170/1234", "00491701234"},
        {"0049", "++49 170 1234", "00491701234"},
        {"0049", "0043 664 1234", "00436641234"},
        {"0049", "(0170) 12-34 ext", "00491701234"},
        {"0049", "170 1234", "00491701234"},
        {"0049", "00170", "00170"},
        {"0049", "0", "0049"},
        {"0049", "+", "00"},
        {"0049", "+49+1", "0049+1"},
        {"0049", "abc", ""},
        {"0049", "", ""},
        {"43", "0664 1234", "00436641234"},
        {"", "0664", "00664"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsHelper::NormalizePhoneNumber(QString::fromUtf8(c.input), QString::fromUtf8(c.countryCode)),
                  QString::fromUtf8(c.normalised))
            << c.countryCode << " " << c.input;
    }
}

TEST(PhoneNumber, NormalisingTwiceChangesNothing)
{
    const QString countryCode = QStringLiteral("0041");
    const char* inputs[] = {"079 123 45 67", "+41 79 123 45 67", "0041791234567", "++1 555", "7"};
    for (const char* input : inputs) {
        const QString once = bsHelper::NormalizePhoneNumber(QString::fromUtf8(input), countryCode);
        EXPECT_TRUE(once.startsWith(QStringLiteral("00"))) << input;
        EXPECT_EQ(bsHelper::NormalizePhoneNumber(once, countryCode), once) << input;
    }
}
