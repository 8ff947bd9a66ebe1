#pragma once
// The Jet statements the program writes, turned into SQLite's, and the
// quoting of names. Pure text work: a quoted text is never changed, and a
// quoted name is always one identifier, whatever characters it holds.

#include <QString>
#include <optional>

namespace platform::db {

// The Jet dialect the program writes, in SQLite's: "DELETE * FROM" loses its
// star, and the bare keywords True and False become -1 and 0 (a Yes/No field
// holds -1 for true). Quoted texts are left as they are.
QString toSqlite(const QString& sql);

QString quoteName(const QString& name);

// A recordset's source: a plain table name or SQL.
std::optional<QString> bareTableName(const QString& source);

}  // namespace platform::db
