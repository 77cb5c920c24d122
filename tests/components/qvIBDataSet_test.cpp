// The editable dataset over a fixture database, as an ordinary user: keys
// from generators, commits by its flags and their questions, empty texts as
// NULL, zeros on new records, audit stamps and descriptors.
#include "components/qvCampo.h"
#include "components/qvIBDataSet.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QDialog>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Default column list for bindFilters; it is split on exactly ", " to build the parameter and SET
// lists, so that separator must be kept.
const QString filterColumns = QStringLiteral(
    "IDFILTROSBUSQUEDAS, NOMBREFILTRO, OBSERVACIONES, PRIVADO, FECHAALTA, FECHAMODIFICACION, USUARIOALTA, "
    "USUARIOMODIFICACION");

// Two connections to the same temporary company: the datasets write through db and tr, while
// otherDb and otherTr stand for another user who sees only committed data.
class qvIBDataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.open(db);
        tr.setDatabase(&db);
        tr.params() = TempDatabase::transactionParams();
        company.open(otherDb);
        otherTr.setDatabase(&otherDb);
        otherTr.params() = TempDatabase::transactionParams();
    }

    // The saved-filter table as the program's datasets have it: flags on,
    // key from its generator.
    void bindFilters(TqvIBDataSet &ds, const QString &columns = filterColumns)
    {
        ds.setDatabase(&db);
        ds.setTransaction(&tr);
        ds.setSql(QStringLiteral("SELECT %1 FROM FILTROSBUSQUEDAS ORDER BY IDFILTROSBUSQUEDAS").arg(columns));
        QStringList params;
        // Each column becomes a named parameter in the same order as the INSERT list, e.g.
        // NOMBREFILTRO gives :NOMBREFILTRO.
        for (const QString &column : columns.split(QStringLiteral(", ")))
            params << QLatin1Char(':') + column;
        ds.setInsertSql(QStringLiteral("INSERT INTO FILTROSBUSQUEDAS (%1) VALUES (%2)")
                            .arg(columns, params.join(QStringLiteral(", "))));
        QStringList sets;
        // SET pairs such as "NOMBREFILTRO = :NOMBREFILTRO"; the UPDATE and DELETE match on the
        // OLD_ parameter, not on the possibly edited key.
        for (const QString &column : columns.split(QStringLiteral(", ")))
            sets << column + QStringLiteral(" = :") + column;
        ds.setModifySql(QStringLiteral("UPDATE FILTROSBUSQUEDAS SET %1 WHERE IDFILTROSBUSQUEDAS = :OLD_IDFILTROSBUSQUEDAS")
                            .arg(sets.join(QStringLiteral(", "))));
        ds.setDeleteSql(QStringLiteral("DELETE FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = :OLD_IDFILTROSBUSQUEDAS"));
        ds.setRefreshSql(QStringLiteral("SELECT %1 FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = :IDFILTROSBUSQUEDAS")
                             .arg(columns));
        // Key column and generator: append fills IDFILTROSBUSQUEDAS from GENIDFILTROSBUSQUEDAS,
        // which the first test checks.
        ds.generatorField().field = QStringLiteral("IDFILTROSBUSQUEDAS");
        ds.generatorField().generator = QStringLiteral("GENIDFILTROSBUSQUEDAS");
        // Master switch plus commit on post and on delete; user 7 is what the audit test expects
        // to find in USUARIOALTA.
        ds.ControlTransacciones = true;
        ds.CommitOnPost = true;
        ds.CommitOnDelete = true;
        ds.IdUsuarioActivo = 7;
    }

    // What another user sees: committed work only.
    QVariant committed(const QString &sql)
    {
        // Reads through the second connection, so work pending in tr is invisible; an empty result
        // gives a null QVariant, and otherTr is committed after every read so the next read starts
        // afresh.
        fb::Statement st(&otherDb, &otherTr);
        st.setSql(sql);
        st.execute();
        const QVariant value = st.rows().empty() ? QVariant() : st.rows().front().value(0);
        otherTr.commit();
        return value;
    }

    int committedFilters(const QString &name)
    {
        // Number of committed rows with that name; in these tests it is 0 or 1.
        return committed(QStringLiteral("SELECT COUNT(*) FROM FILTROSBUSQUEDAS WHERE NOMBREFILTRO = \"%1\"").arg(name))
            .toInt();
    }

    // Work left pending in the shared transaction by another dataset.
    void pendingUser(int id)
    {
        // Writes through db and tr, the transaction the datasets share, and commits nothing, so
        // the user becomes visible to userCommitted only if the dataset commits.
        fb::Statement st(&db, &tr);
        st.setSql(QStringLiteral("INSERT INTO USUARIOS (IDUSUARIOS_USU, USUARIO_USU) VALUES (:ID, \"PENDIENTE\")"));
        st.setParam(QStringLiteral("ID"), id);
        st.execute();
    }

    bool userCommitted(int id)
    {
        return committed(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE IDUSUARIOS_USU = %1").arg(id)).toInt() == 1;
    }

    void addFilter(TqvIBDataSet &ds, const QString &name)
    {
        // With CommitOnPost the post also commits, and with AvisoCommit it may ask a question
        // first.
        ds.append();
        ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(name);
        ds.post();
    }

    TempDatabase company;
    fb::Database db;
    fb::Transaction tr;
    fb::Database otherDb;
    fb::Transaction otherTr;
    ScriptedDialogs dialogs;
};

