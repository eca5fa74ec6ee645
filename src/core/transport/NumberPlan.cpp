#include "core/transport/NumberPlan.h"

#include "core/platform/SharedLibrary.h"

namespace {

using ReadNumberEntry = decltype(&pelmora_read_number);

// Loaded on the first number and kept until the process ends, with the plans it has read. A failed load raises and
// is tried again on the next number.
ReadNumberEntry readNumber()
{
    static const auto& loaded = *new KeptExport<ReadNumberEntry>(QStringLiteral("libpelmora-phone.so"),
                                                                 QStringLiteral("NumberPlan"), "pelmora_read_number");
    return loaded.function;
}

} // namespace

namespace bsHelper {

NumberReading ReadNumber(const QString& number)
{
    NumberReading reading;
    readNumber()(&number, &reading);
    return reading;
}

} // namespace bsHelper
