#include "app/varnokbinding.h"

#include "app/ProgramError.h"
#include "platform/ProgramFile.h"
#include "platform/codepage.h"
#include "platform/winapi/bstr.h"

#include <QFile>

#include <dlfcn.h>

namespace {

using GetSettingString = BSTR (*)(BSTR*, BSTR*, BSTR*);
using SaveSettingString = int32_t (*)(BSTR*, BSTR*, BSTR*);

struct Library
{
    GetSettingString get = nullptr;
    SaveSettingString save = nullptr;
};

const QString LibraryName = QStringLiteral("libvarnok.so");

void* openLibrary()
{
    const QString beside = programfile::folder() + QLatin1Char('/') + LibraryName;
    if (void* handle = dlopen(QFile::encodeName(beside).constData(), RTLD_NOW)) {
        return handle;
    }
    if (void* handle = dlopen(QFile::encodeName(LibraryName).constData(), RTLD_NOW)) {
        return handle;
    }
    throw ProgramError(ErrorNumber::LibraryNotFound, QStringLiteral("varnok"),
                       QStringLiteral("File not found: ") + LibraryName + QStringLiteral(" (") +
                           QString::fromLocal8Bit(dlerror()) + QLatin1Char(')'));
}

template <typename Function> Function lookUp(void* handle, const char* name)
{
    auto* function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function == nullptr) {
        throw ProgramError(ErrorNumber::EntryPointNotFound, QStringLiteral("varnok"),
                           QStringLiteral("Can't find DLL entry point ") + QLatin1String(name) +
                               QStringLiteral(" in ") + LibraryName);
    }
    return function;
}

Library loadLibrary()
{
    void* handle = openLibrary();
    return {lookUp<GetSettingString>(handle, "reg_GetSettingString"),
            lookUp<SaveSettingString>(handle, "reg_SaveSettingString")};
}

// Loaded on the first call; a failed load raises and is tried again on the next call.
const Library& library()
{
    static const Library loaded = loadLibrary();
    return loaded;
}

// A temporary Windows-1252 copy of one argument, which the library may replace or extend.
class AnsiArgument
{
public:
    explicit AnsiArgument(const QString& text)
    {
        const QByteArray bytes = codepage::toAnsi(text);
        mValue = SysAllocStringByteLen(bytes.constData(), static_cast<uint32_t>(bytes.size()));
    }
    ~AnsiArgument() { SysFreeString(mValue); }
    AnsiArgument(const AnsiArgument&) = delete;
    AnsiArgument& operator=(const AnsiArgument&) = delete;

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
    const QString text = codepage::fromAnsi(
        QByteArray(result == nullptr ? "" : result, static_cast<qsizetype>(SysStringByteLen(result))));
    SysFreeString(result);
    return text;
}

qint32 reg_SaveSettingString(const QString& key, const QString& name, const QString& text)
{
    const Library& lib = library();
    AnsiArgument keyArgument(key);
    AnsiArgument nameArgument(name);
    AnsiArgument textArgument(text);
    return lib.save(keyArgument.address(), nameArgument.address(), textArgument.address());
}

} // namespace varnok