TEST_F(qvIBDataSetTest, InsertTakesItsKeyFromTheGeneratorAndCommitsOnPost)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    ds.append();
    // The key is already generated (greater than 0) right after append, before any post.
    const int key = ds.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    EXPECT_GT(key, 0);
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Clientes"));
    ds.post();

    EXPECT_FALSE(ds.GetEstadoModificado());
    EXPECT_EQ(committed(QStringLiteral("SELECT NOMBREFILTRO FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = %1")
                            .arg(key))
                  .toString(),
              QStringLiteral("Clientes"));
    // No question is shown because AvisoCommit is not set in this test.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(qvIBDataSetTest, EditCommitsPendingWorkWhenItStartsAndItsOwnAfterThePost)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    addFilter(ds, QStringLiteral("Antes"));

    pendingUser(901);
    // Starting the edit commits what the shared transaction already held, user 901 included,
    // before any field changes.
    ds.edit();
    EXPECT_TRUE(userCommitted(901));
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Despues"));
    // Mid-edit nothing of the change is committed; only the post commits Despues, and Antes is
    // then gone.
    EXPECT_EQ(committedFilters(QStringLiteral("Despues")), 0);
    ds.post();
    EXPECT_EQ(committedFilters(QStringLiteral("Despues")), 1);
    EXPECT_EQ(committedFilters(QStringLiteral("Antes")), 0);
}

TEST_F(qvIBDataSetTest, CommitOfAnUnchangedDatasetTouchesNothing)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    pendingUser(902);
    // The dataset has nothing modified, so Commit(true) returns true and Rollback(true) returns
    // false, yet the pending user is left uncommitted and no question is shown.
    EXPECT_TRUE(ds.Commit(true));
    EXPECT_FALSE(ds.Rollback(true));
    EXPECT_FALSE(userCommitted(902));
    EXPECT_TRUE(dialogs.shown().empty());

    // Without the master switch the dataset never commits by itself.
    TqvIBDataSet loose;
    bindFilters(loose);
    loose.ControlTransacciones = false;
    loose.open();
    addFilter(loose, QStringLiteral("Suelto"));
    EXPECT_EQ(committedFilters(QStringLiteral("Suelto")), 0);
}

TEST_F(qvIBDataSetTest, AnsweringNoAfterAnInsertRollsItBackAndRemovesTheRecord)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.AvisoCommit = true;
    ds.TextoAvisoCommit = QStringLiteral("¿Guardar los cambios?");
    ds.open();
    addFilter(ds, QStringLiteral("Primero"));
    ASSERT_EQ(ds.recordCount(), 1);

    dialogs.clear();
    // The second post's question is answered Rejected, so the insert is rolled back: one record
    // remains, the cursor is on Primero and nothing is left modified.
    dialogs.queueAnswer(QDialog::Rejected);
    addFilter(ds, QStringLiteral("Rechazado"));

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, QStringLiteral("ConfirmarProceso"));
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("¿Guardar los cambios?"));
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOMBREFILTRO")).asString(), QStringLiteral("Primero"));
    EXPECT_FALSE(ds.GetEstadoModificado());
    // A later Commit(false) finds nothing of Rechazado to commit.
    ds.Commit(false);
    EXPECT_EQ(committedFilters(QStringLiteral("Rechazado")), 0);
}

