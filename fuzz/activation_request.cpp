// The reader of the activation socket: the bytes a second start (or anything else that can reach the socket) sends,
// in pieces of any size, until the reader has its answer.
//
// Input: the sizes of the pieces the bytes arrive in (one byte each, 1 to 16 bytes, the size of the reader's
// buffer), then the bytes; a caller that ends without sending enough ends the last piece.

#include "FuzzText.h"
#include "core/platform/ActivationServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    const std::string_view pieces = fields.next();
    const QByteArray sent = fuzz::bytes(fields.rest());

    QByteArray received;
    std::optional<bool> asked;
    for (size_t piece = 0; !asked && received.size() < sent.size(); ++piece) {
        const qsizetype length = piece < pieces.size() ? static_cast<unsigned char>(pieces[piece]) % 16 + 1 : 16;
        received.append(sent.mid(received.size(), length));
        asked = ActivationServer::activationAsked(received, false);
    }
    if (!asked) {
        asked = ActivationServer::activationAsked(received, true);
    }
    fuzz::check(asked.has_value(), "a caller that ended has its answer");
    fuzz::check(*asked == sent.startsWith("ACTIVATE\n"), "the window is asked for exactly by the request");
    fuzz::check(received.size() <= 9 + 15, "the reader stops soon after a request's length");
    return 0;
}
