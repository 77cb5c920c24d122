/*
 * Describes a list of LIBROIVA rows from one table of columns. That table gives the query's fields
 * with their labels, widths and masks, the SQL's select and group lists, each column's WHERE
 * origin and the grid's column specs. PrepararConsultaFacturasLibroIva sets up a query for the
 * invoices of one return. LineasFacturasLibroIva can also give the text for a period's invoices
 * that no return holds yet. A row added to the table reaches the fields, the select list and the
 * grouping together.
 */
#include "app/ConsultaFacturasLibroIva.h"

#include "app/FormatoNumerico.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/Field.h"

#include <algorithm>

namespace {

using T = ds::FieldType;

// A column of the list: its select expression, its type, the label, the
// width and mask the grid shows, and whether the grid shows it.
struct Columna {
    const char *nombre;
    // Goes into the select list as written, alias included. The text before its first space is its
    // GROUP BY item and its origin; an expression beginning with MIN( is left out of the grouping.
    const char *expresion;
    T tipo;
    int longitud;
    const char *etiqueta;
    int ancho;
    const char *mascara;
    bool visible;
};

// Rows with an empty label and width 0 are hidden fields the query still reads. This order is the
// order of the fields and of the select list.
const Columna columnas[] = {
    {"IDLIBROIVA_LIVA", "LIBROIVA.IDLIBROIVA_LIVA", T::Integer, 0, "", 0, "", false},
    {"SOPOR_REPER_LIVA", "LIBROIVA.SOPOR_REPER_LIVA", T::String, 1, "Tipo", 15, "", false},
    {"CONTRAPARTIDA_LIVA", "LIBROIVA.CONTRAPARTIDA_LIVA", T::String, 12, "", 0, "", false},
    {"SERIE_LIVA", "LIBROIVA.SERIE_LIVA", T::String, 4, "Serie", 4, "", true},
    {"NUMERO_LIVA", "LIBROIVA.NUMERO_LIVA", T::String, 35, "Número", 10, "", true},
    {"FECHAFACTURA_LIVA", "LIBROIVA.FECHAFACTURA_LIVA", T::DateTime, 0, "Fecha Factura", 12, "dd/mm/yyyy", true},
    {"SUMBASEIMPONIBLE_LIVA", "LIBROIVA.SUMBASEIMPONIBLE_LIVA", T::Float, 0, "Base Imponible", 15, "#,##0.00", true},
    {"SUMIMPORTEIVA_LIVA", "LIBROIVA.SUMIMPORTEIVA_LIVA", T::Float, 0, "Importe Iva", 15, "#,##0.00", true},
    {"SUMIMPORTERECARGO_LIVA", "LIBROIVA.SUMIMPORTERECARGO_LIVA", T::Float, 0, "Importe Recargo", 15, "#,##0.00",
     false},
    {"TOTALFACTURA_LIVA", "LIBROIVA.TOTALFACTURA_LIVA", T::Float, 0, "Total Factura", 15, "#,##0.00", true},
    {"PERIODOLIQUIDACION_LIVA", "LIBROIVA.PERIODOLIQUIDACION_LIVA", T::Integer, 0, "", 0, "", false},
    {"FECHAALTA_LIVA", "LIBROIVA.FECHAALTA_LIVA", T::DateTime, 0, "", 0, "", false},
    {"FECHAMODIFICACION_LIVA", "LIBROIVA.FECHAMODIFICACION_LIVA", T::DateTime, 0, "", 0, "", false},
    {"NOMBRECUENTA_LIVA", "LIBROIVA.NOMBRECUENTA_LIVA", T::String, 50, "Nombre", 35, "", true},
    {"RECARGOSN_LIVA", "LIBROIVA.RECARGOSN_LIVA", T::Integer, 0, "", 0, "", false},
    {"ESTADO_LIVA", "LIBROIVA.ESTADO_LIVA", T::String, 1, "", 0, "", false},
    {"CLASEIVA_BIVA", "MIN(BASES.CLASEIVA_BIVA) AS CLASEIVA_BIVA", T::Integer, 0, "", 0, "", false},
    {"USUARIOALTA", "UA.USUARIO_USU AS USUARIOALTA", T::String, 50, "Usuario de Alta", 35, "", false},
    {"USUARIOMODIFICACION", "UM.USUARIO_USU AS USUARIOMODIFICACION", T::String, 50, "Usuario de Modificación", 35,
     "", false},
};

// The grid's columns, in its order.
const char *const rejilla[] = {"SERIE_LIVA",         "NUMERO_LIVA",           "FECHAFACTURA_LIVA",
                               "NOMBRECUENTA_LIVA",  "SUMBASEIMPONIBLE_LIVA", "SUMIMPORTEIVA_LIVA",
                               "TOTALFACTURA_LIVA"};

const Columna *columna(const QString &nombre)
{
    // Names match ignoring case; nullptr when no column has the name.
    for (const Columna &c : columnas)
        if (nombre.compare(QLatin1String(c.nombre), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Amounts in the program's format with the column's mask.
void importeGetText(ds::Field &Sender, QString &Text, bool)
{
    // A null amount shows as empty text rather than zero; the last argument is not used.
    Text = Sender.isNull() ? QString() : FormatearNumero(Sender.displayFormat(), Sender.asFloat());
}

} // namespace

void PrepararConsultaFacturasLibroIva(TqvIBQuery &Consulta)
{
    // Adds one field per column in table order. The SQL it sets expects :ParTipoIva and
    // :ParIdModelo.
    Consulta.setObjectName(QStringLiteral("qFacturasLibroIva"));
    for (const Columna &c : columnas) {
        ds::Field &campo = Consulta.addField(QString::fromLatin1(c.nombre), c.tipo, c.longitud);
        campo.setDisplayLabel(QString::fromUtf8(c.etiqueta));
        campo.setDisplayWidth(c.ancho);
        campo.setDisplayFormat(QString::fromLatin1(c.mascara));
        campo.setVisible(c.visible);
        if (c.tipo == T::Float)
            campo.onGetText = importeGetText;
    }
    Consulta.setSql(LineasFacturasLibroIva(false));
}

QStringList LineasFacturasLibroIva(bool Excluidas, const QString &Orden)
{
    QStringList seleccion;
    QStringList agrupacion;
    for (const Columna &c : columnas) {
        const QString expresion = QString::fromLatin1(c.expresion);
        seleccion << expresion;
        // Every other item is grouped without its alias: "UA.USUARIO_USU AS USUARIOALTA" groups by
        // UA.USUARIO_USU. Rows that differ only in their joined BASES rows therefore collapse, and
        // only an aggregate starting with MIN( may be added without being grouped.
        if (!expresion.startsWith(QLatin1String("MIN(")))
            agrupacion << expresion.section(QLatin1Char(' '), 0, 0);
    }
    QStringList lineas{QStringLiteral("SELECT ") + seleccion.join(QStringLiteral(", ")),
                       QStringLiteral("FROM LIBROIVA LIBROIVA"),
                       QStringLiteral("LEFT OUTER JOIN BASESLIBROIVA BASES ON (LIBROIVA.IDLIBROIVA_LIVA = "
                                      "BASES.ID_LIBROIVA_BIVA)"),
                       QStringLiteral("LEFT OUTER JOIN USUARIOS UA ON (UA.IDUSUARIOS_USU = "
                                      "LIBROIVA.ID_USUARIOALTA_LIVA)"),
                       QStringLiteral("LEFT OUTER JOIN USUARIOS UM ON (UM.IDUSUARIOS_USU = "
                                      "LIBROIVA.ID_USUARIOMODIFICACION_LIVA)"),
                       QStringLiteral("WHERE (LIBROIVA.DEDUCIBLESN_LIVA = 1) AND (LIBROIVA.TIPOX_LIVA = 0)"),
                       QStringLiteral("AND (LIBROIVA.SUMBASEIMPONIBLE_LIVA <> 0) AND (BASES.CLASEIVA_BIVA = 5)"),
                       QStringLiteral("AND (LIBROIVA.SOPOR_REPER_LIVA = :ParTipoIva)")};
    // With Excluidas, the list holds invoices dated from :ParFechaDesde up to, but not including,
    // :ParFechaHasta that no return holds yet. Otherwise it holds those of return :ParIdModelo.
    // Orden replaces the default order exactly as given.
    if (Excluidas) {
        lineas << QStringLiteral("AND (LIBROIVA.FECHAFACTURA_LIVA >= :ParFechaDesde) AND "
                                 "(LIBROIVA.FECHAFACTURA_LIVA < :ParFechaHasta)")
               << QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA IS NULL)");
    } else {
        lineas << QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA = :ParIdModelo)");
    }
    lineas << QStringLiteral("GROUP BY ") + agrupacion.join(QStringLiteral(", "))
           << QStringLiteral("ORDER BY %1;")
                  .arg(Orden.isEmpty() ? QStringLiteral("LIBROIVA.SERIE_LIVA, LIBROIVA.NUMERO_LIVA") : Orden);
    return lineas;
}

QString OrigenFacturaLibroIva(const QString &Campo)
{
    const Columna *c = columna(Campo);
    if (!c)
        return QString();
    const QString expresion = QString::fromLatin1(c->expresion);
    // Empty for an unknown column or an aggregate. An aliased column gives the expression before
    // its alias, so USUARIOALTA gives UA.USUARIO_USU.
    return expresion.contains(QLatin1Char('(')) ? QString() : expresion.section(QLatin1Char(' '), 0, 0);
}

QStringList ColumnasRejillaFacturasLibroIva()
{
    QStringList lista;
    for (const char *nombre : rejilla) {
        // Each name in rejilla must be in columnas, because c is used unchecked. "Base Imponible"
        // has 14 characters, so width 15 becomes max(15, 17) = 17, giving
        // "SUMBASEIMPONIBLE_LIVA\t17\tBase Imponible\tT".
        const Columna *c = columna(QString::fromLatin1(nombre));
        // Wide enough for the whole title.
        const QString titulo = QString::fromUtf8(c->etiqueta);
        lista << QStringLiteral("%1\t%2\t%3\tT")
                     .arg(QString::fromLatin1(c->nombre))
                     .arg(std::max<int>(c->ancho, titulo.size() + 3))
                     .arg(titulo);
    }
    return lista;
}
