#pragma once
// The numbered German and English message catalogue. CurrentLanguage (globals.h) picks the table: 1 German,
// 2 English; 0 (not chosen yet) and any other number read as English.

#include <QString>

namespace bsLanguage {

constexpr qint32 German = 1;
constexpr qint32 English = 2;

QString GetText(qint32 id, const QString& defaultText = QString());
QString GermanText(qint32 id);
QString EnglishText(qint32 id);

} // namespace bsLanguage
