#include "support/SqliteStore.h"

#include "winapi/RegistryDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

void execute(const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(registryStoreFile(Hive::CurrentUser).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace

namespace SqliteStore {

void RefuseWrites(const QString& valueName)
{
    AllowWrites();
    const QString condition =
        valueName.isEmpty() ? QStringLiteral("1") : QStringLiteral("NEW.name = '") + valueName + u'\'';
    QString sql;
    for (const char* event : {"INSERT", "UPDATE"}) {
        sql += QStringLiteral("CREATE TRIGGER refuse_") + QLatin1String(event) + QStringLiteral(" BEFORE ") +
               QLatin1String(event) + QStringLiteral(" ON registry_values WHEN ") + condition +
               QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    }
    execute(sql);
}

void AllowWrites()
{
    execute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_INSERT; DROP TRIGGER IF EXISTS refuse_UPDATE;"));
}

} // namespace SqliteStore
