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
#include "support/ProgramRun.h"
#include "support/ProgramaHijo.h"
#include "support/ScriptedDialogs.h"
#include "support/SoloLectura.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// The session with the template import replaced by a record of its calls.
class SesionPrueba : public TDatosSesion {
public:
    void Actualizar_FL(const QString &Version) override { Importadas << Version; }
    QStringList Importadas;
    // Called before each statement of every list.
    std::function<void(const VersionBD &, int)> Antes;

protected:
    void AntesDeSentencia(const VersionBD &Version, int Indice) override
    {
        if (Antes)
            Antes(Version, Indice);
    }
};

// The child program of the killed upgrade: the database, the program folder,
// the version whose step it is killed in and the statement it is killed at
// (before it runs), separated by "|".
const char *const VariableHijo = "NUBRA_ACTUALIZACION_INTERRUMPIDA";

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
    static void upgradeWithout(const TempDatabase &database, const QStringList *Sin)
    {
        SesionPrueba sesion;
        database.open(sesion.BaseDatos, TempDatabase::adminName());
        for (const VersionBD &version : VersionesBD()) {
            if (!version.Sentencias || version.Sentencias == Sin)
                continue;
            for (const QString &sentencia : *version.Sentencias) {
                if (const std::optional<fb::Error> error = sesion.EjecutarSentencia(sentencia))
                    throw std::runtime_error(sentencia.toStdString() + "\n" + error->what());
            }
        }
    }

    // The company upgraded by a first start, as upgrade() leaves it: a copy
    // of one made once.
    void startUpgraded()
    {
        company.startFrom(QStringLiteral("actualizada"), [](const TempDatabase &database) {
            SesionPrueba sesion;
            database.open(sesion.BaseDatos, TempDatabase::adminName());
            sesion.ActualizarBD();
        });
    }

    QList<QVariantList> query(const QString &sql, const QString &user = TempDatabase::adminName())
    {
        std::unique_ptr<fb::Database> own;
        fb::Database *db = shared && user == TempDatabase::adminName() ? shared : (own = company.connect(user)).get();
        fb::Transaction tr(db);
        tr.params() = TempDatabase::transactionParams();
        fb::Statement st(db, &tr);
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

    // Every version with a list recorded once, and every object of the lists
    // there: tables with every column, the VAT-book link, the widened
    // columns, triggers, generators and keys; an ordinary user stores a
    // return and a line, which the timestamp triggers date.
    void expectWholeSchema()
    {
        // One connection for the many questions: each new one costs more
        // than its question.
        const std::unique_ptr<fb::Database> reader = company.connect(TempDatabase::adminName());
        shared = reader.get();
        const auto unshare = qScopeGuard([this] { shared = nullptr; });
        QList<QVariantList> versions;
        for (const VersionBD &version : VersionesBD())
            if (version.Sentencias)
                versions << QVariantList{version.Codigo.toInt(), 1};
        std::sort(versions.begin(), versions.end(),
                  [](const QVariantList &a, const QVariantList &b) { return a[0].toInt() < b[0].toInt(); });
        EXPECT_EQ(query(QStringLiteral("SELECT VER, COUNT(*) FROM BDN7 GROUP BY VER ORDER BY VER")), versions);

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

        company.run(QStringLiteral(
                        "INSERT INTO MODELO_349 (IDMODELO_349, NIF_349, FECHAPRESENTACION_349, USUARIOALTA_349) "
                        "VALUES (GEN_ID(GENIDMODELO_349, 1), \"B12345678\", \"NOW\", 1);\n"
                        "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
                        "USUARIOALTA_349) SELECT GEN_ID(GENIDOPE_INTRACOMUNITARI_MOD349, 1), IDMODELO_349, 1 "
                        "FROM MODELO_349;"),
                    TempDatabase::userName());
        EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 M JOIN OPE_INTRACOMUNITARIAS_MOD_349 O "
                                       "ON O.ID_MODELO_349 = M.IDMODELO_349 "
                                       "WHERE M.FECHAALTA_349 IS NOT NULL AND O.FECHAALTA_349 IS NOT NULL")),
                  (QList<QVariantList>{{1}}));
    }

    // A return of a database upgraded up to the version before the lines
    // kept what they were stored with: two operators' lines, and their three
    // invoices linked to it (two of ALPHA, one of BETA).
    void storeReturnBeforeOriginColumns()
    {
        company.startFrom(QStringLiteral("devolucion-sin-origen"), [](const TempDatabase &database) {
            upgradeWithout(database, &Lista_Actualizaciones_14);
            database.run(returnBeforeOriginColumns(), TempDatabase::adminName());
        });
    }

    static QString returnBeforeOriginColumns()
    {
        QString script = QStringLiteral(
            "INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, NIF_349, PERIODO_349, FECHAPRESENTACION_349, "
            "FECHAALTA_349, USUARIOALTA_349, FECHADESDESOPOR_349, FECHADESDEREPER_349) "
            "VALUES (1, 2016, \"B12345678\", \"1T\", \"NOW\", \"NOW\", 1, \"2016-01-01\", \"2016-01-01\");\n");
        const struct {
            int id;
            const char *nombre, *pais, *nif;
        } facturas[] = {{1, "ALPHA SARL", "FR", "FR11111111111"},
                        {2, "ALPHA SARL", "FR", "FR11111111111"},
                        {3, "BETA GMBH", "DE", "DE222222222"}};
        for (const auto &f : facturas)
            script += QStringLiteral(
                          "INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, FECHAFACTURA_LIVA, "
                          "NOMBRE_LIVA, CODIGOPAIS_LIVA, NUM_IDENT_PAIS_RESI_LIVA, ID_MODELO349_LIVA) "
                          "VALUES (%1, \"S\", 0, \"2016-02-10\", \"%2\", \"%3\", \"%4\", 1);\n"
                          "INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, BASEIMPONIBLE_BIVA, "
                          "IMPORTEIVA_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, BIEN_O_SERVICIO_BIVA) "
                          "VALUES (%1, %1, 1000, 210, 5, 1, \"B\");\n")
                          .arg(f.id)
                          .arg(QLatin1String(f.nombre), QLatin1String(f.pais), QLatin1String(f.nif));
        script += QStringLiteral(
            "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
            "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, "
            "BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) "
            "VALUES (1, 1, \"FR11111111111\", \"ALPHA SARL\", \"A\", 2000, \"FR\", \"NOW\", 1);\n"
            "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
            "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, "
            "BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) "
            "VALUES (2, 1, \"DE222222222\", \"BETA GMBH\", \"A\", 1000, \"DE\", \"NOW\", 1);\n");
        return script;
    }

    // After the lines' upgrade: every line knows what it was stored with,
    // and the user who corrects ALPHA's line and deletes it unlinks ALPHA's
    // two invoices and nothing else.
    void expectLinesUpgradedAndDeletingOneUnlinksItsOwnInvoices()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 2612350")).toInt(), 1);
        EXPECT_EQ(query(QStringLiteral("SELECT NIF_ORIGEN_349, PAIS_ORIGEN_349, NOMBRE_ORIGEN_349, CLAVE_ORIGEN_349 "
                                       "FROM OPE_INTRACOMUNITARIAS_MOD_349 ORDER BY IDOPE_INTRACOMUNITARIAS_MOD_349")),
                  (QList<QVariantList>{
                      {QStringLiteral("FR11111111111"), QStringLiteral("FR"), QStringLiteral("ALPHA SARL"),
                       QStringLiteral("A")},
                      {QStringLiteral("DE222222222"), QStringLiteral("DE"), QStringLiteral("BETA GMBH"),
                       QStringLiteral("A")}}));
        company.run(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = "
                                   "\"ALPHA FRANCE\" WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1;\n"
                                   "DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1;"),
                    TempDatabase::userName());
        EXPECT_EQ(query(QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE ID_MODELO349_LIVA IS NOT NULL")),
                  (QList<QVariantList>{{3}}));
    }

    // The program's start-up as the suite starts it for the user, on this
    // company, with no window to open (option 4).
    QStringList startArguments() const
    {
        return ProgramRun::arguments(company.path(), TempDatabase::userName(), QString(), QStringLiteral("2016"), 4);
    }

    // A start that opens the company as the user without a notice.
    void expectCleanStart()
    {
        ProgramRun run(startArguments());
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(run.datosSesion.BaseDatos.connected());
        EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
    }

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
    // The administrator's connection the queries share while it is set.
    fb::Database *shared = nullptr;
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

    expectWholeSchema();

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

