/*
 * Imports report templates listed in a folder's index files into their tables, one family after
 * the other. For each family the parsed records are walked with three statements prepared once on
 * the shared transaction. Each selected record's document is loaded, then looked up by name to
 * choose between update and insert. Failures of a single record become lines in the result, and
 * the loop goes on. Database exceptions, and an index that exists but cannot be opened, propagate
 * to the caller.
 */
#include "app/ImportacionPlantillas.h"

#include "app/RegistroPlantilla.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/report/ReportFile.h"
#include "platform/system/PlaceError.h"
#include "platform/system/Places.h"

#include <QFile>

namespace {

// Names pasted into the SQL text for one family: the index file, table, key column, document
// column, type column and key generator.
struct Familia {
    const char *indice;
    const char *tabla;
    const char *clave;
    const char *documento;
    const char *tipo;
    const char *generador;
};
const Familia kFamilias[] = {
    {"Formularios.QRX", "FORMULARIOS", "IDFORMULARIOS", "FORMULARIO", "TIPOFORMULARIO", "GENIDFORMULARIOS"},
    {"Listados.QRX", "LISTADOS", "IDLISTADOS", "LISTADO", "TIPOLISTADO", "GENIDLISTADOS"},
};

QByteArray leerFichero(const QString &Ruta)
{
    QFile fichero(Ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        throw PlaceError(QStringLiteral("no se puede leer %1: %2").arg(Ruta, fichero.errorString()));
    return fichero.readAll();
}

void importarFamilia(fb::Database &BaseDatos, fb::Transaction &Transaccion, const QString &Carpeta, const Familia &f,
                     int Usuario, const QDateTime &Ahora, ResultadoImportacion &Resultado)
{
    const QString indice = Carpeta + QLatin1Char('/') + QLatin1String(f.indice);
    // A family without an index adds neither records nor error lines.
    if (!QFile::exists(indice))
        return;
    QStringList errores;
    // Parse errors do not stop the family: whatever records were returned are still imported, and
    // each error is prefixed with the index name.
    const QList<TRegistro> registros = LeerIndicePlantillas(leerFichero(indice), errores);
    for (const QString &e : errores)
        Resultado.Errores.append(QStringLiteral("%1, %2").arg(QLatin1String(f.indice), e));

    const QString tabla = QLatin1String(f.tabla);
    const QString clave = QLatin1String(f.clave);
    fb::Statement buscar(&BaseDatos, &Transaccion);
    buscar.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE NOMBRE = :NOMBRE ORDER BY %1").arg(clave, tabla));
    fb::Statement insertar(&BaseDatos, &Transaccion);
    insertar.setSql(QStringLiteral("INSERT INTO %1 (%2, NOMBRE, %3, OBSERVACIONES, %4, FECHAALTA, ID_USUARIOALTA) "
                                   "VALUES (GEN_ID(%5, 1), :NOMBRE, :DOCUMENTO, :OBSERVACIONES, :TIPO, :FECHA, :USUARIO)")
                        .arg(tabla, clave, QLatin1String(f.documento), QLatin1String(f.tipo), QLatin1String(f.generador)));
    fb::Statement modificar(&BaseDatos, &Transaccion);
    modificar.setSql(QStringLiteral("UPDATE %1 SET NOMBRE = :NOMBRE, %2 = :DOCUMENTO, OBSERVACIONES = :OBSERVACIONES, "
                                    "%3 = :TIPO, FECHAMODIFICACION = :FECHA, ID_USUARIOMODIFICACION = :USUARIO "
                                    "WHERE %4 = :ID")
                         .arg(tabla, QLatin1String(f.documento), QLatin1String(f.tipo), clave));

    int numero = 0;
    for (const TRegistro &r : registros) {
        ++numero;
        if (!r.Seleccionado)
            continue;
        QByteArray documento;
        try {
            // Only a document beside the index (a bare file name), and only
            // one that loads as a template of ours.
            documento = report::readTemplateFile(places::fileInFolder(Carpeta, r.NombreFichero));
        } catch (const std::exception &e) {
            Resultado.Errores.append(QStringLiteral("%1, plantilla \"%2\" (documento \"%3\"): %4")
                                         .arg(QLatin1String(f.indice), r.NombreFL, r.NombreFichero,
                                              QString::fromUtf8(e.what())));
            continue;
        }
        // Makes sure the transaction is running before this record's lookup and write.
        Transaccion.ensureStarted();
        buscar.setParam(QStringLiteral("NOMBRE"), r.NombreFL);
        buscar.execute();
        // Names match exactly. When several rows share a name, ordering by the key makes the
        // lowest key the one updated.
        fb::Statement &escribir = buscar.rows().empty() ? insertar : modificar;
        if (&escribir == &modificar)
            modificar.setParam(QStringLiteral("ID"), buscar.rows().front().at(0));
        escribir.setParam(QStringLiteral("NOMBRE"), r.NombreFL);
        escribir.setParam(QStringLiteral("DOCUMENTO"), documento);
        escribir.setParam(QStringLiteral("OBSERVACIONES"), r.Notas);
        escribir.setParam(QStringLiteral("TIPO"), r.Tipo);
        escribir.setParam(QStringLiteral("FECHA"), Ahora);
        escribir.setParam(QStringLiteral("USUARIO"), Usuario);
        escribir.execute();
        // Each record is committed on its own while the transaction stays open, so a database
        // error on a later record leaves the earlier ones stored.
        Transaccion.commitRetaining();
        ++Resultado.Importadas;
    }
}

} // namespace

ResultadoImportacion ImportarPlantillas(fb::Database &BaseDatos, fb::Transaction &Transaccion, const QString &Carpeta,
                                        int Usuario, const QDateTime &Ahora)
{
    ResultadoImportacion resultado;
    // Formularios is processed before Listados, and both add to the same result.
    for (const Familia &f : kFamilias)
        importarFamilia(BaseDatos, Transaccion, Carpeta, f, Usuario, Ahora, resultado);
    return resultado;
}
