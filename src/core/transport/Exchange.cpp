#include "core/transport/Exchange.h"

#include "core/platform/SharedLibrary.h"

namespace {

using CreateExchange = decltype(&pelmora_create_exchange);

// Loaded on the first exchange and kept until the process ends: Qt Network's threads and TLS plugins must not
// lose their code before the program does. A failed load raises and is tried again on the next exchange.
CreateExchange createExchange()
{
    static const auto& loaded = *new KeptExport<CreateExchange>(
        QStringLiteral("libpelmora-net.so"), QStringLiteral("clsIPCommunication"), "pelmora_create_exchange");
    return loaded.function;
}

} // namespace

std::unique_ptr<Exchange> Exchange::Create(ExchangeLog& log)
{
    return std::unique_ptr<Exchange>(createExchange()(&log));
}
