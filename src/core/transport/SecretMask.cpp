#include "core/transport/SecretMask.h"

#include "core/platform/codepage.h"
#include "winapi/cp1252.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// The Latin-1 character names of HTML, from U+00A0 on.
constexpr std::array<const char*, 96> Latin1Names = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

// Longest escape an echo uses for one character ("&#x0010FFFF;"): an escape cut off by the end of a text is
// looked at again when more text has come.
constexpr qsizetype LongestEscape = 12;

const QString Base64Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

// Each run of hidden characters becomes one "*****".
QString maskHidden(const QString& text, const std::vector<bool>& hidden)
{
    QString masked;
    masked.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!hidden[static_cast<std::size_t>(i)]) {
            masked.append(text.at(i));
        } else if (i == 0 || !hidden[static_cast<std::size_t>(i - 1)]) {
            masked.append(QStringLiteral("*****"));
        }
    }
    return masked;
}

int hexValue(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

// The character a reference at text[at] ("&amp;", "&#228;", "&#xE4;", the ";" optional after a number) stands
// for, and the reference's length.
std::optional<std::pair<char32_t, qsizetype>> characterReference(QStringView text, qsizetype at)
{
    if (text.size() - at < 3 || text.at(at) != QLatin1Char('&')) {
        return std::nullopt;
    }
    if (text.at(at + 1) == QLatin1Char('#')) {
        const bool hex = text.at(at + 2) == QLatin1Char('x') || text.at(at + 2) == QLatin1Char('X');
        qsizetype end = at + (hex ? 3 : 2);
        char32_t code = 0;
        const qsizetype digitsStart = end;
        for (; end < text.size() && end - digitsStart < 8; ++end) {
            const int digit = hexValue(text.at(end));
            if (digit < 0 || (!hex && digit > 9)) {
                break;
            }
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        }
        if (end == digitsStart) {
            return std::nullopt;
        }
        if (end < text.size() && text.at(end) == QLatin1Char(';')) {
            ++end;
        }
        return std::make_pair(code, end - at);
    }
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at + 1);
    if (semicolon < 0 || semicolon - at > 8) {
        return std::nullopt;
    }
    const QStringView name = text.mid(at + 1, semicolon - at - 1);
    const std::pair<const char*, char32_t> xmlNames[] = {{"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
                                                         {"quot", U'"'}, {"apos", U'\''}, {"euro", U'\u20ac'}};
    for (const auto& [known, code] : xmlNames) {
        if (name == QLatin1String(known)) {
            return std::make_pair(code, semicolon + 1 - at);
        }
    }
    const auto latin1 = std::find_if(Latin1Names.begin(), Latin1Names.end(),
                                     [&name](const char* known) { return name == QLatin1String(known); });
    if (latin1 == Latin1Names.end()) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<char32_t>(0xA0 + (latin1 - Latin1Names.begin())), semicolon + 1 - at);
}

QByteArray utf8Bytes(char32_t code)
{
    return QString::fromUcs4(&code, 1).toUtf8();
}

// One way the secret's bytes are written: in Windows-1252 or in UTF-8.
struct Target
{
    QByteArray bytes;
    bool utf8 = false;
};

// The bytes a character reference may stand for within a target: the character in the target's encoding, and
// for Windows-1252 also the byte of the same number (the old way of numbering references by code page byte).
QList<QByteArray> referenceBytes(char32_t code, bool utf8)
{
    if (utf8) {
        return {utf8Bytes(code)};
    }
    QList<QByteArray> forms;
    const char byte = cp1252::fromUnicode(code);
    if (cp1252::toUnicode(static_cast<unsigned char>(byte)) == code) {
        forms.append(QByteArray(1, byte));
    }
    // Most codes below 256 are the same byte both ways: one form is enough.
    if (const QByteArray old(1, static_cast<char>(code)); code < 0x100 && !forms.contains(old)) {
        forms.append(old);
    }
    return forms;
}

enum class Match
{
    None,
    Whole,
    // The text ended while the echo was still going on.
    CutOff
};

