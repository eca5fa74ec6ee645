// The encoders of the values the drivers send, and the code page beneath them: Windows-1252 to and from Qt's text
// and UTF-8.
//
// Input: the text as UTF-16 code units (lone surrogates included); the same bytes also serve as code page bytes and
// as UTF-8.

#include "core/transport/Encoders.h"
#include "FuzzText.h"
#include "winapi/cp1252.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <string>

namespace {

bool isAsciiLetterOrDigit(QChar ch)
{
    return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z');
}

int hexValue(QChar ch)
{
    // Lower-case and non-hex characters give -1 and fail, so "%2f" is rejected while "%2F" gives 2
    // * 16 + 15 = 47.
    const int digit = QStringLiteral("0123456789ABCDEF").indexOf(ch);
    fuzz::check(digit >= 0, "url: percent escapes use upper-case hex digits");
    return digit;
}

// The bytes a URL-encoded text stands for.
QByteArray urlDecoded(const QString& encoded)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const QChar ch = encoded.at(i);
        if (ch == u'%') {
            // Both digits must exist, so a trailing "%4" fails instead of reading past the end.
            fuzz::check(i + 2 < encoded.size(), "url: a percent escape has two digits");
            bytes.append(static_cast<char>(hexValue(encoded.at(i + 1)) * 16 + hexValue(encoded.at(i + 2))));
            i += 2;
        } else {
            fuzz::check(ch == u'+' || isAsciiLetterOrDigit(ch), "url: only letters, digits, + and escapes");
            // Only ASCII letters, digits and '+' reach the append, so narrowing the code unit to
            // char loses nothing, and '+' stands for a blank.
            bytes.append(ch == u'+' ? ' ' : static_cast<char>(ch.unicode()));
        }
    }
    return bytes;
}

// The text a reference-encoded text stands for: "&#N;" is the character N.
QString referencesResolved(const QString& encoded, const char* what)
{
    QString text;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded.at(i) != u'&') {
            text.append(encoded.at(i));
            continue;
        }
        // A missing ';' gives -1, which the end > i check turns into a failure.
        const qsizetype end = encoded.indexOf(u';', i);
        fuzz::check(end > i, what);
        const QString entity = encoded.mid(i + 1, end - i - 1);
        static const QHash<QString, QChar> named{{QStringLiteral("amp"), u'&'},
                                                 {QStringLiteral("lt"), u'<'},
                                                 {QStringLiteral("gt"), u'>'},
                                                 {QStringLiteral("quot"), u'"'},
                                                 {QStringLiteral("apos"), u'\''}};
        bool number = false;
        // Only decimal numeric references count: "&#65;" gives 65, which is 'A'. "&#;" fails,
        // because toUInt rejects the empty string and "#" is not a named entity.
        const uint code = entity.startsWith(u'#') ? entity.mid(1).toUInt(&number) : 0;
        fuzz::check(number || named.contains(entity), what);
        text.append(number ? QChar(static_cast<char16_t>(code)) : named.value(entity));
        // The loop's ++i then steps past the ';'.
        i = end;
    }
    return text;
}

void checkEncoders(const QString& text)
{
    // Every encoder is compared against the text after it passes through the code page, not the
    // original, because characters Windows-1252 lacks cannot survive it.
    const QByteArray ansi = codepage::toAnsi(text);
    const QString inCodePage = codepage::fromAnsi(ansi);

    fuzz::check(urlDecoded(bsHelper::UrlEncode(text)) == ansi, "url: decodes to the code page bytes");

    const QString references = bsHelper::CharRefEncode(text);
    fuzz::check(std::all_of(references.begin(), references.end(),
                            [](QChar ch) { return ch.unicode() < 128 && ch != u'<' && ch != u'>'; }),
                "references: plain ASCII without markup");
    fuzz::check(referencesResolved(references, "references: every & starts a reference") == inCodePage,
                "references: resolve to the text in the code page");

    const QString escaped = bsHelper::XmlEscape(text);
    fuzz::check(std::none_of(escaped.begin(), escaped.end(),
                             [](QChar ch) {
                                 return ch == u'<' || ch == u'>' || ch == u'"' || ch == u'\'' || ch == u'\t' ||
                                        ch == u'\r' || ch == u'\n' || ch.unicode() > 0xFF;
                             }),
                "xml: no markup, attribute-breaking or non-Latin-1 character stays raw");
    fuzz::check(referencesResolved(escaped, "xml: every & starts an entity") == inCodePage,
                "xml: resolves to the text in the code page");

    const QByteArray base64 = bsHelper::Base64Encode(text).toLatin1();
    // AbortOnBase64DecodingErrors makes malformed output yield no value instead of a partial
    // decode, so the check fails on it.
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    fuzz::check(decoded && *decoded == ansi, "base64: decodes to the code page bytes");
}

