/*
 * Builds a dataset's insert, update and delete statements for one table keyed by a single column.
 */
#include "app/SentenciasTabla.h"

#include "components/qvIBDataSet.h"

// Columns A and B with the prefix ":" give ":A, :B".
QString ListaColumnas(const QStringList &columnas, const QString &prefijo)
{
    QStringList partes;
    for (const QString &c : columnas)
        partes << prefijo + c;
    return partes.join(QStringLiteral(", "));
}

void SentenciasTabla(TqvIBDataSet &dataSet, const QString &tabla, const QString &clave, const QStringList &todas,
                     const QStringList &modificables)
{
    QStringList asignaciones;
    // The row as this program read it: another user's change since then
    // makes the update find nothing rather than be written over.
    QStringList comoSeLeyo{clave + QStringLiteral(" = :OLD_") + clave};
    for (const QString &c : modificables) {
        asignaciones << c + QStringLiteral(" = :") + c;
        // IS NOT DISTINCT FROM treats two NULLs as equal, so a column read as NULL still matches.
        comoSeLeyo << c + QStringLiteral(" IS NOT DISTINCT FROM :OLD_") + c;
    }
    // Inserts write every column in todas; updates set only the modifiable ones.
    dataSet.setInsertSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(tabla, ListaColumnas(todas), ListaColumnas(todas, QStringLiteral(":"))));
    dataSet.setModifySql(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(tabla, asignaciones.join(QStringLiteral(", ")),
                                  comoSeLeyo.join(QStringLiteral(" AND "))));
    dataSet.setChecksRowAsRead(true);
    // Deletes match on the key alone, so the other columns read earlier are not compared.
    dataSet.setDeleteSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(tabla, clave));
}
