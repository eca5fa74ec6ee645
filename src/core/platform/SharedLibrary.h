#pragma once
// A shared library loaded at run time: opened from the program's own folder first, then by the loader's search,
// closed again when the object goes. A library or export that cannot be found raises a ProgramError naming it.

#include <QString>

class SharedLibrary
{
public:
    // component names the library in the errors it raises.
    SharedLibrary(const QString& fileName, const QString& component);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    template <typename Function> Function resolve(const char* name) const
    {
        return reinterpret_cast<Function>(address(name));
    }

private:
    void* address(const char* name) const;

    QString mFileName;
    QString mComponent;
    void* mHandle = nullptr;
};

// One export together with the library that holds it. Made with new and never deleted, it keeps a library whose
// threads or plugins may still run until the process ends; a load that fails raises and leaves nothing open.
template <typename Function> struct KeptExport
{
    KeptExport(const QString& fileName, const QString& component, const char* name)
        : file(fileName, component), function(file.resolve<Function>(name))
    {}

    SharedLibrary file;
    Function function;
};
