// Key paths and value names of the settings store through the helper library's C ABI, as a foreign caller uses it:
// what is saved under a path and name reads back the same, whatever the letter case of ASCII letters, and whatever
// empty parts the path holds; the Simple functions are the same key below their fixed path.
//
// Input: the key path (or, for the Simple functions, application and section split at its first "|"), the value
// name, a byte choosing the functions, then the text. The store lives in the private folder of FuzzVarnok.h and
// starts afresh every few thousand inputs, so it stays small.

#include "FuzzBstr.h"
#include "FuzzInput.h"
#include "FuzzVarnok.h"
#include "varnok/varnok.h"

#include <filesystem>
#include <string>

namespace {

constexpr int InputsPerStore = 2000;

void freshStore()
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzz::Varnok::get().home() / "registry", ignored);
    std::filesystem::create_directories(fuzz::Varnok::get().home() / "registry");
}

std::string upperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& ch : upper) {
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return upper;
}

// The same key with every backslash doubled and one in front: empty parts are skipped.
std::string withEmptyParts(std::string_view path)
{
    std::string doubled = "\\";
    for (const char ch : path) {
        doubled += ch;
        if (ch == '\\') {
            doubled += '\\';
        }
    }
    return doubled;
}

std::string read(std::string_view key, std::string_view name)
{
    static const auto getSettingString =
        fuzz::Varnok::get().resolve<decltype(&::reg_GetSettingString)>("reg_GetSettingString");
    fuzz::Bstr keyVariable(key);
    fuzz::Bstr nameVariable(name);
    fuzz::Bstr fallback("\x01 absent");
    const fuzz::Bstr value =
        fuzz::Bstr::adopt(getSettingString(keyVariable.variable(), nameVariable.variable(), fallback.variable()));
    fuzz::check(value.wellFormed(), "a read gives a well-formed string");
    return std::string(value.bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto saveSettingString =
        fuzz::Varnok::get().resolve<decltype(&::reg_SaveSettingString)>("reg_SaveSettingString");
    static const auto saveSettingSimple =
        fuzz::Varnok::get().resolve<decltype(&::reg_SaveSettingSimple)>("reg_SaveSettingSimple");
    static int inputs = 0;
    if (++inputs % InputsPerStore == 0) {
        freshStore();
    }
    fuzz::Fields fields(data, size);
    const std::string_view path = fields.next();
    const std::string_view name = fields.next();
    const std::string_view choice = fields.next();
    const std::string text(fields.rest());
    const bool simple = !choice.empty() && (choice.front() & 1) != 0;

    // The key as reg_GetSettingString names it.
    std::string key(path);
    fuzz::Bstr nameVariable(name);
    fuzz::Bstr textVariable(text);
    int32_t saved = 0;
    if (simple) {
        const size_t bar = std::min(path.find('|'), path.size());
        const std::string_view app = path.substr(0, bar);
        const std::string_view section = path.substr(std::min(bar + 1, path.size()));
        key = "Software\\VB and VBA Program Settings\\" + std::string(app) + "\\" + std::string(section);
        fuzz::Bstr appVariable(app);
        fuzz::Bstr sectionVariable(section);
        saved = saveSettingSimple(appVariable.variable(), sectionVariable.variable(), nameVariable.variable(),
                                  textVariable.variable());
    } else {
        fuzz::Bstr keyVariable(path);
        saved = saveSettingString(keyVariable.variable(), nameVariable.variable(), textVariable.variable());
    }
    fuzz::check(saved == 0 || saved == 1, "a save answers 0 or 1");
    fuzz::check(nameVariable.wellFormed() && textVariable.wellFormed(), "replaced arguments stay well-formed");
    if (saved != 0) {
        return 0;
    }
    fuzz::check(textVariable.bytes() == text + '\0', "the text variable gets its terminating NUL");
    fuzz::check(nameVariable.bytes() == (name == "*" ? std::string_view("\0\0", 2) : name),
                "only the name * is replaced, by the empty name");

    // The key and name end at their first NUL, as C strings do.
    const std::string_view keyName = std::string_view(key).substr(0, key.find('\0'));
    fuzz::check(read(key, name) == text, "a saved text reads back");
    fuzz::check(read(upperAscii(keyName), upperAscii(name)) == text, "names compare without ASCII letter case");
    fuzz::check(read(withEmptyParts(keyName), name) == text, "empty parts of a path are skipped");
    return 0;
}
