/*
 * Builds the caption rows of pages 2, 3, 4, 6 and 7 of the older layouts from two tables: the rate
 * sections the caller passes, and the fixed table otras shared by both layouts.
 * ConstruirRotulosAnterior walks the pages in that fixed order. For each page it first appends
 * that page's sections, one row per box captioned with the section's row text and its rate, then
 * the section's total. It then appends the rows of otras for that page whose layer mask includes
 * the requested layout. FilasDeducciones builds a section's box list by pairing boxes with rates
 * by position.
 */
#include "modelo390/engine/TablaRotulosAnterior.h"

namespace {

// One row of otras; capas is a CapaRotulo mask and defaults to both layouts, so a row written
// without a fifth field is printed in the 2012 and the 2011 layout alike.
struct Fila {
    int pagina;
    const char *casilla;
    const char *seccion;
    const char *rotulo;
    unsigned capas = CapasAnteriores;
};

// Rows of each page are listed in print order; an empty seccion continues the section named above.
// A row marked Capa2012 or Capa2011 prints in that layout only, so "639" and "62" both carry
// "Rectificación de deducciones", one per layout. No row here is on page 3, whose rows come only
// from the sections.
const Fila otras[] = {
    {2, "27", "Otras operaciones", "IVA devengado en otros supuestos de inversión del sujeto pasivo"},
    {2, "29", "", "Modificación de bases y cuotas"},
    {2, "31", "", "Modificación de bases y cuotas por auto de declaración de concurso de acreedores"},
    {2, "33", "", "Total bases y cuotas IVA"},
    {2, "35", "Recargo de equivalencia", "Recargo de equivalencia al 0,5 %"},
    {2, "37", "", "Recargo de equivalencia al 1 %"},
    {2, "599", "", "Recargo de equivalencia al 1,4 %", Capa2012},
    {2, "39", "", "Recargo de equivalencia al 4 %"},
    {2, "601", "", "Recargo de equivalencia al 5,2 %", Capa2012},
    {2, "41", "", "Recargo de equivalencia al 1,75 %"},
    {2, "43", "", "Modificación de recargo de equivalencia"},
    {2, "45", "", "Modificación de recargo de equivalencia por auto de declaración de concurso de acreedores"},
    {2, "47", "Total cuotas de IVA y recargo de equivalencia", "Total cuotas de IVA y recargo de equivalencia"},
    {4, "60", "Otras deducciones", "Compensaciones del régimen especial de la agricultura, ganadería y pesca"},
    {4, "639", "", "Rectificación de deducciones", Capa2012},
    {4, "62", "", "Rectificación de deducciones", Capa2011},
    {4, "63", "", "Regularización de bienes de inversión"},
    {4, "522", "", "Regularización por aplicación del porcentaje definitivo de prorrata"},
    {4, "64", "", "Suma de deducciones"},
    {4, "65", "Resultado", "Resultado del régimen general"},
    {6, "84", "Liquidación anual", "Suma de resultados"},
    {6, "85", "", "Compensación de cuotas del ejercicio anterior"},
    {6, "86", "", "Resultado de la liquidación"},
    {6, "87", "Tributación por razón de territorio",
     "Porcentajes: territorio común, Araba/Álava, Gipuzkoa, Bizkaia y Navarra"},
    {6, "Administraciones_SumResultados", "", "Suma de resultados"},
    {6, "92", "", "Resultado atribuible al territorio común"},
    {6, "93", "", "Compensación de cuotas del ejercicio anterior atribuible al territorio común"},
    {6, "94", "", "Resultado de la liquidación anual atribuible al territorio común"},
    {6, "95", "Resultado de las liquidaciones", "Total de ingresos realizados en las autoliquidaciones del ejercicio"},
    {6, "96", "", "Total de devoluciones mensuales de sujetos pasivos inscritos en el registro de devolución mensual"},
    {6, "524", "", "Total de devoluciones por adquisición de elementos de transporte"},
    {6, "97", "", "Importe a compensar del último período"},
    {6, "98", "", "Importe a devolver del último período"},
    {6, "525", "Régimen especial del grupo de entidades", "Total de resultados positivos (modelo 322)"},
    {6, "526", "", "Total de resultados negativos (modelo 322)"},
    {6, "99", "Volumen de operaciones", "Operaciones en régimen general"},
    {6, "103", "", "Entregas intracomunitarias exentas"},
    {6, "104", "", "Exportaciones y otras operaciones exentas con derecho a deducción"},
    {6, "105", "", "Operaciones exentas sin derecho a deducción"},
    {6, "110", "", "Operaciones no sujetas o con inversión del sujeto pasivo"},
    {6, "112", "", "Entregas de bienes objeto de instalación o montaje en otros Estados miembros"},
    {6, "100", "", "Operaciones en régimen simplificado"},
    {6, "101", "", "Operaciones en régimen especial de la agricultura, ganadería y pesca"},
    {6, "102", "", "Operaciones en régimen especial del recargo de equivalencia"},
    {6, "227", "", "Operaciones en régimen especial de bienes usados, objetos de arte, antigüedades y objetos de colección"},
    {6, "228", "", "Operaciones en régimen especial de las agencias de viajes"},
    {6, "106", "", "Entregas de bienes inmuebles y operaciones financieras no habituales"},
    {6, "107", "", "Entregas de bienes de inversión"},
    {6, "108", "", "Total volumen de operaciones"},
    {7, "230", "Operaciones específicas", "Adquisiciones interiores exentas"},
    {7, "109", "", "Adquisiciones intracomunitarias exentas"},
    {7, "231", "", "Importaciones exentas"},
    {7, "232", "", "Bases imponibles del IVA soportado no deducible"},
    {7, "111", "", "Operaciones sujetas y no exentas que originan el derecho a la devolución mensual"},
    {7, "113", "", "Entregas interiores de bienes devengadas por inversión del sujeto pasivo"},
    {7, "523", "", "Servicios localizados en el territorio de aplicación del impuesto por inversión del sujeto pasivo"},
    {7, "114", "Prorratas", "Actividad 1: CNAE, importe total de operaciones, con derecho a deducción, tipo y porcentaje", Capa2012},
};

} // namespace

