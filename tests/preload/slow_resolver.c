/* A name resolver that never answers in time: preloaded into a child test process, it stands in for a DNS server
 * that does not reply. */

#include <netdb.h>
#include <unistd.h>

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** result)
{
    (void)node;
    (void)service;
    (void)hints;
    (void)result;
    sleep(60);
    return EAI_AGAIN;
}
