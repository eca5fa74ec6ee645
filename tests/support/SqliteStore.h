#pragma once
// Makes the user's registry store of this test process refuse writes, the way a full disk or a damaged file
// would, while reads still work. Works for root too, whom file modes do not stop.

#include <QString>
#include <QStringList>

namespace SqliteStore {

// Every value write fails from now on; with a name, only writes of the value of that name.
void RefuseWrites(const QString& valueName);
void AllowWrites();

// Every value of the store as it lies in the file, one "key id, name as written, type, data in hex" row each, in a
// fixed order: two dumps are equal exactly when nothing was written in between that changed a value.
QStringList Values();

} // namespace SqliteStore
