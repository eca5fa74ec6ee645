#pragma once
// The numeric value of a stored text: its leading number. Leading blanks are skipped and reading stops at the
// first character that cannot continue the number; an empty or non-numeric text is 0.

#include <QString>

namespace bsHelper {

double LeadingNumber(const QString& text);
// The leading number rounded to the nearest integer, halves to the even neighbour; 0 when out of 32-bit range.
qint32 LeadingInteger(const QString& text);

} // namespace bsHelper
