// The database layer against a fresh embedded database.
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Generator.h"
#include "platform/firebird/Script.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// These are the transaction parameters the program uses: read committed with record versions, and
// nowait, so a write over another transaction's uncommitted change fails at once instead of
// waiting.
const QStringList programTransaction = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                        QStringLiteral("nowait")};

class FirebirdDatabaseTest : public ::testing::Test {
protected:
    // Creates the database file in a temporary directory and, as SYSDBA, builds table T and
    // generator GEN_T. The grants to PUBLIC are what let the later ordinary-user connection use
    // them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("layer.fdb"));
        fb::Database::create(path, QStringLiteral("SYSDBA"), QString());
        connect(db, tr, QStringLiteral("SYSDBA"));
        fb::runScript(db, tr, QStringLiteral(
            "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(50), CODIGO CHAR(3),"
            " IMPORTE NUMERIC(15,2), PEQUENO NUMERIC(5,2), FECHA DATE, NOTAS BLOB SUB_TYPE 1,"
            " DATOS BLOB SUB_TYPE 0, CUENTA SMALLINT);"
            "CREATE GENERATOR GEN_T;"
            "GRANT ALL ON T TO PUBLIC;"
            "GRANT USAGE ON GENERATOR GEN_T TO PUBLIC;"));
        // The program works as an ordinary user after start-up.
        db.close();
        connect(db, tr);
    }

    // Closes before opening so that an already connected database, such as db after SetUp's first
    // connect, reconnects as the new user. ISO8859_1 is the client character set for all text sent
    // and read.
    void connect(fb::Database &database, fb::Transaction &transaction,
                 const QString &user = QStringLiteral("N7USER"))
    {
        database.setDatabaseName(path);
        database.params() = {QStringLiteral("user_name=") + user, QStringLiteral("lc_ctype=ISO8859_1")};
        database.close();
        database.open();
        transaction.setDatabase(&database);
        transaction.params() = programTransaction;
    }

    void TearDown() override
    {
        // db is closed before the admin connection drops the database. Engine errors become a test
        // failure instead of escaping TearDown.
        try {
            fb::Database admin;
            admin.setDatabaseName(path);
            admin.params() = {QStringLiteral("user_name=SYSDBA")};
            db.close();
            admin.open();
            admin.drop();
        } catch (const fb::Error &e) {
            ADD_FAILURE() << e.details().toStdString();
        }
    }

    // Runs one statement in the fixture's transaction, binding each map entry as a named
    // parameter.
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        fb::Statement s(&db, &tr);
        s.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            s.setParam(it.key(), it.value());
        s.execute();
    }

    QTemporaryDir dir;
    QString path;
    fb::Database db;
    fb::Transaction tr;
};

