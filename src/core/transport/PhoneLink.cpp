#include "core/transport/PhoneLink.h"

#include <QStringList>

#include <cctype>

namespace {

const QString TelScheme = QStringLiteral("tel:");
const QString SmsScheme = QStringLiteral("sms:");
const QString PhoneContext = QStringLiteral("phone-context=");
const QString BodyField = QStringLiteral("body=");

// Percent-escapes decoded as UTF-8. A broken escape ("%ZZ") stays as written, where Qt's decoder would make a
// byte of it.
QString decoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool escape = bytes[i] == '%' && i + 2 < bytes.size() &&
                            std::isxdigit(static_cast<unsigned char>(bytes[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(bytes[i + 2]));
        if (escape) {
            result.append(static_cast<char>(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0)));
            i += 2;
        } else {
            result.append(bytes[i]);
        }
    }
    return QString::fromUtf8(result);
}

// The number without the characters that only make it easier to read.
QString withoutSeparators(const QString& number)
{
    QString kept;
    kept.reserve(number.size());
    for (const QChar c : number) {
        if (c != u'-' && c != u'.' && c != u'(' && c != u')' && !c.isSpace()) {
            kept.append(c);
        }
    }
    return kept;
}

// One recipient: a number followed by ";name=value" parameters. A local number whose context is a global number
// prefix ("863-1234;phone-context=+1-914-555") is dialled with that prefix.
QString recipientNumber(const QString& recipient)
{
    const QStringList parts = recipient.split(u';');
    const QString number = withoutSeparators(decoded(parts.constFirst()));
    if (number.startsWith(u'+')) {
        return number;
    }
    for (const QString& parameter : parts.mid(1)) {
        if (parameter.startsWith(PhoneContext, Qt::CaseInsensitive)) {
            const QString context = withoutSeparators(decoded(parameter.mid(PhoneContext.size())));
            if (context.startsWith(u'+')) {
                return context + number;
            }
        }
    }
    return number;
}

// The first "body" field of a query; later ones and other fields are ignored.
QString bodyOf(const QString& query)
{
    for (const QString& field : query.split(u'&')) {
        if (field.startsWith(BodyField, Qt::CaseInsensitive)) {
            return decoded(field.mid(BodyField.size()));
        }
    }
    return {};
}

} // namespace

namespace bsHelper {

bool IsPhoneLink(const QString& text)
{
    return text.startsWith(TelScheme, Qt::CaseInsensitive) || text.startsWith(SmsScheme, Qt::CaseInsensitive);
}

std::optional<PhoneLink> ReadPhoneLink(const QString& text)
{
    if (!IsPhoneLink(text)) {
        return std::nullopt;
    }
    const bool sms = text.startsWith(SmsScheme, Qt::CaseInsensitive);
    QString rest = text.mid(TelScheme.size());
    // "sms://number" is not the standard form, but some pages write it.
    if (rest.startsWith(QStringLiteral("//"))) {
        rest.remove(0, 2);
    }
    PhoneLink link;
    const qsizetype queryStart = sms ? rest.indexOf(u'?') : -1;
    if (queryStart >= 0) {
        link.body = bodyOf(rest.mid(queryStart + 1));
        rest.truncate(queryStart);
    }
    // A tel: link names one number; an sms: link a comma-separated list.
    QStringList recipients = sms ? rest.split(u',', Qt::SkipEmptyParts) : QStringList{rest};
    recipients.removeIf([](const QString& recipient) { return recipientNumber(recipient).isEmpty(); });
    link.recipients = recipients.size();
    if (!recipients.isEmpty()) {
        link.number = recipientNumber(recipients.constFirst());
    }
    return link;
}

} // namespace bsHelper
