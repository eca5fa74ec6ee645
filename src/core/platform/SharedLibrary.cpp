#include "core/platform/SharedLibrary.h"

#include "core/platform/ProgramError.h"
#include "core/platform/ProgramFile.h"

#include <QFile>

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const QString& fileName, const QString& component)
    : mFileName(fileName), mComponent(component)
{
    // Beside the program first; the loader's search only when there is no such file there, so that a library
    // beside the program that cannot be loaded is reported with its own reason.
    const QString beside = programfile::folder() + QLatin1Char('/') + fileName;
    const QString file = QFile::exists(beside) ? beside : fileName;
    mHandle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW);
    if (mHandle == nullptr) {
        throw ProgramError(ErrorNumber::LibraryNotFound, component,
                           QStringLiteral("File not found: ") + fileName + QStringLiteral(" (") +
                               QString::fromLocal8Bit(dlerror()) + QLatin1Char(')'));
    }
}

SharedLibrary::~SharedLibrary()
{
    dlclose(mHandle);
}

void* SharedLibrary::address(const char* name) const
{
    void* found = dlsym(mHandle, name);
    if (found == nullptr) {
        throw ProgramError(ErrorNumber::EntryPointNotFound, mComponent,
                           QStringLiteral("Can't find DLL entry point ") + QLatin1String(name) +
                               QStringLiteral(" in ") + mFileName);
    }
    return found;
}
