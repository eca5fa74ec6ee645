#include "core/transport/Exchange.h"

#include "core/platform/SharedLibrary.h"

namespace {

using CreateExchange = decltype(&pelmora_create_exchange);

struct Library
{
    SharedLibrary file{QStringLiteral("libpelmora-net.so"), QStringLiteral("clsIPCommunication")};
    CreateExchange create = file.resolve<CreateExchange>("pelmora_create_exchange");
};

// Loaded on the first exchange and kept until the process ends: Qt Network's threads and TLS plugins must not
// lose their code before the program does. A failed load raises and is tried again on the next exchange.
const Library& library()
{
    static const Library& loaded = *new Library;
    return loaded;
}

} // namespace

std::unique_ptr<Exchange> Exchange::Create(ExchangeLog& log)
{
    return std::unique_ptr<Exchange>(library().create(&log));
}
