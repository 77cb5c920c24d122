// The versioned schema upgrade on fresh fixture databases: the lists in
// order, their objects in the engine's metadata, the version rows, the logs
// and the loading program; then the upgraded tables as an ordinary user.
#include "app/Constantes.h"
#include "app/ModuloSesion.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Generator.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The session with the template import replaced by a record of its calls.
class SesionPrueba : public TDatosSesion {
public:
    void Actualizar_FL(const QString &Version) override { Importadas << Version; }
    QStringList Importadas;
};

class ActualizarBDTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(work.path());
        places::setProgramFolder(work.path());
    }

    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        places::setProgramFolder(QString());
    }

    // One start's upgrade, connected as the administrator.
    QStringList upgrade()
    {
        SesionPrueba sesion;
        company.open(sesion.BaseDatos, TempDatabase::adminName());
        sesion.ActualizarBD();
        return sesion.Importadas;
    }

    // A database upgraded before the list Sin existed: every other list run.
    void upgradeWithout(const QStringList *Sin)
    {
        SesionPrueba sesion;
        company.open(sesion.BaseDatos, TempDatabase::adminName());
        for (const VersionBD &version : VersionesBD()) {
            if (!version.Sentencias || version.Sentencias == Sin)
                continue;
            for (const QString &sentencia : *version.Sentencias) {
                ASSERT_TRUE(sesion.Actualizacion_BD(sentencia).isEmpty()) << sentencia.toStdString();
            }
        }
    }

    QList<QVariantList> query(const QString &sql, const QString &user = TempDatabase::adminName())
    {
        auto db = company.connect(user);
        fb::Transaction tr(db.get());
        tr.params() = TempDatabase::transactionParams();
        fb::Statement st(db.get(), &tr);
        st.setSql(sql);
        st.execute();
        QList<QVariantList> rows;
        for (const fb::Row &row : st.rows())
            rows << QVariantList(row.begin(), row.end());
        tr.commit();
        return rows;
    }

    QVariant scalar(const QString &sql) { return query(sql).value(0).value(0); }

    int columnCount(const QString &table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = \"%1\"")
                          .arg(table))
            .toInt();
    }

    QString domainOf(const QString &table, const QString &column)
    {
        return scalar(QStringLiteral("SELECT RDB$FIELD_SOURCE FROM RDB$RELATION_FIELDS "
                                     "WHERE RDB$RELATION_NAME = \"%1\" AND RDB$FIELD_NAME = \"%2\"")
                          .arg(table, column))
            .toString()
            .trimmed();
    }

    QStringList logFiles() const { return QDir(work.path()).entryList({QStringLiteral("*.log")}, QDir::Files); }

    QString readFile(const QString &name) const
    {
        QFile file(QDir(work.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // A stand-in for the suite's loading program that notes when it starts
    // and when it is asked to close.
    void installLoadingProgram()
    {
        QFile script(TDatosSesion::ProgramaCargando());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "trap 'echo cerrado >> cargando.txt; exit 0' TERM\n"
                     "echo iniciado >> cargando.txt\n"
                     "while true; do sleep 0.1; done\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    QTemporaryDir work;
    QString previousFolder;
    TempDatabase company;
    ScriptedDialogs dialogs;
};

TEST_F(ActualizarBDTest, FreshDatabaseRunsTheSixListsInOrderAndASecondStartNothing)
{
    installLoadingProgram();
    EXPECT_EQ(upgrade(), Actualizar_Version);

    const QList<QVariantList> rows = query(QStringLiteral("SELECT VER, NOMBRE FROM BDN7 ORDER BY OBJID"));
    const QList<QVariantList> expected = {
        {115210, QStringLiteral("Actualización Mayo 2011 Mod. 349")},
        {119211, QStringLiteral("Act. Septiembre 2011 Mod. 349")},
        {1411392, QStringLiteral("Act. Enero 2014 Mod. 390")},
        {15112, QStringLiteral("Act. Enero 2015 Mod. 390")},
        {20112, QStringLiteral("Act. ENERO 2020 Mod. 390")},
        {261214, QStringLiteral("Act. Diciembre 2026 Mod. 349")},
        {261215, QStringLiteral("Act. Diciembre 2026 Borrador 349")},
        {2612349, QStringLiteral("Act. Diciembre 2026 Períodos Mod. 349")},
        {2612350, QStringLiteral("Act. Diciembre 2026 Líneas Mod. 349")},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0].toInt(), expected[i][0].toInt());
        EXPECT_EQ(rows[i][1].toString(), expected[i][1].toString());
    }
    EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(readFile(QStringLiteral("cargando.txt")), QStringLiteral("iniciado\ncerrado\n"));

    // Tables with every column their lists give them.
    const QList<std::pair<QString, int>> tables = {
        {QStringLiteral("MODELO_349"), 29},
        {QStringLiteral("OPE_INTRACOMUNITARIAS_MOD_349"), 13 + 1 + 4},
        {QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349"), 16 + 1 + 4},
        {QStringLiteral("MODELO390_P1"), 82 + 4},
        {QStringLiteral("MODELO390_P2"), 79 + 8},
        {QStringLiteral("MODELO390_P3"), 80},
        {QStringLiteral("MODELO390_P4"), 72 + 2 + 2},
        {QStringLiteral("MODELO390_P5"), 86},
        {QStringLiteral("MODELO390_P6"), 32 + 1 + 3},
        {QStringLiteral("MODELO390_P7"), 37 + 4},
    };
    for (const auto &[table, columns] : tables)
        EXPECT_EQ(columnCount(table), columns) << table.toStdString();
    EXPECT_EQ(domainOf(QStringLiteral("LIBROIVA"), QStringLiteral("ID_MODELO349_LIVA")), QStringLiteral("TQVID"));
    EXPECT_EQ(domainOf(QStringLiteral("MODELO_349"), QStringLiteral("PERIODO_349")), QStringLiteral("TQVCODIGO3"));
    EXPECT_EQ(domainOf(QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349"), QStringLiteral("RECT_PERIODO_349")),
              QStringLiteral("TQVCODIGO3"));
    EXPECT_EQ(domainOf(QStringLiteral("MODELO390_P1"), QStringLiteral("P1_4_PF_REPRE_PROVINCIA_190")),
              QStringLiteral("TQVPROVINCIA"));
    EXPECT_EQ(domainOf(QStringLiteral("MODELO390_P7"), QStringLiteral("P7_657_390")), QStringLiteral("TQVIMPORTE"));

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 0 AND "
                                    "RDB$TRIGGER_NAME IN (\"TROPE_INTRACOM_MOD349_1\", \"TROPE_INTRACOM_MOD349_2\", "
                                    "\"TROPE_INTRACOM_MOD349_3\", \"TRMODELO_349_1\", \"TRMODELO_349_2\", "
                                    "\"TRMODELO_349_3\", \"TRRECTIFICAPERIANTEMOD349_1\", "
                                    "\"TRRECTIFICAPERIANTEMOD349_2\", \"TRRECTIFICAPERIANTEMOD349_3\", "
                                    "\"TROPE_INTRACOM_MOD349_4\", \"TRRECTIFICAPERIANTEMOD349_4\")"))
                  .toInt(),
              11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME IN "
                                    "(\"GENIDMODELO_349\", \"GENIDRECTIFICA_PERI_ANTE_MOD349\", "
                                    "\"GENIDOPE_INTRACOMUNITARI_MOD349\")"))
                  .toInt(),
              3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = "
                                    "\"FOREIGN KEY\" AND RDB$RELATION_NAME IN (\"OPE_INTRACOMUNITARIAS_MOD_349\", "
                                    "\"RECTIFICA_PERI_ANTE_MOD_349\")"))
                  .toInt(),
              4);

    // The second start finds every list applied.
    EXPECT_EQ(upgrade(), (QStringList{QStringLiteral("131110"), QStringLiteral("135215"), QStringLiteral("137325"),
                                      QStringLiteral("14721"), QStringLiteral("157340"), QStringLiteral("16620")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7")).toInt(), 9);
    // The program's own draft template, written once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE NOMBRE = \"Borrador Modelo 349\" "
                                    "AND TIPOFORMULARIO = 349 AND FORMULARIO IS NOT NULL"))
                  .toInt(),
              1);
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_EQ(readFile(QStringLiteral("cargando.txt")), QStringLiteral("iniciado\ncerrado\n"));
}

