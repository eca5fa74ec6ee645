// The helpers with which the drivers take a gateway's raw answer apart: status line, body, HTML text, headings, XML
// element values and leading numbers.
//
// Input: the element name for XmlElementValue, then the answer as Windows-1252 bytes.

#include "FuzzText.h"
#include "core/services/LeadingNumber.h"
#include "core/transport/HttpHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

bool onlyDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

void checkStatusLine(const QString& answer)
{
    // A sentinel shows whether ParseStatusLine wrote its outputs at all: a real code must be
    // digits, so a code still reading "unset" means nothing was parsed, and the text must then be
    // untouched as well.
    const QString unset = QStringLiteral("unset");
    QString code = unset;
    QString text = unset;
    bsHelper::ParseStatusLine(answer, code, text);
    if (code == unset) {
        fuzz::check(text == unset, "status: text and code are set together");
        return;
    }
    fuzz::check(answer.startsWith(QStringLiteral("HTTP/")), "status: read only from an answer beginning HTTP/");
    fuzz::check(!code.isEmpty() && onlyDigits(code), "status: the code is digits");
    // A lone "0" passes, as does "200", while "007" fails.
    fuzz::check(code == QStringLiteral("0") || !code.startsWith(u'0'), "status: the code has no leading zero");
    // With no CRLF, indexOf gives -1 and left(-1) returns the whole answer, so an answer of one
    // line is its own status line.
    const QString firstLine = answer.left(answer.indexOf(QStringLiteral("\r\n")));
    fuzz::check(firstLine.endsWith(text), "status: the text ends the status line");
}

void checkBodies(const QString& answer)
{
    const QString body = bsHelper::ResponseBody(answer);
    fuzz::check(answer.endsWith(body), "body: ends the answer");
    fuzz::check(body.isEmpty() || answer.contains(QStringLiteral("\r\n\r\n")), "body: follows an empty line");

    const QString htmlText = bsHelper::HtmlBodyText(answer);
    fuzz::check(!htmlText.contains(QStringLiteral("<br>")), "html body: every <br> is a line break");
    fuzz::check(htmlText.size() <= answer.size(), "html body: no longer than the answer");

    const QString headings = bsHelper::HtmlHeadingsText(answer);
    // The headings text may be longer than the answer, but never more than twice its length.
    fuzz::check(headings.size() <= answer.size() * 2, "headings: bounded by the answer");
}

void checkElement(const QString& answer, const QString& name)
{
    const QString value = bsHelper::XmlElementValue(answer, name);
    // An empty value counts as not found; any other value must appear in full between its tags, so
    // name "id" with value "42" needs "<id>42</id>" in the answer.
    fuzz::check(value.isEmpty() || answer.contains(QLatin1Char('<') + name + QLatin1Char('>') + value +
                                                   QStringLiteral("</") + name + QLatin1Char('>')),
                "element: the value stands between its tags");
}

void checkLeadingNumber(const QString& answer)
{
    fuzz::check(std::isfinite(bsHelper::LeadingNumber(answer)), "leading number: finite");
    // The result is not checked; the call is there only so the fuzzer runs the code.
    bsHelper::LeadingInteger(answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    // The first field is the element name; everything after it, separators included, is the
    // answer.
    const QString name = fuzz::ansiText(fields.next());
    const QString answer = fuzz::ansiText(fields.rest());
    checkStatusLine(answer);
    checkBodies(answer);
    checkElement(answer, name);
    checkLeadingNumber(answer);
    // Run only for crashes and sanitizer findings, with no promise on the result.
    bsHelper::LeadingDigits(answer);
    return 0;
}
