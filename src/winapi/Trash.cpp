#include "winapi/Trash.h"

#include <dlfcn.h>
#include <gio/gio.h>

namespace {

// GIO, loaded on the first trashing: the library's many callers that never trash a file do not load it and the
// libraries it pulls in.
struct Gio
{
    decltype(&g_file_new_for_path) newForPath = nullptr;
    decltype(&g_file_trash) trash = nullptr;
    decltype(&g_object_unref) unref = nullptr;
};

template <typename Function> void lookUp(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
}

const Gio* gio()
{
    static const Gio loaded = [] {
        Gio functions;
        if (void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL)) {
            lookUp(library, "g_file_new_for_path", functions.newForPath);
            lookUp(library, "g_file_trash", functions.trash);
            lookUp(library, "g_object_unref", functions.unref);
        }
        return functions;
    }();
    return loaded.newForPath && loaded.trash && loaded.unref ? &loaded : nullptr;
}

} // namespace

bool moveToTrash(const std::string& path)
{
    const Gio* functions = gio();
    if (functions == nullptr) {
        return false;
    }
    GFile* file = functions->newForPath(path.c_str());
    const bool trashed = functions->trash(file, nullptr, nullptr) != FALSE;
    functions->unref(file);
    return trashed;
}
