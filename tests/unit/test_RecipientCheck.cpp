#include "core/services/RecipientCheck.h"
#include "core/services/globals.h"
#include "core/transport/NumberPlan.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(RecipientCheck, SendsTheNormalisedNumberOnlyWhenItsCountryAllowsItAndShowsItGroupedOrWhyNot)
{
    struct Case
    {
        const char* countryCode;
        const char* typed;
        const char* number;
        bool sendable;
        const char* preview;
    };
    const Case cases[] = {
        {"0041", "079 123 45 67", "0041791234567", true, "+41 79 123 45 67"},
        {"0041", "+41791234567", "0041791234567", true, "+41 79 123 45 67"},
        {"0049", "(0170) 123-4567", "00491701234567", true, "+49 170 1234567"},
        // A number with its country code needs no country code setting.
        {"000", "0041 79 123 45 67", "0041791234567", true, "+41 79 123 45 67"},
        // Italian numbers keep their leading zero after the country code.
        {"0041", "+39 06 1234 5678", "00390612345678", true, "+39 06 1234 5678"},
        // A trunk zero after the country code is sent as typed, so it is judged as typed.
        {"0041", "+41 079 123 45 67", "00410791234567", false, "No number of this country has this many digits"},
        {"0041", "1", "00411", false, "Too few digits for a number of this country"},
        {"0049", "+49 170 1234567890123", "00491701234567890123", false,
         "Too many digits for a number of this country"},
        {"0041", "+999 123456", "00999123456", false, "Unknown country code"},
        {"000", "0170 1234567", "0001701234567", false, "Enter your country code in the main window first"},
        {"", "170 1234567", "001701234567", false, "Enter your country code in the main window first"},
        {"00", "0170 1234567", "001701234567", false, "Enter your country code in the main window first"},
        {"0049", "+49+1", "0049+1", false, "Not a valid number!"},
        {"0041", "Hello you", "", false, "Not a valid number!"},
    };
    CurrentLanguage = 2;
    for (const Case& c : cases) {
        const bsHelper::RecipientCheck check =
            bsHelper::CheckRecipient(QString::fromUtf8(c.typed), QString::fromUtf8(c.countryCode));
        SCOPED_TRACE(std::string(c.countryCode) + " " + c.typed);
        EXPECT_EQ(check.number.toStdString(), c.number);
        EXPECT_EQ(check.sendable, c.sendable);
        EXPECT_EQ(check.preview.toStdString(), c.preview);
    }
    CurrentLanguage = 0;
}

// Selected text becomes the recipient only when it is a number that may be sent, written no longer than a number can
// be; anything else leaves the recipient empty.
TEST(RecipientCheck, SelectedTextIsTakenOnlyWhenItIsASendableNumber)
{
    struct Case
    {
        const char* countryCode;
        const char* selected;
        const char* recipient;
    };
    const Case cases[] = {
        {"0041", "+41 79 123 45 67", "+41 79 123 45 67"},
        {"0041", "079 123 45 67", "079 123 45 67"},
        // A triple-click takes the line break; a number broken over two lines is joined with a blank.
        {"0041", "\t+41 79 123 45 67\n", "+41 79 123 45 67"},
        {"0049", "+49 (0)170\n123-4567", "+49 (0)170 123-4567"},
        {"0049", "Tel. 0170 1234567", "Tel. 0170 1234567"},
        // As long as a typed recipient may be, and one character more.
        {"0041", "Tel: 0041 - 79 - 123 - 45 - 67", "Tel: 0041 - 79 - 123 - 45 - 67"},
        {"0041", "Tel.: 0041 - 79 - 123 - 45 - 67", ""},
        {"0041", "Call me back tomorrow, my number is +41 79 123 45 67", ""},
        {"0041", "", ""},
        {"0041", " \n ", ""},
        {"0041", "Hello", ""},
        {"0041", "12", ""},
        {"0041", "+999 123456", ""},
        {"000", "0170 1234567", ""},
        {"000", "+41 79 123 45 67", "+41 79 123 45 67"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bsHelper::SelectedRecipient(QString::fromUtf8(c.selected), QString::fromUtf8(c.countryCode)),
                  QString::fromUtf8(c.recipient))
            << c.countryCode << " " << c.selected;
    }
}

TEST(NumberPlan, TheBuiltInLengthsGiveTheVerdictOfThePlansThemselves)
{
    QStringList numbers = {QStringLiteral("00"),          QStringLiteral("004"),     QStringLiteral("0041"),
                           QStringLiteral("00411"),       QStringLiteral("0001"),    QStringLiteral("00999123"),
                           QStringLiteral("41791234567"), QStringLiteral("0041 79"), QStringLiteral("00+41")};
    // Every country code and prefix-like lead, with national numbers of every length up to one too many digits.
    for (int code = 1; code <= 999; ++code) {
        for (int digits = 0; digits <= 18; ++digits) {
            numbers.append(QStringLiteral("00") + QString::number(code) + QString(digits, u'5'));
        }
    }
    numbers.append(QStringLiteral("0039") + QStringLiteral("0612345678"));
    for (const QString& number : std::as_const(numbers)) {
        EXPECT_EQ(bsHelper::FitNumber(number), bsHelper::ReadNumber(number).fit) << number.toStdString();
    }
}
