/*
 * Builds, once, the captions of the rows of the 2011 form from a table of sections. Each section
 * gives its page, its full title, a short title, and its boxes paired with rates. On pages 3 and 4
 * it also gives one further box after the pairs. ConstruirRotulosAnterior turns the table into
 * RotuloFila rows with the 2011 layer (Capa2011). The table and the rows are both function-local
 * statics built on first use.
 */
#include "modelo390/engine/RotulosModelo390_2011.h"

#include "modelo390/engine/TablaRotulosAnterior.h"

namespace {

// Each deduction section passes five boxes, one for each 2011 rate, listed in the order of the
// rates 4, 7, 8, 16 and 18.
std::vector<std::pair<const char *, const char *>> deducciones(std::initializer_list<const char *> casillas)
{
    return FilasDeducciones({"4", "7", "8", "16", "18"}, casillas);
}

const std::vector<SeccionTiposRotulo> &secciones()
{
    // Page 2 sections pair each box with its rate directly, in rising rate order. The travel
    // agencies section has only rates 16 and 18.
    static const std::vector<SeccionTiposRotulo> s = {
        {2, "Régimen ordinario", "Régimen ordinario", {{"01", "4"}, {"03", "7"}, {"527", "8"}, {"05", "16"}, {"529", "18"}}},
        {2, "Operaciones intragrupo", "Operaciones intragrupo", {{"500", "4"}, {"502", "7"}, {"531", "8"}, {"504", "16"}, {"533", "18"}}},
        {2, "Régimen especial de bienes usados, objetos de arte, antigüedades y objetos de colección", "Bienes usados",
         {{"07", "4"}, {"09", "7"}, {"535", "8"}, {"11", "16"}, {"537", "18"}}},
        {2, "Régimen especial de las agencias de viajes", "Agencias de viajes", {{"13", "16"}, {"539", "18"}}},
        {2, "Adquisiciones intracomunitarias de bienes", "Adquisiciones intracomunitarias de bienes",
         {{"21", "4"}, {"23", "7"}, {"541", "8"}, {"25", "16"}, {"543", "18"}}},
        {2, "Adquisiciones intracomunitarias de servicios", "Adquisiciones intracomunitarias de servicios",
         {{"545", "4"}, {"547", "7"}, {"549", "8"}, {"551", "16"}, {"553", "18"}}},
        {3, "Por cuotas soportadas en operaciones interiores corrientes", "Bienes y servicios corrientes",
         deducciones({"190", "192", "555", "194", "557"}), "48"},
        {3, "Por cuotas soportadas en operaciones intragrupo corrientes", "Operaciones intragrupo corrientes",
         deducciones({"506", "508", "559", "510", "561"}), "512"},
        {3, "Por cuotas soportadas en operaciones interiores con bienes de inversión", "Bienes de inversión",
         deducciones({"196", "198", "563", "200", "565"}), "50"},
        {3, "Por cuotas soportadas en operaciones intragrupo con bienes de inversión",
         "Operaciones intragrupo con bienes de inversión", deducciones({"514", "516", "567", "518", "569"}), "520"},
        {3, "Por cuotas devengadas en las importaciones de bienes corrientes", "Importaciones de bienes corrientes",
         deducciones({"202", "204", "571", "206", "573"}), "52"},
        {3, "Por cuotas devengadas en las importaciones de bienes de inversión", "Importaciones de bienes de inversión",
         deducciones({"208", "210", "575", "212", "577"}), "54"},
        {4, "En adquisiciones intracomunitarias de bienes corrientes", "Adquisiciones de bienes corrientes",
         deducciones({"214", "216", "579", "218", "581"}), "56"},
        {4, "En adquisiciones intracomunitarias de bienes de inversión", "Adquisiciones de bienes de inversión",
         deducciones({"220", "222", "583", "224", "585"}), "58"},
        {4, "En adquisiciones intracomunitarias de servicios", "Adquisiciones de servicios",
         deducciones({"587", "589", "591", "593", "595"}), "597"},
    };
    return s;
}

} // namespace

const std::vector<RotuloFila> &RotulosModelo390_2011()
{
    // Built on the first call and shared by every later one; Capa2011 picks the 2011 layer of the
    // rows.
    static const std::vector<RotuloFila> filas = ConstruirRotulosAnterior(secciones(), Capa2011);
    return filas;
}
