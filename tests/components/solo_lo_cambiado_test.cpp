// Storing over another user's change writes only the fields this user set
// in the record being stored: a field the user never touched goes as the
// other user stored it, and the question names only what both changed, even
// when the dataset's copy of the row "as read" is no longer what the user
// started from (taken from the row as stored at an earlier question,
// recounted, read again). A modify that would write such a field is told to
// the handler the tests install.
#include "components/qvIBDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/UnsetFieldsWritten.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

const QStringList columnas = {QStringLiteral("IDFILTROSBUSQUEDAS"), QStringLiteral("NOMBREFILTRO"),
                              QStringLiteral("OBSERVACIONES"), QStringLiteral("PRIVADO")};

// The saved filters as a window keeps them: the modify finds the row only
// as read.
class Filtros : public TqvIBDataSet {
public:
    Filtros(fb::Database &db, fb::Transaction &tr)
    {
        setObjectName(QStringLiteral("tFiltros"));
        setDatabase(&db);
        setTransaction(&tr);
        const QString lista = columnas.join(QStringLiteral(", "));
        setSql(QStringLiteral("SELECT %1 FROM FILTROSBUSQUEDAS ORDER BY IDFILTROSBUSQUEDAS").arg(lista));
        QStringList parametros, asignaciones, comoSeLeyo{QStringLiteral("IDFILTROSBUSQUEDAS = :OLD_IDFILTROSBUSQUEDAS")};
        for (const QString &c : columnas) {
            parametros << QLatin1Char(':') + c;
            if (c == columnas.front())
                continue;
            asignaciones << c + QStringLiteral(" = :") + c;
            comoSeLeyo << c + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + c;
        }
        setInsertSql(QStringLiteral("INSERT INTO FILTROSBUSQUEDAS (%1) VALUES (%2)")
                         .arg(lista, parametros.join(QStringLiteral(", "))));
        setModifySql(QStringLiteral("UPDATE FILTROSBUSQUEDAS SET %1 WHERE %2")
                         .arg(asignaciones.join(QStringLiteral(", ")), comoSeLeyo.join(QStringLiteral(" AND "))));
        setRefreshSql(QStringLiteral("SELECT %1 FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = :IDFILTROSBUSQUEDAS")
                          .arg(lista));
        setChecksRowAsRead(true);
        generatorField().field = QStringLiteral("IDFILTROSBUSQUEDAS");
        generatorField().generator = QStringLiteral("GENIDFILTROSBUSQUEDAS");
        ControlTransacciones = true;
        CommitOnPost = true;
    }

    // The copy "as read" of one column of the current record put out of
    // step with what the record showed when its edit began, as a path that
    // takes a row stored meanwhile for the one read would leave it.
    void desfasar(const QString &Columna, const QVariant &Valor)
    {
        ds::RecordValues comoLeido = storedValues(recNo() - 1);
        comoLeido[int(columnas.indexOf(Columna))] = Valor;
        replaceStoredValues(comoLeido);
    }
};

class SoloLoCambiado : public testing::Test {
protected:
    void SetUp() override
    {
        for (auto [db, tr] : {std::pair{&dbB, &trB}, std::pair{&dbA, &trA}}) {
            empresa.open(*db);
            tr->setDatabase(db);
            tr->params() = TempDatabase::transactionParams();
        }
        anterior = ds::setUnsetFieldsWrittenHandler([this](const QString &d, const QStringList &campos) {
            escritosSinTocar << d + QLatin1Char(':') + campos.join(QLatin1Char(','));
        });
    }
    void TearDown() override { ds::setUnsetFieldsWrittenHandler(anterior); }

    QString guardado(const char *columna)
    {
        fb::Database db;
        empresa.open(db);
        fb::Transaction tr(&db);
        tr.params() = TempDatabase::transactionParams();
        fb::Statement st(&db, &tr);
        st.setSql(QStringLiteral("SELECT %1 FROM FILTROSBUSQUEDAS WHERE IDFILTROSBUSQUEDAS = %2")
                      .arg(QLatin1String(columna))
                      .arg(id));
        st.execute();
        const QString valor = st.rows().empty() ? QString() : st.rows().front().value(0).toString();
        tr.commit();
        return valor;
    }

