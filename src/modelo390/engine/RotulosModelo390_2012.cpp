/*
 * Builds, once, the captions of the rows of the 2012 form from a table of sections. Each section
 * gives its page, its full title, a short title, and its boxes paired with rates. On pages 3 and 4
 * it also gives one further box after the pairs. ConstruirRotulosAnterior turns the table into
 * RotuloFila rows with the 2012 layer (Capa2012). The table and the rows are both function-local
 * statics built on first use.
 */
#include "modelo390/engine/RotulosModelo390_2012.h"

#include "modelo390/engine/TablaRotulosAnterior.h"

namespace {

// Each deduction section passes seven boxes, one for each rate in the order 4, 7, 8, 10, 16, 18
// and 21. Rates 7 and 16 keep their 2011 boxes, and the 10 and 21 boxes are new (603 and 605 in
// the first section).
std::vector<std::pair<const char *, const char *>> deducciones(std::initializer_list<const char *> casillas)
{
    return FilasDeducciones({"4", "7", "8", "10", "16", "18", "21"}, casillas);
}

const std::vector<SeccionTiposRotulo> &secciones()
{
    // Page 2 lists pairs in rising rate order, not box order. So "03" now stands with rate 10 and
    // "05" with 21, where the 2011 table has them at 7 and 16. The travel agencies section lists
    // "539" at 18 before "13" at 21.
    static const std::vector<SeccionTiposRotulo> s = {
        {2, "Régimen ordinario", "Régimen ordinario", {{"01", "4"}, {"527", "8"}, {"03", "10"}, {"529", "18"}, {"05", "21"}}},
        {2, "Operaciones intragrupo", "Operaciones intragrupo", {{"500", "4"}, {"531", "8"}, {"502", "10"}, {"533", "18"}, {"504", "21"}}},
        {2, "Régimen especial de bienes usados, objetos de arte, antigüedades y objetos de colección", "Bienes usados",
         {{"07", "4"}, {"535", "8"}, {"09", "10"}, {"537", "18"}, {"11", "21"}}},
        {2, "Régimen especial de las agencias de viajes", "Agencias de viajes", {{"539", "18"}, {"13", "21"}}},
        {2, "Adquisiciones intracomunitarias de bienes", "Adquisiciones intracomunitarias de bienes",
         {{"21", "4"}, {"541", "8"}, {"23", "10"}, {"543", "18"}, {"25", "21"}}},
        {2, "Adquisiciones intracomunitarias de servicios", "Adquisiciones intracomunitarias de servicios",
         {{"545", "4"}, {"549", "8"}, {"547", "10"}, {"553", "18"}, {"551", "21"}}},
        {3, "Por cuotas soportadas en operaciones interiores corrientes", "Bienes y servicios corrientes",
         deducciones({"190", "192", "555", "603", "194", "557", "605"}), "48"},
        {3, "Por cuotas soportadas en operaciones intragrupo corrientes", "Operaciones intragrupo corrientes",
         deducciones({"506", "508", "559", "607", "510", "561", "609"}), "512"},
        {3, "Por cuotas soportadas en operaciones interiores con bienes de inversión", "Bienes de inversión",
         deducciones({"196", "198", "563", "611", "200", "565", "613"}), "50"},
        {3, "Por cuotas soportadas en operaciones intragrupo con bienes de inversión",
         "Operaciones intragrupo con bienes de inversión", deducciones({"514", "516", "567", "615", "518", "569", "617"}),
         "520"},
        {3, "Por cuotas devengadas en las importaciones de bienes corrientes", "Importaciones de bienes corrientes",
         deducciones({"202", "204", "571", "619", "206", "573", "621"}), "52"},
        {3, "Por cuotas devengadas en las importaciones de bienes de inversión", "Importaciones de bienes de inversión",
         deducciones({"208", "210", "575", "623", "212", "577", "625"}), "54"},
        {4, "En adquisiciones intracomunitarias de bienes corrientes", "Adquisiciones de bienes corrientes",
         deducciones({"214", "216", "579", "627", "218", "581", "629"}), "56"},
        {4, "En adquisiciones intracomunitarias de bienes de inversión", "Adquisiciones de bienes de inversión",
         deducciones({"220", "222", "583", "631", "224", "585", "633"}), "58"},
        {4, "En adquisiciones intracomunitarias de servicios", "Adquisiciones de servicios",
         deducciones({"587", "589", "591", "635", "593", "595", "637"}), "597"},
    };
    return s;
}

} // namespace

const std::vector<RotuloFila> &RotulosModelo390_2012()
{
    // Built on the first call and shared by every later one; Capa2012 picks the 2012 layer of the
    // rows.
    static const std::vector<RotuloFila> filas = ConstruirRotulosAnterior(secciones(), Capa2012);
    return filas;
}
