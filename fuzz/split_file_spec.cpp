// The helper library's fio_SplitFSpec through its C ABI, as a foreign caller uses it: the four output variables
// hold strings of their own beforehand (freed by the library when it replaces them), and a caller may hand the same
// variable in twice.
//
// Input: a byte choosing which output variable, if any, is the file name's own variable, the old content of the
// outputs, then the file name.

#include "FuzzBstr.h"
#include "FuzzInput.h"
#include "FuzzVarnok.h"
#include "varnok/varnok.h"

#include <array>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto splitFileSpec = fuzz::Varnok::get().resolve<decltype(&::fio_SplitFSpec)>("fio_SplitFSpec");
    fuzz::Fields fields(data, size);
    const std::string_view choice = fields.next();
    const std::string_view old = fields.next();
    const std::string fileName(fields.rest());

    fuzz::Bstr name(fileName);
    std::array<fuzz::Bstr, 4> outputs{fuzz::Bstr(old), fuzz::Bstr(old), fuzz::Bstr(old), fuzz::Bstr()};
    std::array<BSTR*, 4> targets{};
    const size_t shared = choice.empty() ? 4 : static_cast<unsigned char>(choice.front()) % 5;
    for (size_t i = 0; i < targets.size(); ++i) {
        targets[i] = i == shared ? name.variable() : outputs[i].variable();
    }
    splitFileSpec(name.variable(), targets[0], targets[1], targets[2], targets[3]);

    auto result = [&](size_t i) { return i == shared ? name.bytes() : outputs[i].bytes(); };
    const std::string_view folder = result(1);
    const std::string_view base = result(2);
    const std::string_view extension = result(3);
    fuzz::check(result(0).empty(), "there is no drive");
    fuzz::check(folder.empty() || folder.back() == '/', "the folder ends with /");
    fuzz::check(base.find('/') == std::string_view::npos, "the name holds no /");
    fuzz::check(extension.find_first_of("/.") == std::string_view::npos, "the extension holds no / and no dot");
    const std::string_view last = std::string_view(fileName).substr(folder.size());
    const bool dotted = last.find('.') != std::string_view::npos;
    fuzz::check(fileName.starts_with(folder) &&
                    std::string(last) == std::string(base) + (dotted ? "." : "") + std::string(extension),
                "the parts make up the file name");
    fuzz::check(name.wellFormed() && outputs[0].wellFormed() && outputs[1].wellFormed() && outputs[2].wellFormed() &&
                    outputs[3].wellFormed(),
                "strings stay well-formed");
    if (shared == 4) {
        fuzz::check(name.bytes() == fileName, "the file name is borrowed");
    }
    return 0;
}
