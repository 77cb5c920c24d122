#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Database;
class Transaction;

// Splits a script into statements: ";" ends one (or the terminator that
// "SET TERM" chooses), literals and comments are kept whole. "SET TERM",
// "SET SQL DIALECT", "SET NAMES" and "CREATE DATABASE" lines are the script
// tool's business and are left out; "COMMIT" stays a statement.
QStringList splitScript(const QString &script);

// Runs a script's statements in order on the transaction, committing after
// each definition statement (so the next ones see it) and at the end.
// Stops at the first failure with fb::Error.
void runScript(Database &database, Transaction &transaction, const QString &script);

} // namespace fb
