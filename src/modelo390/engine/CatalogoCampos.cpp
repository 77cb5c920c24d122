/*
 * Builds the box catalogue of an older layout from its field rows. Each row makes one box, keyed
 * by its number or, when it has none, by its field name. A row with a quota number makes a second
 * box directly after the first. Text kinds are matched to boxes by field name, and the sums are
 * parsed from their text. The CatalogoCasillas constructor then checks the whole result.
 */
#include "modelo390/engine/CatalogoCampos.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ErrorModelo390.h"

#include <map>

namespace {

// The row's read-only, visible, filing-file and loaded flags are copied onto every box the row
// makes, so a base and its quota always share them.
Casilla casilla(const FilaCampo &f, const char *numero, const QString &campo, TipoCasilla tipo, int tag,
                unsigned reglas)
{
    Casilla c;
    c.clave = {f.pagina, numero ? QString::fromLatin1(numero) : campo};
    c.columna = campo;
    c.tipo = tipo;
    c.tag = tag;
    c.reglas = reglas;
    c.soloLectura = f.soloLectura;
    c.visible = f.visible;
    c.ficheros = f.ficheros;
    c.cargada = f.cargada;
    return c;
}

} // namespace

CatalogoCasillas CatalogoDeCampos(const std::vector<FilaCampo> &filas, const std::vector<FilaSuma> &sumas,
                                  const std::vector<ClaseCampo> &Textos)
{
    std::map<ClaveCasilla, ClaseCasilla> clases;
    std::vector<Casilla> casillas;
    for (const FilaCampo &f : filas) {
        const QString campo = QString::fromLatin1(f.campo);
        casillas.push_back(casilla(f, f.casilla, campo, f.tipo, f.tag, f.reglas));
        // A field can match several Textos entries. emplace keeps only the first kind for a key,
        // and the size check below then rejects the list.
        for (const ClaseCampo &t : Textos) {
            if (campo == QLatin1String(t.campo))
                clases.emplace(casillas.back().clave, t.clase);
        }
        if (!f.casillaCuota)
            continue;
        // The quota of a Base row becomes a Cuota box; a pair of any other type keeps that type
        // for both boxes.
        const TipoCasilla tipoCuota = f.tipo == TipoCasilla::Base ? TipoCasilla::Cuota : f.tipo;
        // For example, a base with ReglaBase and tag 0 gives a quota with ReglaCuota, while tag 21
        // gives SinRegla. The quota's own tag is always 0.
        const unsigned reglasCuota = (f.reglas & ReglaBase) && f.tag == 0 ? unsigned(ReglaCuota) : unsigned(SinRegla);
        QString cuota = campo;
        cuota.replace(QLatin1String("BI"), QLatin1String("Cuota"));
        casillas.push_back(
            casilla(f, f.casillaCuota, cuota, tipoCuota, 0, reglasCuota));
    }
    std::vector<SumaCasillas> resultado;
    for (const FilaSuma &s : sumas)
        resultado.push_back(LeerSumaCasillas(s));
    // The sizes differ when a Textos entry names no row's field or names one twice, so every entry
    // must match exactly one box.
    if (clases.size() != Textos.size())
        throw ErrorModelo390("Una clase de texto nombra un campo que el diseño no tiene");
    return CatalogoCasillas(std::move(casillas), std::move(resultado), clases);
}
