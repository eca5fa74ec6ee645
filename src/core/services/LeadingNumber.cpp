/*
 * Finds the longest leading decimal number in a text and converts only that prefix; LeadingInteger
 * rounds that result to a 32-bit integer.
 */
#include "core/services/LeadingNumber.h"

#include <cmath>
#include <limits>

namespace {

qsizetype skipDigits(const QString& text, qsizetype pos)
{
    // Only ASCII digits count, because isDigit alone also accepts the digits of other scripts.
    while (pos < text.size() && text.at(pos).isDigit() && text.at(pos).unicode() < 128) {
        ++pos;
    }
    return pos;
}

} // namespace

namespace bsHelper {

double LeadingNumber(const QString& text)
{
    qsizetype pos = 0;
    while (pos < text.size() && (text.at(pos) == QLatin1Char(' ') || text.at(pos) == QLatin1Char('\t'))) {
        ++pos;
    }
    // start lies before the sign, so for " -3x" the converted prefix is "-3" and the result is -3.
    const qsizetype start = pos;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        ++pos;
    }
    const qsizetype integerStart = pos;
    pos = skipDigits(text, pos);
    bool hasDigits = pos > integerStart;
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        const qsizetype fractionStart = pos + 1;
        const qsizetype fractionEnd = skipDigits(text, fractionStart);
        // A point joins the number when digits stand on either side of it, as in "5." or ".5"; a
        // lone "." leaves hasDigits false and the result 0.
        if (hasDigits || fractionEnd > fractionStart) {
            hasDigits = true;
            pos = fractionEnd;
        }
    }
    if (!hasDigits) {
        return 0;
    }
    // An exponent counts only when digits follow it.
    if (pos < text.size() && (text.at(pos) == QLatin1Char('e') || text.at(pos) == QLatin1Char('E'))) {
        qsizetype exponent = pos + 1;
        if (exponent < text.size() &&
            (text.at(exponent) == QLatin1Char('+') || text.at(exponent) == QLatin1Char('-'))) {
            ++exponent;
        }
        const qsizetype exponentEnd = skipDigits(text, exponent);
        if (exponentEnd > exponent) {
            // For "2e" or "2e+" pos stays before the e, so those texts read as 2.
            pos = exponentEnd;
        }
    }
    bool ok = false;
    const double value = text.mid(start, pos - start).toDouble(&ok);
    // An overflowing prefix such as "1e999" gives either a failed conversion or infinity, and both
    // become 0.
    return ok && std::isfinite(value) ? value : 0;
}

qint32 LeadingInteger(const QString& text)
{
    // With the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double rounded = std::nearbyint(LeadingNumber(text));
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max()) {
        return 0;
    }
    return static_cast<qint32>(rounded);
}

} // namespace bsHelper