TEST_F(qvIBDataSetTest, AskedInsideAUnitOfWorkThatHoldsTheCommitsTheRowIsWrittenOnce)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.AvisoCommit = true;
    ds.TextoAvisoCommit = QStringLiteral("¿Guardar los cambios?");
    ds.open();
    // While the transaction holds commits, the question is still asked once; the row is written
    // only when the hold ends and commitRetaining runs, and exactly one copy is committed.
    ds.transaction()->setCommitsHeld(true);
    dialogs.preguntaEnUnidadRetenida = true;
    dialogs.clear();
    dialogs.queueAnswer(QDialog::Accepted);
    addFilter(ds, QStringLiteral("Retenido"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("¿Guardar los cambios?"));
    ds.transaction()->setCommitsHeld(false);
    ds.transaction()->commitRetaining();
    EXPECT_EQ(committedFilters(QStringLiteral("Retenido")), 1);
}

TEST_F(qvIBDataSetTest, AnsweringNoAfterAnEditShowsTheStoredRowSoALaterPostCannotWriteIt)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.AvisoCommit = true;
    ds.TextoAvisoCommit = QStringLiteral("¿Guardar?");
    ds.open();
    addFilter(ds, QStringLiteral("Guardado"));

    // Rejecting the edit's question puts the stored Guardado row back in place.
    dialogs.queueAnswer(QDialog::Rejected);
    ds.edit();
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Rechazado"));
    ds.post();
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOMBREFILTRO")).asString(), QStringLiteral("Guardado"));

    // The second edit starts from Guardado, so its post cannot carry Rechazado to the database.
    ds.edit();
    ds.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("otra cosa"));
    ds.post();
    EXPECT_EQ(committedFilters(QStringLiteral("Rechazado")), 0);
    EXPECT_EQ(committedFilters(QStringLiteral("Guardado")), 1);
}

// Runs an action when its dataset leaves the edit or insert state: after a
// post has written the record and before the dataset's after-post step.
class OnPostWritten : public ds::DataLink {
public:
    // Runs once: std::exchange clears it before the call, so later changes of editing state do
    // nothing.
    std::function<void()> action;

protected:
    void editingChanged() override
    {
        // editing() turning false means the dataset has just left Edit or Insert.
        if (!editing() && action)
            std::exchange(action, nullptr)();
    }
};

TEST_F(qvIBDataSetTest, AFailedCommitAfterAPostReachesTheCallerAndKeepsTheRecord)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    ds::DataSource source;
    source.setDataSet(&ds);
    OnPostWritten link;
    link.setDataSource(&source);

    // The connection is shut down between the insert and its commit.
    fb::Statement which(&db, &tr);
    which.setSql(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    which.execute();
    // CURRENT_CONNECTION read through db identifies the attachment to end.
    const QVariant attachment = which.rows().front().value(0);
    // Runs inside the post, after the write and before the commit, over a separate admin
    // connection; deleting the MON$ATTACHMENTS row ends db's attachment.
    link.action = [&] {
        auto admin = company.connect(TempDatabase::adminName());
        fb::Transaction adminTr(admin.get());
        fb::Statement kill(admin.get(), &adminTr);
        kill.setSql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        kill.setParam(QStringLiteral("ID"), attachment);
        kill.execute();
        adminTr.commit();
    };

    ds.append();
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Perdido"));
    // The commit's fb::Error reaches the caller of post, while the appended record keeps its value
    // and the dataset stays modified; Commit(false) then fails, and nothing was committed.
    EXPECT_THROW(ds.post(), fb::Error);
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("NOMBREFILTRO")).asString(), QStringLiteral("Perdido"));
    EXPECT_TRUE(ds.GetEstadoModificado());
    EXPECT_FALSE(ds.Commit(false));
    EXPECT_EQ(committedFilters(QStringLiteral("Perdido")), 0);
}

