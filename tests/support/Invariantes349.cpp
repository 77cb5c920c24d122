/*
 * Checks the Modelo 349 returns stored in the company's tables against rules that must always
 * hold, running each query through the caller's Filas function. Incumplidos turns each breach into
 * one sentence, and Confirmadas snapshots every confirmed return as text. Inicio stores both, and
 * Comprobar, which needs Inicio first, fails the test only for sentences not present at the start
 * and for confirmed returns that vanished or whose snapshot changed.
 */
#include "support/Invariantes349.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const char *const operadores = "OPE_INTRACOMUNITARIAS_MOD_349";
const char *const rectificaciones = "RECTIFICA_PERI_ANTE_MOD_349";

bool mismoImporte(const QVariant &a, const QVariant &b)
{
    // Amounts count as equal when they differ by less than 0.005, so 150.004 matches 150 but
    // 150.01 does not.
    return std::fabs(a.toDouble() - b.toDouble()) < 0.005;
}

// The lines of a table of the return of key M.ID, of the invoice's operator
// (as the line shows it or as it was stored first).
QString lineaDelOperador(const char *tabla)
{
    // A line belongs to the invoice's operator when its identifier, country and name all match the
    // invoice's, either in the line's operator columns or in its origin columns. COALESCE makes a
    // NULL match an empty string on either side.
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM %1 X WHERE X.ID_MODELO_349 = L.ID_MODELO349_LIVA "
               "AND ((COALESCE(X.NIF_OPE_INTRACOMUNITARTIO_349, '') = COALESCE(L.NUM_IDENT_PAIS_RESI_LIVA, '') "
               "AND COALESCE(X.CODIGO_PAIS_349, '') = COALESCE(L.CODIGOPAIS_LIVA, '') "
               "AND COALESCE(X.NOMBRE_RAZONSOC_OPE_INTRA_349, '') = COALESCE(L.NOMBRE_LIVA, '')) "
               "OR (COALESCE(X.NIF_ORIGEN_349, '') = COALESCE(L.NUM_IDENT_PAIS_RESI_LIVA, '') "
               "AND COALESCE(X.PAIS_ORIGEN_349, '') = COALESCE(L.CODIGOPAIS_LIVA, '') "
               "AND COALESCE(X.NOMBRE_ORIGEN_349, '') = COALESCE(L.NOMBRE_LIVA, ''))))")
        .arg(QLatin1String(tabla));
}

QString texto(const QList<fb::Row> &filas)
{
    // Each row becomes its values joined by '|', and rows are joined by newlines, so Confirmadas
    // can compare a whole return as one string.
    QStringList t;
    for (const fb::Row &f : filas) {
        QStringList valores;
        for (const QVariant &v : f)
            valores << v.toString();
        t << valores.join(QLatin1Char('|'));
    }
    return t.join(QLatin1Char('\n'));
}

} // namespace

QStringList Invariantes349::Incumplidos(const Filas &filas)
{
    QStringList incumplidos;
    // Columns 2 to 5 are the counts and totals stored in the header; columns 6 to 9 are the same
    // figures computed from the two line tables.
    const QString totales =
        QStringLiteral("SELECT M.IDMODELO_349, M.PERIODO_349, COALESCE(M.NUM_TOTAL_OPER_INTRA_349, 0), "
                       "COALESCE(M.IMPORTE_OPER_INTRA_349, 0), COALESCE(M.NUM_TOTAL_OPER_INTRA_RECT_349, 0), "
                       "COALESCE(M.IMPORTE_RECTIFICACIONES_349, 0), "
                       "(SELECT COUNT(*) FROM %1 O WHERE O.ID_MODELO_349 = M.IDMODELO_349), "
                       "(SELECT COALESCE(SUM(O.BASE_IMPONIBLE_349), 0) FROM %1 O WHERE O.ID_MODELO_349 = M.IDMODELO_349), "
                       "(SELECT COUNT(*) FROM %2 R WHERE R.ID_MODELO_349 = M.IDMODELO_349), "
                       "(SELECT COALESCE(SUM(R.RECT_BASEIMPONIBLE_RECTIFIC_349), 0) FROM %2 R "
                       "WHERE R.ID_MODELO_349 = M.IDMODELO_349) FROM MODELO_349 M ORDER BY M.IDMODELO_349")
            .arg(QLatin1String(operadores), QLatin1String(rectificaciones));
    for (const fb::Row &f : filas(totales)) {
        const auto comparar = [&](const char *que, int guardado, int lineas) {
            // Compares a stored count and total (guardado, guardado+1) with the computed ones
            // (lineas, lineas+1). A header storing 3 / 150 whose lines are 2 / 150 gives one
            // sentence.
            if (f.at(guardado).toInt() != f.at(lineas).toInt() || !mismoImporte(f.at(guardado + 1), f.at(lineas + 1)))
                incumplidos << QStringLiteral("La declaración %1 (%2) guarda %3 %4 / %5 y sus líneas son %6 / %7")
                                   .arg(f.at(0).toString(), f.at(1).toString(), QLatin1String(que),
                                        f.at(guardado).toString(), f.at(guardado + 1).toString(),
                                        f.at(lineas).toString(), f.at(lineas + 1).toString());
        };
        comparar("operaciones", 2, 6);
        comparar("rectificaciones", 4, 8);
    }
    // Invoices linked to a return but held by neither an operations line nor a rectification line
    // of their operator.
    const QString sinLinea = QStringLiteral("SELECT L.IDLIBROIVA_LIVA, L.ID_MODELO349_LIVA FROM LIBROIVA L "
                                            "WHERE L.ID_MODELO349_LIVA IS NOT NULL AND NOT %1 AND NOT %2 "
                                            "ORDER BY L.IDLIBROIVA_LIVA")
                                 .arg(lineaDelOperador(operadores), lineaDelOperador(rectificaciones));
    for (const fb::Row &f : filas(sinLinea))
        incumplidos << QStringLiteral("La factura %1 está enlazada a la declaración %2 sin línea de su operador")
                           .arg(f.at(0).toString(), f.at(1).toString());
    for (const char *tabla : {operadores, rectificaciones}) {
        // Lines whose return key matches no header, counted for each missing key.
        const QString huerfanas = QStringLiteral("SELECT X.ID_MODELO_349, COUNT(*) FROM %1 X WHERE NOT EXISTS "
                                                 "(SELECT 1 FROM MODELO_349 M WHERE M.IDMODELO_349 = X.ID_MODELO_349) "
                                                 "GROUP BY X.ID_MODELO_349")
                                      .arg(QLatin1String(tabla));
        for (const fb::Row &f : filas(huerfanas))
            incumplidos << QStringLiteral("%1 líneas de %2 sin su declaración %3")
                               .arg(f.at(1).toString(), QLatin1String(tabla), f.at(0).toString());
    }
    return incumplidos;
}