// Two first starts at once on a company not prepared yet, the second one
// coming while the first is in its first step: it waits for the first, and
// does nothing the first did; when the first takes longer than it waits, it
// says that another user is preparing the company, and runs nothing. Each
// version is recorded once.
TEST_F(ActualizarBDTest, ASecondStartWaitsForTheOnePreparingTheCompanyOrSaysSo)
{
    company.run(QStringLiteral("INSERT INTO EMPRESAS (NOMBRE_EMP, NOMBREFISCAL_EMP, DNI_EMP, NUMDECIMALES_EMP, "
                               "TIPOEMPRESA_EMP, REGIMENCRITERIOCAJASN_EMP) VALUES (\"PRUEBAS\", \"PRUEBAS SL\", "
                               "\"B23608896\", 2, \"J\", 0);"),
                TempDatabase::adminName());
    struct Segunda {
        int segundos;
        std::optional<std::string> error;
        QStringList importadas;
    };
    Segunda impaciente{1, std::nullopt, {}};
    Segunda paciente{60, std::nullopt, {}};
    const auto arrancar = [this](Segunda &s) {
        SesionPrueba sesion;
        company.open(sesion.BaseDatos, TempDatabase::adminName());
        sesion.SegundosEsperaPreparacion = s.segundos;
        try {
            sesion.ActualizarBD();
        } catch (const std::exception &e) {
            s.error = e.what();
        }
        s.importadas = sesion.Importadas;
    };
    std::thread espera;
    SesionPrueba primera;
    company.open(primera.BaseDatos, TempDatabase::adminName());
    bool empezada = false;
    primera.Antes = [&](const VersionBD &, int) {
        if (std::exchange(empezada, true))
            return;
        arrancar(impaciente);
        espera = std::thread([&] { arrancar(paciente); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    primera.ActualizarBD();
    espera.join();

    ASSERT_TRUE(impaciente.error.has_value());
    EXPECT_EQ(QString::fromStdString(*impaciente.error),
              QStringLiteral("Otro usuario está preparando la empresa para esta versión del programa, y no ha "
                             "terminado todavía. Espere a que termine y vuelva a iniciar el programa."));
    EXPECT_TRUE(impaciente.importadas.isEmpty());
    EXPECT_FALSE(paciente.error.has_value()) << *paciente.error;
    // As any later start: only the versions of templates alone.
    QStringList soloPlantillas;
    for (const VersionBD &version : VersionesBD())
        if (!version.Sentencias)
            soloPlantillas << version.Codigo;
    EXPECT_EQ(paciente.importadas, soloPlantillas);
    EXPECT_EQ(primera.Importadas, Actualizar_Version);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7")).toInt(), 9);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT VER) FROM BDN7")).toInt(), 9);
    EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(' ')).toStdString();
    expectWholeSchema();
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
    startUpgraded();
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
    startUpgraded();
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
    company.startFrom(QStringLiteral("sin-lista-11"), [](const TempDatabase &database) {
        upgradeWithout(database, &Lista_Actualizaciones_11);
    });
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
    company.startFrom(QStringLiteral("sin-lista-14"), [](const TempDatabase &database) {
        upgradeWithout(database, &Lista_Actualizaciones_14);
    });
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

