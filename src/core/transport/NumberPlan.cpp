#include "core/transport/NumberPlan.h"

#include "core/platform/SharedLibrary.h"

namespace {

using ReadNumberEntry = decltype(&pelmora_read_number);

struct Library
{
    SharedLibrary file{QStringLiteral("libpelmora-phone.so"), QStringLiteral("NumberPlan")};
    ReadNumberEntry read = file.resolve<ReadNumberEntry>("pelmora_read_number");
};

// Loaded on the first number and kept until the process ends, with the plans it has read. A failed load raises and
// is tried again on the next number.
const Library& library()
{
    static const Library& loaded = *new Library;
    return loaded;
}

} // namespace

namespace bsHelper {

NumberReading ReadNumber(const QString& number)
{
    NumberReading reading;
    library().read(&number, &reading);
    return reading;
}

} // namespace bsHelper
