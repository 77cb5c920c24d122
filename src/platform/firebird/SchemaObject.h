#pragma once

#include <QString>

#include <optional>

namespace fb {

class Database;
class Transaction;

// A named object of the database's structure, as a statement that creates
// it names it. Whether the database holds it is read from the system
// tables, whatever the engine's messages say (their text varies with the
// version and the kind of object: a second trigger of a name is refused
// as a duplicate key of the triggers' system table).
struct SchemaObject {
    enum class Kind { Relation, Column, Constraint, Index, Generator, Trigger, Procedure, Domain, Exception };

    Kind kind;
    // Upper-case, as the engine keeps names written without quotes (SQL
    // dialect 1 has no quoted names).
    QString name;
    // The table a column, constraint, index or trigger belongs to; empty
    // when the statement names none (a trigger of the database).
    QString table;

    // The object a statement creates: CREATE TABLE, VIEW, GENERATOR,
    // SEQUENCE, [UNIQUE] [ASC|DESC] INDEX, TRIGGER, PROCEDURE, DOMAIN or
    // EXCEPTION, and ALTER TABLE ... ADD of one column or one named
    // constraint. None for every other statement: data, rights, changes of
    // a column, CREATE OR ALTER and RECREATE (which do not fail on an object
    // already there).
    static std::optional<SchemaObject> createdBy(const QString &sql);

    // Whether the database holds this object, read in the transaction
    // (started when it is not); fb::Error when it cannot be read.
    bool existsIn(Database &database, Transaction &transaction) const;

    bool operator==(const SchemaObject &) const = default;
};

} // namespace fb
