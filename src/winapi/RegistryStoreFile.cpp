/*
 * Maps a hive to its SQLite store path, taking the folder from the environment or from the hive's
 * default location.
 */
#include "winapi/RegistryStoreFile.h"

#include "winapi/XdgFolders.h"

#include <cstdlib>

namespace {

std::string hiveFolder(Hive hive)
{
    // An empty VARNOK_REGISTRY_DIR counts as unset.
    if (const char* moved = std::getenv("VARNOK_REGISTRY_DIR"); moved != nullptr && moved[0] != '\0') {
        return moved;
    }
    return hive == Hive::CurrentUser ? xdg::configHome() + "/varnok" : std::string("/var/lib/varnok");
}

} // namespace

std::string registryStoreFile(Hive hive)
{
    return hiveFolder(hive) + (hive == Hive::CurrentUser ? "/HKEY_CURRENT_USER.sqlite" : "/HKEY_LOCAL_MACHINE.sqlite");
}