// A step that another user or the suite refuses: its version is not
// recorded, the start-up tells which step failed, where its log is (beside
// the program, wherever the program was started from) and the engine's
// text, and the company is not opened on a half-upgraded database. Once the
// cause is gone, the next start completes the step.
struct PasoRechazado {
    const char *name;
    // Makes the step fail; returns what ends the refusal.
    std::function<std::function<void()>(const TempDatabase &)> refuse;
    // The kind of notice: a record held by another user is told as such.
    const char *notice;
    // Text of the engine's message that closes the notice.
    const char *engineText;
};

class PasoRechazadoTest : public ActualizarBDTest, public ::testing::WithParamInterface<PasoRechazado> {};

TEST_P(PasoRechazadoTest, RecordsNoVersionIsToldAndTheNextStartCompletesIt)
{
    storeReturnBeforeOriginColumns();
    if (HasFatalFailure())
        return;
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    const std::function<void()> release = GetParam().refuse(company);

    {
        ProgramRun run(startArguments(), [](TDatosSesion &s) { s.SegundosEsperaBloqueo = 1; });
        ASSERT_EQ(dialogs.kinds(), QStringList{QLatin1String(GetParam().notice)});
        const ui::DialogRequest &notice = dialogs.shown()[0];
        const QString text = notice.kind == QLatin1String("AvisoError") ? notice.details : notice.text;
        const QString log = QDir(work.path()).filePath(QStringLiteral("Actualizacion_Valtrin_14.log"));
        const QString told = QStringLiteral(
                                 "No se ha podido completar el paso 2612350 (Act. Diciembre 2026 Líneas Mod. 349) "
                                 "de la actualización de la base de datos.\r\n"
                                 "No se ha guardado ningún dato de este paso y su versión no queda registrada: se "
                                 "volverá a intentar la próxima vez que se inicie el programa. Hasta entonces no se "
                                 "trabaja con la empresa.\r\n"
                                 "El detalle queda en ")
                             + QDir::toNativeSeparators(log) + QStringLiteral("\r\n");
        ASSERT_TRUE(text.contains(told)) << text.toStdString();
        const QString engine = text.mid(text.indexOf(told) + told.size());
        EXPECT_TRUE(engine.contains(QLatin1String(GetParam().engineText))) << text.toStdString();
        EXPECT_FALSE(engine.contains(QLatin1String("\r\n"))) << "the engine's text is the last: " << text.toStdString();
        // No company on a half-upgraded database, least of all as the
        // administrator.
        EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
        EXPECT_TRUE(QFile::exists(log));
        EXPECT_TRUE(QDir(elsewhere.path()).entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
        EXPECT_TRUE(readFile(QStringLiteral("Actualizacion_Valtrin_14.log")).contains(QLatin1String("UPDATE ")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 2612350")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                    "WHERE NIF_ORIGEN_349 IS NOT NULL")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN "
                                    "(\"TROPE_INTRACOM_MOD349_4\", \"TRRECTIFICAPERIANTEMOD349_4\")")).toInt(), 0);

    release();
    dialogs.clear();
    expectCleanStart();
    expectLinesUpgradedAndDeletingOneUnlinksItsOwnInvoices();
}

// Another user's program with a change of a line it has not committed.
std::function<void()> lineaEnUso(const TempDatabase &company)
{
    auto db = std::shared_ptr<fb::Database>(company.connect().release());
    auto tr = std::make_shared<fb::Transaction>(db.get());
    tr->params() = TempDatabase::transactionParams();
    fb::Statement st(db.get(), tr.get());
    st.setSql(QStringLiteral("UPDATE OPE_INTRACOMUNITARIAS_MOD_349 SET BASE_IMPONIBLE_349 = 2500 "
                             "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1"));
    st.execute();
    return [db, tr] { tr->rollback(); };
}

// A rule of the suite that refuses any change of the lines.
std::function<void()> lineasBloqueadas(const TempDatabase &company)
{
    auto db = company.connect(TempDatabase::adminName());
    fb::Transaction tr(db.get());
    fb::Statement st(db.get(), &tr);
    st.setParamCheck(false);
    for (const char *sql : {"CREATE EXCEPTION E_LINEAS_CERRADAS \"Lineas cerradas por la gestoria\"",
                            "CREATE TRIGGER T_LINEAS_CERRADAS FOR OPE_INTRACOMUNITARIAS_MOD_349 "
                            "ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION E_LINEAS_CERRADAS; END"}) {
        st.setSql(QString::fromLatin1(sql));
        st.execute();
        tr.commit();
    }
    return [&company] {
        company.run(QStringLiteral("DROP TRIGGER T_LINEAS_CERRADAS;"), TempDatabase::adminName());
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, PasoRechazadoTest,
                         ::testing::Values(PasoRechazado{"LineHeldByAnotherUser", lineaEnUso, "AvisoError",
                                                         "update conflicts with concurrent update"},
                                           PasoRechazado{"RefusedByATriggerOfTheSuite", lineasBloqueadas, "Aviso",
                                                         "Lineas cerradas por la gestoria"}),
                         [](const ::testing::TestParamInfo<PasoRechazado> &info) {
                             return std::string(info.param.name);
                         });

// A program installed for every user, in a folder the user cannot write to:
// a failed step's log goes to the user's data folder, and the notice names
// it there; when no folder takes it, the notice names no log and says why.
struct CarpetaLog {
    const char *name;
    bool datosEscribibles;
};

class CarpetaProgramaSoloLecturaTest : public ActualizarBDTest, public ::testing::WithParamInterface<CarpetaLog> {};

TEST_P(CarpetaProgramaSoloLecturaTest, TheFailedStepsNoticeNamesOnlyALogThatWasWritten)
{
    storeReturnBeforeOriginColumns();
    if (HasFatalFailure())
        return;
    const QString programa = QDir(work.path()).filePath(QStringLiteral("programa"));
    QTemporaryDir datos;
    ASSERT_TRUE(datos.isValid());
    const SoloLectura programaSoloLectura(programa);
    if (!programaSoloLectura.montada())
        GTEST_SKIP() << "no read-only file system can be mounted here (" << programaSoloLectura.error()
                     << "): it needs root";
    std::optional<SoloLectura> datosSoloLectura;
    if (!GetParam().datosEscribibles)
        datosSoloLectura.emplace(datos.path());
    places::setProgramFolder(programa);
    places::setUserDataFolder(datos.path());
    const QString nombre = QStringLiteral("Actualizacion_Valtrin_14.log");
    const QString logPrograma = QDir(programa).filePath(nombre);
    const QString logDatos = QDir(datos.path()).filePath(nombre);
    const std::function<void()> release = lineasBloqueadas(company);

    {
        ProgramRun run(startArguments());
        ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
        const QString text = dialogs.shown()[0].text;
        EXPECT_TRUE(text.contains(QLatin1String("No se ha podido completar el paso 2612350"))) << text.toStdString();
        EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
        EXPECT_FALSE(QFile::exists(logPrograma));
        if (GetParam().datosEscribibles) {
            EXPECT_TRUE(text.contains(QStringLiteral("El detalle queda en ") + QDir::toNativeSeparators(logDatos)
                                      + QStringLiteral("\r\n")))
                << text.toStdString();
            QFile log(logDatos);
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_TRUE(log.readAll().contains("Lineas cerradas por la gestoria"));
        } else {
            EXPECT_FALSE(text.contains(QLatin1String("El detalle queda en"))) << text.toStdString();
            // Both folders' refusals, with the system's reason.
            const QString refused = QStringLiteral("No se ha podido guardar el detalle:\r\n");
            ASSERT_TRUE(text.contains(refused)) << text.toStdString();
            const QString reasons = text.mid(text.indexOf(refused) + refused.size());
            for (const QString &path : {logPrograma, logDatos})
                EXPECT_TRUE(reasons.contains(QStringLiteral("al grabar el fichero ") + QDir::toNativeSeparators(path)
                                             + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EROFS))))
                    << text.toStdString();
            EXPECT_FALSE(QFile::exists(logDatos));
        }
        EXPECT_TRUE(text.contains(QLatin1String("Lineas cerradas por la gestoria"))) << text.toStdString();
        EXPECT_TRUE(logFiles().isEmpty()) << logFiles().join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 2612350")).toInt(), 0);

    // Once the cause is gone the step is done, the folders as they are.
    release();
    dialogs.clear();
    expectCleanStart();
}

INSTANTIATE_TEST_SUITE_P(Folders, CarpetaProgramaSoloLecturaTest,
                         ::testing::Values(CarpetaLog{"TheUsersDataFolderTakesTheLog", true},
                                           CarpetaLog{"NoFolderTakesTheLog", false}),
                         [](const ::testing::TestParamInfo<CarpetaLog> &info) { return std::string(info.param.name); });

// A line held for a moment only: the step waits for it and is done at once.
TEST_F(ActualizarBDTest, ALineHeldForAMomentIsWaitedFor)
{
    storeReturnBeforeOriginColumns();
    if (HasFatalFailure())
        return;
    const std::function<void()> release = lineaEnUso(company);
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        release();
    });
    {
        ProgramRun run(startArguments());
        other.join();
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(run.datosSesion.BaseDatos.connected());
    }
    expectLinesUpgradedAndDeletingOneUnlinksItsOwnInvoices();
}