// Pairs the n-th box with Tipos[n]: Tipos {"4", "10"} and Casillas {"A", "B"} give {("A", "4"),
// ("B", "10")}. Extra rates are ignored; a box without a rate makes at() throw std::out_of_range.
std::vector<std::pair<const char *, const char *>> FilasDeducciones(const std::vector<const char *> &Tipos,
                                                                     std::initializer_list<const char *> Casillas)
{
    std::vector<std::pair<const char *, const char *>> filas;
    size_t i = 0;
    for (const char *c : Casillas)
        filas.push_back({c, Tipos.at(i++)});
    return filas;
}

std::vector<RotuloFila> ConstruirRotulosAnterior(const std::vector<SeccionTiposRotulo> &Secciones, unsigned Capa)
{
    std::vector<RotuloFila> filas;
    // Appends, in the order of Secciones, every section of one page; a section of another page is
    // skipped here and taken on its own page's turn.
    const auto seccionesDe = [&](int pagina) {
        for (const SeccionTiposRotulo &s : Secciones) {
            if (s.pagina != pagina)
                continue;
            // Only a section's first row carries the section name; the rest get an empty one, as
            // the empty seccion does in otras.
            bool primera = true;
            for (const auto &[casilla, tipo] : s.casillas) {
                // Boxes and rates are read as Latin-1, captions as UTF-8. With fila "Entregas" and
                // rate "4" the caption is "Entregas al 4 %".
                filas.push_back({pagina, QString::fromLatin1(casilla),
                                 primera ? QString::fromUtf8(s.seccion) : QString(),
                                 QStringLiteral("%1 al %2 %").arg(QString::fromUtf8(s.fila), QString::fromLatin1(tipo))});
                primera = false;
            }
            // A total row is added only when the section sets total, captioned "Total" and with no
            // section name.
            if (s.total)
                filas.push_back({pagina, QString::fromLatin1(s.total), QString(), QStringLiteral("Total")});
        }
    };
    // Sections and rows of any page outside this list are never emitted.
    for (int pagina : {2, 3, 4, 6, 7}) {
        seccionesDe(pagina);
        for (const Fila &f : otras) {
            // The masks only need to share a bit, so Capa2012 drops the rows marked Capa2011 only,
            // and CapasAnteriores would keep every row.
            if (f.pagina == pagina && (f.capas & Capa))
                filas.push_back({pagina, QString::fromLatin1(f.casilla), QString::fromUtf8(f.seccion),
                                 QString::fromUtf8(f.rotulo)});
        }
    }
    return filas;
}
