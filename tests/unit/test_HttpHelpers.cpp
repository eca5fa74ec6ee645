/*
 * Table-driven checks of the HTTP answer helpers: the fixed User-Agent line, trailing-slash
 * fixing, splitting the status line into code and text, the body after the first blank line, the
 * text of an HTML body and of its headings, and the first value of a named XML element. Each case
 * builds its input with q() and streams it into the failure message. The parsers are strict about
 * line breaks, tag spelling and attributes, and they give empty results or leave their outputs
 * untouched rather than guess.
 */
#include "core/transport/HttpHelpers.h"

#include <gtest/gtest.h>

using namespace bsHelper;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(HttpHelpers, UserAgentIsTheFixedHeaderLine)
{
    EXPECT_EQ(UserAgent(), q("User-Agent: Pelmora/1.x"));
}

// Exactly one ending: with false a single trailing slash goes, so /a// becomes /a/; with true one
// is added only when missing, and an empty text becomes /.
TEST(HttpHelpers, FixTrailingSlashGivesExactlyTheWantedEnding)
{
    struct Case
    {
        const char* text;
        bool wanted;
        const char* result;
    };
    const Case cases[] = {
        {"/http/sendmsg/", false, "/http/sendmsg"},
        {"/a//", false, "/a/"},
        {"/a", false, "/a"},
        {"", false, ""},
        {"/a", true, "/a/"},
        {"/a/", true, "/a/"},
        {"", true, "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixTrailingSlash(q(c.text), c.wanted), q(c.result)) << c.text << " " << c.wanted;
    }
}

TEST(HttpHelpers, ParseStatusLineSplitsCodeAndText)
{
    struct Case
    {
        const char* answer;
        const char* code;
        const char* text;
    };
    // With a blank on the status line, the text runs from after it to the line break, and the code
    // is its leading ASCII digits without leading zeros, or 0: 0200 OK gives 200 and 000 OK gives
    // 0, while twenty digits stay whole as text.
    const Case cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nID: 1", "200", "200 OK"},
        {"HTTP/1.1 404 Not Found\r\n\r\n", "404", "404 Not Found"},
        {"HTTP/1.0 200\r\n", "200", "200"},
        {"HTTP/1.0 abc\r\n", "0", "abc"},
        // The code is the leading digits alone: no rounding, sign, exponent, blanks or other scripts' digits.
        {"HTTP/1.0 199.6 OK\r\n", "199", "199.6 OK"},
        {"HTTP/1.0 2e2 OK\r\n", "2", "2e2 OK"},
        {"HTTP/1.0 +200 OK\r\n", "0", "+200 OK"},
        {"HTTP/1.0 -200 OK\r\n", "0", "-200 OK"},
        {"HTTP/1.0  200 OK\r\n", "0", " 200 OK"},
        {"HTTP/1.0 \u0662\u0660\u0660 OK\r\n", "0", "\u0662\u0660\u0660 OK"},
        {"HTTP/1.0 0200 OK\r\n", "200", "0200 OK"},
        {"HTTP/1.0 000 OK\r\n", "0", "000 OK"},
        {"HTTP/1.0 99999999999999999999 OK\r\n", "99999999999999999999", "99999999999999999999 OK"},
        // No blank on the status line: the first blank of the answer lies beyond it.
        {"HTTP/1.0\r\nServer: x\r\n", "0", ""},
        {"HTTP/1.0\r\n", "0", "HTTP/1.0"},
    };
    for (const Case& c : cases) {
        QString code;
        QString text;
        ParseStatusLine(q(c.answer), code, text);
        EXPECT_EQ(code, q(c.code)) << c.answer;
        EXPECT_EQ(text, q(c.text)) << c.answer;
    }
}

