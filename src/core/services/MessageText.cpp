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
    const QString missing = MissingCharacterNames(outgoing);
    return missing.isEmpty() ? QString() : bsLanguage::GetText(CannotBeSent) + u' ' + missing;
}

QString MissingCharacterNames(const QString& text)
{
    QStringList names;
    for (const char32_t character : codepage::missingCharacters(text)) {
        names.append(describe(character));
    }
    return names.join(QStringLiteral(", "));
}

} // namespace bsHelper