// A program killed in the middle of the lines' step (after some of its new
// columns, or in the middle of filling them): the next start goes on where
// it stopped and completes it, with no notice.
class PasoInterrumpidoTest : public ActualizarBDTest, public ::testing::WithParamInterface<int> {};

TEST_P(PasoInterrumpidoTest, TheNextStartCompletesTheStep)
{
    storeReturnBeforeOriginColumns();
    if (HasFatalFailure())
        return;
    const FinHijo child =
        EjecutarHijo(VariableHijo, {company.path(), work.path(), QStringLiteral("2612350"), QString::number(GetParam())},
                     QStringLiteral("ActualizacionInterrumpida.IsKilledAtTheStatement"));
    ASSERT_TRUE(child.roto) << child.salida;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 2612350")).toInt(), 0);

    expectCleanStart();
    expectLinesUpgradedAndDeletingOneUnlinksItsOwnInvoices();
}

// Statement 5: the first column of the second table; 10: the second table's
// lines, after the first table's were filled in the same transaction.
INSTANTIATE_TEST_SUITE_P(Statements, PasoInterrumpidoTest, ::testing::Values(4, 9));

// A first start killed right after one of the structure statements of the
// Modelo 349's two steps (the tables, keys, generators, rights, the VAT-book
// link and the triggers made, the version row not yet inserted): the next
// start finds those objects there, counts them as done, opens the company
// and records both versions.
struct PuntoCorte {
    QString version;
    // The statement killed before: the one before it was the last done.
    int sentencia;
};

