/*
 * For each statement description, sets its SQL and an optional added SQL, runs the statement once
 * per row, sums the base and quota columns into that row's boxes on the statement's page, and then
 * computes the page totals it lists. Both ConsultaCasillas objects are reused across statements,
 * so setSql has to come before every group of abrir calls.
 */
#include "modelo390/engine/CargaConsultasLibroIva.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/ConsultaLibroIva.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

void CargarConsultasLibroIva(ConsultaCasillas &Consulta, ConsultaCasillas &Anadida, const CatalogoCasillas &Catalogo,
                             const std::vector<ConsultaLibroIva> &Consultas, int Decimales, ValoresCasillas &Valores)
{
    const QString columnaBase = QStringLiteral("BASEIMPONIBLE_BIVA");
    for (const ConsultaLibroIva &c : Consultas) {
        Consulta.setSql(c.sql);
        if (!c.sqlAnadida.isEmpty())
            Anadida.setSql(c.sqlAnadida);
        // The sum is rounded to Decimales only when the statement sets redondear; otherwise the
        // raw sum is stored as a double.
        const auto poner = [&](const QString &casilla, long double valor) {
            Valores.asignar(c.pagina, casilla, c.redondear ? Redondear(double(valor), Decimales) : double(valor));
        };
        for (const ConsultaLibroIva::Fila &fila : c.filas) {
            QVariantMap parametros = c.parametros;
            // QVariantMap::insert(map) replaces existing keys, so a row parameter overrides a
            // statement parameter that has the same name.
            parametros.insert(fila.parametros);
            // A grouped result splits a box into one row per stored rate:
            // every row belongs to the box.
            Consulta.abrir(parametros);
            long double base = Consulta.suma(columnaBase);
            // When a row has no quota box, its quota column is not read and the quota stays 0.
            long double cuota = fila.cuota.isEmpty() ? 0.0L : Consulta.suma(c.columnaCuota);
            if (!c.sqlAnadida.isEmpty()) {
                QVariantMap anadidos;
                // Only the names listed in parametrosAnadida reach the added statement. A name
                // that is missing from the merged map is passed as an invalid QVariant.
                for (const QString &nombre : c.parametrosAnadida)
                    anadidos.insert(nombre, parametros.value(nombre));
                Anadida.abrir(anadidos);
                base += Anadida.suma(columnaBase);
                cuota += Anadida.suma(c.columnaCuota);
            }
            poner(fila.base, base);
            if (!fila.cuota.isEmpty())
                poner(fila.cuota, cuota);
        }
        // Totals run after every row, so the sums they read are the boxes just written.
        for (const ConsultaLibroIva::Total &t : c.totales)
            CalcularSuma(Catalogo.suma({c.pagina, t.casilla}), Valores, Decimales, t.redondeado);
    }
}
