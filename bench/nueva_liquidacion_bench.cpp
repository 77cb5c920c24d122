// Time of "  Nueva Liquidación" on generated companies of 10,000, 100,000
// and 1,000,000 VAT-book entries, beside one aggregate query that reads the
// VAT book once (the floor a loader over the same rows cannot beat). Each
// size runs for a company of the general regime and for one under the
// cash-criterion regime, whose floor also reads its cash book once (half as
// many movements as entries). Beside each, the peak memory of a process of
// its own that opens the company and makes one new return, nothing else.
//
//   nueva_liquidacion_bench [FOLDER [ENTRIES...]]
//     FOLDER   where the companies are generated once and reused
//              (default: bench-data under the current folder)
//     ENTRIES  sizes to run (default: 10000 100000 1000000)
//   nueva_liquidacion_bench --una COMPANY
//     makes one new return on that company and prints the process's peak
//     resident memory in KiB
//   nueva_liquidacion_bench --preparar FOLDER ENTRIES CASH(0|1)
//     generates that company when missing and upgrades it
#include "DemoCompany.h"
#include "PreguntasBench.h"
#include "app/ModuloDatosModelo390.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvIBQuery.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/system/Places.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Repeticiones = 3;

class SesionSinPlantillas : public TDatosSesion {
public:
    void Actualizar_FL(const QString &) override {}
};

void abrir(fb::Database &db, const QString &ruta, const QString &usuario)
{
    db.setDatabaseName(ruta);
    db.params() = {QStringLiteral("user_name=") + usuario, QStringLiteral("lc_ctype=ISO8859_1")};
    db.open();
}

// The company of that size and regime in the folder.
QString rutaEmpresa(const QString &carpeta, int asientos, bool criterioCaja)
{
    return QDir(carpeta).filePath(
        QStringLiteral("empresa390-%1%2.fdb").arg(asientos).arg(criterioCaja ? QStringLiteral("-caja") : QString()));
}

