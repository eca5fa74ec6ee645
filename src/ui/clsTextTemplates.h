#pragma once
// The ten stored message texts, numbered 1 to 10, read once from the program's "Templates" key when the store is
// created. A missing or empty value is an empty template.

#include <QString>

#include <array>
#include <memory>

class clsTextTemplates
{
public:
    // Reads all ten templates.
    clsTextTemplates();

    static QString Key();

    qint32 Count() const { return static_cast<qint32>(mStrItems.size()); }
    // The text of template i; an i outside 1 to 10 raises error 5 (invalid argument).
    const QString& Item(qint32 i) const;

private:
    std::array<QString, 10> mStrItems;
};

// The program's one template store, from start-up to shutdown.
extern std::unique_ptr<clsTextTemplates> Templates;
