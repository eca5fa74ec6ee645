#pragma once
// Text for the targets of the Qt side, made from an input's bytes the ways the program meets it.

#include "FuzzInput.h"
#include "core/platform/codepage.h"

#include <QByteArray>
#include <QString>

namespace fuzz {

inline QByteArray bytes(std::string_view field)
{
    return QByteArray(field.data(), static_cast<qsizetype>(field.size()));
}

// Bytes as the network and the helper library deliver them: Windows-1252.
inline QString ansiText(std::string_view field)
{
    return codepage::fromAnsi(bytes(field));
}

// Bytes as UTF-16 code units, low byte first: any text a user can type or paste, lone surrogates included.
inline QString utf16Text(std::string_view field)
{
    QString text;
    text.reserve(static_cast<qsizetype>(field.size() / 2));
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(field[i]) |
                                                static_cast<unsigned char>(field[i + 1]) << 8)));
    }
    return text;
}

} // namespace fuzz
