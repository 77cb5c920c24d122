#include "app/SentenciasTabla.h"

#include "components/qvIBDataSet.h"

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
    for (const QString &c : modificables)
        asignaciones << c + QStringLiteral(" = :") + c;
    dataSet.setInsertSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(tabla, ListaColumnas(todas), ListaColumnas(todas, QStringLiteral(":"))));
    dataSet.setModifySql(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%3")
                             .arg(tabla, asignaciones.join(QStringLiteral(", ")), clave));
    dataSet.setDeleteSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%2").arg(tabla, clave));
}
