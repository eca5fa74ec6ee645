/*
 * Builds small pieces of HTTP/1.0 requests and cuts raw answer text apart by plain substring
 * searches. ParseStatusLine takes its code from LeadingDigits. HtmlHeadingsText searches an
 * upper-cased copy made by upperSamePositions, then cuts the heading texts out of the original at
 * the same offsets, so they keep their letter case.
 */
#include "core/transport/HttpHelpers.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString EmptyLine = QStringLiteral("\r\n\r\n");

// Upper-cases character by character, so positions in the copy are positions in the original.
QString upperSamePositions(const QString& text)
{
    QString upper = text;
    // Mapping one QChar at a time keeps the length unchanged, so an index found in the copy points
    // at the same character in the original.
    for (QChar& ch : upper) {
        ch = ch.toUpper();
    }
    return upper;
}

} // namespace

namespace bsHelper {

QString UserAgent()
{
    return QStringLiteral("User-Agent: Pelmora/1.x");
}

QString FixTrailingSlash(const QString& text, bool wanted)
{
    const bool hasSlash = text.endsWith(QLatin1Char('/'));
    if (wanted) {
        return hasSlash ? text : text + QLatin1Char('/');
    }
    return hasSlash ? text.chopped(1) : text;
}

QStringView LeadingDigits(QStringView text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(),
                                  [](QChar ch) { return ch < QLatin1Char('0') || ch > QLatin1Char('9'); });
    return text.first(end - text.cbegin());
}

void ParseStatusLine(const QString& answer, QString& code, QString& text)
{
    if (!answer.startsWith(QStringLiteral("HTTP/"))) {
        return;
    }
    const qsizetype lineEnd = answer.indexOf(CrLf);
    if (lineEnd < 0) {
        return;
    }
    QString statusLine = answer.left(lineEnd);
    // The first blank of the whole answer; one beyond the status line leaves an empty status text.
    const qsizetype blank = answer.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        statusLine = statusLine.mid(blank + 1);
    }
    QStringView digits = LeadingDigits(statusLine);
    // At least one digit stays, so "007" gives "7" and "000" gives "0".
    while (digits.size() > 1 && digits.front() == QLatin1Char('0')) {
        digits = digits.mid(1);
    }
    // When there are no leading digits, as for "HTTP/1.0 OK\r\n", the code is "0" and the text is
    // "OK".
    code = digits.isEmpty() ? QStringLiteral("0") : digits.toString();
    text = statusLine;
}

QString ResponseBody(const QString& answer)
{
    const qsizetype emptyLine = answer.indexOf(EmptyLine);
    // Example: "HTTP/1.0 200 OK\r\n\r\nok" gives "ok". Only the first empty line splits, so any
    // later ones stay in the body.
    return emptyLine < 0 ? QString() : answer.mid(emptyLine + EmptyLine.size());
}

QString HtmlBodyText(const QString& answer)
{
    const QString open = QStringLiteral("<body>");
    const qsizetype start = answer.indexOf(open);
    if (start < 0) {
        return QString();
    }
    QString body = answer.mid(start + open.size());
    const qsizetype end = body.indexOf(QStringLiteral("</body>"));
    // Without a closing tag, the body runs to the end of the answer.
    if (end >= 0) {
        body.truncate(end);
    }
    return body.replace(QStringLiteral("<br>"), CrLf);
}

QString HtmlHeadingsText(const QString& text)
{
    const QString upper = upperSamePositions(text);
    const QString first = QStringLiteral("1>");
    const QString last = QStringLiteral("9>");
    QStringList headings;
    qsizetype from = 0;
    qsizetype open;
    while ((open = upper.indexOf(QStringLiteral("<H"), from)) >= 0) {
        from = open + 2;
        const QString level = upper.mid(from, 2);
        // The two characters after "<H" are compared as strings. "<H2>" gives "2>", which is in
        // range. "<HR>" gives "R>" and "<HEAD>" gives "EA", both out of range, so the search moves
        // on past that "<H".
        if (level < first || level > last) {
            continue;
        }
        const qsizetype close = upper.indexOf(QStringLiteral("</H") + level, from);
        if (close < 0) {
            continue;
        }
        // open + 4 skips the four characters of "<Hn>", and the text is cut from the original
        // rather than the upper-cased copy.
        headings.append(text.mid(open + 4, close - (open + 4)));
        from = close + 1;
    }
    return headings.join(CrLf);
}

QString XmlElementValue(const QString& text, const QString& name)
{
    const QString startTag = QLatin1Char('<') + name + QLatin1Char('>');
    const qsizetype start = text.indexOf(startTag);
    if (start < 0) {
        return QString();
    }
    const qsizetype valueStart = start + startTag.size();
    // The end tag is searched for only after the start tag. A start tag with attributes, such as
    // "<name a=\"1\">", does not match the exact "<name>" search.
    const qsizetype end = text.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), valueStart);
    return end < 0 ? QString() : text.mid(valueStart, end - valueStart);
}

} // namespace bsHelper
