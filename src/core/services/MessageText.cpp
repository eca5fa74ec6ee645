#include "core/services/MessageText.h"

#include "core/platform/codepage.h"
#include "core/services/bsLanguage.h"

#include <QStringList>

namespace {

// Message number.
constexpr qint32 CannotBeSent = 73;

// The character and its code point, so that a lone accent or an invisible character can be told apart.
QString describe(char32_t character)
{
    return QString::fromUcs4(&character, 1) + QStringLiteral(" (U+") +
           QString::number(static_cast<uint>(character), 16).toUpper().rightJustified(4, u'0') + u')';
}

} // namespace

namespace bsHelper {

QString OutgoingText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

QString UnsendableCharacters(const QString& outgoing)
{
    const QList<char32_t> missing = codepage::missingCharacters(outgoing);
    if (missing.isEmpty()) {
        return {};
    }
    QStringList names;
    for (const char32_t character : missing) {
        names.append(describe(character));
    }
    return bsLanguage::GetText(CannotBeSent) + u' ' + names.join(QStringLiteral(", "));
}

} // namespace bsHelper
