#include "transport/SecretMask.h"

#include <algorithm>
#include <vector>

namespace bsHelper {

QString MaskSecrets(const QString& text, const QStringList& secrets)
{
    std::vector<bool> hidden(static_cast<std::size_t>(text.size()), false);
    bool anyHidden = false;
    for (const QString& secret : secrets) {
        if (secret.isEmpty()) {
            continue;
        }
        for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at + 1)) {
            std::fill_n(hidden.begin() + at, secret.size(), true);
            anyHidden = true;
        }
    }
    if (!anyHidden) {
        return text;
    }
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

qsizetype MaskableLength(const QString& text, const QStringList& secrets)
{
    qsizetype length = text.size();
    for (const QString& secret : secrets) {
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
