// The object a structure statement creates, and whether a database holds it,
// against a fresh embedded database: each kind is absent before its
// statement, there after it (when a second run of the statement fails), and
// a namesake of another kind or table is not taken for it.
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SchemaObject.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Kind = fb::SchemaObject::Kind;

class SchemaObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("esquema.fdb"));
        fb::Database::create(path, QStringLiteral("SYSDBA"), QString());
        db.setDatabaseName(path);
        db.params() = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1")};
        db.open();
        tr.setDatabase(&db);
        tr.params() = {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")};
    }

    void TearDown() override
    {
        if (tr.active())
            tr.rollback();
        db.drop();
    }

    // Runs a statement by itself and commits it, as the upgrade does.
    void execute(const QString &sql)
    {
        tr.ensureStarted();
        fb::Statement statement(&db, &tr);
        statement.setParamCheck(false);
        statement.setSql(sql);
        try {
            statement.execute();
            tr.commit();
        } catch (...) {
            tr.rollback();
            throw;
        }
    }

    bool exists(const fb::SchemaObject &object)
    {
        const bool there = object.existsIn(db, tr);
        tr.commit();
        return there;
    }

    QTemporaryDir dir;
    fb::Database db;
    fb::Transaction tr;
};

struct Creation {
    const char *sql;
    fb::SchemaObject object;
};

TEST_F(SchemaObjectTest, EveryKindIsThereOnlyOnceItsStatementRan)
{
    // In order: the later statements use the earlier objects.
    const Creation creations[] = {
        {"CREATE TABLE A (ID INTEGER NOT NULL, NOMBRE VARCHAR(10))", {Kind::Relation, "A", ""}},
        {"CREATE TABLE B (ID INTEGER)", {Kind::Relation, "B", ""}},
        {"create view v_a as select id from a", {Kind::Relation, "V_A", ""}},
        {"CREATE GENERATOR G_A", {Kind::Generator, "G_A", ""}},
        {"CREATE SEQUENCE S_A", {Kind::Generator, "S_A", ""}},
        {"CREATE DOMAIN D_A AS INTEGER", {Kind::Domain, "D_A", ""}},
        {"CREATE EXCEPTION E_A 'Rechazado'", {Kind::Exception, "E_A", ""}},
        {"CREATE UNIQUE DESC INDEX I_A ON A (NOMBRE)", {Kind::Index, "I_A", "A"}},
        {"CREATE TRIGGER T_A FOR A\nACTIVE BEFORE INSERT POSITION 0\nAS\nBEGIN\n  NEW.NOMBRE = 'x';\nEND",
         {Kind::Trigger, "T_A", "A"}},
        {"CREATE PROCEDURE P_A AS\nDECLARE VARIABLE X INTEGER;\nDECLARE VARIABLE Y INTEGER;\n"
         "BEGIN\n  SELECT 1, 2 FROM RDB$DATABASE INTO :X, :Y;\nEND",
         {Kind::Procedure, "P_A", ""}},
        {"ALTER TABLE A ADD CODIGO D_A", {Kind::Column, "CODIGO", "A"}},
        {"ALTER TABLE A ADD CONSTRAINT PK_A\nPRIMARY KEY (ID)", {Kind::Constraint, "PK_A", "A"}},
        {"  alter table b add constraint fk_b foreign key (id) references a (id) on delete cascade",
         {Kind::Constraint, "FK_B", "B"}},
    };
    for (const Creation &c : creations) {
        const QString sql = QString::fromLatin1(c.sql);
        SCOPED_TRACE(sql.toStdString());
        const std::optional<fb::SchemaObject> object = fb::SchemaObject::createdBy(sql);
        ASSERT_TRUE(object.has_value());
        EXPECT_EQ(*object, c.object);
        EXPECT_FALSE(exists(*object));
        execute(sql);
        EXPECT_TRUE(exists(*object));
        EXPECT_THROW(execute(sql), fb::Error);
    }

    // Namesakes that are other objects.
    const fb::SchemaObject others[] = {
        {Kind::Column, "CODIGO", "B"},     // a column of that name in another table
        {Kind::Trigger, "T_A", "B"},       // the trigger, for another table
        {Kind::Constraint, "PK_A", "B"},   // the key, of another table
        {Kind::Relation, "G_A", ""},       // a generator is no table
        {Kind::Procedure, "A", ""},        // nor is a table a procedure
        {Kind::Domain, "NOMBRE", ""},      // a column is no domain
    };
    for (const fb::SchemaObject &other : others) {
        SCOPED_TRACE(other.name.toStdString() + " " + other.table.toStdString());
        EXPECT_FALSE(exists(other));
    }
}

// Statements that create no named object, or more than one, or run again
// without failing: the object's presence says nothing of them.
TEST_F(SchemaObjectTest, StatementsThatCreateNoSingleNamedObjectNameNone)
{
    const char *const statements[] = {
        "CREATE OR ALTER TRIGGER T_A FOR A ACTIVE BEFORE INSERT AS BEGIN END",
        "RECREATE TABLE A (ID INTEGER)",
        "ALTER TABLE A ALTER COLUMN NOMBRE TYPE VARCHAR(20)",
        "ALTER TABLE A ADD X INTEGER, ADD Y INTEGER",
        "ALTER TABLE A ADD PRIMARY KEY (ID)",
        "ALTER TABLE A ADD UNIQUE (NOMBRE)",
        "ALTER TABLE A ADD FOREIGN KEY (ID) REFERENCES B (ID)",
        "ALTER TABLE A ADD CHECK (ID > 0)",
        "ALTER TABLE A DROP NOMBRE",
        "GRANT ALL ON A TO PUBLIC",
        "GRANT USAGE ON GENERATOR G_A TO PUBLIC",
        "INSERT INTO BDN7 (OBJID, VER, NOMBRE) VALUES (1, 115210, \"CREATE TABLE X\")",
        "UPDATE A SET NOMBRE = \"CREATE TABLE A\"",
    };
    for (const char *sql : statements)
        EXPECT_FALSE(fb::SchemaObject::createdBy(QString::fromLatin1(sql)).has_value()) << sql;
    // A comma inside brackets or strings is still one clause.
    EXPECT_TRUE(fb::SchemaObject::createdBy(QStringLiteral("ALTER TABLE A ADD IMPORTE NUMERIC(15,2) DEFAULT 0"))
                    .has_value());
}

} // namespace