// Generates the company when missing and runs the program's upgrade on it
// (nothing to do once it has been).
void empresa(const QString &carpeta, int asientos, bool criterioCaja)
{
    const QString ruta = rutaEmpresa(carpeta, asientos, criterioCaja);
    if (!QFileInfo::exists(ruta)) {
        std::printf("generating %d VAT-book entries into %s ...\n", asientos, qPrintable(ruta));
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        fixtures::DemoCompanyOptions opciones;
        opciones.seed = 390;
        opciones.vatBookEntries = asientos;
        if (criterioCaja) {
            opciones.cashCriterion = true;
            opciones.cashMovements = asientos / 2;
        }
        fixtures::createDemoCompany(ruta, opciones);
        std::printf("  generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    SesionSinPlantillas administrador;
    abrir(administrador.BaseDatos, ruta, fixtures::demoDatabaseOwner());
    administrador.ActualizarBD();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void indices(fb::Database &db, fb::Transaction &tr)
{
    fb::Statement s(&db, &tr);
    s.setSql(QStringLiteral(
        "SELECT TRIM(I.RDB$RELATION_NAME), TRIM(I.RDB$INDEX_NAME), TRIM(S.RDB$FIELD_NAME) "
        "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE I.RDB$RELATION_NAME IN ('LIBROIVA', 'BASESLIBROIVA', 'TABLAIVA', 'LIBROCAJA', 'MODELO303_RECC') "
        "ORDER BY 1, 2, S.RDB$FIELD_POSITION"));
    s.execute();
    std::printf("indexes the fixture creates on the tables the loaders read:\n");
    QString anterior;
    QString linea;
    for (const fb::Row &f : s.rows()) {
        const QString nombre = f[0].toString() + QLatin1Char('.') + f[1].toString();
        if (nombre != anterior) {
            if (!linea.isEmpty())
                std::printf("  %s)\n", qPrintable(linea));
            linea = nombre + QStringLiteral(" (") + f[2].toString();
            anterior = nombre;
        } else {
            linea += QStringLiteral(", ") + f[2].toString();
        }
    }
    if (!linea.isEmpty())
        std::printf("  %s)\n", qPrintable(linea));
}

// The session on a company with its return's data module, as the program
// opens them.
struct Sesion {
    explicit Sesion(const QString &ruta)
    {
        abrir(sesion.BaseDatos, ruta, QStringLiteral("N7USER"));
        empresa.setSql(QStringLiteral("SELECT * FROM EMPRESAS "));
        empresa.setDatabase(&sesion.BaseDatos);
        empresa.setTransaction(&sesion.IBTransaccion);
        empresa.open();
        Decimales = empresa.fieldByName(QStringLiteral("NUMDECIMALES_EMP")).asInteger();
        Ejercicio_0 = QStringLiteral("2016");
        datos.setSesionModelo390(sesion, &empresa);
    }

    TDatosSesion sesion;
    TqvIBQuery empresa;
    TDatosModelo390 datos;
};

// One new return in this process, then its peak resident memory.
long unaLiquidacion(const QString &ruta)
{
    Sesion s(ruta);
    TFormModelo390 ventana(s.datos);
    ventana.show();
    QApplication::processEvents();
    ventana.qvBotonNuevaLiquidacionClick();
    QApplication::processEvents();
    ventana.close();
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Runs this program again with those arguments and gives what it printed.
// Each child is a process of its own, so what one leaves in memory (or in
// the embedded engine) weighs on no other.
QByteArray hijo(const QStringList &argumentos, bool mostrarSalida)
{
    QProcess proceso;
    if (mostrarSalida)
        proceso.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    proceso.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!proceso.waitForFinished(-1) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        throw std::runtime_error("the child process " + argumentos.join(QLatin1Char(' ')).toStdString()
                                 + " failed: " + proceso.readAllStandardError().toStdString());
    return proceso.readAllStandardOutput();
}

struct Tiempos {
    double carga = 0;
    double suelo = 0;
};

Tiempos medir(const QString &ruta, bool criterioCaja, bool mostrarIndices)
{
    Sesion s(ruta);
    TDatosSesion &sesion = s.sesion;
    TDatosModelo390 &datos = s.datos;

    if (mostrarIndices)
        indices(sesion.BaseDatos, sesion.IBTransaccion);

    // The floor: the year's VAT book read once, summed by side, class and rates.
    fb::Statement suelo(&sesion.BaseDatos, &sesion.IBTransaccion);
    suelo.setSql(QStringLiteral(
        "SELECT LIVA.SOPOR_REPER_LIVA, BIVA.CLASEIVA_BIVA, BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA, "
        "SUM(BIVA.BASEIMPONIBLE_BIVA), SUM(BIVA.IMPORTEIVA_BIVA), SUM(BIVA.IMPORTERECARGO_BIVA) "
        "FROM BASESLIBROIVA BIVA JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA) "
        "WHERE (LIVA.TIPOX_LIVA = 0) GROUP BY 1, 2, 3, 4"));
    // Under the cash criterion the cash book too, read once with the base
    // lines it collects.
    fb::Statement sueloCaja(&sesion.BaseDatos, &sesion.IBTransaccion);
    sueloCaja.setSql(QStringLiteral(
        "SELECT LCAJA.SOPOR_REPER_LCAJA, BIVA.CLASEIVA_BIVA, BIVA.ID_TABLAIVA_BIVA, LCAJA.PORCENTAJEIVA_LCAJA, "
        "SUM(LCAJA.BASEIMPONIBLE_LCAJA), SUM(LCAJA.IMPORTEIVA_LCAJA) FROM LIBROCAJA LCAJA "
        "LEFT OUTER JOIN BASESLIBROIVA BIVA ON (LCAJA.ID_BASELIBROIVA_LCAJA = BIVA.IDBASESLIBROIVA_BIVA) "
        "GROUP BY 1, 2, 3, 4"));
    TFormModelo390 ventana(datos);
    ventana.show();
    QApplication::processEvents();
    // The floor and the new return take turns, so that a change in the
    // machine's load while they run weighs on both alike.
    std::vector<double> tiemposSuelo, tiemposCarga;
    for (int i = 0; i < Repeticiones; ++i) {
        QElapsedTimer t;
        t.start();
        suelo.execute();
        if (criterioCaja)
            sueloCaja.execute();
        tiemposSuelo.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        ventana.qvBotonNuevaLiquidacionClick();
        QApplication::processEvents();
        tiemposCarga.push_back(t.nsecsElapsed() / 1e6);
    }
    ventana.close();

    return {mediana(tiemposCarga), mediana(tiemposSuelo)};
}

void informar(const QString &ruta, int asientos, bool criterioCaja, bool mostrarIndices, long memoria)
{
    const Tiempos t = medir(ruta, criterioCaja, mostrarIndices);
    std::printf("%9d entries, %-14s: Nueva Liquidación %9.1f ms   floor %9.1f ms   ratio %5.2f   "
                "(median of %d)   peak memory of one new return %7.1f MiB\n",
                asientos, criterioCaja ? "cash criterion" : "general regime", t.carga, t.suelo, t.carga / t.suelo,
                Repeticiones, memoria / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PreguntasBench preguntas;
    const QStringList argumentos = app.arguments();
    const QString orden = argumentos.value(1);
    if ((orden == QLatin1String("--una") && argumentos.size() == 3)
        || (orden == QLatin1String("--preparar") && argumentos.size() == 5)) {
        // The upgrade writes its logs into the program folder.
        const QString carpeta = orden == QLatin1String("--una") ? QFileInfo(argumentos[2]).absolutePath()
                                                                : QDir(argumentos[2]).absolutePath();
        places::setProgramFolder(carpeta + QLatin1Char('/'));
        try {
            if (orden == QLatin1String("--una"))
                std::printf("%ld\n", unaLiquidacion(argumentos[2]));
            else
                empresa(argumentos[2], argumentos[3].toInt(), argumentos[4] == QLatin1String("1"));
            return 0;
        } catch (const fb::Error &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        return 1;
    }
    const QString carpeta = argumentos.size() > 1 ? argumentos[1] : QDir::current().filePath(QStringLiteral("bench-data"));
    std::vector<int> tamanos;
    for (int i = 2; i < argumentos.size(); ++i)
        tamanos.push_back(argumentos[i].toInt());
    if (tamanos.empty())
        tamanos = {10000, 100000, 1000000};
    QDir().mkpath(carpeta);
    // The upgrade writes its logs into the program folder.
    places::setProgramFolder(QDir(carpeta).absolutePath() + QLatin1Char('/'));

    try {
        // The companies are made and the memory measured in children before
        // this process opens any database.
        struct Caso {
            int asientos;
            bool criterioCaja;
            QString ruta;
            long memoria;
        };
        std::vector<Caso> casos;
        for (int asientos : tamanos) {
            for (bool criterioCaja : {false, true}) {
                hijo({QStringLiteral("--preparar"), carpeta, QString::number(asientos),
                      criterioCaja ? QStringLiteral("1") : QStringLiteral("0")},
                     true);
                casos.push_back({asientos, criterioCaja, rutaEmpresa(carpeta, asientos, criterioCaja), 0});
            }
        }
        for (Caso &c : casos)
            c.memoria = hijo({QStringLiteral("--una"), c.ruta}, false).trimmed().toLong();
        std::printf("floor: one aggregate query over the VAT book (and, under the cash criterion, one over "
                    "the cash book)\n");
        bool primero = true;
        for (const Caso &c : casos) {
            informar(c.ruta, c.asientos, c.criterioCaja, primero, c.memoria);
            primero = false;
        }
    } catch (const fb::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.details()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
