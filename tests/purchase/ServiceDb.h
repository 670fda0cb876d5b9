// Reads a betsvc database beside the running service (it keeps SQLite in WAL
// mode, so a reader never waits for it): what the service really holds,
// whatever the client was told.
#pragma once

#include <sqlite3.h>

#include <QString>
#include <cstdint>

// The demonstration user's purchase plans of a service lottery number; -1
// when the database cannot be read.
inline int64_t PlanCount(const QString& dbPath, int serviceNo) {
  sqlite3* db = nullptr;
  int64_t n = -1;
  if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT COUNT(*) FROM plans WHERE service_no=? AND user_id="
                           "(SELECT id FROM users WHERE username='demo')",
                           -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(st, 1, serviceNo);
      if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}