// Finds where a text spells a target's bytes, each byte in any of its echo forms. Whether the text from one
// position on spells the bytes from one index on depends on those two numbers alone, so within one start each pair
// is worked out once: an answer built to make the forms branch costs time in proportion to its length, never
// exponential time.
class EchoMatcher
{
public:
    EchoMatcher(QStringView text, const Target& target) : mText(text), mTarget(target) {}

    // Whether an echo starts at "at"; "end" is where a whole one ends.
    Match matchAt(qsizetype at, qsizetype& end)
    {
        if (!mKnown.empty()) {
            mKnown.clear();
        }
        return search(at, 0, end);
    }

private:
    struct Outcome
    {
        Match match = Match::None;
        qsizetype end = 0;
    };

    Match matchFrom(qsizetype at, qsizetype from, qsizetype& end)
    {
        const qsizetype key = at * (mTarget.bytes.size() + 1) + from;
        if (const auto known = mKnown.find(key); known != mKnown.end()) {
            end = known->second.end;
            return known->second.match;
        }
        const Match match = search(at, from, end);
        mKnown.emplace(key, Outcome{match, end});
        return match;
    }

    Match search(qsizetype at, qsizetype from, qsizetype& end)
    {
        if (from == mTarget.bytes.size()) {
            end = at;
            return Match::Whole;
        }
        if (at == mText.size()) {
            return Match::CutOff;
        }
        const auto byte = static_cast<unsigned char>(mTarget.bytes.at(from));
        const QChar ch = mText.at(at);
        // An escape the end of the text may have cut off.
        bool cutOff = (ch == QLatin1Char('%') || ch == QLatin1Char('&')) && mText.size() - at < LongestEscape;
        const auto tryNext = [&](qsizetype nextAt, qsizetype nextFrom) {
            const Match next = matchFrom(nextAt, nextFrom, end);
            cutOff = cutOff || next == Match::CutOff;
            return next == Match::Whole;
        };
        if (ch.unicode() == cp1252::toUnicode(byte) || (byte == ' ' && ch == QLatin1Char('+'))) {
            if (tryNext(at + 1, from + 1)) {
                return Match::Whole;
            }
        }
        if (ch == QLatin1Char('%') && mText.size() - at >= 3) {
            const int high = hexValue(mText.at(at + 1));
            const int low = hexValue(mText.at(at + 2));
            if (high >= 0 && low >= 0 && high * 16 + low == byte && tryNext(at + 3, from + 1)) {
                return Match::Whole;
            }
        }
        if (const auto reference = characterReference(mText, at)) {
            for (const QByteArray& bytes : referenceBytes(reference->first, mTarget.utf8)) {
                if (QByteArrayView(mTarget.bytes).sliced(from).startsWith(bytes) &&
                    tryNext(at + reference->second, from + bytes.size())) {
                    return Match::Whole;
                }
            }
        }
        return cutOff ? Match::CutOff : Match::None;
    }

    QStringView mText;
    const Target& mTarget;
    // What is known from the current start, by position and index.
    std::unordered_map<qsizetype, Outcome> mKnown;
};

// Base64 of the bytes at each of the three alignments: the characters that depend on these bytes alone, and how
// many characters before and after them carry a part of the bytes too. The bytes' own Base64, padding included,
// comes first.
struct Base64Run
{
    QString run;
    qsizetype before = 0;
    qsizetype after = 0;
};

QList<Base64Run> base64Runs(const QByteArray& bytes)
{
    QList<Base64Run> runs = {{QString::fromLatin1(bytes.toBase64()), 0, 0}};
    for (qsizetype shift = 0; shift < 3; ++shift) {
        const QByteArray aligned = QByteArray(shift, '\0') + bytes;
        const QString encoded = QString::fromLatin1(aligned.toBase64());
        const qsizetype bitsStart = 8 * shift;
        const qsizetype bitsEnd = 8 * (shift + bytes.size());
        const qsizetype first = (bitsStart + 5) / 6;
        const qsizetype last = bitsEnd / 6;
        Base64Run run{encoded.mid(first, last - first), first - bitsStart / 6, bitsEnd % 6 != 0 ? 1 : 0};
        runs.append(run);
    }
    return runs;
}