TEST_F(FirebirdDatabaseTest, ValuesRoundTripWithTheirTypesAndNulls)
{
    const QString latin = QStringLiteral("Peña Ibáñez, S.L. ç ü");
    // The data is 70000 bytes cycling through 0 to 250, so any reordering or truncation of the
    // blob shows.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i % 251);
    const QDateTime when(QDate(2016, 12, 31), QTime(23, 59, 58, 123));

    fb::Statement insert(&db, &tr);
    insert.setSql(QStringLiteral("INSERT INTO T (ID, NOMBRE, CODIGO, IMPORTE, PEQUENO, FECHA, NOTAS, DATOS, CUENTA)"
                                 " VALUES (:ID, :NOMBRE, :CODIGO, :IMPORTE, :PEQUENO, :FECHA, :NOTAS, :DATOS, :CUENTA)"));
    // Parameter names match without regard to case, so id binds :ID.
    insert.setParam(QStringLiteral("id"), 1);
    insert.setParam(QStringLiteral("NOMBRE"), latin);
    insert.setParam(QStringLiteral("CODIGO"), QStringLiteral("01M"));
    insert.setParam(QStringLiteral("IMPORTE"), -1234.56);
    insert.setParam(QStringLiteral("PEQUENO"), QStringLiteral("12.5")); // text, converted by the engine
    insert.setParam(QStringLiteral("FECHA"), when);
    insert.setParam(QStringLiteral("NOTAS"), latin.repeated(1000));
    insert.setParam(QStringLiteral("DATOS"), binary);
    insert.setParam(QStringLiteral("CUENTA"), 7);
    insert.execute();
    EXPECT_EQ(insert.rowsAffected(), 1);
    // The same prepared statement again, with NULLs.
    insert.clearParams();
    // After clearParams only ID is bound, so every other column of row 2 is stored as NULL and
    // must read back as an invalid QVariant.
    insert.setParam(QStringLiteral("ID"), 2);
    insert.execute();

    fb::Statement select(&db, &tr);
    select.setSql(QStringLiteral("SELECT ID, NOMBRE, CODIGO, IMPORTE, PEQUENO, FECHA, NOTAS, DATOS, CUENTA"
                                 " FROM T ORDER BY ID"));
    select.execute();
    ASSERT_EQ(select.rows().size(), 2u);
    const fb::Row &row = select.rows()[0];
    EXPECT_EQ(row[0].toInt(), 1);
    EXPECT_EQ(row[1].toString(), latin);
    EXPECT_EQ(row[2].toString(), QStringLiteral("01M"));
    EXPECT_EQ(row[3].typeId(), QMetaType::Double); // NUMERIC(15,2) is a double in dialect 1
    EXPECT_DOUBLE_EQ(row[3].toDouble(), -1234.56);
    EXPECT_DOUBLE_EQ(row[4].toDouble(), 12.5);
    EXPECT_EQ(row[5].toDateTime(), when);
    EXPECT_EQ(row[6].toString(), latin.repeated(1000));
    EXPECT_EQ(row[7].toByteArray(), binary);
    EXPECT_EQ(row[8].toInt(), 7);
    for (int i = 1; i < 9; ++i)
        EXPECT_FALSE(select.rows()[1][i].isValid()) << "column " << i;

    const QList<fb::Column> &columns = select.columns();
    // origin gives the table and the column. IMPORTE reports as Double, while the smaller
    // NUMERIC(5,2) column PEQUENO reports as Numeric.
    EXPECT_EQ(columns[1].origin(), QStringLiteral("T.NOMBRE"));
    EXPECT_EQ(columns[3].type, fb::ColumnType::Double);
    EXPECT_EQ(columns[4].type, fb::ColumnType::Numeric);
    EXPECT_EQ(columns[5].type, fb::ColumnType::Timestamp);
    EXPECT_EQ(columns[6].type, fb::ColumnType::TextBlob);
}

