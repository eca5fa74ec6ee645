#pragma once
// The one 8-bit code page of the program, Windows-1252, for the helper library's strings, the log files, the
// network and the encoders. A character the code page lacks becomes "?".

#include <QByteArray>
#include <QList>
#include <QString>

namespace codepage {

QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);
// The characters of the text that the code page lacks, each once, in the order they first appear.
QList<char32_t> missingCharacters(const QString& text);

} // namespace codepage
