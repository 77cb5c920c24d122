/*
 * Builds the lines of the SQL statements over the VAT book bases (BASESLIBROIVA joined to
 * LIBROIVA), one list item per line, for callers to join and bind. The accrued VAT statements are
 * picked line by line from a numbered table. The deductible and base statements come whole from
 * builders that share four fixed lines with that table and take only their varying WHERE or
 * closing lines as arguments. Named parameters such as :ParTipoIva, :ParClaseIva and
 * :ParPorcentaje stay in the text for the caller to bind.
 */
#include "modelo390/engine/LineasLibroIvaAnterior.h"

namespace LineasLibroIvaAnterior {

namespace {

const char *const lineasDevengado[] = {
    nullptr,
    "SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,",
    "SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA",
    "BIVA.PORCENTAJERECARGO_BIVA,",
    "SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA",
    "FROM BASESLIBROIVA BIVA",
    "LEFT OUTER JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)",
    "INNER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)",
    "WHERE (LIVA.TIPOX_LIVA = 0)",
    "WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")",
    "WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")",
    "AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)",
    "AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)",
    "AND ((BIVA.CLASEIVA_BIVA = :ParClaseIva1) OR (BIVA.CLASEIVA_BIVA = :ParClaseIva2))",
    "AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)",
    "AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6)",
    "AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.CLASEIVA_BIVA = 6)",
    "AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)",
    "AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje) AND (TIVA.MOD303_CASILLA_44_SN_IVA = 0)",
    "AND (TIVA.MOD303_CASILLA_44_SN_IVA = 1)",
    "AND ((BIVA.PORCENTAJERECARGO_BIVA > :ParPorcentaje1) AND (BIVA.PORCENTAJERECARGO_BIVA < :ParPorcentaje2))",
    "AND (BIVA.DEDUCIBLESN_BIVA = 1)",
    "GROUP BY BIVA.PORCENTAJEIVA_BIVA;",
    "GROUP BY BIVA.PORCENTAJERECARGO_BIVA;",
    "AND (BIVA.PORCENTAJERECARGO_BIVA = :ParPorcentaje)",
};

const QString origen = QStringLiteral("FROM BASESLIBROIVA BIVA");
const QString libro = QStringLiteral("LEFT OUTER JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)");
const QString tipoXCero = QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0)");
const QString ladoYClase =
    QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)");

} // namespace

QStringList devengado(std::initializer_list<int> lineas)
{
    QStringList sql;
    for (int n : lineas)
        sql << (n == 20 ? ventanaRecargo(false) : QString::fromLatin1(lineasDevengado[n]));
    return sql;
}

QString ventanaRecargo(bool incluyeDesde)
{
    // With incluyeDesde the lower bound becomes >=, so a surcharge equal to :ParPorcentaje1 is
    // counted; otherwise both bounds exclude their own value.
    return incluyeDesde ? QStringLiteral("AND ((BIVA.PORCENTAJERECARGO_BIVA >= :ParPorcentaje1) AND "
                                         "(BIVA.PORCENTAJERECARGO_BIVA < :ParPorcentaje2))")
                        : QString::fromLatin1(lineasDevengado[20]);
}

QStringList tipoDeducible(const QString &donde)
{
    // donde must be a full WHERE line, because the line after it starts with AND. Grouping by both
    // rates gives one row per rate and surcharge pair, with :ParTipoIva, :ParClaseIva and
    // :ParPorcentaje to bind.
    return {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
            QStringLiteral("BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA,"),
            QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
            QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA"),
            origen,
            libro,
            donde,
            ladoYClase,
            QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)"),
            QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
            QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA;")};
}

QString dondeTodas()
{
    return tipoXCero;
}

// Each WHERE variant keeps the TIPOX_LIVA = 0 test of dondeTodas and adds the investment flag, the
// good-or-service letter, or both.
QString dondeCorrientes()
{
    return QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 0)");
}

QString dondeInversion()
{
    return QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 1)");
}

QString dondeBienesCorrientes()
{
    return QStringLiteral(
        "WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")");
}

QString dondeBienesInversion()
{
    return QStringLiteral(
        "WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 1) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")");
}

QString dondeServicios()
{
    return QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")");
}

QStringList sujetoPasivoDeducible()
{
    // Only this builder joins TABLAIVA, to keep the rows whose MOD303_CASILLA_44_SN_IVA is 0. The
    // class is fixed at 6 and there is no deductible filter, so only :ParTipoIva and
    // :ParPorcentaje are bound.
    return {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
            QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA"),
            origen,
            libro,
            QStringLiteral("INNER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)"),
            tipoXCero,
            QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6)"),
            QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje) AND (TIVA.MOD303_CASILLA_44_SN_IVA = 0)"),
            QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;")};
}

QStringList claseDeducible()
{
    // There is no GROUP BY, so the three sums come back as a single row for the bound side and
    // class, counting deductible lines only.
    return {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
            QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
            QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA"),
            origen,
            libro,
            tipoXCero,
            QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
            ladoYClase};
}

QStringList bases(const QStringList &cierre)
{
    // cierre follows the class filter, so its lines must either continue the WHERE with AND or
    // close the statement, for example a rate filter and then a GROUP BY.
    QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA"),
                       origen,
                       libro,
                       tipoXCero,
                       QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"),
                       QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")};
    return sql + cierre;
}

} // namespace LineasLibroIvaAnterior
