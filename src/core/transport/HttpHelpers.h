#pragma once
// The text functions with which the drivers frame HTTP/1.0 requests and take raw answers apart. All searches are
// case-sensitive unless told; a missing marker gives an empty result.

#include <QString>

namespace bsHelper {

// The header line "User-Agent: Pelmora/1.x", without line end.
QString UserAgent();
// wanted: append "/" unless present; not wanted: remove one trailing "/".
QString FixTrailingSlash(const QString& text, bool wanted);
// The decimal digits "0" to "9" at the start of the text; empty when it begins otherwise.
QStringView LeadingDigits(QStringView text);
// From an answer beginning "HTTP/" and holding a CR LF: code "200" and text "200 OK" for "HTTP/1.0 200 OK". The code
// is the leading digits of the text without leading zeros, "0" when there are none. Leaves both unchanged for
// anything else.
void ParseStatusLine(const QString& answer, QString& code, QString& text);
// Everything after the first empty line (CR LF CR LF); empty without one.
QString ResponseBody(const QString& answer);
// The text between "<body>" and "</body>", with every "<br>" turned into CR LF.
QString HtmlBodyText(const QString& answer);
// The texts of the headings <H1> to <H9>, CR LF between two; the tags are found in any letter case.
QString HtmlHeadingsText(const QString& text);
// The text between the first "<name>" and the "</name>" after it.
QString XmlElementValue(const QString& text, const QString& name);

} // namespace bsHelper