TEST_F(qvIBDataSetTest, EmptyTextIsStoredAsNull)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    ds.append();
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Vacio"));
    // A null QString set as text reads back as null after the post.
    ds.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QString());
    ds.post();
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("OBSERVACIONES")).isNull());

    ds.edit();
    // An empty literal is also stored as NULL, so the one row ends with both columns null.
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral(""));
    ds.post();
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM FILTROSBUSQUEDAS "
                                       "WHERE NOMBREFILTRO IS NULL AND OBSERVACIONES IS NULL"))
                  .toInt(),
              1);
}

TEST_F(qvIBDataSetTest, NewRecordStartsFloatsAtZeroBeforeItsOwnHandlerAndLeavesIntegersNull)
{
    TqvIBDataSet ds;
    ds.setDatabase(&db);
    ds.setTransaction(&tr);
    ds.setSql(QStringLiteral("SELECT IDTABLAIVA_IVA, DESCRIPCION_IVA, PORCENTAJEIVA_IVA, PORCENTAJERECARGO_IVA, "
                             "CLASEIVA_IVA FROM TABLAIVA"));
    QVariant seenByHandler;
    // The handler reads PORCENTAJEIVA_IVA during append; seeing 0.0 there shows that float columns
    // are zeroed before onNewRecord runs, while integer and text columns stay null.
    ds.onNewRecord = [&](ds::DataSet &set) {
        seenByHandler = set.fieldByName(QStringLiteral("PORCENTAJEIVA_IVA")).value();
    };
    ds.open();
    ds.append();
    EXPECT_EQ(seenByHandler, QVariant(0.0));
    EXPECT_EQ(ds.fieldByName(QStringLiteral("PORCENTAJERECARGO_IVA")).value(), QVariant(0.0));
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("CLASEIVA_IVA")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("IDTABLAIVA_IVA")).isNull());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("DESCRIPCION_IVA")).isNull());
}

TEST_F(qvIBDataSetTest, AuditColumnsTakeTheUserAndTheClock)
{
    const QDateTime alta(QDate(2024, 3, 1), QTime(10, 30, 0));
    const QDateTime cambio(QDate(2024, 3, 2), QTime(11, 45, 0));
    QDateTime now = alta;
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.ControlAuditoria = true;
    // setReloj replaces the clock, so alta and cambio can be compared exactly.
    ds.setReloj([&] { return now; });
    ds.open();
    addFilter(ds, QStringLiteral("Auditado"));
    // An insert stamps only the creation pair, user 7 and alta, and leaves the modification
    // columns null.
    EXPECT_EQ(ds.fieldByName(QStringLiteral("USUARIOALTA")).asInteger(), 7);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("FECHAALTA")).asDateTime(), alta);
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("USUARIOMODIFICACION")).isNull());

    now = cambio;
    ds.IdUsuarioActivo = 8;
    // The edit runs as user 8 at cambio: the modification columns get 8 and cambio, and the
    // creation stamp stays 7 and alta.
    ds.edit();
    ds.fieldByName(QStringLiteral("PRIVADO")).setAsInteger(1);
    ds.post();
    const QString where = QStringLiteral(" FROM FILTROSBUSQUEDAS WHERE NOMBREFILTRO = \"Auditado\"");
    EXPECT_EQ(committed(QStringLiteral("SELECT USUARIOALTA") + where).toInt(), 7);
    EXPECT_EQ(committed(QStringLiteral("SELECT FECHAALTA") + where).toDateTime(), alta);
    EXPECT_EQ(committed(QStringLiteral("SELECT USUARIOMODIFICACION") + where).toInt(), 8);
    EXPECT_EQ(committed(QStringLiteral("SELECT FECHAMODIFICACION") + where).toDateTime(), cambio);
}

