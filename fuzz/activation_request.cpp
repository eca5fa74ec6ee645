// The reader of the activation socket: the bytes a second start (or anything else that can reach the socket) sends,
// arriving in pieces of any size, and the line a second start makes of a request.
//
// Input: the sizes of the pieces the bytes arrive in (one byte each, 1 to 256 bytes), then the bytes.

#include "FuzzText.h"
#include "core/platform/ActivationServer.h"

namespace {

bool sameRequest(const ActivationRequest& a, const ActivationRequest& b)
{
    return a.kind == b.kind && a.link == b.link;
}

// A request travels as one line and reads back as it was sent.
void checkRoundTrip(const ActivationRequest& request)
{
    const QByteArray line = ActivationServer::encodeRequest(request);
    fuzz::check(line.endsWith('\n') && line.count('\n') == 1, "a request travels as one line");
    const std::optional<ActivationRequest> read = ActivationServer::decodeRequest(line);
    fuzz::check(read && sameRequest(*read, request), "a request reads back as it was sent");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Fields fields(data, size);
    const std::string_view pieces = fields.next();
    const QByteArray sent = fuzz::bytes(fields.rest());

    // The reader decides once a line is complete, or when the caller ends.
    QByteArray received;
    for (size_t piece = 0; received.size() < sent.size() && !received.contains('\n'); ++piece) {
        const qsizetype length = piece < pieces.size() ? static_cast<unsigned char>(pieces[piece]) + 1 : 256;
        received.append(sent.mid(received.size(), length));
    }
    const std::optional<ActivationRequest> request = ActivationServer::decodeRequest(received);
    fuzz::check(!request || received.contains('\n'), "only a whole line is a request");
    if (request) {
        checkRoundTrip(*request);
    }

    // Whatever link a second start was given, up to the length the line carries.
    checkRoundTrip({ActivationRequest::Kind::OpenLink, QString::fromUtf8(sent.left(4096))});
    checkRoundTrip({});
    checkRoundTrip({ActivationRequest::Kind::Selection, {}});
    return 0;
}