struct Scan
{
    QList<bsHelper::SecretRange> echoes;
    // Where the first echo that the end of the text cuts off may begin; the text's length when none.
    qsizetype cutOff = 0;
};

bool isBase64Character(QStringView text, qsizetype at)
{
    return at >= 0 && at < text.size() && Base64Alphabet.contains(text.at(at));
}

Scan scanEchoes(QStringView text, const QStringList& secrets)
{
    Scan scan;
    scan.cutOff = text.size();
    for (const QString& secret : secrets) {
        if (secret.size() < bsHelper::MinEchoLength) {
            continue;
        }
        const QList<Target> targets = {{codepage::toAnsi(secret), false}, {secret.toUtf8(), true}};
        for (const Target& target : targets) {
            EchoMatcher matcher(text, target);
            for (qsizetype at = 0; at < text.size(); ++at) {
                qsizetype end = 0;
                const Match match = matcher.matchAt(at, end);
                if (match == Match::Whole) {
                    scan.echoes.append({at, end - at});
                } else if (match == Match::CutOff) {
                    scan.cutOff = std::min(scan.cutOff, at);
                }
            }
            for (const Base64Run& base64 : base64Runs(target.bytes)) {
                for (qsizetype at = text.indexOf(base64.run); at >= 0; at = text.indexOf(base64.run, at + 1)) {
                    const qsizetype start = isBase64Character(text, at - 1) ? at - base64.before : at;
                    const qsizetype end = at + base64.run.size();
                    scan.echoes.append({start, (isBase64Character(text, end) ? end + base64.after : end) - start});
                }
                // The longest end of the text that begins the run, and the character before it.
                for (qsizetype part = std::min(base64.run.size() - 1, text.size()); part > 0; --part) {
                    if (text.endsWith(QStringView(base64.run).left(part))) {
                        scan.cutOff = std::min(scan.cutOff, std::max<qsizetype>(text.size() - part - 1, 0));
                        break;
                    }
                }
            }
        }
    }
    return scan;
}

} // namespace

namespace bsHelper {

QString MaskRanges(const QString& text, const QList<SecretRange>& ranges)
{
    std::vector<bool> hidden(static_cast<std::size_t>(text.size()), false);
    for (const SecretRange& range : ranges) {
        const qsizetype start = std::clamp<qsizetype>(range.start, 0, text.size());
        const qsizetype end =
            std::clamp<qsizetype>(range.start + std::max<qsizetype>(range.length, 0), start, text.size());
        std::fill(hidden.begin() + start, hidden.begin() + end, true);
    }
    return maskHidden(text, hidden);
}

QString MaskSecrets(const QString& text, const QStringList& secrets)
{
    QList<SecretRange> ranges;
    for (const QString& secret : secrets) {
        if (secret.isEmpty()) {
            continue;
        }
        for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at + 1)) {
            ranges.append({at, secret.size()});
        }
    }
    return ranges.isEmpty() ? text : MaskRanges(text, ranges);
}

QList<SecretRange> EchoRanges(const QString& text, const QStringList& secrets)
{
    return scanEchoes(text, secrets).echoes;
}

QString MaskEchoes(const QString& text, const QStringList& secrets)
{
    const QList<SecretRange> echoes = EchoRanges(text, secrets);
    return echoes.isEmpty() ? text : MaskRanges(text, echoes);
}

qsizetype MaskableLength(const QString& text, const QStringList& secrets)
{
    const Scan scan = scanEchoes(text, secrets);
    qsizetype length = scan.cutOff;
    // Each move makes the length shorter, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const SecretRange& echo : scan.echoes) {
            if (echo.start < length && echo.start + echo.length > length) {
                length = echo.start;
                moved = true;
            }
        }
    }
    return length;
}

} // namespace bsHelper
