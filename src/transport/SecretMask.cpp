/*
 * Hides secrets in log text. MaskSecrets finds every occurrence of each secret and hands the spans
 * to MaskRanges, which flags each covered character and collapses each flagged run to one mask.
 * MaskableLength finds where streamed text can be cut so no secret is split.
 */
#include "transport/SecretMask.h"

#include <algorithm>
#include <vector>

namespace {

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
        // The search restarts one character after each hit, so overlapping occurrences count: "aa"
        // in "aaa" is found at 0 and 1.
        for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at + 1)) {
            ranges.append({at, secret.size()});
        }
    }
    return ranges.isEmpty() ? text : MaskRanges(text, ranges);
}

qsizetype MaskableLength(const QString& text, const QStringList& secrets)
{
    qsizetype length = text.size();
    for (const QString& secret : secrets) {
        // Finds the longest proper prefix of the secret that ends the text: text "pw=se" with
        // secret "secret" keeps length 3.
        for (qsizetype part = std::min(secret.size() - 1, text.size()); part > 0; --part) {
            if (text.endsWith(QStringView(secret).left(part))) {
                length = std::min(length, text.size() - part);
                break;
            }
        }
    }
    // Each move makes the length shorter, so this ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const QString& secret : secrets) {
            const qsizetype reaching =
                secret.isEmpty() ? -1 : text.indexOf(secret, std::max<qsizetype>(length - secret.size() + 1, 0));
            if (reaching >= 0 && reaching < length) {
                length = reaching;
                moved = true;
            }
        }
    }
    return length;
}

} // namespace bsHelper
