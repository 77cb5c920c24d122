/*
 * Gives the listing-template maintenance window its fixed description: the listing columns, the
 * name "Libre" for every type, the SQL, and one tab per range of listing types. The shared
 * template maintenance base does all the work. The global window pointer starts null.
 */
#include "printing/MantenimientoListados.h"

#include "app/ModuloDatos.h"
#include "printing/ModuloDatosInformes.h"

TFormMantenimientoListados *FormMantenimientoListados = nullptr;

namespace {

// Builds a tab whose WHERE condition and range agree. For example, rango("Apuntes", 460, 500)
// yields "(TipoListado >= 460) AND (TipoListado < 500)" with Desde 460 and Hasta 500, so a listing
// of type 470 is both shown on that tab and mapped to it.
PestanaPlantillas rango(const char *titulo, int desde, int hasta)
{
    return {QString::fromUtf8(titulo),
            QStringLiteral("WHERE  (TipoListado >= %1) AND (TipoListado < %2)").arg(desde).arg(hasta), desde, hasta};
}

} // namespace

const DescripcionPlantillas &TFormMantenimientoListados::Descripcion()
{
    // Built once and shared by reference with every window of this class. The tab ranges do not
    // overlap, so each type maps to at most one tab. A type outside all of them, such as 600, maps
    // to the initial tab. With no help file, the title help buttons do nothing.
    static const DescripcionPlantillas d{
        false,
        QStringLiteral("TFormMantenimientoListados"),
        QStringLiteral("Mantenimiento de Listados"),
        QStringLiteral("Editor de Listados"),
        QStringLiteral("IDLISTADOS"),
        QStringLiteral("TIPOLISTADO"),
        QStringLiteral("LISTADO"),
        QStringLiteral("NombreTipoListado"),
        QStringLiteral("Tipo de Listado"),
        [](int) { return QStringLiteral("Libre"); },
        {QStringLiteral("SELECT DISTINCT TipoListado"), QStringLiteral("FROM LISTADOS")},
        {QStringLiteral("SELECT DISTINCT"), QStringLiteral("NOMBRE,"), QStringLiteral("OBSERVACIONES,"),
         QStringLiteral("IdListados"), QStringLiteral("FROM listados"),
         QStringLiteral("WHERE TipoListado = :ParTipoListado"), QStringLiteral("AND ") + SinFilaReservada(QStringLiteral("IDLISTADOS")),
         QStringLiteral("ORDER BY nombre")},
        QStringLiteral("ParTipoListado"),
        QStringLiteral("Nombre"),
        {
            {QStringLiteral("Listados libres"), QStringLiteral("WHERE  (TipoListado = 0)"), 0, 1},
            rango("Maestros", 100, 400),
            rango("Apuntes", 460, 500),
            rango("Cuentas Aux", 700, 800),
            rango("Cuentas de Mayor", 800, 900),
            rango("Informes Contables", 900, 950),
            rango("Cartera", 950, 1100),
            rango("Libro de Iva", 1100, 1160),
            rango("Proceso Cierre", 1200, 1300),
            rango("Modelos Oficiales A.T.", 1170, 1200),
            {QStringLiteral("Extractos"), QStringLiteral("WHERE  ((TipoListado >= 400) AND (TipoListado < 460))"),
             400, 460},
            rango("Libro IRPF", 1160, 1170),
        },
        1,
        QStringLiteral("Exportación Gobal"),
        QStringLiteral("Nuevo listado"),
        QStringLiteral("Elimina el listado actual"),
        QStringLiteral("No hay un listado definido"),
        QStringLiteral("Debe crear un listado desde la plantilla estándar o bien,\r\ndesde otra plantilla y guardarlo."),
        QStringLiteral("Debe seleccionar un tipo de Listado ..."),
        QString(),
        };
    return d;
}

// Uses the shared data modules Datos and DatosInformes, which are dereferenced here and so must
// already exist.
TFormMantenimientoListados::TFormMantenimientoListados(QWidget *parent)
    : TFormMantenimientoListados(*Datos, *DatosInformes, parent)
{
}

TFormMantenimientoListados::TFormMantenimientoListados(TDatos &Datos, TDatosInformes &Informes, QWidget *parent)
    : TFormMantenimientoPlantillas(Descripcion(), Datos, Informes, parent)
{
}
