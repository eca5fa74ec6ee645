#pragma once
// The ten stored message texts, numbered 1 to 10, read once from the program's "Templates" key when the store is
// created and kept up to date by every write. A missing or empty value is an empty template.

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
    // Stores a changed text at once as the value named i; an unchanged text writes nothing. An i outside 1 to 10
    // raises error 5; a write that fails raises a ProgramError and keeps the earlier text.
    void setItem(qint32 i, const QString& text);

private:
    // The array index of template i; raises error 5 outside 1 to 10.
    std::size_t Index(qint32 i) const;

    std::array<QString, 10> mStrItems;
};

// The program's one template store, from start-up to shutdown.
extern std::unique_ptr<clsTextTemplates> Templates;
