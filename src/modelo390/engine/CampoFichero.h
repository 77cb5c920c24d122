#pragma once

#include "modelo390/engine/ClaveCasilla.h"

// One field of a record of the Modelo 390 fixed-width filing file: where it
// stands, how wide it is, how it is written and which box of the form it
// carries. The record tables of DisenoFicheroModelo390 are lists of these.

// How a field is written.
enum class ReglaCampo {
    Literal,          // Texto as it stands (a tag, or blanks when Texto is empty)
    CerosIzquierda,   // rule 1: the box's text right-aligned, "0" on the left
    BlancosDerecha,   // rule 2: the box's text left-aligned, blanks on the right
    BlancosIzquierda, // rule 4: the box's text right-aligned, blanks on the left
    ConSigno,         // S: "N" or "0", then the absolute amount in cents
    SinSigno,         // A: the absolute amount in cents over the whole width
    Fecha,            // D: ddmmyyyy, eight zeros without a date
    Marca,            // Texto when the box holds exactly "X", else Otro
    MarcaNoVacia,     // Texto when the box is not empty, else Otro2 when Casilla2
                      // is not empty, else Otro
    NifDeclarante,    // the filer's tax id, cleaned, with a "0" in front when short
    NombreRepresentante, // surname (Casilla), a blank and name (Casilla2); the name
                         // alone without surname
    Ejercicio,        // the year of the return
};

// When the field carries its value; otherwise it is written empty (blanks for
// text, zeros for amounts and dates, Otro for flags).
enum class CondicionCampo {
    Siempre,
    Persona,          // the company is not an entity
    Entidad,          // the company is an entity ("J")
    Grupo,            // page 1 says the company is in a group of entities
    UnTerritorio,     // no split by territory (see HayRepartoTerritorio)
    VariosTerritorios // a split: a territory percentage or box 93 is not zero
};

struct CampoFichero {
    int Posicion;     // from 1 at the record's first character
    int Ancho;
    ReglaCampo Regla;
    // The box whose value the field writes; none (page 0) for a literal.
    ClaveCasilla Casilla = {};
    const char *Texto = "";  // literal, or the flag's "yes"
    const char *Otro = "";   // the flag's "no"
    CondicionCampo Condicion = CondicionCampo::Siempre;
    ClaveCasilla Casilla2 = {}; // the second box the rule reads, if it reads two
    const char *Otro2 = "";
    // The largest amount in cents the agency admits in an unsigned field,
    // where that is less than its width writes (a percentage: 100.00); 0 for
    // what the width writes.
    long long Tope = 0;
};