void checkCodePage(const QString& text, std::string_view bytes)
{
    const QByteArray ansi = codepage::toAnsi(text);
    // toUcs4 counts a surrogate pair as one character, so a pair must become exactly one byte.
    fuzz::check(ansi.size() == static_cast<qsizetype>(text.toUcs4().size()), "code page: one byte per character");
    const QList<char32_t> missing = codepage::missingCharacters(text);
    for (qsizetype i = 0; i < missing.size(); ++i) {
        // '?' is what fromUnicode returns for a character with no code, so it marks a real gap;
        // '?' itself has a code and must never be listed.
        fuzz::check(missing.at(i) != U'?' && cp1252::fromUnicode(missing.at(i)) == '?',
                    "missing: only characters the code page lacks");
        // indexOf finds the first occurrence, which equals i only if no earlier entry repeats this
        // character.
        fuzz::check(missing.indexOf(missing.at(i)) == i, "missing: each character once");
    }
    fuzz::check(missing.isEmpty() == (codepage::fromAnsi(ansi) == text),
                "missing: empty exactly when the text survives the code page");

    const QByteArray raw = fuzz::bytes(bytes);
    // All 256 byte values must make the round trip through Qt's text and back unchanged, and
    // through UTF-8 on the next line.
    fuzz::check(codepage::toAnsi(codepage::fromAnsi(raw)) == raw, "code page: every byte survives Qt's text");
    fuzz::check(cp1252::fromUtf8(cp1252::toUtf8(bytes)) == bytes, "code page: every byte survives UTF-8");
}

// Decoding UTF-8 yields a plain ASCII character only where the input holds that very byte: an overlong form
// ("/" as E0 80 AF) must not smuggle in a "/" or a NUL that was not there.
void checkUtf8(std::string_view utf8)
{
    // Per ASCII byte value, this counts how often it appears in the decoded output; '?' is skipped
    // because the decoder uses it for input it cannot decode.
    std::array<size_t, 128> surplus{};
    for (const char byte : cp1252::fromUtf8(utf8)) {
        if (static_cast<unsigned char>(byte) < 128 && byte != '?') {
            ++surplus[static_cast<unsigned char>(byte)];
        }
    }
    // Each matching input byte cancels one counted occurrence, and counts stop at zero, so extra
    // input bytes do no harm. Input E0 80 AF decodes to "/" and leaves surplus['/'] at 1, because
    // the input holds no 0x2F byte.
    for (const char byte : utf8) {
        if (static_cast<unsigned char>(byte) < 128 && surplus[static_cast<unsigned char>(byte)] > 0) {
            --surplus[static_cast<unsigned char>(byte)];
        }
    }
    fuzz::check(std::all_of(surplus.begin(), surplus.end(), [](size_t count) { return count == 0; }),
                "utf-8: no ASCII character appears that the input does not hold");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes serve as UTF-16 text, as Windows-1252 text, as raw code-page bytes and as
    // UTF-8.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = fuzz::utf16Text(bytes);
    checkEncoders(text);
    // The second pass feeds the encoders text that was built from code-page bytes.
    checkEncoders(fuzz::ansiText(bytes));
    checkCodePage(text, bytes);
    checkUtf8(bytes);
    return 0;
}