TEST_F(ActualizarBDTest, AFailedStatementIsLoggedAndTheRestOfItsListRuns)
{
    company.run(Lista_Actualizaciones_5[0] + QLatin1Char(';'), TempDatabase::adminName());
    upgrade();

    EXPECT_EQ(logFiles(), QStringList{QStringLiteral("Actualizacion_Valtrin_5.log")});
    const QString log = readFile(QStringLiteral("Actualizacion_Valtrin_5.log"));
    const QString tail = QStringLiteral("\r\n") + Lista_Actualizaciones_5[0] + QStringLiteral("\r\n");
    ASSERT_TRUE(log.endsWith(tail)) << log.toStdString();
    const QString message = log.left(log.size() - tail.size());
    EXPECT_TRUE(message.contains(QLatin1String("MODELO390_P1"))) << message.toStdString();
    for (int i = 1; i < Lista_Actualizaciones_5.size(); ++i)
        EXPECT_FALSE(message.contains(Lista_Actualizaciones_5[i]));

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 1411392")).toInt(), 1);
    EXPECT_EQ(columnCount(QStringLiteral("MODELO390_P7")), 37 + 4);
    EXPECT_EQ(domainOf(QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349"), QStringLiteral("RECT_PERIODO_349")),
              QStringLiteral("TQVCODIGO3"));
}

TEST_F(ActualizarBDTest, AnOlderUpgradeGetsItsGeneratorsGranted)
{
    // A database whose list 0 ran without the generator rights.
    upgrade();
    company.run(QStringLiteral("REVOKE USAGE ON GENERATOR GENIDMODELO_349 FROM PUBLIC;"), TempDatabase::adminName());
    const auto nextKey = [this] {
        auto user = company.connect();
        fb::Transaction tr(user.get());
        tr.params() = TempDatabase::transactionParams();
        return fb::nextGeneratorValue(*user, tr, QStringLiteral("GENIDMODELO_349"));
    };
    EXPECT_ANY_THROW(nextKey());

    upgrade();
    EXPECT_TRUE(logFiles().isEmpty());
    EXPECT_GT(nextKey(), 0);
}

TEST_F(ActualizarBDTest, AnOrdinaryUserKeepsModelo349ReturnsAndDeletingOneUnlinksItsInvoices)
{
    upgrade();
    // Two operators with their accounts, and one invoice of each.
    company.run(QStringLiteral(
                    "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA) VALUES (1, \"43000001\");\n"
                    "INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA) VALUES (2, \"43000002\");\n"
                    "INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                    "NUM_IDENT_PAIS_RESI_DAT) VALUES (1, 1, \"FR12345678901\");\n"
                    "INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                    "NUM_IDENT_PAIS_RESI_DAT) VALUES (2, 2, \"DE123456789\");\n"
                    "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, ID_CUENTAAUXILIAR_LIVA, SOPOR_REPER_LIVA, "
                    "NUM_IDENT_PAIS_RESI_LIVA) VALUES (1, 1, \"S\", \"FR12345678901\");\n"
                    "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, ID_CUENTAAUXILIAR_LIVA, SOPOR_REPER_LIVA, "
                    "NUM_IDENT_PAIS_RESI_LIVA) VALUES (2, 2, \"S\", \"DE123456789\");\n"
                    "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, "
                    "IMPORTEIVA_BIVA, CLASEIVA_BIVA, BIEN_O_SERVICIO_BIVA) VALUES (1, 1, 100, 21, 5, \"B\");\n"
                    "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, "
                    "IMPORTEIVA_BIVA, CLASEIVA_BIVA, BIEN_O_SERVICIO_BIVA) VALUES (2, 2, 100, 21, 5, \"B\");\n"));

    auto user = company.connect();
    fb::Transaction tr(user.get());
    tr.params() = TempDatabase::transactionParams();
    const qint64 id = fb::nextGeneratorValue(*user, tr, QStringLiteral("GENIDMODELO_349"));
    fb::Statement st(user.get(), &tr);
    st.setSql(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, NIF_349, PERIODO_349, "
                             "FECHAPRESENTACION_349, USUARIOALTA_349) VALUES (:ID, 2024, \"B12345678\", :PERIODO, "
                             "\"NOW\", 2)"));
    st.setParam(QStringLiteral("ID"), id);
    st.setParam(QStringLiteral("PERIODO"), QStringLiteral("01M"));
    st.execute();
    const QString lines[] = {QStringLiteral("OPE_INTRACOMUNITARIAS_MOD_349"),
                             QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349")};
    const QString generators[] = {QStringLiteral("GENIDOPE_INTRACOMUNITARI_MOD349"),
                                  QStringLiteral("GENIDRECTIFICA_PERI_ANTE_MOD349")};
    const QString keys[] = {QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"),
                            QStringLiteral("IDRECTIFICA_PERI_ANTE_MOD_349")};
    for (int i = 0; i < 2; ++i) {
        st.setSql(QStringLiteral("INSERT INTO %1 (%2, ID_MODELO_349, NIF_OPE_INTRACOMUNITARTIO_349, "
                                 "USUARIOALTA_349, CLAVE_OPERACION_349) VALUES (:KEY, :ID, :NIF, 2, \"A\")")
                      .arg(lines[i], keys[i]));
        st.setParam(QStringLiteral("KEY"), fb::nextGeneratorValue(*user, tr, generators[i]));
        st.setParam(QStringLiteral("ID"), id);
        st.setParam(QStringLiteral("NIF"), i == 0 ? QStringLiteral("FR12345678901") : QStringLiteral("DE123456789"));
        st.execute();
    }
    st.setSql(QStringLiteral("UPDATE LIBROIVA SET ID_MODELO349_LIVA = :ID"));
    st.setParam(QStringLiteral("ID"), id);
    st.execute();
    tr.commit();

    EXPECT_EQ(scalar(QStringLiteral("SELECT PERIODO_349 FROM MODELO_349")).toString(), QStringLiteral("01M"));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT FECHAALTA_349 FROM MODELO_349")).toDateTime().isValid());

    // A line's delete unlinks only the invoices behind it: its operator's
    // acquisitions of goods.
    st.setSql(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349"));
    st.execute();
    tr.commit();
    EXPECT_EQ(query(QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE ID_MODELO349_LIVA IS NOT NULL")),
              (QList<QVariantList>{{2}}));

    // The return's delete takes its lines with it and unlinks every invoice.
    st.setSql(QStringLiteral("DELETE FROM MODELO_349 WHERE IDMODELO_349 = :ID"));
    st.setParam(QStringLiteral("ID"), id);
    st.execute();
    tr.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RECTIFICA_PERI_ANTE_MOD_349")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LIBROIVA WHERE ID_MODELO349_LIVA IS NOT NULL")).toInt(), 0);
}

