/*
 * Wraps the four registry functions of the varnok library. library() loads the library once into a
 * function-local static and resolves each function by name. Each wrapper turns its arguments into
 * AnsiArgument BSTRs that live until the call returns, then calls through the resolved pointer.
 * reg_GetSettingString also turns the returned BSTR back into text from the code page and frees
 * it.
 */
#include "core/services/varnokbinding.h"

#include "core/platform/SharedLibrary.h"
#include "core/platform/codepage.h"
#include "winapi/bstr.h"

namespace {

using GetSettingString = BSTR (*)(BSTR*, BSTR*, BSTR*);
using SaveSettingString = int32_t (*)(BSTR*, BSTR*, BSTR*);
using DeleteSetting = int32_t (*)(BSTR*, BSTR*);
using CheckSettingsStore = int32_t (*)();

struct Library
{
    SharedLibrary file{QStringLiteral("libvarnok.so"), QStringLiteral("varnok")};
    // Members are initialised in declaration order, so file is loaded before any resolve runs.
    GetSettingString get = file.resolve<GetSettingString>("reg_GetSettingString");
    SaveSettingString save = file.resolve<SaveSettingString>("reg_SaveSettingString");
    DeleteSetting remove = file.resolve<DeleteSetting>("reg_DeleteSetting");
    CheckSettingsStore check = file.resolve<CheckSettingsStore>("reg_CheckSettingsStore");
};

// Loaded on the first call; a failed load raises and is tried again on the next call.
const Library& library()
{
    static const Library loaded;
    return loaded;
}

// A temporary Windows-1252 copy of one argument, which the library may replace or extend.
class AnsiArgument
{
public:
    explicit AnsiArgument(const QString& text)
    {
        const QByteArray bytes = codepage::toAnsi(text);
        // The length comes from the converted bytes, so a zero byte inside the text is kept rather
        // than ending the string.
        mValue = SysAllocStringByteLen(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    }
    // Frees whatever mValue holds at this point, so a string the library put in place of the
    // original through address() is freed too.
    ~AnsiArgument() { SysFreeString(mValue); }
    AnsiArgument(const AnsiArgument&) = delete;
    AnsiArgument& operator=(const AnsiArgument&) = delete;

    // A pointer to the BSTR itself, which lets the library swap the string the caller's copy
    // holds.
    BSTR* address() { return &mValue; }

private:
    BSTR mValue = nullptr;
};

} // namespace

namespace varnok {

QString reg_GetSettingString(const QString& key, const QString& name, const QString& defaultText)
{
    const Library& lib = library();
    AnsiArgument keyArgument(key);
    AnsiArgument nameArgument(name);
    AnsiArgument defaultArgument(defaultText);
    const BSTR result = lib.get(keyArgument.address(), nameArgument.address(), defaultArgument.address());
    // A null result reads as empty text.
    const QString text = codepage::fromAnsi(
        QByteArray(result == nullptr ? "" : result, static_cast<qsizetype>(SysStringByteLen(result))));
    // The wrapper frees the returned string once the text has been copied out of it.
    SysFreeString(result);
    return text;
}

qint32 reg_SaveSettingString(const QString& key, const QString& name, const QString& text)
{
    const Library& lib = library();
    AnsiArgument keyArgument(key);
    AnsiArgument nameArgument(name);
    AnsiArgument textArgument(text);
    // The three argument copies are freed after the call returns, when they go out of scope.
    return lib.save(keyArgument.address(), nameArgument.address(), textArgument.address());
}

qint32 reg_DeleteSetting(const QString& key, const QString& name)
{
    const Library& lib = library();
    AnsiArgument keyArgument(key);
    AnsiArgument nameArgument(name);
    return lib.remove(keyArgument.address(), nameArgument.address());
}

qint32 reg_CheckSettingsStore()
{
    return library().check();
}

} // namespace varnok
