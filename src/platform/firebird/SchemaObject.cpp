/*
 * Recognises the object a definition statement creates by matching the statement's start against a
 * few case-insensitive patterns. createdBy gives the kind, the upper-cased name and, for kinds
 * tied to a table, that table. existsIn checks whether the object is present by counting matching
 * rows in the system table for its kind, using a parameterised COUNT(*).
 */
#include "platform/firebird/SchemaObject.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QRegularExpression>

namespace fb {

namespace {

// A statement that starts with Text, in which %1 stands for a name.
QRegularExpression statementStart(const QString &text)
{
    // Each %1 becomes a capture group for an unquoted name. The match is anchored at the start
    // only, so the rest of the statement is free.
    return QRegularExpression(QStringLiteral("^\\s*") + text.arg(QStringLiteral("([A-Za-z][A-Za-z0-9_$]*)")),
                              QRegularExpression::CaseInsensitiveOption);
}

// Whether an ALTER TABLE does one thing only: no comma outside brackets and
// strings (one that adds two columns adds more than its first).
bool isOneClause(const QString &sql)
{
    // Brackets nest by depth, and a quote character skips everything up to the next one of its
    // kind; a doubled quote just closes and reopens.
    int depth = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            return false;
        }
    }
    return true;
}

// Where the system tables keep each kind of object: the table, the column
// of the object's name and the column of the table it belongs to.
struct SystemTableLookup {
    const char *systemTable;
    const char *nameColumn;
    const char *tableColumn;
    const char *condition;
};

SystemTableLookup lookupOf(SchemaObject::Kind kind)
{
    using Kind = SchemaObject::Kind;
    switch (kind) {
    case Kind::Relation:
        return {"RDB$RELATIONS", "RDB$RELATION_NAME", nullptr, nullptr};
    case Kind::Column:
        return {"RDB$RELATION_FIELDS", "RDB$FIELD_NAME", "RDB$RELATION_NAME", nullptr};
    case Kind::Constraint:
        return {"RDB$RELATION_CONSTRAINTS", "RDB$CONSTRAINT_NAME", "RDB$RELATION_NAME", nullptr};
    case Kind::Index:
        return {"RDB$INDICES", "RDB$INDEX_NAME", "RDB$RELATION_NAME", nullptr};
    case Kind::Generator:
        return {"RDB$GENERATORS", "RDB$GENERATOR_NAME", nullptr, nullptr};
    case Kind::Trigger:
        return {"RDB$TRIGGERS", "RDB$TRIGGER_NAME", "RDB$RELATION_NAME", nullptr};
    case Kind::Procedure:
        // A procedure of a package is another object.
        return {"RDB$PROCEDURES", "RDB$PROCEDURE_NAME", nullptr, "RDB$PACKAGE_NAME IS NULL"};
    case Kind::Domain:
        return {"RDB$FIELDS", "RDB$FIELD_NAME", nullptr, nullptr};
    case Kind::Exception:
        return {"RDB$EXCEPTIONS", "RDB$EXCEPTION_NAME", nullptr, nullptr};
    }
    return {};
}

} // namespace

