#pragma once
// What every gateway setup panel offers the setup dialog.

class iSetupInterface
{
public:
    virtual ~iSetupInterface() = default;

    // Sets the captions and tooltips in the current language and remembers the panel's settings key.
    virtual void Init() = 0;
    // Fills the fields from the settings key, with the panel's defaults for values not stored.
    virtual void ShowData() = 0;
    // Writes every field to the settings key; a value that cannot be written raises a ProgramError.
    virtual void SaveData() = 0;
};