// Nothing is written unless the answer starts with upper-case HTTP/ at its first character and the
// status line ends in a line break.
TEST(HttpHelpers, ParseStatusLineLeavesBothUnchangedForOtherAnswers)
{
    const char* answers[] = {"<html><body>Error</body></html>",
                             "HTTP/1.0 200 OK",
                             "",
                             "http/1.0 200 OK\r\n",
                             " HTTP/1.0 200 OK\r\n",
                             "\x01\x02\xff binary"};
    for (const char* answer : answers) {
        // Seeded values show whether the call wrote either output.
        QString code = q("c");
        QString text = q("t");
        ParseStatusLine(q(answer), code, text);
        EXPECT_EQ(code, q("c")) << answer;
        EXPECT_EQ(text, q("t")) << answer;
    }
}

// The body starts after the first CRLF CRLF, so later blank lines stay in it; with bare LF breaks
// or no blank line the body is empty.
TEST(HttpHelpers, ResponseBodyIsEverythingAfterTheFirstEmptyLine)
{
    EXPECT_EQ(ResponseBody(q("HTTP/1.0 200 OK\r\nA: b\r\n\r\nID: 1\r\n\r\nmore")), q("ID: 1\r\n\r\nmore"));
    EXPECT_EQ(ResponseBody(q("HTTP/1.0 200 OK\r\n\r\n")), QString());
    EXPECT_EQ(ResponseBody(q("HTTP/1.0 200 OK\r\nA: b\r\n")), QString());
    EXPECT_EQ(ResponseBody(q("HTTP/1.0 200 OK\n\nbody")), QString());
}

// Only a lower-case <body> is found, and the text ends at </body> or at the end; only the exact
// <br> becomes CRLF, and other tags stay as written.
TEST(HttpHelpers, HtmlBodyTextTakesTheBodyWithLineBreaks)
{
    struct Case
    {
        const char* answer;
        const char* text;
    };
    const Case cases[] = {
        {"<html><body>OK<br>ID 5</body></html>", "OK\r\nID 5"},
        {"<html><body></body></html>", ""},
        {"<html><BODY>OK</BODY></html>", ""},
        {"<body>a<BR>b<br/>c<br >d", "a<BR>b<br/>c<br >d"},
        {"<body>kept <b>tags</b></body>", "kept <b>tags</b>"},
        {"no body at all", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlBodyText(q(c.answer)), q(c.text)) << c.answer;
    }
}

// A heading of level 1 to 9 counts only when both tags have the same level, in either case, with
// no attributes, and are closed; the results are joined by CRLF.
TEST(HttpHelpers, HtmlHeadingsTextListsLevelOneToNine)
{
    struct Case
    {
        const char* text;
        const char* headings;
    };
    const Case cases[] = {
        {"<h1>OK</h1><p>x</p><h2>Done</h2>", "OK\r\nDone"},
        {"<H3>Upper</H3>", "Upper"},
        {"<h1>Mixed</H1>", "Mixed"},
        {"<h1>Wrong</h2>", ""},
        {"<h1 class=\"x\">Attr</h1>", ""},
        {"<h1>with <b>tag</b></h1>", "with <b>tag</b>"},
        {"<h0>zero</h0><hr><head>", ""},
        {"<h1>open", ""},
        // Same positions in the upper-case copy and the text, whatever the letters.
        {"\u00df\u00df<h1>Stra\u00dfe</h1>", "Stra\u00dfe"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlHeadingsText(q(c.text)), q(c.headings)) << c.text;
    }
}

// The first element with exactly that name and case and no attributes gives its inner text; a
// missing close, a close before the open or another case gives an empty text.
TEST(HttpHelpers, XmlElementValueTakesTheFirstElement)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"<r><ErrorCode>1</ErrorCode></r>", "ErrorCode", "1"},
        {"<r><ErrorCode></ErrorCode></r>", "ErrorCode", ""},
        {"<ErrorCode>1</ErrorCode><ErrorCode>2</ErrorCode>", "ErrorCode", "1"},
        {"<ErrorCode a=\"1\">1</ErrorCode>", "ErrorCode", ""},
        {"<ErrorCode>1", "ErrorCode", ""},
        {"</ErrorCode>1<ErrorCode>", "ErrorCode", ""},
        {"<errorcode>1</errorcode>", "ErrorCode", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlElementValue(q(c.text), q(c.name)), q(c.value)) << c.text;
    }
}