void PrintTo(const PuntoCorte &punto, std::ostream *os)
{
    *os << "step " << punto.version.toStdString() << ", killed before statement " << punto.sentencia + 1;
}

std::vector<PuntoCorte> trasCadaSentenciaDeEstructura()
{
    std::vector<PuntoCorte> puntos;
    for (const VersionBD &version : VersionesBD()) {
        if (version.Sentencias != &Lista_Actualizaciones_0 && version.Sentencias != &Lista_Actualizaciones_1)
            continue;
        for (int i = 1; i < version.Sentencias->size(); ++i)
            puntos.push_back({version.Codigo, i});
    }
    return puntos;
}

// Thrown where a first start is stopped to keep what it did before a step.
struct AntesDelPaso {};

class PrimerArranqueInterrumpidoTest : public ActualizarBDTest, public ::testing::WithParamInterface<PuntoCorte> {
protected:
    // The company as the first start leaves it when it reaches the step:
    // every step before it done. A copy of one made once per step, so the
    // killed program does only the step it is killed in.
    void startAtStep(const QString &version)
    {
        company.startFrom(QStringLiteral("antes-") + version, [version](const TempDatabase &database) {
            SesionPrueba sesion;
            database.open(sesion.BaseDatos, TempDatabase::adminName());
            sesion.Antes = [version](const VersionBD &paso, int) {
                if (paso.Codigo == version)
                    throw AntesDelPaso();
            };
            try {
                sesion.ActualizarBD();
            } catch (const AntesDelPaso &) {
                return;
            }
            throw std::runtime_error("the upgrade has no step " + version.toStdString());
        });
    }
};

