#pragma once
// Where each hive of the registry store lies.

#include <string>

enum class Hive
{
    CurrentUser,
    LocalMachine
};

// The hive's store file: in the user's XDG config folder or in /var/lib/varnok, both moved into one folder by
// VARNOK_REGISTRY_DIR.
std::string registryStoreFile(Hive hive);