QMap<int, QString> Invariantes349::Confirmadas(const Filas &filas)
{
    QMap<int, QString> confirmadas;
    for (const fb::Row &f : filas(QStringLiteral("SELECT IDMODELO_349 FROM MODELO_349 WHERE ESTADO_349 = 'C'"))) {
        const QString id = f.at(0).toString();
        // The snapshot holds the header row, both tables' lines in key order, and the ids of the
        // linked invoices, one section per line.
        QString todo = texto(filas(QStringLiteral("SELECT * FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id)));
        for (const char *tabla : {operadores, rectificaciones})
            todo += QLatin1Char('\n')
                    + texto(filas(QStringLiteral("SELECT * FROM %1 WHERE ID_MODELO_349 = %2 ORDER BY 1")
                                      .arg(QLatin1String(tabla), id)));
        todo += QLatin1Char('\n')
                + texto(filas(QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE ID_MODELO349_LIVA = %1 "
                                             "ORDER BY 1")
                                  .arg(id)));
        confirmadas.insert(f.at(0).toInt(), todo);
    }
    return confirmadas;
}

void Invariantes349::Inicio(const Filas &filas)
{
    const QStringList incumplidos = Incumplidos(filas);
    m_incumplidosAlInicio = QSet<QString>(incumplidos.begin(), incumplidos.end());
    m_confirmadasAlInicio = Confirmadas(filas);
    m_iniciado = true;
}

void Invariantes349::Comprobar(const Filas &filas) const
{
    if (!m_iniciado) {
        ADD_FAILURE() << "Invariantes349: Comprobar sin Inicio";
        return;
    }
    // Breaches are matched by their exact sentence, so a breach present at the start whose figures
    // have since changed reads as new and fails.
    for (const QString &i : Incumplidos(filas))
        if (!m_incumplidosAlInicio.contains(i))
            ADD_FAILURE() << i.toStdString();
    const QMap<int, QString> ahora = Confirmadas(filas);
    const QList<fb::Row> guardadas = filas(QStringLiteral("SELECT IDMODELO_349 FROM MODELO_349"));
    // Each return confirmed at the start must still exist. If it is still confirmed, its snapshot
    // must be identical; one that is no longer confirmed is not compared.
    for (auto it = m_confirmadasAlInicio.begin(); it != m_confirmadasAlInicio.end(); ++it) {
        bool existe = false;
        for (const fb::Row &f : guardadas)
            existe = existe || f.at(0).toInt() == it.key();
        if (!existe)
            ADD_FAILURE() << "La declaración confirmada " << it.key() << " ya no está guardada";
        else if (ahora.contains(it.key()) && ahora.value(it.key()) != it.value())
            ADD_FAILURE() << "La declaración confirmada " << it.key() << " ha cambiado:\n"
                          << it.value().toStdString() << "\n=>\n"
                          << ahora.value(it.key()).toStdString();
    }
}
