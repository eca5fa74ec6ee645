/*
 * Edits the user hive's SQLite store of this test process directly, adding or dropping triggers
 * that abort value writes, and dumps its values. Triggers live in the file, so every connection
 * writing to the store meets them.
 */
#include "support/SqliteStore.h"

#include "winapi/RegistryDatabase.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

void execute(const QString& sql)
{
    sqlite3* db = nullptr;
    // Each call opens its own connection and closes it again; a failed statement reports SQLite's
    // error text.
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
    // Dropping earlier triggers first lets RefuseWrites be called again without a
    // duplicate-trigger error.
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

QStringList Values()
{
    QStringList rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(registryStoreFile(Hive::CurrentUser).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT key || ', ' || name || ', ' || type || ', ' || hex(data) FROM registry_values "
                                 "ORDER BY key, name COLLATE BINARY",
                                 -1, &select, nullptr),
              SQLITE_OK);
    // hex turns binary data into text, so rows of any type compare as strings.
    while (sqlite3_step(select) == SQLITE_ROW) {
        rows.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

} // namespace SqliteStore
