#pragma once

namespace bsMain {

// Finds the documents folder, creates the data folder in it (one level) and fixes the three log paths. False
// when the data folder does not exist and cannot be created.
bool SetUpDataFolder();

} // namespace bsMain
