#pragma once

#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/ClaveCasilla.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CatalogoCasillas;
class DatosFicheroModelo390;
class ValoresCasillas;
struct CampoFichero;
struct DisenoModelo390;
struct NodoXml;

namespace xmlds {
class XmlRecordLayout;
}

// The amounts a box can hold: what its stored column keeps to the cent and
// every field of the fixed-width filing file that carries it can write.
// The column is a double, exact to the cent up to 15 significant digits
// (9,999,999,999,999.99); a signed field of width w writes w - 1 digits of
// cents after its sign, an unsigned one w digits and no sign, so it holds
// no amount below zero (and a percentage no more than 100).
struct LimiteImporte {
    // The largest absolute amount, in units of the last decimal kept.
    std::int64_t maximoUnidades = 0;
    int decimales = 2;
    bool sinSigno = false;

    // The amount rounded to the decimals kept lies within the limit (and is
    // not below zero when the limit has no sign).
    bool admite(double Importe) const;
    double maximo() const;
    double minimo() const;
};

// What the stored column alone keeps.
LimiteImporte LimiteColumna();
// What one amount field of the file can write (and its box's column keep).
LimiteImporte LimiteCampo(const CampoFichero &Campo);
// The narrowest of the column and the file's fields that carry the box,
// whatever their condition: a box that one of them writes without sign
// holds no negative amount.
LimiteImporte LimiteCasilla(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave);

// What an amount of the 2012 and 2011 returns holds: 14 digits, 4 of them
// decimals (9,999,999,999.9999), either sign.
LimiteImporte LimiteImporteModelo390Anterior();
// The same for one box: a pro-rata box of page 7 (114 to 138) also takes
// what the current layout's file admits for the box of that number, no
// amount below zero and no percentage above 100.
LimiteImporte LimiteImporteModelo390Anterior(const ClaveCasilla &Clave);

// The same for a box of the catalogue: a percentage box holds 0 to 100.
LimiteImporte LimiteImporteModelo390Anterior(const Casilla &c);
// A percentage of the 2012 and 2011 returns: 0 to 100.
LimiteImporte LimitePorcentajeModelo390Anterior();

// On leaving a box of the 2012 and 2011 windows kept outside the record,
// of the kind amount or percentage: RechazoModelo390 naming it (Nombre) when
// its text is no amount or one its kind cannot hold. Empty is none.
void ComprobarImporteLibreModelo390Anterior(const QString &Nombre, ClaseCasilla Clase, const QString &Texto);

// The notice that the box cannot hold the amount, with the limits it
// admits ("La casilla 11 de la página 2 no admite el importe ...: debe estar
// entre ... y ...").
QString MensajeLimite(const ClaveCasilla &Clave, double Importe, const LimiteImporte &Limite);
// The same for a box named otherwise (a box kept outside the record).
QString MensajeLimite(const QString &Nombre, double Importe, const LimiteImporte &Limite);
// The notice that the amount of box Clave takes box Calculada, which the
// rules compute from it (a sum, a result), to Total, which that box cannot
// hold.
QString MensajeLimiteCalculada(const ClaveCasilla &Clave, const ClaveCasilla &Calculada, double Total,
                               const LimiteImporte &Limite);
// The same when the stored return keeps Calculada as a text of Ancho
// characters that Total does not fit.
QString MensajeAnchoCalculada(const ClaveCasilla &Clave, const ClaveCasilla &Calculada, double Total, int Ancho);

// The confirmation's check of the stored rows: ErrorModelo390 with
// MensajeLimite for the first amount box of pages 2 to 7 (page 5, never
// written, apart) that its column or its file fields cannot hold.
void ComprobarImportesModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos);

// The same check of a 2012 or 2011 return: the first amount box of the
// catalogue that LimiteImporteModelo390Anterior (of the box) does not admit,
// then the territory percentages together within 100.
void ComprobarImportesModelo390Anterior(const CatalogoCasillas &Catalogo, const ValoresCasillas &Valores);

// The refusal of a text longer than the Ancho characters its field of the
// filing file holds, naming the box (Nombre).
QString MensajeTextoLargo(const QString &Nombre, const QString &Texto, int Ancho);

// The same check of a 2012 or 2011 return's texts, over the stored
// record's fields (Registro, whose text fields are as wide as the filing
// document's elements): ErrorModelo390 naming (Nombre, by field) the first
// text longer than its field, as a return stored before the fields had
// their widths may hold; the amounts kept as texts are left to the amounts'
// check. Valor gives a field's value by its index.
void ComprobarTextosModelo390Anterior(const CatalogoCasillas &Catalogo, const xmlds::XmlRecordLayout &Registro,
                                      const std::function<QVariant(int)> &Valor,
                                      const std::function<QString(const QString &)> &Nombre);

// The most characters a text box keeps: its column's (Columna, 0 for no
// limit) and those of every field of the filing file that writes it for a
// company of this kind (Entidad: "J"); 0 when nothing limits it.
int LimiteTexto(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave, bool Entidad, int Columna);

// The same for the XML filing file of the years before 2015 (Arbol, its
// element tree): the characters of every element that writes the box.
int LimiteTextoXml(const std::vector<NodoXml> &Arbol, const ClaveCasilla &Clave, int Columna);
