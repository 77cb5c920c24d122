/*
 * Holds the program's built-in form templates and writes those of one upgrade version into
 * FORMULARIOS. Each template's document is read from the program's resources. The template is
 * skipped when a row of that name already exists, and otherwise inserted. Each insert is committed
 * with commitRetaining, so the same transaction serves the next template. A failure rolls back
 * only that template's work and becomes one error line, and the loop goes on.
 */
#include "app/PlantillasPrograma.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QFile>

const QList<PlantillaPrograma> &PlantillasPrograma()
{
    // A function-local static, built once on the first call; Version is compared as exact text
    // with the upgrade position.
    static const QList<PlantillaPrograma> plantillas = {
        {QStringLiteral("261215"), QStringLiteral("Borrador Modelo 349"), 349,
         QStringLiteral(":/plantillas/Borrador349.xml"),
         QStringLiteral("Hoja-resumen y relación de operadores y rectificaciones, 13 líneas por hoja.")},
    };
    return plantillas;
}

QStringList InstalarPlantillasPrograma(fb::Database &BaseDatos, fb::Transaction &Transaccion, const QString &Version,
                                       int Usuario, const QDateTime &Ahora)
{
    QStringList errores;
    for (const PlantillaPrograma &p : PlantillasPrograma()) {
        if (p.Version != Version)
            continue;
        try {
            QFile recurso(p.Recurso);
            if (!recurso.open(QIODevice::ReadOnly))
                throw std::runtime_error("el programa no tiene el documento de la plantilla");
            const QByteArray documento = recurso.readAll();
            // Started only after the resource was read, so a template missing from the resources
            // fails before any database work.
            Transaccion.ensureStarted();
            fb::Statement existe(&BaseDatos, &Transaccion);
            existe.setSql(QStringLiteral("SELECT COUNT(*) FROM FORMULARIOS WHERE NOMBRE = :NOMBRE"));
            existe.setParam(QStringLiteral("NOMBRE"), p.Nombre);
            existe.execute();
            // COUNT(*) without grouping returns exactly one row, so front() has a row to read; any
            // count above zero leaves the existing template untouched.
            if (existe.rows().front().at(0).toInt() > 0)
                continue;
            fb::Statement insertar(&BaseDatos, &Transaccion);
            insertar.setSql(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, FORMULARIO, OBSERVACIONES, "
                                           "TIPOFORMULARIO, FECHAALTA, ID_USUARIOALTA) VALUES (GEN_ID(GENIDFORMULARIOS, "
                                           "1), :NOMBRE, :DOCUMENTO, :OBSERVACIONES, :TIPO, :FECHA, :USUARIO)"));
            insertar.setParam(QStringLiteral("NOMBRE"), p.Nombre);
            insertar.setParam(QStringLiteral("DOCUMENTO"), documento);
            insertar.setParam(QStringLiteral("OBSERVACIONES"), p.Observaciones);
            insertar.setParam(QStringLiteral("TIPO"), p.Tipo);
            insertar.setParam(QStringLiteral("FECHA"), Ahora);
            insertar.setParam(QStringLiteral("USUARIO"), Usuario);
            insertar.execute();
            Transaccion.commitRetaining();
        } catch (const std::exception &e) {
            // Rolls back only when the transaction is active, since the error may have come before
            // ensureStarted ran.
            if (Transaccion.active())
                Transaccion.rollbackRetaining();
            errores << QStringLiteral("%1: %2").arg(p.Nombre, QString::fromUtf8(e.what()));
        }
    }
    return errores;
}
