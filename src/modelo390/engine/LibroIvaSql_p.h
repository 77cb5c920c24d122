#pragma once

#include <QString>
#include <QStringList>

// The source every VAT-book query of the loaders reads: the base lines with
// their entries, only entries of TIPOX_LIVA 0.
namespace LibroIvaSql {

inline QStringList origen()
{
    return {QStringLiteral("FROM BASESLIBROIVA BIVA"),
            QStringLiteral("LEFT OUTER JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)")};
}

// The cash book of the cash-criterion regime with the base line and entry
// each movement collects or pays (either may be missing).
inline QStringList origenLibroCaja()
{
    return {QStringLiteral("FROM LIBROCAJA LCAJA"),
            QStringLiteral("LEFT OUTER JOIN BASESLIBROIVA BIVA ON (LCAJA.ID_BASELIBROIVA_LCAJA = "
                           "BIVA.IDBASESLIBROIVA_BIVA)"),
            origen().at(1)};
}

inline QString primeraCondicion()
{
    return QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0)");
}

inline QString baseMayorQueCero()
{
    return QStringLiteral("AND (BIVA.BASEIMPONIBLE_BIVA > 0.0)");
}

} // namespace LibroIvaSql
