#pragma once
// Makes the user's registry store of this test process refuse writes, the way a full disk or a damaged file
// would, while reads still work. Works for root too, whom file modes do not stop.

#include <QString>

namespace SqliteStore {

// Every value write fails from now on; with a name, only writes of the value of that name.
void RefuseWrites(const QString& valueName);
void AllowWrites();

} // namespace SqliteStore
