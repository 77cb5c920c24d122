#pragma once

#include "modelo390/engine/ClaveCasilla.h"

#include <QString>

#include <vector>

// What a box holds.
enum class TipoCasilla {
    Base,       // taxable base (first box of a base/quota pair)
    Cuota,      // quota or surcharge (second box of a pair), or a deduction
    Total,      // a sum or result the rules compute
    Importe,    // any other amount
    Porcentaje, // a percentage
    Texto,
    Marca,      // a yes/no answer: "X" or empty
    Fecha,
    Entero,
};

// Whether a box of that kind holds an amount (or a percentage).
inline bool LlevaImporte(TipoCasilla Tipo)
{
    switch (Tipo) {
    case TipoCasilla::Base:
    case TipoCasilla::Cuota:
    case TipoCasilla::Total:
    case TipoCasilla::Importe:
    case TipoCasilla::Porcentaje:
        return true;
    default:
        return false;
    }
}

// What kind of value a box takes: the checks where it is typed or pasted,
// where it is left and at the confirmation, and how it is stored and filed,
// all follow it (ReglasClaseCasilla). A catalogue declares it for every box:
// an amount, percentage, whole number, yes/no answer or date box by its
// type, a text box by the layout's table of texts.
enum class ClaseCasilla {
    SinDeclarar,
    Importe,      // an amount: its sign, digits and decimals those of its limit
    Porcentaje,   // 0 to 100
    Entero,       // digits only, as wide as its field
    Nif,          // a tax id: letters and digits, in capitals
    Telefono,     // digits only
    TipoProrrata, // "G", "E" or nothing
    Texto,        // characters the database and the filing document hold
    Marca,        // "X" or empty, changed by a click
    SiNo,         // "SI", "NO" or empty, changed by a click
    Fecha,
};

// The editing rules a box takes part in (a set of flags).
enum ReglaCasilla : unsigned {
    SinRegla = 0,
    // Leaving a changed base recomputes the quota box after it from the rate
    // in the tag, then the totals.
    ReglaBase = 1u << 0,
    // Leaving a changed quota recomputes the totals.
    ReglaCuota = 1u << 1,
    // A box of the settlement, territory and volume rules of page 6.
    ReglaPagina6 = 1u << 2,
};

// The filing files of the layouts: the fixed-width one (the current layout
// from 2015) and the XML ones (the current layout before 2015, the 2012 and
// 2011 layouts). A set of them.
enum FicheroCasilla : unsigned {
    FicheroAnchoFijo = 1u << 0,
    FicheroXml = 1u << 1,
};

// One box of a layout's form: where it is stored and how it behaves.
struct Casilla {
    ClaveCasilla clave;
    QString columna;      // where the box is stored ("P2_01_390")
    TipoCasilla tipo = TipoCasilla::Importe;
    // Rate of a base box in per cent (4, 10, 21), or a surcharge code: 5 is
    // 0.5 %, 175 is 1.75 %, 14 is 1.4 %, 52 is 5.2 %; 0 none.
    int tag = 0;
    unsigned reglas = SinRegla;
    bool soloLectura = false; // shown grey; the user cannot type into it
    bool visible = true;      // shown on the form (and filed in the fixed-width file)
    // The filing files that have a place for the box. A shown box that its
    // year's file has none for is closed to the user, and a figure stored in
    // it is refused at the confirmation naming it (ComprobarSitioCasillas).
    unsigned ficheros = FicheroAnchoFijo | FicheroXml;
    // Filled by the loaders of a new return, shown for the record: a figure
    // in it that its year's file has no place for is the loaders', not the
    // user's, and is not refused.
    bool cargada = false;
    // Totals whose sum this box enters (filled from the layout's sums).
    std::vector<ClaveCasilla> entraEn;
    // Filled by the catalogue from the type, or from the layout's table of
    // texts.
    ClaseCasilla clase = ClaseCasilla::SinDeclarar;

    bool tieneSitio(FicheroCasilla Fichero) const { return (ficheros & Fichero) != 0; }
    // Shown on the form in a year filed by that file and open to typing
    // there (the editing rules may still close it for a while).
    bool abierta(FicheroCasilla Fichero) const { return visible && !soloLectura && tieneSitio(Fichero); }

    // The surcharge codes of the tag as the per cent they stand for.
    double porcentaje() const
    {
        switch (tag) {
        case 5:
            return 0.5;
        case 175:
            return 1.75;
        case 14:
            return 1.4;
        case 52:
            return 5.2;
        default:
            return tag;
        }
    }
};
