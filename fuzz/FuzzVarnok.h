#pragma once
// The helper library as the targets of its C ABI reach it: loaded with dlopen from the targets' own folder, as a
// foreign caller loads it, once the process has a home, settings store and log socket of its own in a temporary
// folder. The library writes its event source into the machine hive while it loads, so the folders come first: a
// target never touches the real stores, even when run by root. Including this header gives the target its
// LLVMFuzzerInitialize, which loads the library before the first input, so the fuzzer knows its code from the start.

#include "FuzzInput.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

class Varnok
{
public:
    // The library, loaded on the first call.
    static const Varnok& get()
    {
        static const Varnok library;
        return library;
    }

    // An export, typed as varnok.h declares it: resolve<decltype(&str_CommandLineArg)>("str_CommandLineArg").
    template <typename Function> Function resolve(const char* name) const
    {
        void* address = dlsym(mHandle, name);
        check(address != nullptr, "the helper library has the export");
        return reinterpret_cast<Function>(address);
    }

    // The private folder that holds the home, the stores ("registry") and the log socket.
    const std::filesystem::path& home() const { return mHome; }

    Varnok(const Varnok&) = delete;
    Varnok& operator=(const Varnok&) = delete;

private:
    Varnok()
    {
        char folder[] = "/dev/shm/pelmora-fuzz-XXXXXX";
        char fallback[] = "/tmp/pelmora-fuzz-XXXXXX";
        const char* made = ::mkdtemp(folder);
        made = made != nullptr ? made : ::mkdtemp(fallback);
        check(made != nullptr, "a private folder");
        mHome = made;
        std::filesystem::create_directories(mHome / "registry");
        // A saved Run value writes an autostart entry: into this folder too.
        ::setenv("HOME", made, 1);
        ::setenv("XDG_CONFIG_HOME", (mHome / "config").c_str(), 1);
        ::setenv("VARNOK_REGISTRY_DIR", (mHome / "registry").c_str(), 1);
        ::setenv("VARNOK_SYSLOG_SOCKET", (mHome / "syslog").c_str(), 1);
        mHandle = dlopen((std::filesystem::read_symlink("/proc/self/exe").parent_path() / "libvarnok.so").c_str(),
                         RTLD_NOW | RTLD_LOCAL);
        check(mHandle != nullptr, "the helper library beside the target loads");
    }
    ~Varnok()
    {
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }

    std::filesystem::path mHome;
    void* mHandle = nullptr;
};

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Varnok::get();
    return 0;
}
