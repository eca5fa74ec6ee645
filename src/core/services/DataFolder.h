#pragma once

namespace bsMain {

// Finds the documents folder, creates the data folder in it (one level, 0700) and fixes the three log paths.
// False when no documents folder is known or the data folder does not exist and cannot be created.
bool SetUpDataFolder();

} // namespace bsMain