std::optional<SchemaObject> SchemaObject::createdBy(const QString &sql)
{
    using Kind = SchemaObject::Kind;
    static const QRegularExpression named = statementStart(
        QStringLiteral("CREATE\\s+(TABLE|VIEW|GENERATOR|SEQUENCE|PROCEDURE|DOMAIN|EXCEPTION)\\s+%1"));
    // %1 appears twice, so group 1 is the trigger and group 2 the table of an optional FOR clause,
    // empty when that clause is absent.
    static const QRegularExpression trigger = statementStart(QStringLiteral("CREATE\\s+TRIGGER\\s+%1(?:\\s+FOR\\s+%1)?"));
    static const QRegularExpression index = statementStart(
        QStringLiteral("CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+%1\\s+ON\\s+%1"));
    static const QRegularExpression constraint = statementStart(QStringLiteral("ALTER\\s+TABLE\\s+%1\\s+ADD\\s+CONSTRAINT\\s+%1"));
    static const QRegularExpression column = statementStart(QStringLiteral("ALTER\\s+TABLE\\s+%1\\s+ADD\\s+%1\\s"));
    // What follows ADD without a name: a constraint the engine names.
    static const QStringList unnamedConstraints = {QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                                   QStringLiteral("FOREIGN"), QStringLiteral("CHECK"),
                                                   QStringLiteral("CONSTRAINT")};

    // Group 1 is the object word and group 2 the name; TABLE and VIEW both give Relation.
    if (const QRegularExpressionMatch m = named.match(sql); m.hasMatch()) {
        const QString word = m.captured(1).toUpper();
        const Kind kind = word == QLatin1String("GENERATOR") || word == QLatin1String("SEQUENCE") ? Kind::Generator
                          : word == QLatin1String("PROCEDURE")                                   ? Kind::Procedure
                          : word == QLatin1String("DOMAIN")                                      ? Kind::Domain
                          : word == QLatin1String("EXCEPTION")                                   ? Kind::Exception
                                                                                                 : Kind::Relation;
        return SchemaObject{kind, m.captured(2).toUpper(), QString()};
    }
    if (const QRegularExpressionMatch m = trigger.match(sql); m.hasMatch())
        return SchemaObject{Kind::Trigger, m.captured(1).toUpper(), m.captured(2).toUpper()};
    if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch())
        return SchemaObject{Kind::Index, m.captured(1).toUpper(), m.captured(2).toUpper()};
    // This check comes only after the CREATE forms, whose column lists contain commas. "ALTER
    // TABLE T ADD A INTEGER, ADD B INTEGER" gives no object.
    if (!isOneClause(sql))
        return std::nullopt;
    // Tried first because the column pattern would also match this statement, with "CONSTRAINT" as
    // the name, and give no object. Here group 1 is the table and group 2 the constraint.
    if (const QRegularExpressionMatch m = constraint.match(sql); m.hasMatch())
        return SchemaObject{Kind::Constraint, m.captured(2).toUpper(), m.captured(1).toUpper()};
    if (const QRegularExpressionMatch m = column.match(sql); m.hasMatch()) {
        // "ALTER TABLE T ADD PRIMARY KEY (ID)" matches the column pattern with PRIMARY as the
        // name; such an unnamed constraint gives no object.
        if (unnamedConstraints.contains(m.captured(2).toUpper()))
            return std::nullopt;
        return SchemaObject{Kind::Column, m.captured(2).toUpper(), m.captured(1).toUpper()};
    }
    return std::nullopt;
}

bool SchemaObject::existsIn(Database &database, Transaction &transaction) const
{
    const SystemTableLookup lookup = lookupOf(kind);
    // For a column NOMBRE of CLIENTES this queries RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME =
    // :NOMBRE AND RDB$RELATION_NAME = :TABLA. Both values are bound rather than placed in the
    // text.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NOMBRE")
                      .arg(QLatin1String(lookup.systemTable), QLatin1String(lookup.nameColumn));
    // The table narrows the search only for kinds that record one, and only when it is known, so a
    // database trigger is found by name alone.
    if (lookup.tableColumn && !table.isEmpty())
        sql += QStringLiteral(" AND %1 = :TABLA").arg(QLatin1String(lookup.tableColumn));
    if (lookup.condition)
        sql += QStringLiteral(" AND ") + QLatin1String(lookup.condition);

    transaction.ensureStarted();
    Statement statement(&database, &transaction);
    statement.setSql(sql);
    statement.setParam(QStringLiteral("NOMBRE"), name);
    // Checks by parameter name, so the bind matches the query just built.
    if (statement.hasParam(QStringLiteral("TABLA")))
        statement.setParam(QStringLiteral("TABLA"), table);
    statement.execute();
    // COUNT(*) always yields one row, so the first cell is read directly.
    return statement.rows().at(0).at(0).toInt() > 0;
}

} // namespace fb
