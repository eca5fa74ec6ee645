#pragma once
// What every fuzz target shares: the fields of an input, and the check that turns a broken promise into a crash the
// fuzzer keeps. Qt-free, for the targets of the helper library too.
//
// The first byte of an input separates its fields, so a seed that begins with a line break reads as lines, and
// every byte can still stand inside a field of some input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

class Fields
{
public:
    Fields(const uint8_t* data, size_t size) : mRest(reinterpret_cast<const char*>(data), size)
    {
        if (!mRest.empty()) {
            mSeparator = mRest.front();
            mRest.remove_prefix(1);
        }
    }

    // The next field; empty once the input is used up.
    std::string_view next()
    {
        const size_t end = mRest.find(mSeparator);
        const std::string_view field = mRest.substr(0, end);
        mRest.remove_prefix(end == std::string_view::npos ? mRest.size() : end + 1);
        return field;
    }
    // Everything not read yet, separators included.
    std::string_view rest() const { return mRest; }

private:
    std::string_view mRest;
    char mSeparator = '\n';
};

// Ends the run when a promise of the code under test is broken, naming it: the fuzzer keeps the input as a crash.
inline void check(bool kept, const char* promise)
{
    if (!kept) {
        std::fprintf(stderr, "Broken promise: %s\n", promise);
        std::abort();
    }
}

} // namespace fuzz
