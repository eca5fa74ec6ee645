/*
 * Checks that ReadPhoneLink reads tel: and sms: links into a recipient number, a message body and
 * a recipient count. It also checks that both IsPhoneLink and ReadPhoneLink refuse text that lacks
 * either scheme.
 */
#include "core/transport/PhoneLink.h"

#include <gtest/gtest.h>

TEST(PhoneLink, ReadsTheRecipientAndTextOfTelAndSmsLinks)
{
    struct Case
    {
        const char* link;
        const char* number;
        const char* body;
        // Counts the non-empty recipients the link names; number holds only the first of them, as
        // the case with a leading empty entry shows.
        qsizetype recipients;
    };
    const Case cases[] = {
        {"tel:+41791234567", "+41791234567", "", 1},
        {"TEL:+1-201-555-0123", "+12015550123", "", 1},
        {"tel:+41%2079%20123%2045%2067", "+41791234567", "", 1},
        {"tel:(0170)%20123.4567", "01701234567", "", 1},
        {"tel:+41791234567;ext=12", "+41791234567", "", 1},
        {"tel:863-1234;phone-context=+1-914-555", "+19145558631234", "", 1},
        {"tel:7042;phone-context=example.com", "7042", "", 1},
        {"tel:", "", "", 0},
        {"tel:%ZZ12", "%ZZ12", "", 1},
        {"sms:+41791234567?body=Hello%20World", "+41791234567", "Hello World", 1},
        {"Sms:+41 79 123 45 67", "+41791234567", "", 1},
        {"sms://+41791234567?body=a+b", "+41791234567", "a+b", 1},
        {"sms:+41791234567,+49170123456;ext=1?body=Hi", "+41791234567", "Hi", 2},
        {"sms:,+49170123456,?body=Hi", "+49170123456", "Hi", 1},
        {"sms:+41791234567?subject=x&BODY=%C3%A4%E2%82%AC%3F%26&body=second", "+41791234567", "ä€?&", 1},
        {"sms:?body=only%20text", "", "only text", 0},
        {"sms:,,,-?body=x", "", "x", 0},
    };
    for (const Case& c : cases) {
        const std::optional<bsHelper::PhoneLink> link = bsHelper::ReadPhoneLink(QString::fromUtf8(c.link));
        // ASSERT ends the test at the first link that is not read, because the lines below
        // dereference the optional.
        ASSERT_TRUE(link.has_value()) << c.link;
        EXPECT_EQ(link->number, QString::fromUtf8(c.number)) << c.link;
        EXPECT_EQ(link->body, QString::fromUtf8(c.body)) << c.link;
        EXPECT_EQ(link->recipients, c.recipients) << c.link;
    }
}

TEST(PhoneLink, OtherTextIsNoPhoneLink)
{
    // Covers empty text, a bare number, another scheme, a scheme that only begins like tel, a
    // scheme name without its colon, and command-line switches.
    for (const char* text : {"", "+41791234567", "mailto:a@b.example", "telx:123", "sms", "/RESTART", "--send"}) {
        EXPECT_FALSE(bsHelper::IsPhoneLink(QString::fromUtf8(text))) << text;
        EXPECT_FALSE(bsHelper::ReadPhoneLink(QString::fromUtf8(text)).has_value()) << text;
    }
}
