#include "core/transport/clsStringConcat.h"

void clsStringConcat::Clear()
{
    // Keeps the allocated capacity for the next text.
    mStrBuffer.truncate(0);
}

void clsStringConcat::Concat(const QString& text)
{
    const qsizetype needed = mStrBuffer.size() + text.size();
    if (mStrBuffer.capacity() < needed) {
        mStrBuffer.reserve(2 * needed);
    }
    mStrBuffer.append(text);
}

void clsStringConcat::QConcat(const QString& text)
{
    const QString quote(QLatin1Char('"'));
    Concat(quote);
    Concat(text);
    Concat(quote);
}

void clsStringConcat::LFConcat(const QString& text)
{
    Concat(text);
    Concat(QStringLiteral("\r\n"));
}
