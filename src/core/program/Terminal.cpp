#include "core/program/Terminal.h"

#include "core/services/VisibleText.h"

namespace bsHelper {

bool PrintLine(std::FILE* stream, const QString& text)
{
    const QByteArray line = (VisibleText(text, KeptControl::LineBreaks) + QLatin1Char('\n')).toLocal8Bit();
    return std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stream) ==
               static_cast<size_t>(line.size()) &&
           std::fflush(stream) == 0;
}

} // namespace bsHelper
