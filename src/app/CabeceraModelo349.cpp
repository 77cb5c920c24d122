/*
 * Generates the SQL that keeps a Modelo 349 header's counts and totals equal to its stored lines.
 * One table of four total columns, each with its aggregate and its line table, feeds both
 * statements. RecuentoCabecera349 recomputes them for the header :IDMODELO349, and
 * ModificacionCabecera349 writes the other columns while recomputing the totals in the same
 * statement. The header's key is always the first entry of ColumnasModelo349.
 */
#include "app/CabeceraModelo349.h"

#include "app/ColumnasModelo349.h"

#include <QStringList>

namespace {

// A count or total of the header and how the stored lines give it.
struct Total {
    const char *columna;
    const char *valor;
    const char *tabla;
};

const Total totales[] = {
    {"NUM_TOTAL_OPER_INTRA_349", "COUNT(*)", "OPE_INTRACOMUNITARIAS_MOD_349"},
    {"IMPORTE_OPER_INTRA_349", "SUM(L.BASE_IMPONIBLE_349)", "OPE_INTRACOMUNITARIAS_MOD_349"},
    {"NUM_TOTAL_OPER_INTRA_RECT_349", "COUNT(*)", "RECTIFICA_PERI_ANTE_MOD_349"},
    {"IMPORTE_RECTIFICACIONES_349", "SUM(L.RECT_BASEIMPONIBLE_RECTIFIC_349)", "RECTIFICA_PERI_ANTE_MOD_349"},
};

const Total *totalDe(const QString &columna)
{
    for (const Total &t : totales)
        if (columna == QLatin1String(t.columna))
            return &t;
    return nullptr;
}

QString recuento(const Total &t, const QString &clave)
{
    // COALESCE gives 0 where a SUM finds no lines; each subquery ties the lines to the header row
    // being updated through ID_MODELO_349.
    return QStringLiteral("%1 = COALESCE((SELECT %2 FROM %3 L WHERE L.ID_MODELO_349 = MODELO_349.%4), 0)")
        .arg(QLatin1String(t.columna), QLatin1String(t.valor), QLatin1String(t.tabla), clave);
}

} // namespace

QStringList TotalesCabecera349()
{
    QStringList columnas;
    for (const Total &t : totales)
        columnas << QLatin1String(t.columna);
    return columnas;
}

QString RecuentoCabecera349()
{
    const QString clave = QString::fromLatin1(ColumnasModelo349.front().nombre);
    QStringList asignaciones;
    for (const Total &t : totales)
        asignaciones << recuento(t, clave);
    return QStringLiteral("UPDATE MODELO_349 SET %1 WHERE %2 = :IDMODELO349").arg(asignaciones.join(QStringLiteral(", ")), clave);
}

QString ModificacionCabecera349()
{
    const QString clave = QString::fromLatin1(ColumnasModelo349.front().nombre);
    QStringList asignaciones;
    // The row is matched by its old values; IS NOT DISTINCT FROM makes two nulls compare equal,
    // which = would not.
    QStringList comoSeLeyo{clave + QStringLiteral(" = :OLD_") + clave};
    for (const ColumnaModelo349 &c : ColumnasModelo349.subspan(1)) {
        const QString columna = QString::fromLatin1(c.nombre);
        // A total column gets neither a parameter nor an old-value check.
        if (const Total *t = totalDe(columna)) {
            asignaciones << recuento(*t, clave);
            continue;
        }
        asignaciones << columna + QStringLiteral(" = :") + columna;
        comoSeLeyo << columna + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + columna;
    }
    return QStringLiteral("UPDATE MODELO_349 SET %1 WHERE %2")
        .arg(asignaciones.join(QStringLiteral(", ")), comoSeLeyo.join(QStringLiteral(" AND ")));
}
