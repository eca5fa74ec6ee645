#include "gui/capture/dsmousebinding.h"

#include "core/platform/SharedLibrary.h"

namespace {

using SetMouseHookFunction = int32_t (*)(int32_t, MouseHookProc);

struct Library
{
    SharedLibrary file{QStringLiteral("libdsmouse.so"), QStringLiteral("dsmouse")};
    SetMouseHookFunction setMouseHook = file.resolve<SetMouseHookFunction>("SetMouseHook");
};

// Loaded on the first call; a failed load raises and is tried again on the next call.
const Library& library()
{
    static const Library loaded;
    return loaded;
}

} // namespace

namespace dsmouse {

qint32 SetMouseHook(qint32 install, MouseHookProc callback)
{
    return library().setMouseHook(install, callback);
}

} // namespace dsmouse
