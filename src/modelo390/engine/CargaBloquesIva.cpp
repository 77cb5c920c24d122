/*
 * Loads the base and quota boxes of each BloqueIva from the VAT book. Each block gets one SQL text
 * of deductible lines, its own conditions and a rate filter, grouped by rate. That text is opened
 * once per rate pair, and the two summed values are rounded to Decimales and stored on the block's
 * page.
 */
#include "modelo390/engine/CargaBloquesIva.h"

#include "modelo390/engine/BloqueIva.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

void CargarBloquesIva(ConsultaCasillas &Consulta, const std::vector<BloqueIva> &Bloques, int Decimales,
                      ValoresCasillas &Valores)
{
    for (const BloqueIva &bloque : Bloques) {
        // The SQL is set once per block. Only the bound rate changes between the pairs of that
        // block.
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)") << bloque.condiciones
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)")
            << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;");
        Consulta.setSql(sql);
        for (const BloqueIva::Par &par : bloque.pares) {
            // Each pair copies the block's parameters, so one pair's ParPorcentaje does not carry
            // over. For example, pair {4, "07", "08"} on page 2 binds 4 and writes the base to 07
            // and the quota to 08.
            QVariantMap parametros = bloque.parametros;
            parametros.insert(QStringLiteral("ParPorcentaje"), par.porcentaje);
            Consulta.abrir(parametros);
            Valores.asignar(bloque.pagina, par.base,
                            Redondear(double(Consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"))), Decimales));
            Valores.asignar(bloque.pagina, par.cuota,
                            Redondear(double(Consulta.suma(QStringLiteral("IMPORTEIVA_BIVA"))), Decimales));
        }
    }
}