    TempDatabase empresa;
    fb::Database dbA, dbB;
    fb::Transaction trA, trB;
    ScriptedDialogs dialogos;
    ds::UnsetFieldsWrittenHandler anterior;
    QStringList escritosSinTocar;
    int id = 0;
};

// B types the name; A stores other notes; B's copy "as read" of the notes
// is out of step. Stored over, B's post writes the name alone: A's notes
// stay, the question names nothing as changed by both, and the modify that
// would have written the untouched notes is told.
TEST_F(SoloLoCambiado, StoringOverWritesOnlyTheFieldsThisUserSetWhateverTheCopyAsRead)
{
    Filtros b(dbB, trB);
    b.open();
    b.append();
    b.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("ITALIA"));
    b.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("NOTAS"));
    b.post();
    id = b.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();

    Filtros a(dbA, trA);
    a.open();
    ASSERT_TRUE(a.locate(QStringLiteral("IDFILTROSBUSQUEDAS"), id));

    b.edit();
    b.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("ITALIANOS"));
    a.edit();
    a.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("NOTAS DE A"));
    a.post();
    ASSERT_EQ(guardado("OBSERVACIONES"), QStringLiteral("NOTAS DE A"));
    EXPECT_TRUE(escritosSinTocar.isEmpty()) << escritosSinTocar.join(QLatin1Char('|')).toStdString();

    b.desfasar(QStringLiteral("OBSERVACIONES"), QStringLiteral("NOTAS VIEJAS"));
    dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    b.post();

    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
    const QString pregunta = dialogos.shown().front().text;
    EXPECT_FALSE(pregunta.contains(QStringLiteral("Los dos han cambiado"))) << pregunta.toStdString();
    EXPECT_EQ(b.state(), ds::DataSetState::Browse);
    EXPECT_EQ(guardado("NOMBREFILTRO"), QStringLiteral("ITALIANOS"));
    EXPECT_EQ(guardado("OBSERVACIONES"), QStringLiteral("NOTAS DE A"));
    EXPECT_EQ(b.fieldByName(QStringLiteral("OBSERVACIONES")).asString(), QStringLiteral("NOTAS DE A"));
    // The row out of step was seen by the check every modify passes.
    EXPECT_TRUE(escritosSinTocar.contains(QStringLiteral("tFiltros:OBSERVACIONES")))
        << escritosSinTocar.join(QLatin1Char('|')).toStdString();
}

// A field set back to what was read is no change of this user's: storing
// over the other user's change of that field keeps the other's value.
TEST_F(SoloLoCambiado, AFieldSetToWhatItShowedIsNoChange)
{
    Filtros b(dbB, trB);
    b.open();
    b.append();
    b.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("ITALIA"));
    b.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("NOTAS"));
    b.post();
    id = b.fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    Filtros a(dbA, trA);
    a.open();
    ASSERT_TRUE(a.locate(QStringLiteral("IDFILTROSBUSQUEDAS"), id));

    b.edit();
    b.fieldByName(QStringLiteral("NOMBREFILTRO")).setAsString(QStringLiteral("ITALIANOS"));
    b.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("NOTAS"));
    a.edit();
    a.fieldByName(QStringLiteral("OBSERVACIONES")).setAsString(QStringLiteral("NOTAS DE A"));
    a.post();

    dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    b.post();
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("RegistroCambiado")});
    EXPECT_FALSE(dialogos.shown().front().text.contains(QStringLiteral("Los dos han cambiado")));
    EXPECT_EQ(guardado("NOMBREFILTRO"), QStringLiteral("ITALIANOS"));
    EXPECT_EQ(guardado("OBSERVACIONES"), QStringLiteral("NOTAS DE A"));
    EXPECT_TRUE(escritosSinTocar.isEmpty()) << escritosSinTocar.join(QLatin1Char('|')).toStdString();
}

} // namespace
