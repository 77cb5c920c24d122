#include "modelo390/ConfirmacionModelo390.h"

#include "app/Constantes.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatosModelo390.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDir>

#include <exception>

namespace {

constexpr int Paginas[] = {1, 2, 3, 4, 6, 7};

void ejecutar(TqvIBDataSet &Pagina, const QString &Sql, bool ConValores)
{
    fb::Statement s(Pagina.database(), Pagina.transaction());
    s.setSql(Sql);
    if (ConValores) {
        // Empty texts are stored as NULL, as every post of the program does
        // (a page browsing holds its row as it was read).
        if (ds::isEditState(Pagina.state()))
            Pagina.LimpiarFieldsString();
        s.prepare();
        for (const QString &nombre : s.paramNames())
            s.setParam(nombre, Pagina.fieldByName(nombre).value());
    }
    s.execute();
}

} // namespace

// Two programs confirming at once would each see the tables without the
// other's uncommitted rows (nothing to conflict with when they are empty)
// and both insert a return. So the confirmation first takes the row with
// which the schema upgrade recorded the page tables (the company's rows in a
// database without it): held until the commit or the rollback, it lets one
// confirmation through at a time. The transaction does not wait, so the
// other one fails at once with the engine's lock conflict.
void ReservarDeclaracionModelo390(fb::Database &BaseDatos, fb::Transaction &Transaccion)
{
    fb::Statement version(&BaseDatos, &Transaccion);
    version.setSql(QStringLiteral("SELECT VER FROM BDN7 WHERE VER = :VER WITH LOCK"));
    version.setParam(QStringLiteral("VER"), VersionTablasModelo390.toInt());
    version.execute();
    if (!version.rows().empty())
        return;
    fb::Statement empresa(&BaseDatos, &Transaccion);
    empresa.setSql(QStringLiteral("SELECT NOMBRE_EMP FROM EMPRESAS WITH LOCK"));
    empresa.execute();
}

DatosFicheroModelo390 LeerDeclaracionGuardada(TDatosModelo390 &Datos)
{
    DatosFicheroModelo390 filas;
    for (int p : Paginas) {
        TqvIBDataSet &pagina = Datos.PaginaModelo390(p);
        fb::Statement s(pagina.database(), pagina.transaction());
        s.setSql(QStringLiteral("SELECT * FROM MODELO390_P%1").arg(p));
        s.execute();
        QVariantMap columnas;
        if (!s.rows().empty()) {
            const fb::Row &fila = s.rows().front();
            for (int c = 0; c < s.columns().size(); ++c)
                columnas.insert(s.columns()[c].alias.isEmpty() ? s.columns()[c].name : s.columns()[c].alias,
                                fila.value(c));
        }
        filas.setPagina(p, columnas);
    }
    ds::DataSet *empresa = Datos.EmpresaModelo390();
    filas.setEntidad(empresa && empresa->active()
                     && empresa->fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() == QLatin1String("J"));
    return filas;
}

std::optional<QString> ConfirmarPaginasModelo390(TDatosModelo390 &Datos, const EscritorFicheroModelo390 &Escritor,
                                                 DatosFicheroModelo390 *Leida)
{
    TqvIBDataSet &p1 = Datos.tModelo390_P1;
    if (!p1.active() || (!ds::isEditState(p1.state()) && p1.isEmpty()))
        throw ErrorModelo390("No hay ninguna declaración que confirmar: pulse \"Nueva Liquidación\" para "
                             "crearla.");

    std::optional<FicheroAgencia> fichero;
    {
        // Any error rolls the pages' work back, the datasets staying open.
        fb::TransactionGuard guarda(*p1.transaction(), fb::TransactionGuard::Mode::Retaining);
        ReservarDeclaracionModelo390(*p1.database(), *p1.transaction());
        // Held by the reservation, the tables cannot change until the commit.
        if (Leida) {
            DatosFicheroModelo390 guardada = LeerDeclaracionGuardada(Datos);
            if (!(guardada == *Leida))
                throw DeclaracionCambiada(std::move(guardada));
        }
        // Every page replaces its table's row with the one on screen, edited
        // or not: the return stored is the window's, whole, never a mix of
        // its pages and those of a return another user stored.
        for (int p : Paginas) {
            TqvIBDataSet &pagina = Datos.PaginaModelo390(p);
            ejecutar(pagina, pagina.deleteSql(), false);
            if (ds::isEditState(pagina.state()) || !pagina.isEmpty())
                ejecutar(pagina, pagina.insertSql(), true);
        }
        DatosFicheroModelo390 guardada = LeerDeclaracionGuardada(Datos);
        if (Escritor)
            fichero.emplace(Escritor(guardada));
        guarda.commit();
        if (Leida)
            *Leida = std::move(guardada);
    }
    // The return is stored: the file takes its name now. A failure here
    // cannot undo the commit, and the message says both.
    QString errorFichero;
    if (fichero) {
        try {
            fichero->Confirmar();
        } catch (const std::exception &e) {
            errorFichero = QString::fromUtf8(e.what());
        }
    }

    // The pages show what is stored now.
    for (int p : Paginas) {
        TqvIBDataSet &pagina = Datos.PaginaModelo390(p);
        if (ds::isEditState(pagina.state()))
            pagina.cancel();
        pagina.close();
        pagina.open();
    }
    if (!errorFichero.isEmpty())
        throw ErrorModelo390(QStringLiteral("La declaración se ha guardado, pero no se ha podido grabar el fichero "
                                            "para la Agencia Tributaria:\r\n%1")
                                 .arg(errorFichero)
                                 .toStdString());
    if (fichero)
        return fichero->Ruta();
    return std::nullopt;
}

void AvisoDeclaracionCambiada()
{
    AvisoRegistroCambiado(
        QStringLiteral("Otro usuario ha guardado esta declaración después de que esta ventana la leyera: no se ha "
                       "guardado nada ni se ha grabado ningún fichero, y lo tecleado sigue en pantalla.\r"
                       "Para ver la declaración guardada, cierre la ventana y vuelva a abrirla; si confirma de "
                       "nuevo, la de esta ventana sustituirá a la guardada."));
}

QString TextoConfirmacionSinGuardar(const QString &Ruta)
{
    return QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de ella: la "
                          "declaración guardada y el fichero para la Agencia Tributaria\r\n%1\r\nsiguen como "
                          "estaban antes de esa confirmación.")
        .arg(QDir::toNativeSeparators(Ruta));
}