// A select streamed row by row reads in place what rows() keeps: numbers to
// the bit (sums over a streamed book must equal sums over kept rows), text as
// stored, CHAR padding included, NULL as NULL.
TEST_F(FirebirdDatabaseTest, StreamedRowsReadInPlaceWhatKeptRowsHold)
{
    fb::Statement insert(&db, &tr);
    insert.setSql(QStringLiteral("INSERT INTO T (ID, NOMBRE, CODIGO, IMPORTE, PEQUENO, FECHA, CUENTA)"
                                 " VALUES (:ID, :NOMBRE, :CODIGO, :IMPORTE, :PEQUENO, :FECHA, :CUENTA)"));
    insert.setParam(QStringLiteral("ID"), 1);
    insert.setParam(QStringLiteral("NOMBRE"), QStringLiteral("Peña "));
    insert.setParam(QStringLiteral("CODIGO"), QStringLiteral("R"));
    insert.setParam(QStringLiteral("IMPORTE"), -1234.57);
    insert.setParam(QStringLiteral("PEQUENO"), 0.07);
    insert.setParam(QStringLiteral("FECHA"), QDateTime(QDate(2016, 5, 1), QTime(0, 0)));
    insert.setParam(QStringLiteral("CUENTA"), -3);
    insert.execute();
    insert.clearParams();
    insert.setParam(QStringLiteral("ID"), 2);
    insert.execute();

    fb::Statement select(&db, &tr);
    select.setSql(QStringLiteral("SELECT ID, NOMBRE, CODIGO, IMPORTE, PEQUENO, FECHA, CUENTA, IMPORTE * 3 FROM T "
                                 "ORDER BY ID"));
    select.execute();
    // takeRows moves the kept rows out. The second execute then streams the same query row by row
    // to the callback, which compares each view with the kept row of the same index.
    const std::vector<fb::Row> guardadas = select.takeRows();
    ASSERT_EQ(guardadas.size(), 2u);
    std::size_t fila = 0;
    select.execute([&](const fb::RowView &vista) {
        // An ASSERT inside the callback only returns from the callback, so the row count is
        // checked again after execute.
        ASSERT_LT(fila, guardadas.size());
        const fb::Row &guardada = guardadas[fila++];
        ASSERT_EQ(vista.count(), guardada.size());
        for (int i = 0; i < vista.count(); ++i) {
            EXPECT_EQ(vista.isNull(i), !guardada[i].isValid()) << fila << "/" << i;
            EXPECT_EQ(vista.value(i), guardada[i]) << fila << "/" << i;
            // Only columns 1 and 2, NOMBRE and CODIGO, count as text. Every other non-NULL column
            // is compared through number.
            EXPECT_EQ(vista.isText(i), i == 1 || i == 2) << i;
            if (vista.isNull(i))
                continue;
            if (vista.isText(i)) {
                EXPECT_EQ(QString::fromLatin1(vista.text(i)), guardada[i].toString()) << fila << "/" << i;
            } else {
                const double enSitio = vista.number(i), guardado = guardada[i].toDouble();
                // memcmp compares the doubles bit for bit, so even a last-bit difference, for
                // example in IMPORTE * 3, fails.
                EXPECT_EQ(std::memcmp(&enSitio, &guardado, sizeof enSitio), 0) << fila << "/" << i;
            }
        }
    });
    EXPECT_EQ(fila, guardadas.size());
    // Streaming keeps nothing, so rows() is empty afterwards.
    EXPECT_TRUE(select.rows().empty());
}

TEST_F(FirebirdDatabaseTest, DateTextAndDoubleQuotedLiteralsFollowDialectOne)
{
    // In dialect 1, double quotes delimit strings, and date text converts to DATE both in the SQL
    // and in a text parameter.
    exec(QStringLiteral("INSERT INTO T (ID, NOMBRE, FECHA) VALUES (1, \"uno\", \"12/31/2016\")"));
    fb::Statement s(&db, &tr);
    // A trailing semicolon in the statement is accepted.
    s.setSql(QStringLiteral("SELECT NOMBRE FROM T WHERE FECHA >= :Desde AND NOMBRE = \"uno\";"));
    s.setParam(QStringLiteral("Desde"), QStringLiteral("12/01/2016"));
    s.execute();
    ASSERT_EQ(s.rows().size(), 1u);
    EXPECT_EQ(s.rows()[0][0].toString(), QStringLiteral("uno"));
}

TEST_F(FirebirdDatabaseTest, ErrorsKeepEngineCodeMessageAndSql)
{
    fb::Statement bad(&db, &tr);
    bad.setSql(QStringLiteral("SELEC * FROM T"));
    try {
        bad.execute();
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_NE(e.engineCode(), 0);
        EXPECT_FALSE(e.engineMessage().isEmpty());
        EXPECT_EQ(e.sql(), QStringLiteral("SELEC * FROM T"));
    }

    // Asking for a parameter the SQL does not have throws fb::Error.
    EXPECT_THROW(bad.setParam(QStringLiteral("nope"), 1), fb::Error);

    fb::Statement text(&db, &tr);
    text.setSql(QStringLiteral("INSERT INTO T (ID, NOMBRE) VALUES (5, :N)"));
    // The euro sign has no form in ISO8859_1, the connection's character set, so execute throws.
    text.setParam(QStringLiteral("N"), QStringLiteral("\u20AC uro")); // not in ISO8859_1
    EXPECT_THROW(text.execute(), fb::Error);

    exec(QStringLiteral("INSERT INTO T (ID) VALUES (9)"));
    try {
        exec(QStringLiteral("INSERT INTO T (ID) VALUES (9)"));
        FAIL() << "duplicate key accepted";
    } catch (const fb::Error &e) {
        // Inserting ID 9 a second time trips the primary key, which is reported as
        // codes::UniqueKeyViolation.
        EXPECT_EQ(e.engineCode(), fb::codes::UniqueKeyViolation) << e.details().toStdString();
    }
}