TEST_P(PrimerArranqueInterrumpidoTest, TheNextStartOpensTheCompanyAndRecordsTheVersions)
{
    startAtStep(GetParam().version);
    const FinHijo child = EjecutarHijo(
        VariableHijo, {company.path(), work.path(), GetParam().version, QString::number(GetParam().sentencia)},
        QStringLiteral("ActualizacionInterrumpida.IsKilledAtTheStatement"));
    ASSERT_TRUE(child.roto) << child.salida;
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = ") + GetParam().version).toInt(), 0);

    expectCleanStart();
    expectWholeSchema();
}

INSTANTIATE_TEST_SUITE_P(StructureStatements, PrimerArranqueInterrumpidoTest,
                         ::testing::ValuesIn(trasCadaSentenciaDeEstructura()),
                         [](const ::testing::TestParamInfo<PuntoCorte> &info) {
                             return QStringLiteral("Step%1AfterStatement%2")
                                 .arg(info.param.version)
                                 .arg(info.param.sentencia)
                                 .toStdString();
                         });

// An upgraded company whose version row of a step went missing (deleted by
// hand, or a copy of the table from elsewhere): every object of the step is
// there, so the next start counts them done, opens the company and records
// the version once.
class VersionBorradaTest : public ActualizarBDTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(VersionBorradaTest, TheNextStartOpensTheCompanyAndRecordsItOnce)
{
    startUpgraded();
    company.run(QStringLiteral("DELETE FROM BDN7 WHERE VER = %1;").arg(QLatin1String(GetParam())),
                TempDatabase::adminName());

    expectCleanStart();
    expectWholeSchema();
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionBorradaTest, ::testing::Values("115210", "119211"));

