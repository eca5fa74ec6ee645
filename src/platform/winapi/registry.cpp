#include "platform/winapi/registry.h"
