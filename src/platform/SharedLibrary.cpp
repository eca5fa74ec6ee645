/*
 * Loads a shared library with dlopen, first from the program's folder and then by bare name
 * through the loader's search. It looks up entry points with dlsym, and a failure of either raises
 * a ProgramError naming the component.
 */
#include "platform/SharedLibrary.h"

#include "app/ProgramError.h"
#include "platform/ProgramFile.h"

#include <QFile>

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const QString& fileName, const QString& component)
    : mFileName(fileName), mComponent(component)
{
    const QString beside = programfile::folder() + QLatin1Char('/') + fileName;
    // Functions are bound on their first call: a caller runs few of a library's functions.
    mHandle = dlopen(QFile::encodeName(beside).constData(), RTLD_LAZY);
    if (mHandle == nullptr) {
        mHandle = dlopen(QFile::encodeName(fileName).constData(), RTLD_LAZY);
    }
    if (mHandle == nullptr) {
        // dlerror here reports the failure of the bare-name attempt, the last dlopen made.
        throw ProgramError(ErrorNumber::LibraryNotFound, component,
                           QStringLiteral("File not found: ") + fileName + QStringLiteral(" (") +
                               QString::fromLocal8Bit(dlerror()) + QLatin1Char(')'));
    }
}

SharedLibrary::~SharedLibrary()
{
    // Addresses taken through address() are invalid once the handle is closed here.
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
