/*
 * Gives the form-template maintenance window its fixed description and nothing more. The shared
 * template maintenance base reads the columns, type names, SQL, tabs and texts from it and does
 * all the work. The global window pointer starts null.
 */
#include "printing/MantenimientoFormularios.h"

#include "app/ModuloDatos.h"
#include "printing/ModuloDatosInformes.h"

TFormMantenimientoFormularios *FormMantenimientoFormularios = nullptr;

const DescripcionPlantillas &TFormMantenimientoFormularios::Descripcion()
{
    // Built once, on the first call, and shared by every window of this class, since the base
    // keeps a reference to it. Type 349 is named "Modelo 349" and any other type "Libre". The two
    // tabs cover type 0 alone ([0, 1)) and type 349 alone ([349, 350)), so a template of any other
    // type falls to the initial tab when a tab is looked up by its type.
    static const DescripcionPlantillas d{
        true,
        QStringLiteral("TFormMantenimientoFormularios"),
        QStringLiteral("Mantenimiento de formularios"),
        QStringLiteral("Editor de Formularios"),
        QStringLiteral("IDFORMULARIOS"),
        QStringLiteral("TIPOFORMULARIO"),
        QStringLiteral("FORMULARIO"),
        QStringLiteral("NombreTipoDocumento"),
        QStringLiteral("Tipo de Formulario"),
        [](int Tipo) { return Tipo == 349 ? QStringLiteral("Modelo 349") : QStringLiteral("Libre"); },
        {QStringLiteral("SELECT DISTINCT TipoFormulario"), QStringLiteral("FROM FORMULARIOS")},
        {QStringLiteral("SELECT nombre, IDFORMULARIOS,TipoFormulario"), QStringLiteral("FROM formularios"),
         QStringLiteral("WHERE (tipoformulario = :ParTipoFormulario)"), QStringLiteral("AND ") + SinFilaReservada(QStringLiteral("IDFORMULARIOS")),
         QStringLiteral("ORDER BY nombre")},
        QStringLiteral("ParTipoFormulario"),
        QStringLiteral("Formularios"),
        {
            {QStringLiteral("Formularios Libres"), QStringLiteral("WHERE (TipoFormulario = 0)"), 0, 1},
            {QStringLiteral("Tipos de Formularios"), QStringLiteral("WHERE (TipoFormulario = 349)"), 349, 350},
        },
        1,
        QStringLiteral("Exportación Global"),
        QStringLiteral("Nuevo formulario"),
        QStringLiteral("Elimina el formulario actual"),
        QStringLiteral("No hay un formulario definido"),
        QStringLiteral("Debe crear un formulario desde la plantilla estándar o bien,\r\n"
                       "copiarlo desde otra plantilla y guardarlo."),
        QStringLiteral("Debe seleccionar un tipo de formulario ..."),
        QStringLiteral("73mantenimientodeformularios.htm"),
    };
    return d;
}

// Works on the program's shared data modules Datos and DatosInformes, which are dereferenced here
// and so must already exist.
TFormMantenimientoFormularios::TFormMantenimientoFormularios(QWidget *parent)
    : TFormMantenimientoFormularios(*Datos, *DatosInformes, parent)
{
}

TFormMantenimientoFormularios::TFormMantenimientoFormularios(TDatos &Datos, TDatosInformes &Informes,
                                                             QWidget *parent)
    : TFormMantenimientoPlantillas(Descripcion(), Datos, Informes, parent)
{
}