TEST_F(FirebirdDatabaseTest, CommitRetainingShowsWorkToOtherConnectionsAndKeepsTheTransaction)
{
    fb::Database other;
    fb::Transaction otherTr;
    connect(other, otherTr);
    // Counts the rows of T through the second connection, which sees only committed work.
    const auto count = [&]() {
        fb::Statement s(&other, &otherTr);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        s.execute();
        return s.rows()[0][0].toInt();
    };

    exec(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
    EXPECT_EQ(count(), 0);
    // commitRetaining makes row 1 visible to the other connection and leaves tr active.
    // rollbackRetaining then undoes row 2, again keeping tr active.
    tr.commitRetaining();
    EXPECT_TRUE(tr.active());
    EXPECT_EQ(count(), 1);

    exec(QStringLiteral("INSERT INTO T (ID) VALUES (2)"));
    tr.rollbackRetaining();
    EXPECT_TRUE(tr.active());
    EXPECT_EQ(count(), 1);

    tr.commit();
    EXPECT_FALSE(tr.active());
    // Once commit has ended tr, commitRetaining throws.
    EXPECT_THROW(tr.commitRetaining(), fb::Error);
}

TEST_F(FirebirdDatabaseTest, NoWaitWriteOverUncommittedChangeIsALockConflict)
{
    exec(QStringLiteral("INSERT INTO T (ID, NOMBRE) VALUES (1, \"a\")"));
    tr.commitRetaining();

    fb::Database other;
    fb::Transaction otherTr;
    connect(other, otherTr);
    fb::Statement otherUpdate(&other, &otherTr);
    otherUpdate.setSql(QStringLiteral("UPDATE T SET NOMBRE = \"b\" WHERE ID = 1"));
    // The other connection's update stays uncommitted, so the update through tr hits the locked
    // row and, with nowait, fails at once as a lock conflict.
    otherUpdate.execute();

    try {
        exec(QStringLiteral("UPDATE T SET NOMBRE = \"c\" WHERE ID = 1"));
        FAIL() << "no conflict";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.details().toStdString();
    }
}

TEST_F(FirebirdDatabaseTest, GeneratorsAndGuards)
{
    // The first call returns 1, and a step of 10 then gives 11.
    EXPECT_EQ(fb::nextGeneratorValue(db, tr, QStringLiteral("GEN_T")), 1);
    EXPECT_EQ(fb::nextGeneratorValue(db, tr, QStringLiteral("GEN_T"), 10), 11);
    // A generator name carrying extra SQL is refused with fb::Error instead of being run.
    EXPECT_THROW(fb::nextGeneratorValue(db, tr, QStringLiteral("GEN_T, 1) FROM T --")), fb::Error);

    {
        fb::TransactionGuard guard(tr);
        exec(QStringLiteral("INSERT INTO T (ID) VALUES (3)"));
    } // not committed: rolled back
    fb::Statement s(&db, &tr);
    s.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    s.execute();
    EXPECT_EQ(s.rows()[0][0].toInt(), 0);
}

// The confirmation's guard: its work undone or kept, the transaction left
// open for the datasets that share it.
TEST_F(FirebirdDatabaseTest, ARetainingGuardEndsItsWorkAndKeepsTheTransaction)
{
    const auto contar = [&] {
        fb::Statement s(&db, &tr);
        s.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
        s.execute();
        return s.rows()[0][0].toInt();
    };
    try {
        // In retaining mode, leaving by exception rolls back while keeping the transaction open,
        // and commit keeps the work, also retaining, so tr is still active afterwards.
        fb::TransactionGuard guard(tr, fb::TransactionGuard::Mode::Retaining);
        exec(QStringLiteral("INSERT INTO T (ID) VALUES (4)"));
        throw std::runtime_error("a step after the insert fails");
    } catch (const std::runtime_error &) {
    }
    EXPECT_TRUE(tr.active());
    EXPECT_EQ(contar(), 0);
    {
        fb::TransactionGuard guard(tr, fb::TransactionGuard::Mode::Retaining);
        exec(QStringLiteral("INSERT INTO T (ID) VALUES (5)"));
        guard.commit();
    }
    EXPECT_TRUE(tr.active());
    // Rolling back tr now cannot undo row 5, which the guard already committed, so one row
    // remains.
    tr.rollback(); // the commit stands
    EXPECT_EQ(contar(), 1);
}

TEST_F(FirebirdDatabaseTest, ClosingTheDatabaseCommitsAndReleasesStatements)
{
    fb::Statement s(&db, &tr);
    s.setSql(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
    s.setParam(QStringLiteral("ID"), 1);
    s.execute();
    // Closing the database commits tr, ending it, and unprepares s. Row 1 survives, as the later
    // count of 2 shows.
    db.close();
    EXPECT_FALSE(tr.active());
    EXPECT_FALSE(s.prepared());

    db.open();
    s.setParam(QStringLiteral("ID"), 2);
    s.execute(); // prepares again on the new connection
    fb::Statement count(&db, &tr);
    count.setSql(QStringLiteral("SELECT COUNT(*) FROM T"));
    count.execute();
    EXPECT_EQ(count.rows()[0][0].toInt(), 2);
}

TEST(FirebirdConnectTest, MissingDatabaseFailsWithTheEnginesText)
{
    fb::Database db;
    db.setDatabaseName(QStringLiteral("/nonexistent/folder/none.fdb"));
    // The error's details must not contain the password given in these parameters.
    db.params() = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=not-shown")};
    try {
        db.open();
        FAIL() << "opened";
    } catch (const fb::Error &e) {
        EXPECT_NE(e.engineCode(), 0);
        EXPECT_FALSE(e.details().contains(QStringLiteral("not-shown")));
    }
    // After the failed open, the database reports that it is not connected.
    EXPECT_FALSE(db.connected());
}

} // namespace

namespace {

TEST(FirebirdLifetimeTest, StatementsAndTransactionsMayOutliveTheirDatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lifetime.fdb"));
    // statement and transaction are declared before db's scope, so they outlive it.
    fb::Database::create(path, QStringLiteral("SYSDBA"), QString());
    fb::Statement statement;
    fb::Transaction transaction;
    {
        fb::Database db;
        db.setDatabaseName(path);
        db.params() = {QStringLiteral("user_name=SYSDBA")};
        db.open();
        transaction.setDatabase(&db);
        statement.setDatabase(&db);
        statement.setTransaction(&transaction);
        statement.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        statement.execute();
    } // the data module holding the connection goes first
    // Destroying db detaches both: their database pointers become null, the transaction is no
    // longer active, and execute throws fb::Error.
    EXPECT_EQ(statement.database(), nullptr);
    EXPECT_EQ(transaction.database(), nullptr);
    EXPECT_FALSE(transaction.active());
    EXPECT_THROW(statement.execute(), fb::Error);

    // A new connection is needed only to drop the file.
    fb::Database db;
    db.setDatabaseName(path);
    db.params() = {QStringLiteral("user_name=SYSDBA")};
    db.open();
    db.drop();
}

} // namespace