TEST_F(ActualizarBDTest, TheEarlierReturnsNumberWidensToThirteenDigitsKeepingItsValue)
{
    // A database upgraded before the number was widened, with a number stored.
    upgradeWithout(&Lista_Actualizaciones_11);
    if (HasFatalFailure())
        return;
    company.run(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, NIF_349, FECHAPRESENTACION_349, "
                               "FECHAALTA_349, USUARIOALTA_349, DECL_ANT_NUMIDENTIFICATIVO_349) "
                               "VALUES (1, \"B12345678\", \"NOW\", \"NOW\", 1, 2147483647);"),
                TempDatabase::adminName());
    upgrade();
    EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT DECL_ANT_NUMIDENTIFICATIVO_349 FROM MODELO_349")).toString(),
              QStringLiteral("2147483647"));
    company.run(QStringLiteral("UPDATE MODELO_349 SET DECL_ANT_NUMIDENTIFICATIVO_349 = \"3490123456789\";"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DECL_ANT_NUMIDENTIFICATIVO_349 FROM MODELO_349")).toString(),
              QStringLiteral("3490123456789"));
}

// A database upgraded before the lines kept what they were stored with: its
// lines take what they show, and from then on a corrected line still
// unlinks, when deleted, the invoices it was loaded for.
TEST_F(ActualizarBDTest, LinesStoredBeforeKeepWhatTheyShowAndACorrectionNoLongerHidesTheirInvoices)
{
    upgradeWithout(&Lista_Actualizaciones_14);
    if (HasFatalFailure())
        return;
    company.run(QStringLiteral(
                    "INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, NIF_349, PERIODO_349, FECHAPRESENTACION_349, "
                    "FECHAALTA_349, USUARIOALTA_349, FECHADESDESOPOR_349, FECHADESDEREPER_349) "
                    "VALUES (1, 2016, \"B12345678\", \"1T\", \"NOW\", \"NOW\", 1, \"2016-01-01\", \"2016-01-01\");\n"
                    "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, FECHAFACTURA_LIVA, "
                    "NOMBRE_LIVA, CODIGOPAIS_LIVA, NUM_IDENT_PAIS_RESI_LIVA, ID_MODELO349_LIVA) "
                    "VALUES (1, \"S\", 0, \"2016-02-10\", \"ALPHA SARL\", \"FR\", \"FR11111111111\", 1);\n"
                    "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, "
                    "IMPORTEIVA_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, BIEN_O_SERVICIO_BIVA) "
                    "VALUES (1, 1, 1000, 210, 5, 1, \"B\");\n"
                    "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
                    "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, "
                    "BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) "
                    "VALUES (1, 1, \"FR11111111111\", \"ALPHA SARL\", \"A\", 1000, \"FR\", \"NOW\", 1);"),
                TempDatabase::adminName());
    upgrade();
    EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(query(QStringLiteral("SELECT NOMBRE_ORIGEN_349, CLAVE_ORIGEN_349 FROM OPE_INTRACOMUNITARIAS_MOD_349")),
              (QList<QVariantList>{{QStringLiteral("ALPHA SARL"), QStringLiteral("A")}}));

    // Corrected, then deleted, by an ordinary user.
    company.run(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = "
                               "\"ALPHA SARL FRANCE\", CLAVE_OPERACION_349 = \"I\", NOMBRE_ORIGEN_349 = \"OTRO\";"),
                TempDatabase::userName());
    EXPECT_EQ(query(QStringLiteral("SELECT NOMBRE_ORIGEN_349, CLAVE_ORIGEN_349 FROM OPE_INTRACOMUNITARIAS_MOD_349")),
              (QList<QVariantList>{{QStringLiteral("ALPHA SARL"), QStringLiteral("A")}}));
    company.run(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349;"), TempDatabase::userName());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ID_MODELO349_LIVA FROM LIBROIVA")).isNull());
}

} // namespace
