// The query dataset over a fixture company: descriptors, the shared
// transaction's commit before each open, prepare and unprepare.
#include "components/qvCampo.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

// One connection and transaction to a demo company with 10 VAT book entries and no cash movements;
// ScriptedDialogs records any dialog the query shows.
class qvIBQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.open(db);
        tr.setDatabase(&db);
        tr.params() = TempDatabase::transactionParams();
    }

    void bind(TqvIBQuery &query, const QString &sql)
    {
        query.setDatabase(&db);
        query.setTransaction(&tr);
        query.setSql(sql);
    }

    int count(TqvIBQuery &query)
    {
        // Closes and reopens so each call runs the statement again; the open is also where the
        // shared transaction gets committed, which the next test relies on. The SQL must alias its
        // count as N.
        query.close();
        query.open();
        return query.fieldByName(QStringLiteral("N")).asInteger();
    }

    TempDatabase company{fixtures::DemoCompanyOptions{.vatBookEntries = 10, .cashMovements = 0}};
    fb::Database db;
    fb::Transaction tr;
    ScriptedDialogs dialogs;
};

TEST_F(qvIBQueryTest, EveryFieldHasADescriptorWithItsOrigin)
{
    TqvIBQuery query;
    bind(query, QStringLiteral("SELECT * FROM EMPRESAS "));
    query.open();
    // SELECT * over EMPRESAS gives over 90 fields; each descriptor points back to its field,
    // starts at qvMinimoNivelAcceso, and the field's origin reads EMPRESAS.COLUMN.
    ASSERT_GT(query.fieldCount(), 90);
    for (ds::Field *field : query.fields()) {
        TqvCampo *campo = query.GetqvCampo(field);
        ASSERT_NE(campo, nullptr) << field->fieldName().toStdString();
        EXPECT_EQ(campo->Field(), field);
        EXPECT_EQ(campo->AccesoVisualizacion, qvMinimoNivelAcceso);
        EXPECT_EQ(field->origin(), QStringLiteral("EMPRESAS.") + field->fieldName());
    }
    ds::Field &decimales = query.fieldByName(QStringLiteral("NUMDECIMALES_EMP"));
    // Redescribing NUMDECIMALES_EMP as qvTipoCantidad gives the mask #0.
    query.SetqvCampo(&decimales, qvTipoCantidad, qvNoCambiarNivelAcceso, QStringLiteral("*"), 0, 0, false, {}, {},
                     true);
    EXPECT_EQ(query.GetqvCampo(&decimales)->MascaraVisualizacion, QStringLiteral("#0"));
    EXPECT_TRUE(query.EsCampoValido(QStringLiteral("nombre_emp")));
    // NOMBRE_EMP matches in any case, while NOMBRE is not a column of the result.
    EXPECT_FALSE(query.EsCampoValido(QStringLiteral("NOMBRE")));
}

TEST_F(qvIBQueryTest, ReopeningSeesWhatOtherDatasetsLeftPendingOrCommitted)
{
    TqvIBQuery query;
    bind(query, QStringLiteral("SELECT COUNT(*) AS N FROM USUARIOS"));
    const int before = count(query);

    // Another dataset of the same transaction writes and commits nothing.
    fb::Statement insert(&db, &tr);
    insert.setSql(QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (:ID, :U)"));
    insert.setParam(QStringLiteral("ID"), 901);
    insert.setParam(QStringLiteral("U"), QStringLiteral("NUEVO"));
    insert.execute();
    // The insert through tr is only pending, yet the reopen counts it: before + 1.
    EXPECT_EQ(count(query), before + 1);

    // The open committed it: another connection sees it.
    fb::Database other;
    company.open(other);
    fb::Transaction otherTr(&other);
    otherTr.params() = TempDatabase::transactionParams();
    TqvIBQuery otherQuery;
    otherQuery.setDatabase(&other);
    otherQuery.setTransaction(&otherTr);
    otherQuery.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM USUARIOS"));
    EXPECT_EQ(count(otherQuery), before + 1);

    // And what that connection commits, a reopen here sees.
    fb::Statement otherInsert(&other, &otherTr);
    otherInsert.setSql(QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (902, \"OTRO\")"));
    otherInsert.execute();
    // commitRetaining keeps otherTr open; the next reopen of query counts before + 2, and no
    // dialog appears along the way.
    otherTr.commitRetaining();
    EXPECT_EQ(count(query), before + 2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(qvIBQueryTest, CloseUnpreparesSoAChangedTextAndParametersTakeEffect)
{
    TqvIBQuery query;
    bind(query, QStringLiteral("SELECT USUARIO_USU FROM USUARIOS WHERE IDUSUARIOS_USU = :Id"));
    EXPECT_TRUE(query.EsParametroValido(QStringLiteral("ID")));
    // Parameter lookup ignores case: :Id is found both as ID and as Id.
    query.paramByName(QStringLiteral("Id")).setAsInteger(2);
    query.open();
    EXPECT_TRUE(query.prepared());
    EXPECT_EQ(query.fieldByName(QStringLiteral("USUARIO_USU")).asString(), QStringLiteral("N7USER"));
    // close unprepares the statement, so the SQL with the extra OR line takes effect on the next
    // open; the value 2 is kept, giving rows 2 and 3.
    query.close();
    EXPECT_FALSE(query.prepared());

    QStringList lines = query.sql();
    lines << QStringLiteral("OR IDUSUARIOS_USU = 3");
    query.setSql(lines);
    EXPECT_EQ(query.paramByName(QStringLiteral("ID")).asInteger(), 2); // kept across the change
    query.open();
    EXPECT_EQ(query.recordCount(), 2);
}

TEST_F(qvIBQueryTest, AStatementErrorIsShownOnceBeforeTheOpenFails)
{
    TqvIBQuery query;
    bind(query, QStringLiteral("SELECT NADA FROM NINGUNA_TABLA"));
    // A bad statement shows exactly one ShowMessage dialog; open then throws fb::Error and the
    // query stays closed.
    EXPECT_THROW(query.open(), fb::Error);
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_FALSE(query.active());
}

} // namespace