// The engine says "already exists" of a namesake too: an index of the key's
// name refuses the key, which is not there. The step is not done: it is told
// and its version not recorded, and the next start, the namesake gone,
// makes the key.
TEST_F(ActualizarBDTest, AKeyRefusedByAnIndexOfItsNameIsNotTakenAsDone)
{
    startUpgraded();
    company.run(QStringLiteral("DELETE FROM BDN7 WHERE VER = 119211;\n"
                               "ALTER TABLE RECTIFICA_PERI_ANTE_MOD_349 DROP CONSTRAINT FKRECTIFICAPERIANTEMOD3491;\n"
                               "CREATE INDEX FKRECTIFICAPERIANTEMOD3491 ON MODELO_349 (EJERCICIO_349);"),
                TempDatabase::adminName());
    {
        ProgramRun run(startArguments());
        ASSERT_EQ(dialogs.kinds(), QStringList{QStringLiteral("Aviso")});
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QLatin1String("No se ha podido completar el paso 119211")))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_FALSE(run.datosSesion.BaseDatos.connected());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BDN7 WHERE VER = 119211")).toInt(), 0);

    company.run(QStringLiteral("DROP INDEX FKRECTIFICAPERIANTEMOD3491;"), TempDatabase::adminName());
    dialogs.clear();
    expectCleanStart();
    expectWholeSchema();
}

// The child program of the tests above; skipped when run on its own.
TEST(ActualizacionInterrumpida, IsKilledAtTheStatement)
{
    const QStringList datos = qEnvironmentVariable(VariableHijo).split(QLatin1Char('|'));
    if (datos.size() != 4)
        GTEST_SKIP() << "run by PasoInterrumpidoTest and PrimerArranqueInterrumpidoTest";
    places::setProgramFolder(datos[1]);
    const QString version = datos[2];
    const int killedAt = datos[3].toInt();
    SesionPrueba sesion;
    sesion.BaseDatos.setDatabaseName(datos[0]);
    sesion.BaseDatos.params() = TempDatabase::connectParams(TempDatabase::adminName());
    sesion.BaseDatos.open();
    sesion.Antes = [version, killedAt](const VersionBD &paso, int indice) {
        if (paso.Codigo == version && indice == killedAt)
            std::raise(SIGKILL);
    };
    sesion.ActualizarBD();
    ADD_FAILURE() << "the upgrade went on";
}

// A loading program that is a launcher: it starts its own program and ends
// at once, and that one goes on for a while. It holds no descriptor of ours
// (no database file, no lock file of the engine), so the start-up's
// connection as the user, right after the upgrade, opens the company.
TEST_F(ActualizarBDTest, ALoadingProgramsChildHoldsNothingOfTheDatabaseAndTheUserConnects)
{
    const QString pids = QDir(work.path()).filePath(QStringLiteral("hijos.txt"));
    {
        QFile script(TDatosSesion::ProgramaCargando());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/bash\nsleep 30 &\necho $! >> '%1'\nexit 0\n").arg(pids).toLocal8Bit());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QStringList children;
    struct EndChildren {
        QStringList &pids;
        ~EndChildren()
        {
            for (const QString &pid : pids)
                ::kill(pid.toInt(), SIGKILL);
        }
    } endChildren{children};

    {
        ProgramRun run(startArguments());
        QFile list(pids);
        if (list.open(QIODevice::ReadOnly))
            children = QString::fromLatin1(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(',')).toStdString() << " "
                                             << (dialogs.shown().empty() ? std::string() : dialogs.shown()[0].text.toStdString());
        ASSERT_TRUE(run.datosSesion.BaseDatos.connected());
        EXPECT_EQ(run.datosSesion.BaseDatos.userName(), TempDatabase::userName());
        EXPECT_TRUE(run.datos.tEmpresas.active());
    }
    ASSERT_FALSE(children.isEmpty());
    for (const QString &pid : children) {
        // Every descriptor, whatever it leads to (a file, a pipe, a socket,
        // a terminal), with the target of its link.
        const std::filesystem::path fds = QStringLiteral("/proc/%1/fd").arg(pid).toStdString();
        std::error_code error;
        std::filesystem::directory_iterator entries(fds, error);
        ASSERT_FALSE(error) << "the launcher's child still runs: " << pid.toStdString() << " " << error.message();
        QStringList numbers;
        QStringList held;
        for (const std::filesystem::directory_entry &fd : entries) {
            const QString number = QString::fromStdString(fd.path().filename().string());
            numbers << number;
            held << number + QStringLiteral(" -> ")
                        + QString::fromStdString(std::filesystem::read_symlink(fd.path(), error).string());
        }
        numbers.sort();
        EXPECT_EQ(numbers, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}))
            << held.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(held.join(QLatin1Char('\n')).contains(company.path())) << held.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