TEST_F(qvIBDataSetTest, AuditStampNeedsItsColumns)
{
    struct Case {
        const char *columns;
        bool hasAudit;
        bool inserts;
    };
    // Each case binds only its listed columns; hasAudit is what ExistenCamposAuditoria reports for
    // them.
    const Case cases[] = {
        // Neither user column: never stamped, the post goes through.
        {"IDFILTROSBUSQUEDAS, NOMBREFILTRO, FECHAALTA", false, true},
        // A user column without its date column: every insert fails.
        {"IDFILTROSBUSQUEDAS, NOMBREFILTRO, USUARIOALTA", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        TqvIBDataSet ds;
        bindFilters(ds, QString::fromUtf8(c.columns));
        ds.ControlAuditoria = true;
        ds.open();
        EXPECT_EQ(ds.ExistenCamposAuditoria(), c.hasAudit);
        ds.append();
        ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Caso"));
        if (c.inserts) {
            EXPECT_NO_THROW(ds.post());
            EXPECT_TRUE(ds.fieldByName(QStringLiteral("FECHAALTA")).isNull());
        } else {
            // The failed insert throws DataSetError and leaves the dataset in Insert, so it is
            // cancelled before the next case.
            EXPECT_THROW(ds.post(), ds::DataSetError);
            EXPECT_EQ(ds.state(), ds::DataSetState::Insert);
            ds.cancel();
        }
        // Rolling back tr discards whatever the case left pending.
        tr.rollback();
    }
}

TEST_F(qvIBDataSetTest, DeleteCommitsByItsFlag)
{
    for (const bool commitOnDelete : {true, false}) {
        SCOPED_TRACE(commitOnDelete);
        TqvIBDataSet ds;
        bindFilters(ds);
        ds.CommitOnDelete = commitOnDelete;
        ds.open();
        addFilter(ds, QStringLiteral("Borrable"));
        ds.edit();
        ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Sin guardar"));
        ds.remove(); // a pending edit is cancelled first
        EXPECT_EQ(ds.recordCount(), 0);
        EXPECT_EQ(committedFilters(QStringLiteral("Sin guardar")), 0);
        // With commitOnDelete the delete is committed and Borrable is gone for others; without it
        // the delete stays pending, the committed row remains and the dataset stays modified until
        // tr.commit at the end of the loop.
        EXPECT_EQ(committedFilters(QStringLiteral("Borrable")), commitOnDelete ? 0 : 1);
        EXPECT_EQ(ds.GetEstadoModificado(), !commitOnDelete);
        tr.commit();
    }
}

TEST_F(qvIBDataSetTest, CommitOnScrollAsksBeforeTheCursorLeaves)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    addFilter(ds, QStringLiteral("Uno"));
    addFilter(ds, QStringLiteral("Dos"));
    // The flags change after the two inserts, so later posts stay pending and the commit, with its
    // question, waits for the cursor to move.
    ds.CommitOnPost = false;
    ds.CommitOnScroll = true;
    ds.AvisoCommit = true;
    ds.TextoAvisoCommit = QStringLiteral("¿Guardar?");
    ds.first();
    dialogs.clear();

    ds.edit();
    ds.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("Uno cambiado"));
    ds.post();
    EXPECT_EQ(committedFilters(QStringLiteral("Uno cambiado")), 0);
    // Moving to the next record asks one ConfirmarProceso question and commits Uno cambiado.
    ds.next();
    EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    EXPECT_EQ(committedFilters(QStringLiteral("Uno cambiado")), 1);
}

TEST_F(qvIBDataSetTest, EveryFieldGetsADescriptorOnTheFirstOpen)
{
    TqvIBDataSet ds;
    bindFilters(ds);
    ds.open();
    for (ds::Field *field : ds.fields())
        EXPECT_NE(ds.GetqvCampo(field), nullptr) << field->fieldName().toStdString();
    ds::Field &privado = ds.fieldByName(QStringLiteral("PRIVADO"));
    // Redescribing PRIVADO as qvTipoImporte yields the display mask checked next.
    ds.SetqvCampo(&privado, qvTipoImporte, qvNoCambiarNivelAcceso, {}, 1, 2, true, {}, {}, false);
    EXPECT_EQ(ds.GetqvCampo(&privado)->MascaraVisualizacion, QStringLiteral("#,##0.00"));
    // EsCampoValido matches a field name in any letter case.
    EXPECT_TRUE(ds.EsCampoValido(QStringLiteral("nombrefiltro")));
}

} // namespace
